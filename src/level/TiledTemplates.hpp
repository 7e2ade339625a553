#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/TiledFields.hpp"
#include "level/TiledMap.hpp"

namespace loam {

/// The JSON object templates (.tj) one map's objects are made from, as Tiled shows such an
/// object: the template's fields and properties wherever the map writes none of its own. Each
/// file is read once for the map. A template that cannot be used (an XML .tx, a file that cannot
/// be read or is no template, one past the limits below) is told once, as a line in the map's
/// problems, and its objects keep only what the map writes of them.
class TiledTemplates {
public:
    /// At most this many template files a map, each of at most kMaxFileBytes, together at most
    /// kMaxBytesTogether.
    static constexpr std::size_t kMaxFiles = 1024;
    static constexpr std::uintmax_t kMaxFileBytes = 1024u * 1024u;
    static constexpr std::uintmax_t kMaxBytesTogether = 16u * 1024u * 1024u;

    struct Template {
        /// The template's "object", without an "id" or a "template" of its own.
        nlohmann::json object;
        /// Where the template's own "file" properties are relative to.
        std::filesystem::path folder;
    };

    /// `problems` is where the templates that cannot be used are told; it must outlive this.
    TiledTemplates(std::filesystem::path mapFolder, std::vector<std::string>& problems);

    /// The template `written` names, relative to the map's folder; nullptr when it cannot be used.
    /// `where` names the object that uses it.
    const Template* find(const std::string& written, const std::string& where);

    /// The fields of an object made from `objectTemplate` that the map writes as `entry`: the
    /// map's own where it has them, the template's elsewhere. Properties are left out. A type or
    /// class of its own replaces both of the template's; a size counts only as width and height together.
    static nlohmann::json fieldsOf(const Template& objectTemplate, const nlohmann::json& entry);

    /// The properties of that object into `out`: the template's, each replaced by the map's own
    /// of the same name, and the map's others after them. `written` is the template as the map names it.
    bool readProperties(TiledFields& fields, const Template& objectTemplate, const nlohmann::json& entry,
                        const std::string& where, const std::string& written, std::vector<TiledProperty>& out) const;

private:
    std::unique_ptr<Template> read(const std::filesystem::path& file, const std::string& templateWhere);

    std::filesystem::path mapFolder;
    std::vector<std::string>& problems;
    /// By normalised path; null for a template that cannot be used.
    std::map<std::string, std::unique_ptr<Template>> templates;
    std::uintmax_t bytesRead = 0;
};

}
