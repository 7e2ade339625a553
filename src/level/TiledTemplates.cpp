/*
 * Lets map objects borrow fields and properties from JSON template files. find resolves the
 * written name to a path, loads that file through read on first use and answers from the cache
 * afterwards. With a usable template the caller takes two more steps: fieldsOf merges the plain
 * fields into one JSON object, and readProperties merges the properties by name. A template that
 * cannot be used comes back as null with a line in the shared problems list, and does not stop the
 * map.
 */
#include "level/TiledTemplates.hpp"

#include <algorithm>

#include "level/TiledFile.hpp"
#include "platform/GameFolder.hpp"

namespace loam {

namespace fs = std::filesystem;
using nlohmann::json;

TiledTemplates::TiledTemplates(fs::path mapFolder, std::vector<std::string>& problems)
    : mapFolder(std::move(mapFolder))
    , problems(problems)
{
}

const TiledTemplates::Template* TiledTemplates::find(const std::string& written, const std::string& where)
{
    const fs::path file = GameFolder::resolve(mapFolder, written);
    const std::string key = file.generic_string();
    const auto cached = templates.find(key);
    // A cached null is returned as well, so a file that failed is not read or reported again for
    // the next object.
    if (cached != templates.end())
        return cached->second.get();
    const std::string templateWhere = where + ": its template " + TiledFields::quotedFile(written);
    if (templates.size() >= kMaxFiles) {
        problems.push_back(templateWhere + " is not read: a level may use at most " + std::to_string(kMaxFiles)
                           + " template files");
        return nullptr;
    }
    // The slot exists before the read, so failed files count towards kMaxFiles too. Slots are not
    // erased, which keeps the returned pointers valid as long as this object.
    std::unique_ptr<Template>& slot = templates[key];
    slot = read(file, templateWhere);
    return slot.get();
}

std::unique_ptr<TiledTemplates::Template> TiledTemplates::read(const fs::path& file, const std::string& templateWhere)
{
    if (tiledExtension(file) == ".tx") {
        problems.push_back(templateWhere + " is an XML template, which the game cannot read; open it in "
                           "Tiled and save it as a JSON template (.tj), then make the object from that");
        return nullptr;
    }
    std::string text;
    std::string problem;
    if (!readTiledFile(file, text, problem, kMaxFileBytes)) {
        problems.push_back(templateWhere + " (" + TiledFields::quotedFile(file.string()) + ") " + problem);
        return nullptr;
    }
    // Counts files that fail to parse as well, and never goes down: sixteen files of 1048576 bytes
    // reach the limit exactly, and a seventeenth that is not empty is refused.
    bytesRead += text.size();
    if (bytesRead > kMaxBytesTogether) {
        problems.push_back(templateWhere + " is not read: a level's templates may hold at most "
                           + std::to_string(kMaxBytesTogether) + " bytes together");
        return nullptr;
    }
    json root;
    if (!parseTiledJson(text, root, problem)) {
        problems.push_back(templateWhere + " " + problem);
        return nullptr;
    }
    const auto object = root.is_object() ? root.find("object") : root.end();
    if (!root.is_object() || object == root.end() || !object->is_object()) {
        problems.push_back(templateWhere + " is not a Tiled object template: it has no 'object'");
        return nullptr;
    }
    auto made = std::make_unique<Template>();
    made->object = std::move(*object);
    // Tiled never nests templates: one that names another is read as it stands.
    made->object.erase("template");
    // If the id stayed, fieldsOf would pass it on to instances that write none.
    made->object.erase("id");
    made->folder = file.parent_path();
    return made;
}

json TiledTemplates::fieldsOf(const Template& objectTemplate, const json& entry)
{
    // The map writes of an instance only what differs from its template.
    json merged = objectTemplate.object;
    merged.erase("properties");
    // With a template type "enemy" and a map class "boss", keeping the old type would make
    // readObjectFields pick "enemy", since it looks for "type" first.
    if (entry.contains("type") || entry.contains("class")) {
        merged.erase("type");
        merged.erase("class");
    }
    // Tiled takes an instance's size as one field: a width without a height leaves the template's size.
    const bool ownSize = entry.contains("width") && entry.contains("height");
    for (const auto& [key, value] : entry.items()) {
        const bool sizeField = key == "width" || key == "height";
        if (key != "properties" && key != "template" && (ownSize || !sizeField))
            merged[key] = value;
    }
    return merged;
}

bool TiledTemplates::readProperties(TiledFields& fields, const Template& objectTemplate, const json& entry,
                                    const std::string& where, const std::string& written,
                                    std::vector<TiledProperty>& out) const
{
    std::vector<TiledProperty> own;
    if (!fields.readProperties(objectTemplate.object, where + ", template " + TiledFields::quotedFile(written),
                               objectTemplate.folder, out)
        || !fields.readProperties(entry, where, mapFolder, own))
        return false;
    // Template values hp=10, loot and own values hp=25, boss give hp=25, loot, boss: a replaced
    // property keeps the template's place.
    for (TiledProperty& property : own) {
        const auto same = std::find_if(out.begin(), out.end(),
                                       [&](const TiledProperty& other) { return other.name == property.name; });
        if (same != out.end())
            *same = std::move(property);
        else
            out.push_back(std::move(property));
    }
    return true;
}

}
