/*
 * Reads the player's settings from a JSON file and writes them back so that two running games do
 * not undo each other's changes. A load takes the folder lock, screens and parses the bytes, and
 * hands the members one by one to a reader that starts from the defaults and replaces what it can
 * accept. What was loaded is remembered in its JSON form; a save reads the file again under the
 * lock, lays the differences from that remembered form over it, and writes the result. The
 * remembered form moves on after a successful write, so a failed save loses no change. Load should
 * come before the first save, because a save with nothing remembered replaces the file whole.
 */
#include "app/SettingsFile.hpp"

#include "platform/AtomicFile.hpp"
#include "platform/FolderLock.hpp"
#include "platform/HomeFolder.hpp"
#include "platform/JsonScreen.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"
#include "platform/SetAside.hpp"
#include "platform/SmallFile.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace loam {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// In bytes, the three dots of a shortened text included.
constexpr std::size_t kShownValueLength = 40;
/// The library copies and dumps a value by recursing once a level, so a file
/// nested deeper than any setting needs would overflow the stack.
constexpr int kDepthLimit = 64;
/// What a key this version does not know may hold to be kept: a newer
/// version's setting is small, so what is not is dropped before it can be
/// copied into every save.
constexpr int kUnknownDepthLimit = 16;
// In bytes, for one key's whole line: name, value and punctuation.
constexpr std::size_t kUnknownKeyLimit = 16 * 1024;
// In bytes, for all unknown keys together: four lines of the largest size fill it.
constexpr std::size_t kUnknownKeysLimit = 64 * 1024;
/// The most the language, the key bindings, the pad bindings and the hints
/// seen may each take, written compactly.
constexpr std::size_t kValueLimit = 64 * 1024;
// Counts the values that go through `tooLarge`; another setting of open length must raise it, or
// the check below no longer covers what a save can write.
constexpr int kLargeValues = 4;
// Whatever a read file held, what a save writes stays below what a load reads: the large values, the
// unknown keys, and a few hundred bytes for the other keys' lines.
static_assert(kLargeValues * kValueLimit + kUnknownKeysLimit + 4096 < SmallFile::sizeLimit);

// A text of 40 bytes passes unchanged; one of 41 becomes its first 37 bytes and three dots, 40
// again.
std::string cutShort(std::string text)
{
    if (text.size() > kShownValueLength)
        text = text.substr(0, kShownValueLength - 3) + "...";
    return text;
}

