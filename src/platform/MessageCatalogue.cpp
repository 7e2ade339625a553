#include "platform/MessageCatalogue.hpp"

#include "platform/SmallFile.hpp"

#include <algorithm>
#include <cstdint>

namespace loam {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
/// Magic, revision, the count of strings, the two tables' offsets, the hash table's size and offset.
constexpr std::size_t kHeaderSize = 7 * 4;
/// A later minor revision may hold system-dependent strings; their count is the header's tenth word.
constexpr std::size_t kSystemStringsAt = 9 * 4;

class Reader {
public:
    explicit Reader(std::string_view bytes)
        : bytes(bytes)
    {
    }

    /// The catalogue's own byte order, which msgfmt takes from the machine it ran on.
    bool readOrder()
    {
        for (const bool big : {false, true}) {
            bigEndian = big;
            if (word(0) == kMagic)
                return true;
        }
        return false;
    }

    std::uint32_t word(std::size_t at) const
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : 3 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }

    /// Whether `count` entries of `width` bytes from `offset` lie inside the file.
    bool holds(std::uint64_t offset, std::uint64_t count, std::uint64_t width) const
    {
        return offset <= bytes.size() && count * width <= bytes.size() - offset;
    }

    /// What is wrong with the string that the table entry at `entry` describes; "" when nothing.
    std::string stringProblem(std::size_t entry, const std::string& name) const
    {
        const std::uint64_t length = word(entry);
        const std::uint64_t offset = word(entry + 4);
        // gettext reads one byte past the length: the NUL that ends the string.
        if (!holds(offset, length + 1, 1))
            return "its " + name + " lies past its end";
        if (bytes[offset + length] != '\0')
            return "its " + name + " is not ended by a NUL";
        return "";
    }

    /// The string the table entry at `entry` describes, once stringProblem has passed it.
    std::string_view text(std::size_t entry) const { return bytes.substr(word(entry + 4), word(entry)); }

private:
    std::string_view bytes;
    bool bigEndian = false;
};

bool isPrime(std::uint32_t number)
{
    if (number < 2)
        return false;
    for (std::uint32_t divisor = 2; divisor <= number / divisor; ++divisor) {
        if (number % divisor == 0)
            return false;
    }
    return true;
}

/// gettext looks a word up by stepping through the hash table from its hash until it meets
/// the word or an empty place: each step must name a string there is, and the steps must reach
/// an empty place, which only a prime size guarantees.
std::string hashProblem(const Reader& catalogue, std::uint32_t strings)
{
    const std::uint32_t places = catalogue.word(20);
    const std::uint32_t offset = catalogue.word(24);
    // gettext does without the table when it has fewer than three places.
    if (places <= 2)
        return "";
    if (!catalogue.holds(offset, places, 4))
        return "its hash table lies past its end";
    if (!isPrime(places))
        return "its hash table's size " + std::to_string(places) + " is not a prime";
    bool empty = false;
    for (std::uint32_t place = 0; place < places; ++place) {
        const std::uint32_t named = catalogue.word(offset + std::size_t(4) * place);
        if (named > strings)
            return "its hash table names string " + std::to_string(named) + " of " + std::to_string(strings);
        empty = empty || named == 0;
    }
    return empty ? "" : "its hash table has no empty place";
}

/// gettext works a plural formula out with the machine's own division, which stops the game at a
/// divisor of 0: every divisor must be a whole number other than 0, as in every language's formula.
bool mayDivideByZero(std::string_view formula)
{
    for (std::size_t at = formula.find_first_of("/%"); at != std::string_view::npos;
         at = formula.find_first_of("/%", at + 1)) {
        std::size_t digit = at + 1;
        while (digit < formula.size() && (formula[digit] == ' ' || formula[digit] == '\t'))
            ++digit;
        const std::string_view divisor
            = formula.substr(digit, std::min(formula.find_first_not_of("0123456789", digit), formula.size()) - digit);
        if (divisor.find_first_not_of('0') == std::string_view::npos)
            return true;
    }
    return false;
}

/// The formula after "plural=" in the catalogue's header, the translation of "".
std::string_view pluralFormula(const Reader& catalogue, std::uint32_t strings, std::uint32_t originals,
    std::uint32_t translations)
{
    for (std::uint32_t index = 0; index < strings; ++index) {
        if (catalogue.word(originals + std::size_t(8) * index) != 0)
            continue;
        const std::string_view header = catalogue.text(translations + std::size_t(8) * index);
        const std::size_t forms = header.find("Plural-Forms:");
        if (forms == std::string_view::npos)
            return {};
        const std::string_view line = header.substr(forms, header.find('\n', forms) - forms);
        const std::size_t plural = line.find("plural=");
        if (plural == std::string_view::npos)
            return {};
        const std::string_view formula = line.substr(plural + 7);
        return formula.substr(0, formula.find(';'));
    }
    return {};
}

}

std::string MessageCatalogue::problem(std::string_view bytes)
{
    Reader catalogue(bytes);
    if (bytes.empty())
        return "it is empty";
    if (bytes.size() < kHeaderSize || !catalogue.readOrder())
        return "it is not a message catalogue";
    const std::uint32_t revision = catalogue.word(4);
    if (revision >> 16 > 1)
        return "its format revision " + std::to_string(revision >> 16) + " is not one gettext reads";
    // System-dependent strings have tables of their own, which msgfmt only writes for C format
    // strings with <inttypes.h> macros; the game's words have none.
    if ((revision & 0xffff) != 0 && bytes.size() >= kSystemStringsAt + 4 && catalogue.word(kSystemStringsAt) != 0)
        return "it holds system-dependent strings, which the game's catalogues never have";

    const std::uint32_t strings = catalogue.word(8);
    const struct {
        const char* name;
        std::uint32_t offset;
    } tables[] = {{"original", catalogue.word(12)}, {"translation", catalogue.word(16)}};
    for (const auto& table : tables) {
        if (!catalogue.holds(table.offset, strings, 8))
            return std::string("its table of ") + table.name + "s lies past its end";
    }
    for (const auto& table : tables) {
        for (std::uint32_t index = 0; index < strings; ++index) {
            const std::string problem = catalogue.stringProblem(
                table.offset + std::size_t(8) * index, std::string(table.name) + " " + std::to_string(index));
            if (!problem.empty())
                return problem;
        }
    }
    const std::string hashed = hashProblem(catalogue, strings);
    if (!hashed.empty())
        return hashed;
    if (mayDivideByZero(pluralFormula(catalogue, strings, tables[0].offset, tables[1].offset)))
        return "its plural formula may divide by zero";
    return "";
}

std::string MessageCatalogue::checkFile(const std::filesystem::path& file)
{
    std::string bytes;
    const std::string unread = SmallFile::read(file, bytes, sizeLimit);
    return unread.empty() ? problem(bytes) : unread;
}

}
