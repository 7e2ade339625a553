#include "platform/FontLookup.hpp"

#include "platform/GameFolder.hpp"

#include <filesystem>
#include <system_error>

namespace loam {
namespace {

/// Windows has no fontconfig to ask, so the game ships a font for each
/// language its own font cannot write, beside it.
std::string shippedFont(const std::string& code)
{
    if (code == "zh_CN")
        return GameFolder::asset("Fonts/wqy-microhei.ttc");
    return "";
}

}

const std::string FontLookup::ownFont = GameFolder::asset("Fonts/arial.ttf");

std::optional<std::string> FontLookup::forLanguage(const std::string& code)
{
    const std::string font = shippedFont(code);
    if (font.empty())
        return ownFont;
    const std::string file = GameFolder::resolve(font);
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(file), error))
        return std::nullopt;
    return file;
}

}