/// A value as a report line shows it: its JSON text, cut short.
std::string shown(const json& value)
{
    // By default dump throws on text that is not valid UTF-8; replacing the bad bytes keeps a
    // report from ending in an exception.
    return cutShort(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Levels of arrays and objects in a value: 3 gives 0, [] gives 1 and {"a": [1]} gives 2. It
// recurses once a level, which is bounded here because `readFile` refuses files deeper than
// `kDepthLimit` before parsing.
int depthOf(const json& value)
{
    if (!value.is_structured())
        return 0;
    int deepest = 0;
    for (const json& inner : value)
        deepest = std::max(deepest, depthOf(inner));
    return deepest + 1;
}

// True when the value is an integer within both bounds, which count as inside. 5.0 is refused,
// since the parser stores it as a floating-point number. `highest` must not be negative, as it is
// converted to unsigned below; `number` may be overwritten even when the answer is false, so
// callers use it only on true.
bool wholeNumberIn(const json& value, std::int64_t lowest, std::int64_t highest, std::int64_t& number)
{
    // The parser stores integers without a minus sign as unsigned, up to 2^64 - 1. The upper bound
    // is compared before the conversion, because 18446744073709551615 would otherwise turn into
    // -1.
    if (value.is_number_unsigned()) {
        const auto unsignedNumber = value.get<std::uint64_t>();
        if (unsignedNumber > static_cast<std::uint64_t>(highest))
            return false;
        number = static_cast<std::int64_t>(unsignedNumber);
        return number >= lowest;
    }
    if (!value.is_number_integer())
        return false;
    number = value.get<std::int64_t>();
    return number >= lowest && number <= highest;
}

// Serves both directions, so a name that is written can be read back. A new size needs its row
// here and its name in the message of `KeyReader::textSize`.
const std::pair<TextSize, const char*> kTextSizeNames[] = {
    {TextSize::Normal, "normal"}, {TextSize::Large, "large"}, {TextSize::Largest, "largest"}};

std::string nameOf(TextSize size)
{
    for (const auto& [named, name] : kTextSizeNames)
        if (named == size)
            return name;
    // Reached only by a size without a row in the table; the file then still gets a name that a
    // load accepts.
    return "normal";
}

// The match is exact, case included: "Large" gives nothing.
std::optional<TextSize> textSizeNamed(const std::string& name)
{
    for (const auto& [size, named] : kTextSizeNames)
        if (name == named)
            return size;
    return std::nullopt;
}

/// Reads the known keys of the file's object into `settings`, each on its
/// own: a bad value is reported, when `tell` says so, and leaves that
/// setting at its default.
class KeyReader {
public:
    // Keeps a reference to `settings`, which must outlive the reader and hold the defaults at the
    // start: several reports name the field's current value as the fallback.
    KeyReader(const fs::path& file, Settings& settings, bool tell)
        : subject(PrintedName::of(file.string()))
        , settings(settings)
        , tell(tell)
    {
    }

    // A new setting needs a branch here and a line in `toJson`. Without the branch its key would
    // be kept as an unknown one, and the player's value would never reach the field.
    void read(const std::string& key, const json& value)
    {
        if (key == "musicVolume")
            volume(key, value, settings.musicVolume);
        else if (key == "effectsVolume")
            volume(key, value, settings.effectsVolume);
        else if (key == "muted")
            flag(key, value, settings.muted);
        else if (key == "fullscreen")
            flag(key, value, settings.fullscreen);
        else if (key == "windowSize")
            windowSize(key, value);
        else if (key == "holdToPet")
            flag(key, value, settings.holdToPet);
        else if (key == "holdToRefill")
            flag(key, value, settings.holdToRefill);
        else if (key == "language")
            language(key, value);
        else if (key == "keys")
            bindings(key, value, settings.keys);
        else if (key == "pad")
            bindings(key, value, settings.pad);
        else if (key == "hints")
            flag(key, value, settings.hints);
        else if (key == "hintsSeen")
            hintsSeen(key, value);
        else if (key == "reducedMotion")
            flag(key, value, settings.reducedMotion);
        else if (key == "captions")
            flag(key, value, settings.captions);
        else if (key == "pace")
            pace(key, value);
        else if (key == "textSize")
            textSize(key, value);
        else
            keepUnknown(key, value);
    }

    /// A key whose value the parser could not take, as the file writes it.
    void readUnreadable(const std::string& key, const std::string& written)
    {
        unreadableText = &written;
        // A discarded value fails every type test, so a known key ends in `refuse` and an unknown
        // one is dropped, with no separate path for either.
        read(key, json(json::value_t::discarded));
        // The pointer is to the caller's text, and the next key's report must show its own value
        // again.
        unreadableText = nullptr;
    }

    /// Names, in one line, the unknown keys that were dropped.
    void finish() const
    {
        // Silent for the second reading that a save makes, as `tell` is false there.
        if (dropped.empty() || !tell)
            return;
        constexpr std::size_t named = 3;
        std::string names;
        // At most three names are spelled out: five dropped keys a to e read as "a", "b", "c" and
        // 2 more.
        for (std::size_t n = 0; n < dropped.size() && n < named; ++n)
            names += (n == 0 ? "" : ", ") + shown(dropped[n]);
        if (dropped.size() > named)
            names += " and " + std::to_string(dropped.size() - named) + " more";
        reportFailure(subject, names + (dropped.size() == 1 ? " is not a setting" : " are not settings")
                + " of this version and too large, too deep or unreadable to keep; dropped");
    }

private:
    // Changes no setting: the field simply keeps what it had, so `fallback` must describe that.
    // The text from the file is preferred to the value, since a discarded value has nothing of the
    // original to show.
    void refuse(const std::string& key, const char* wanted, const json& value, const std::string& fallback) const
    {
        if (tell)
            reportFailure(subject, "\"" + key + "\" should be " + wanted + ", not "
                    + (unreadableText ? cutShort(*unreadableText) : shown(value)) + "; using " + fallback);
    }

    /// Refuses a value too large to be written back whole beside the others.
    bool tooLarge(const std::string& key, const json& value, const std::string& fallback) const
    {
        // Measured in the compact form that `written` uses, escapes included, so a quote inside a
        // text counts as two bytes. Exactly 65536 bytes are still accepted.
        if (value.dump().size() <= kValueLimit)
            return false;
        if (tell)
            reportFailure(subject, "\"" + key + "\" is larger than " + std::to_string(kValueLimit) + " bytes; using "
                    + fallback);
        return true;
    }

    void keepUnknown(const std::string& key, const json& value)
    {
        // As its line in the file takes it: indent, name, colon, value, comma and line break.
        const std::size_t size = json(key).dump().size() + value.dump().size() + 6;
        // For "zoom": 3 the size is 6 + 1 + 6 = 13 bytes. A dropped key adds nothing to the total,
        // so a smaller one after it may still fit.
        if (unreadableText || depthOf(value) > kUnknownDepthLimit || size > kUnknownKeyLimit
            || unknownSize + size > kUnknownKeysLimit) {
            dropped.push_back(key);
            return;
        }
        unknownSize += size;
        settings.unknownKeys[key] = value;
    }

    void volume(const std::string& key, const json& value, int& into) const
    {
        std::int64_t number = 0;
        // The range check comes before the narrowing, so the conversion to int cannot lose
        // anything.
        if (wholeNumberIn(value, 0, 100, number))
            into = static_cast<int>(number);
        else
            refuse(key, "a whole number from 0 to 100", value, std::to_string(into));
    }

    void flag(const std::string& key, const json& value, bool& into) const
    {
        if (value.is_boolean())
            into = value.get<bool>();
        else
            refuse(key, "true or false", value, into ? "true" : "false");
    }

    void windowSize(const std::string& key, const json& value) const
    {
        std::int64_t width = 0;
        std::int64_t height = 0;
        // The array and its length are tested before the indexing, which is undefined past the end
        // of a constant array. Both sides are read into locals first, so [1280, 63] is refused as
        // a whole and its good width is not taken alone.
        if (value.is_array() && value.size() == 2
            && wholeNumberIn(value[0], Settings::windowSideMin, Settings::windowSideMax, width)
            && wholeNumberIn(value[1], Settings::windowSideMin, Settings::windowSideMax, height)) {
            settings.windowSize = {static_cast<unsigned>(width), static_cast<unsigned>(height)};
            return;
        }
        static const std::string wanted = "[width, height], each a whole number from "
            + std::to_string(Settings::windowSideMin) + " to " + std::to_string(Settings::windowSideMax);
        refuse(key, wanted.c_str(), value,
            "[" + std::to_string(settings.windowSize.x) + ", " + std::to_string(settings.windowSize.y) + "]");
    }

    void language(const std::string& key, const json& value) const
    {
        static const std::string fallback = "the system's";
        if (!value.is_string())
            refuse(key, "a language's name, or \"\" for the system's", value, fallback);
        else if (!tooLarge(key, value, fallback))
            settings.language = value.get<std::string>();
    }

    void bindings(const std::string& key, const json& value, json& into) const
    {
        static const std::string fallback = "the default bindings";
        if (!value.is_object())
            refuse(key, "an object", value, fallback);
        else if (!tooLarge(key, value, fallback))
            into = value;
    }

    void pace(const std::string& key, const json& value) const
    {
        std::int64_t number = 0;
        const auto& paces = Settings::paces;
        // Being in range is not enough: 60 passes the first test but is not among the paces, and
        // is refused.
        if (wholeNumberIn(value, 0, Settings::fullPace, number)
            && std::find(std::begin(paces), std::end(paces), number) != std::end(paces)) {
            settings.pace = static_cast<int>(number);
            return;
        }
        static const std::string wanted = [&] {
            std::string text;
            // For 50, 75 and 100 the separators are nothing, a comma and " or ", giving "50, 75 or
            // 100"; the message follows the list when a pace is added.
            for (std::size_t n = 0; n < std::size(paces); ++n)
                text += (n == 0 ? "" : n + 1 == std::size(paces) ? " or " : ", ") + std::to_string(paces[n]);
            return text;
        }();
        refuse(key, wanted.c_str(), value, std::to_string(settings.pace));
    }

    void hintsSeen(const std::string& key, const json& value) const
    {
        static const std::string fallback = "none";
        bool allText = value.is_array();
        // Harmless for a value that is no array: `allText` starts false then and cannot become
        // true again. An empty list passes.
        for (const json& entry : value)
            allText = allText && entry.is_string();
        if (!allText)
            refuse(key, "a list of texts", value, fallback);
        else if (!tooLarge(key, value, fallback))
            settings.hintsSeen = value.get<std::vector<std::string>>();
    }

    void textSize(const std::string& key, const json& value) const
    {
        // The type is tested first because taking a string from any other type throws.
        const std::optional<TextSize> size = value.is_string() ? textSizeNamed(value.get<std::string>()) : std::nullopt;
        if (size)
            settings.textSize = *size;
        else
            refuse(key, "\"normal\", \"large\" or \"largest\"", value, "\"" + nameOf(settings.textSize) + "\"");
    }

    std::string subject;
    Settings& settings;
    bool tell;
    /// While a key the parser could not take is read: its text, which the lines show.
    const std::string* unreadableText = nullptr;
    // Unknown keys that were not kept, in the order read, for the one line of `finish`.
    std::vector<std::string> dropped;
    // Bytes the kept unknown keys take so far, measured as lines of the file.
    std::size_t unknownSize = 0;
};

/// What reading the file came to.
struct Reading {
    // `read` also covers a file in which single values were refused; `refused` means nothing of it
    // was used, and `problem` says why.
    enum class Outcome { missing, read, refused };
    Outcome outcome = Outcome::missing;
    Settings settings;
    /// Why it was refused, worded to follow the file's name.
    std::string problem;
};

// Leaves the file itself untouched; setting a refused one aside is up to `load`. A save passes
// false for `tell`, so that a bad value is not reported again with each change.
Reading readFile(const fs::path& file, bool tell)
{
    Reading reading;
    std::error_code error;
    // The status is that of a link itself, so a link whose target is gone counts as there and not
    // as missing.
    if (!fs::exists(fs::symlink_status(file, error)))
        return reading;
    // Set ahead of the checks, so that each early return below has only to give its problem; the
    // last lines turn it into `read`.
    reading.outcome = Reading::Outcome::refused;
    std::string bytes;
    reading.problem = SmallFile::read(file, bytes);
    if (!reading.problem.empty())
        return reading;
    // Has to come before the parser and `depthOf`, which must not meet a deeply nested value. It
    // also yields the text to parse and, by key, the values the parser could not take.
    const JsonScreen::Result screened = JsonScreen::screen(bytes, kDepthLimit);
    bytes.clear();
    if (screened.tooDeep) {
        reading.problem = "it nests deeper than " + std::to_string(kDepthLimit) + " levels";
        return reading;
    }
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    const json root = json::parse(screened.text, nullptr, false);
    if (root.is_discarded()) {
        reading.problem = "it is not valid JSON";
        return reading;
    }
    if (!root.is_object()) {
        reading.problem = "it does not hold one JSON object";
        return reading;
    }
    KeyReader reader(file, reading.settings, tell);
    for (const auto& [key, value] : root.items()) {
        const auto unreadable = screened.unreadable.find(key);
        if (unreadable == screened.unreadable.end())
            reader.read(key, value);
        else
            reader.readUnreadable(key, unreadable->second);
    }
    reader.finish();
    reading.outcome = Reading::Outcome::read;
    reading.problem.clear();
    return reading;
}

// Also the form in which settings are compared: a field left out here is neither saved nor ever
// seen as changed.
json toJson(const Settings& settings)
{
    // The unknown keys go in first, so a known setting wins over an unknown key of the same name.
    // Anything but an object is replaced, because setting members on it would throw.
    json root = settings.unknownKeys.is_object() ? settings.unknownKeys : json::object();
    root["musicVolume"] = settings.musicVolume;
    root["effectsVolume"] = settings.effectsVolume;
    root["muted"] = settings.muted;
    root["fullscreen"] = settings.fullscreen;
    root["windowSize"] = {settings.windowSize.x, settings.windowSize.y};
    root["holdToPet"] = settings.holdToPet;
    root["holdToRefill"] = settings.holdToRefill;
    root["language"] = settings.language;
    root["keys"] = settings.keys;
    root["pad"] = settings.pad;
    root["hints"] = settings.hints;
    root["hintsSeen"] = settings.hintsSeen;
    root["reducedMotion"] = settings.reducedMotion;
    root["captions"] = settings.captions;
    root["pace"] = settings.pace;
    root["textSize"] = nameOf(settings.textSize);
    return root;
}

/// `theirs` with every top-level key that `ours` changed from `known`.
json withChanges(const json& ours, const json& known, json theirs)
{
    // Keys of both sides are needed: one found only in `known` was removed here, and one found
    // only in `ours` was added.
    std::set<std::string> keys;
    for (const auto& [key, value] : ours.items())
        keys.insert(key);
    for (const auto& [key, value] : known.items())
        keys.insert(key);
    for (const std::string& key : keys) {
        const auto mine = ours.find(key);
        const auto before = known.find(key);
        const bool mineHere = mine != ours.end();
        // With `known` and `ours` both at musicVolume 100, `muted` going from false to true here,
        // and `theirs` at musicVolume 30, the result is muted with volume 30. Keys that neither
        // `ours` nor `known` has stay as `theirs` holds them.
        if (mineHere != (before != known.end()) || (mineHere && *mine != *before)) {
            if (mineHere)
                theirs[key] = *mine;
            else
                theirs.erase(key);
        }
    }
    return theirs;
}

/// One member a line, each value compact: a player can still find and edit
/// a setting, and no value grows by being indented level by level.
std::string written(const json& root)
{
    std::string text = "{";
    const char* separator = "\n  ";
    for (const auto& [key, value] : root.items()) {
        text += separator + json(key).dump() + ": " + value.dump();
        separator = ",\n  ";
    }
    return text + "\n}\n";
}

}

// The empty folder is kept apart because joining it with the name would give a relative path, a
// file in the working directory.
SettingsFile::SettingsFile(fs::path folder)
    : file(folder.empty() ? fs::path() : std::move(folder) / fileName)
{
}

fs::path SettingsFile::defaultFolder()
{
    if (const auto folder = HomeFolder::configFolder())
        return *folder;
    reportFailure("Settings", "neither XDG_CONFIG_HOME, HOME nor the password database names a home folder; "
                              "the settings are not kept");
    return {};
}

Settings SettingsFile::load()
{
    // Both are cleared first, so a later load can recover once a file that blocked saving is gone
    // or readable.
    keepAsItIs = false;
    known.reset();
    if (file.empty())
        return Settings();
    std::error_code error;
    // Looked at before the lock, as the folder to lock may not exist yet. The defaults are
    // remembered, so if another game creates the file before the first save, its values survive
    // wherever this one still has the defaults.
    if (!fs::exists(fs::symlink_status(file, error))) {
        known = toJson(Settings());
        return Settings();
    }
    const std::string subject = PrintedName::of(file.string());
    const FolderLock lock(file.parent_path(), lockPatience);
    if (!lock.isHeld())
        reportFailure(subject, lock.getError() + "; reading it without the lock");

    const Reading reading = readFile(file, true);
    // Includes a file that vanished since the check above, which gives the defaults. What is
    // remembered is the accepted settings, not the file's own text, so a refused value stands
    // there as its default.
    if (reading.outcome != Reading::Outcome::refused) {
        known = toJson(reading.settings);
        return reading.settings;
    }

    const SetAside::Result aside = SetAside::rename(file);
    if (!aside.failure.empty()) {
        // From here until the next load `save` returns at once, and `known` stays empty.
        keepAsItIs = true;
        reportFailure(subject, reading.problem + ", and it cannot be set aside (" + aside.failure
                + "): it is kept, the default settings are used and no change is saved");
    } else {
        known = toJson(Settings());
        reportFailure(subject, reading.problem + "; set aside as " + PrintedName::of(aside.aside.filename().string())
                + ", using the default settings");
    }
    return Settings();
}

bool SettingsFile::save(const Settings& settings)
{
    // No line is printed here; for a file that was kept, `load` has already told the player.
    if (file.empty() || keepAsItIs)
        return false;
    std::error_code error;
    // Must come before the lock, which is taken on this folder. Success is judged by `error`,
    // since the call also returns false when the folder already exists.
    fs::create_directories(file.parent_path(), error);
    json ours = toJson(settings);
    std::string failure = error ? "cannot create the folder: " + error.message() : "";
    if (failure.empty()) {
        const FolderLock lock(file.parent_path(), lockPatience);
        // Unlike a load, a save does not go on without the lock: two games merging at once could
        // each overwrite the other's change.
        failure = lock.getError();
        if (failure.empty()) {
            // Another game may have written since: only what this one changed goes over what it wrote.
            Reading current;
            // Without a remembered form `current` stays `missing`, so the settings are written
            // whole. That is also what makes `*known` below valid: the outcome can be `read` only
            // when `known` is set.
            if (known)
                current = readFile(file, false);
            const std::string text = written(current.outcome == Reading::Outcome::read
                    ? withChanges(ours, *known, toJson(current.settings))
                    : ours);
            // A larger file would be refused by the next load, so the old one is left in place
            // instead.
            if (text.size() > SmallFile::sizeLimit)
                failure = "they would take more than " + std::to_string(SmallFile::sizeLimit) + " bytes";
            if (failure.empty()) {
                // Done under the lock, while no other game that takes it can be in the middle of a
                // write.
                AtomicFile::removeLeftovers(file);
                failure = AtomicFile::write(file, text);
            }
        }
    }
    if (failure.empty()) {
        // This game's own settings, not the merged text. If another game wrote volume 30 while
        // this one has 100, remembering 30 would make the next save take 100 for a change and undo
        // the other's.
        known = std::move(ours);
        failureTold = false;
        return true;
    }
    // A folder that takes no file refuses every change alike; once is enough until one succeeds.
    if (!failureTold)
        reportFailure(
            PrintedName::of(file.string()), "could not save the settings (" + failure + "); playing on with them");
    failureTold = true;
    // `known` is unchanged on this path, so the next save finds the same differences and tries
    // them again.
    return false;
}

}
