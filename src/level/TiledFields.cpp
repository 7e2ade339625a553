/*
 * Reads fields of a parsed JSON object into typed outputs, checking their kind and, for numbers,
 * their range. Both integer readers go through readNumber, and readProperties builds on findArray
 * and readString. Failures end in fail, which stores the message and status and returns false, so
 * that a chain of reads can stop at the first one. A missing field counts as success, so the
 * caller puts the default in the output beforehand; findArray sets its output to null instead.
 */
#include "level/TiledFields.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/GameFolder.hpp"
#include "platform/PrintedName.hpp"

namespace loam {

using nlohmann::json;

// A later call overwrites the message and status of an earlier one, so a caller has to return at
// once to keep the first failure.
bool TiledFields::fail(std::string message, ParseStatus failure)
{
    error = std::move(message);
    status = failure;
    return false;
}

bool TiledFields::readNumber(const json& object, const char* key, const std::string& where, long long low,
                             long long high, Fraction fraction, long long& out)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    const json& value = *found;
    const std::string range = " from " + std::to_string(low) + " to " + std::to_string(high);
    const std::string wanted = fraction == Fraction::Drop ? "a number" : "a whole number";
    // Serves a wrong kind as well as a wrong size, for example "layer 'Ground': 'width' must be a
    // whole number from 1 to 100, not 2.5".
    const auto outOfRange = [&]() {
        return fail(where + ": '" + key + "' must be " + wanted + range + ", not " + describe(value));
    };
    // Unsigned comes first because is_number_integer is true for it too, and a value above the
    // int64 range would wrap when read as signed.
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        // A negative high is refused before its cast, which would turn it into a huge limit. Once
        // number is known to be at most high, it fits long long and can be compared with low.
        if (high < 0 || number > static_cast<std::uint64_t>(high) || static_cast<long long>(number) < low)
            return outOfRange();
        out = static_cast<long long>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number < low || number > high)
            return outOfRange();
        out = number;
        return true;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // With Fraction::Drop a NaN would pass both range comparisons below and reach the cast, so
        // it is stopped here.
        if (!std::isfinite(number))
            return outOfRange();
        // The range is tested on the whole part: with Drop and a high of 10, 10.9 reads as 10.
        // With Refuse, 2.0 is accepted and 2.5 is not.
        const double whole = std::trunc(number);
        if (fraction == Fraction::Refuse && whole != number)
            return outOfRange();
        // Tested before the cast, since converting a double outside the range of long long is
        // undefined.
        if (whole < static_cast<double>(low) || whole > static_cast<double>(high))
            return outOfRange();
        out = static_cast<long long>(whole);
        return true;
    }
    // Text, lists, booleans and null end here; unlike in readString, a null is an error and not a
    // missing field.
    return outOfRange();
}

bool TiledFields::readInt(const json& object, const char* key, const std::string& where, long long low,
                          long long high, Fraction fraction, int& out)
{
    // Starts from the current value, so that a missing key writes the same value back. The limits
    // must lie within int, or the closing cast would change the number.
    long long number = out;
    if (!readNumber(object, key, where, low, high, fraction, number))
        return false;
    out = static_cast<int>(number);
    return true;
}

bool TiledFields::readUnsigned(const json& object, const char* key, const std::string& where, long long low,
                               long long high, std::uint32_t& out)
{
    long long number = out;
    if (!readNumber(object, key, where, low, high, Fraction::Refuse, number))
        return false;
    out = static_cast<std::uint32_t>(number);
    return true;
}

bool TiledFields::readString(const json& object, const char* key, const std::string& where, std::string& out)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return true;
    if (!found->is_string())
        return fail(where + ": '" + key + "' must be text, not " + describe(*found));
    out = found->get<std::string>();
    return true;
}

bool TiledFields::readBool(const json& object, const char* key, const std::string& where, bool& out)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_boolean())
        return fail(where + ": '" + key + "' must be true or false, not " + describe(*found));
    out = found->get<bool>();
    return true;
}

bool TiledFields::findArray(const json& object, const char* key, const std::string& where, const json*& out)
{
    // Cleared first, so that true with nullptr means no list, while false means a value of the
    // wrong kind.
    out = nullptr;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return true;
    if (!found->is_array())
        return fail(where + ": '" + key + "' must be a list, not " + describe(*found));
    out = &*found;
    return true;
}

// Appends to out without clearing it; on failure the properties read before the bad one stay in
// it.
bool TiledFields::readProperties(const json& owner, const std::string& where, const std::filesystem::path& fileFolder,
                                 std::vector<TiledProperty>& out)
{
    const json* list = nullptr;
    if (!findArray(owner, "properties", where, list))
        return false;
    if (!list)
        return true;
    out.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        // Counted from 1, and used until the name has been read; later messages name the property
        // itself.
        const std::string entryWhere = where + ", property #" + std::to_string(i + 1);
        if (!entry.is_object())
            return fail(entryWhere + " must be an object, not " + describe(entry));
        TiledProperty property;
        // An entry without a "type" counts as text, because readString leaves this default in
        // place.
        property.type = "string";
        if (!readString(entry, "name", entryWhere, property.name) || !readString(entry, "type", entryWhere, property.type))
            return false;
        const std::string propertyWhere = where + ", property " + inQuotes(property.name);
        const auto value = entry.find("value");
        const bool text = property.type == "string" || property.type == "file";
        if (text && value != entry.end()) {
            if (!value->is_string())
                return fail(propertyWhere + ": 'value' must be text for a " + property.type + " property, not "
                            + describe(*value));
            property.written = value->get<std::string>();
            // The written value is kept as it stands in the file; only a "file" property has its
            // text resolved against the folder.
            property.text
                = property.type == "file" ? GameFolder::resolve(fileFolder, property.written) : property.written;
        }
        // A value that is not a number is no error here, unlike for text: the property's number
        // stays as it was initialised.
        if ((property.type == "int" || property.type == "float") && value != entry.end() && value->is_number())
            property.number = value->get<double>();
        out.push_back(std::move(property));
    }
    return true;
}

std::string TiledFields::describe(const json& value)
{
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case json::value_t::string:
        return "the text " + inQuotes(value.get_ref<const std::string&>());
    case json::value_t::array:
        return "a list";
    case json::value_t::object:
        return "an object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        // Only numbers reach dump, which can throw for text that is not valid UTF-8.
        return value.dump();
    default:
        return "a value of another kind";
    }
}

std::string TiledFields::inQuotes(const std::string& text)
{
    // Counted in bytes: a text of 120 is quoted whole, one of 121 loses its last byte and gains
    // the dots.
    constexpr std::size_t kLongest = 120;
    if (text.size() <= kLongest)
        return "'" + text + "'";
    return "'" + text.substr(0, kLongest) + "...'";
}

std::string TiledFields::quotedFile(const std::string& name)
{
    // Escaped before it is cut, so the limit applies to the escaped form.
    return inQuotes(PrintedName::of(name));
}

}
