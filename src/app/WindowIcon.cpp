#include "app/WindowIcon.hpp"

#include "platform/GameFolder.hpp"
#include "platform/ReportFailure.hpp"

namespace loam {
namespace {

// Window managers scale the icon to their own sizes; 64 px keeps the pea's
// pixels whole at 32 and 16.
const std::string kIconPath = GameFolder::asset("Icons/peaflare-64.png");

}

std::optional<sf::Image> WindowIcon::load()
{
    sf::Image icon;
    if (!icon.loadFromFile(GameFolder::resolve(kIconPath))) {
        reportFailure(kIconPath, "could not load the window icon, so the window keeps its default");
        return std::nullopt;
    }
    return icon;
}

bool WindowIcon::apply(sf::Window& window)
{
    const std::optional<sf::Image> icon = load();
    if (!icon)
        return false;
    window.setIcon(icon->getSize().x, icon->getSize().y, icon->getPixelsPtr());
    return true;
}

}
