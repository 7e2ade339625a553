#pragma once

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "level/TiledMap.hpp"

namespace loam {

/// The checks every part of the Tiled reader makes on the JSON it reads. Each reads one field of
/// an object as the kind Tiled writes; a field that is missing (or null, for text and lists)
/// leaves what it is read into as it was. A field of another kind or out of its range fails the
/// read: the read functions return false and keep one message that names where the field is and
/// the field, with the status the map gets. Never throws.
class TiledFields {
public:
    static constexpr long long kIntMax = INT_MAX;
    static constexpr long long kIntMin = INT_MIN;
    /// The largest tile id, flip flags included.
    static constexpr long long kIdMax = UINT32_MAX;

    /// What a number with a fraction does: refused, or cut to its whole part.
    enum class Fraction { Refuse, Drop };

    /// Keeps `message` as the read's failure; returns false, for the caller to return in turn.
    bool fail(std::string message, ParseStatus failure = ParseStatus::ParseError);
    const std::string& getError() const { return error; }
    ParseStatus getStatus() const { return status; }

    /// `where` names the object in the message ("layer 'Ground'"); the range is [low, high].
    bool readInt(const nlohmann::json& object, const char* key, const std::string& where, long long low,
                 long long high, Fraction fraction, int& out);
    bool readUnsigned(const nlohmann::json& object, const char* key, const std::string& where, long long low,
                      long long high, std::uint32_t& out);
    bool readString(const nlohmann::json& object, const char* key, const std::string& where, std::string& out);
    bool readBool(const nlohmann::json& object, const char* key, const std::string& where, bool& out);
    /// `out` is the list under `key`, or nullptr when there is none.
    bool findArray(const nlohmann::json& object, const char* key, const std::string& where,
                   const nlohmann::json*& out);
    /// The "properties" of `owner`. A "file" value is joined to `fileFolder`, the folder of the file
    /// it is written in; a property of another type than "string" and "file" reads as "".
    bool readProperties(const nlohmann::json& owner, const std::string& where,
                        const std::filesystem::path& fileFolder, std::vector<TiledProperty>& out);

    /// A value as the messages name it: "null", "a list", "the text '...'", the number itself.
    static std::string describe(const nlohmann::json& value);
    /// In single quotes, cut to its first 120 characters.
    static std::string inQuotes(const std::string& text);
    /// A file's name as the messages write it: in quotes, its control characters escaped.
    static std::string quotedFile(const std::string& name);

private:
    bool readNumber(const nlohmann::json& object, const char* key, const std::string& where, long long low,
                    long long high, Fraction fraction, long long& out);

    std::string error;
    ParseStatus status = ParseStatus::ParseError;
};

}
