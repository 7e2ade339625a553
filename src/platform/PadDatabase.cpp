#include "platform/PadDatabase.hpp"

#include "platform/SmallFile.hpp"

#include <algorithm>
#include <unordered_set>

namespace loam {
namespace {

char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowered(x) == lowered(y); });
}

/// The value of the first `field` in `text`, up to its comma; false when
/// there is no such field.
bool fieldValue(std::string_view text, std::string_view field, std::string_view& value, bool needsComma = false)
{
    const std::size_t at = text.find(field);
    if (at == std::string_view::npos)
        return false;
    const std::size_t start = at + field.size();
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos && needsComma)
        return false;
    value = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    return true;
}

/// SDL skips a line whose first "platform:" field is not closed by a comma.
bool isForPlatform(std::string_view line, std::string_view platform)
{
    std::string_view named;
    return fieldValue(line, "platform:", named, true) && equalsIgnoringCase(named, platform);
}

/// What SDL files the line's mapping under: the GUID (its hex digits in
/// either case), the CRC the mapping part may add to it, and the hint the
/// line is added under. Of the lines of one key the last one wins in SDL.
/// Lines SDL may still count as one (a GUID that carries its own CRC) are
/// kept apart, which only leaves SDL a line more to replace.
std::string mappingKey(std::string_view line, std::size_t nameComma)
{
    std::string key;
    for (char c : line.substr(0, line.find(',')))
        key += lowered(c);
    std::string_view value;
    key += fieldValue(line.substr(nameComma + 1), "crc:", value) ? "\ncrc:" : "\n";
    key += value;
    value = {};
    key += fieldValue(line, "hint:", value) ? "\nhint:" : "\n";
    key += value;
    return key;
}

}

PadDatabase::Contents PadDatabase::read(const std::filesystem::path& file, std::string_view platform)
{
    Contents contents;
    // No file is the usual case; a folder or a pipe in its place holds no mappings either.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return contents;
    std::string bytes;
    contents.problem = SmallFile::read(file, bytes, sizeLimit);
    if (contents.problem.empty())
        contents.lines = linesFor(bytes, platform);
    return contents;
}

std::vector<std::string> PadDatabase::linesFor(std::string_view text, std::string_view platform)
{
    // SDL reads the database as one C string, which ends at a zero byte.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> candidates;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        candidates.push_back(text.substr(start, end - start));
        start = end + 1;
    }

    // From the end, so that the first line of a key met is the one SDL keeps.
    std::vector<std::string> kept;
    std::unordered_set<std::string> keys;
    for (auto line = candidates.rbegin(); line != candidates.rend(); ++line) {
        if (!isForPlatform(*line, platform))
            continue;
        // SDL refuses a line without a GUID and a name, each closed by a comma.
        const std::size_t guidComma = line->find(',');
        const std::size_t nameComma = guidComma == std::string_view::npos ? guidComma : line->find(',', guidComma + 1);
        if (nameComma == std::string_view::npos)
            continue;
        if (keys.insert(mappingKey(*line, nameComma)).second)
            kept.emplace_back(*line);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

}
