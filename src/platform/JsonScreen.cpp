/*
 * Copies JSON text in one pass, putting null where a string value holds half a surrogate pair or a
 * number overflows a double, so that the parser can still read the rest. The original text of each
 * top-level member that held such a value is kept under the member's name. Other malformed input
 * is copied as it stands and left to the parser. The scan tracks only nesting depth and the
 * current top-level member, and gives up once the depth limit is passed.
 */
#include "platform/JsonScreen.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>

namespace loam {
namespace {

using nlohmann::json;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// Just past the closing quote of the string that opens at `at`, or the text's end.
std::size_t stringEnd(std::string_view text, std::size_t at)
{
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        // Steps over the escaped character, so the quote in \" does not end the string.
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return text.size();
}

/// The four hex digits at `at` as a number; -1 when they are not.
int hexAt(std::string_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return -1;
    int unit = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = isDigit(c) ? c - '0'
            : c >= 'a' && c <= 'f'   ? c - 'a' + 10
            : c >= 'A' && c <= 'F'   ? c - 'A' + 10
                                     : -1;
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

/// A \u escape of one half of a UTF-16 pair without the other, which is no text at all.
bool holdsHalfAPair(std::string_view token)
{
    for (std::size_t i = 1; i + 1 < token.size(); ++i) {
        if (token[i] != '\\')
            continue;
        if (token[++i] != 'u')
            continue;
        const int unit = hexAt(token, i + 1);
        // A malformed escape is not judged here; the string stays as written for the parser to
        // refuse.
        if (unit < 0)
            return false;
        i += 4;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return true;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const bool escapeFollows = i + 2 < token.size() && token[i + 1] == '\\' && token[i + 2] == 'u';
            const int low = escapeFollows ? hexAt(token, i + 3) : -1;
            if (low < 0xDC00 || low > 0xDFFF)
                return true;
            i += 6;
        }
    }
    return false;
}

bool isNumberChar(char c)
{
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

/// A number as JSON writes one: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view token)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < token.size() && isDigit(token[i]))
            ++i;
        return i - from;
    };
    if (i < token.size() && token[i] == '-')
        ++i;
    if (i < token.size() && token[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    // The comma steps past the point before the digits are counted, so "1." fails.
    if (i < token.size() && token[i] == '.' && (++i, digits() == 0))
        return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Leftover characters fail too: in "01" only the zero is consumed.
    return i == token.size();
}

/// Too large in size for a double; one too close to zero reads as 0, as the library takes it.
bool overflows(std::string_view number)
{
    double value = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc::result_out_of_range)
        return false;
    // Out of range either way: the place of its first significant digit says which.
    long place = 0;
    // The place is the p for which the number without its exponent lies from 10^(p-1) up to 10^p:
    // 2 for 12.5, -2 for 0.001. So 0.001e400 gives -2 + 400 = 398, above 0 and too large, while
    // 1e-400 gives 1 - 400 and is merely tiny.
    bool significant = false;
    std::size_t i = number[0] == '-' ? 1 : 0;
    for (; i < number.size() && isDigit(number[i]); ++i)
        if (significant || number[i] != '0') {
            significant = true;
            ++place;
        }
    if (i < number.size() && number[i] == '.')
        for (++i; !significant && i < number.size() && isDigit(number[i]); ++i) {
            significant = number[i] != '0';
            place -= significant ? 0 : 1;
        }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E')
        ++i;
    long exponent = 0;
    const bool negative = i + 1 < number.size() && number[i + 1] == '-';
    // Starts past the e and skips the sign, which is already read. The cap keeps a very long
    // exponent from overflowing the sum.
    for (++i; i < number.size(); ++i)
        if (isDigit(number[i]))
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000L);
    return place + (negative ? -exponent : exponent) > 0;
}

}


JsonScreen::Result JsonScreen::screen(std::string_view in, int depthLimit)
{
    Result result;
    std::string& out = result.text;
    // The copy never outgrows the input, as the shortest token replaced, such as 1e309, is longer
    // than null.
    out.reserve(in.size());
    const auto nextSignificant = [&](std::size_t at) {
        while (at < in.size() && isSpace(in[at]))
            ++at;
        return at;
    };
    int depth = 0;
    bool rootIsObject = false;
    // The top-level member being read: its name as written, where its value starts, and whether that held
    // a value the parser refuses.
    std::string_view name;
    std::size_t valueStart = std::string_view::npos;
    bool unreadable = false;
    const auto endMember = [&](std::size_t at) {
        // Parsing the name decodes its escapes, so two spellings of one name share a key. With no
        // value started, as in an empty object or an array root, the key is null and nothing is
        // recorded.
        const json key = valueStart == std::string_view::npos ? json() : json::parse(name, nullptr, false);
        if (key.is_string() && unreadable) {
            std::string_view value = in.substr(valueStart, at - valueStart);
            while (!value.empty() && isSpace(value.back()))
                value.remove_suffix(1);
            result.unreadable[key.get<std::string>()] = std::string(value);
        } else if (key.is_string()) {
            // Of a name given twice, the parser keeps the last.
            result.unreadable.erase(key.get<std::string>());
        }
        valueStart = std::string_view::npos;
        unreadable = false;
    };

    for (std::size_t i = 0; i < in.size();) {
        const char c = in[i];
        // Strings and numbers are taken whole, so brackets, commas and colons inside a string
        // never reach the structure checks below.
        if (c == '"' || c == '-' || isDigit(c)) {
            std::size_t end = i + 1;
            if (c == '"')
                end = stringEnd(in, i);
            else
                while (end < in.size() && isNumberChar(in[end]))
                    ++end;
            const std::string_view token = in.substr(i, end - i);
            const bool isName = c == '"' && nextSignificant(end) < in.size() && in[nextSignificant(end)] == ':';
            if (isName && depth == 1)
                name = token;
            // Names are left alone, since null cannot stand as a name. overflows() expects a
            // well-formed number, so isJsonNumber() has to come first.
            if (c == '"' ? !isName && holdsHalfAPair(token) : isJsonNumber(token) && overflows(token)) {
                out += "null";
                // Set at any depth, so a nested value marks its whole top-level member: {"a": [1,
                // 1e400]} becomes {"a": [1, null]}, with "[1, 1e400]" kept under "a".
                unreadable = true;
            } else {
                out += token;
            }
            i = end;
            continue;
        }
        if (c == '{' || c == '[') {
            if (depth == 0)
                rootIsObject = c == '{';
            // Depth is counted before the test, so a limit of 2 admits [[]] and stops at a third
            // bracket, leaving the text cut off before it.
            if (++depth > depthLimit) {
                result.tooDeep = true;
                return result;
            }
        } else if (c == '}' || c == ']') {
            // No comma follows the last member, so the root's closing bracket ends it, while the
            // depth is still 1.
            if (depth == 1)
                endMember(i);
            --depth;
        } else if (c == ',' && depth == 1) {
            endMember(i);
        } else if (c == ':' && depth == 1 && rootIsObject) {
            valueStart = nextSignificant(i + 1);
        }
        out += c;
        ++i;
    }
    return result;
}

}
