#include "app/SettingsFile.hpp"

#include "platform/AtomicFile.hpp"
#include "platform/FolderLock.hpp"
#include "platform/HomeFolder.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"
#include "platform/SmallFile.hpp"

#include <cstdint>
#include <ctime>
#include <functional>

namespace loam {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::size_t kShownValueLength = 40;

std::string utcStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    gmtime_r(&now, &parts);
    char text[32];
    return std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts) ? text : "";
}

/// A value as a report line shows it: its JSON text, cut short.
std::string shown(const json& value)
{
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kShownValueLength)
        text = text.substr(0, kShownValueLength - 3) + "...";
    return text;
}

bool wholeNumberIn(const json& value, std::int64_t lowest, std::int64_t highest, std::int64_t& number)
{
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

/// Reads the known keys of the file's object into `settings`, each on its
/// own: a bad value is reported and leaves that setting at its default.
class KeyReader {
public:
    KeyReader(const fs::path& file, Settings& settings)
        : subject(PrintedName::of(file.string()))
        , settings(settings)
    {
    }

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
        else
            settings.unknownKeys[key] = value;
    }

private:
    void refuse(const std::string& key, const char* wanted, const json& value, const std::string& fallback) const
    {
        reportFailure(subject, "\"" + key + "\" should be " + wanted + ", not " + shown(value) + "; using "
                + fallback);
    }

    void volume(const std::string& key, const json& value, int& into) const
    {
        std::int64_t number = 0;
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
        if (value.is_string())
            settings.language = value.get<std::string>();
        else
            refuse(key, "a language's name, or \"\" for the system's", value, "the system's");
    }

    void bindings(const std::string& key, const json& value, json& into) const
    {
        if (value.is_object())
            into = value;
        else
            refuse(key, "an object", value, "the default bindings");
    }

    void hintsSeen(const std::string& key, const json& value) const
    {
        bool allText = value.is_array();
        for (const json& entry : value)
            allText = allText && entry.is_string();
        if (allText)
            settings.hintsSeen = value.get<std::vector<std::string>>();
        else
            refuse(key, "a list of texts", value, "none");
    }

    std::string subject;
    Settings& settings;
};

json toJson(const Settings& settings)
{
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
    return root;
}

}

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
    keepAsItIs = false;
    Settings settings;
    std::error_code error;
    if (file.empty() || !fs::exists(fs::symlink_status(file, error)))
        return settings;
    const FolderLock lock(file.parent_path());

    std::string bytes;
    std::string reason = SmallFile::read(file, bytes);
    if (reason.empty()) {
        const json root = json::parse(bytes, nullptr, false);
        if (root.is_discarded())
            reason = "it is not valid JSON";
        else if (!root.is_object())
            reason = "it does not hold one JSON object";
        else {
            KeyReader reader(file, settings);
            for (const auto& [key, value] : root.items())
                reader.read(key, value);
            return settings;
        }
    }

    const std::string stamp = utcStamp();
    fs::path aside = file.string() + ".bad-" + stamp;
    for (int n = 1; fs::exists(fs::symlink_status(aside, error)); ++n)
        aside = file.string() + ".bad-" + stamp + "-" + std::to_string(n);
    fs::rename(file, aside, error);
    const std::string subject = PrintedName::of(file.string());
    if (error) {
        keepAsItIs = true;
        reportFailure(subject, "cannot read it (" + reason + ") nor set it aside (" + error.message()
                + "); it is kept, the default settings are used and no change is saved");
    } else {
        reportFailure(subject, "cannot read it (" + reason + "); set aside as "
                + PrintedName::of(aside.filename().string()) + ", using the default settings");
    }
    return settings;
}

bool SettingsFile::save(const Settings& settings) const
{
    if (file.empty() || keepAsItIs)
        return false;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const FolderLock lock(file.parent_path());
    std::string failure = error ? "cannot create the folder: " + error.message() : lock.getError();
    if (failure.empty()) {
        AtomicFile::removeLeftovers(file);
        failure = AtomicFile::write(file, toJson(settings).dump(2) + "\n");
    }
    if (failure.empty()) {
        failureTold = false;
        return true;
    }
    // A folder that takes no file refuses every change alike; once is enough until one succeeds.
    if (!failureTold)
        reportFailure(
            PrintedName::of(file.string()), "could not save the settings (" + failure + "); playing on with them");
    failureTold = true;
    return false;
}

}
