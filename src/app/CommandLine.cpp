#include "app/CommandLine.hpp"

#include <charconv>

#ifndef PEAFLARE_VERSION
// Lets the file compile when the build sets no version; gameVersion then returns this text.
#define PEAFLARE_VERSION "unknown"
#endif

namespace loam {
namespace {

bool parseVolume(const std::string& text, std::optional<int>& volume)
{
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0 || value > 100)
        return false;
    volume = value;
    return true;
}

Options invalid(std::string reason)
{
    Options options;
    options.action = Options::Action::Invalid;
    options.error = std::move(reason);
    return options;
}

}

Options parseCommandLine(const std::vector<std::string>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            options.action = Options::Action::Help;
            return options;
        }
        if (argument == "--version") {
            options.action = Options::Action::Version;
            return options;
        }
        if (argument == "--window") {
            options.fullScreen = false;
        } else if (argument == "--fullscreen") {
            options.fullScreen = true;
        } else if (argument == "--mute") {
            options.muted = true;
        } else if (argument == "--datadir" || argument == "--level" || argument == "--volume"
            || argument == "--config-dir") {
            if (!hasValue || arguments[i + 1].empty())
                return invalid(argument + " needs a value");
            const std::string& value = arguments[++i];
            if (argument == "--datadir")
                options.dataDir = value;
            else if (argument == "--level")
                options.level = value;
            else if (argument == "--config-dir")
                options.configDir = value;
            else if (!parseVolume(value, options.volume))
                return invalid("--volume takes a whole number from 0 to 100, not '" + value + "'");
        } else {
            return invalid("unknown option '" + argument + "'");
        }
    }
    return options;
}

std::string usageText()
{
    return "usage: peaflare [options]\n"
           "A top-down garden game: keep the restless plants sane for as long as you can.\n"
           "\n"
           "options:\n"
           "  --help           show this text and exit\n"
           "  --version        show the version and exit\n"
           "  --window         play in a resizable window\n"
           "  --fullscreen     play full screen at the desktop's resolution (the first start's default)\n"
           "  --datadir DIR    take the game's files from DIR (the folder holding Engine/Assets)\n"
           "  --level FILE     play the Tiled map FILE (.tmj) instead of the shipped levels\n"
           "  --mute           play with the sound off (M turns it on)\n"
           "  --volume N       master volume over the music and the effects, 0 to 100 (default 100)\n"
           "  --config-dir DIR read and write the settings in DIR instead of ~/.config/peaflare\n"
           "\n"
           "--window, --fullscreen, --mute, --volume and --level hold for this run only;\n"
           "the settings file keeps what you change on the options screen or while playing.\n"
           "\n"
           "controls:\n"
           "  W A S D, arrows  walk (pad: left stick, D-pad)\n"
           "  E (hold)         pet the plants next to you (pad: X)\n"
           "  Space            water the plants next to you; held at the pond, refill the can (pad: A)\n"
           "  F, left mouse    swing the axe: a cow next to you runs home (pad: B)\n"
           "  P                pause and resume; paused, a menu offers Options (pad: Start)\n"
           "  M                sound off and on (pad: Back)\n"
           "  Return, Space    press the focused button; arrows move the focus; on the end screen, play again\n"
           "  Backspace        back one screen (pad: B); on the end screen, choose another garden\n"
           "  F11, Alt+Enter   switch between full screen and window\n"
           "  F5               reload the level given with --level\n"
           "  Esc              quit\n";
}

const char* gameVersion()
{
    return PEAFLARE_VERSION;
}

}
