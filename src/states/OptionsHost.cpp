#include "states/OptionsHost.hpp"

#include "app/GameState.hpp"

namespace loam {

bool OptionsHost::update(MenuButtons& beneath)
{
    if (!panel.isOpen())
        return false;
    panel.update();
    GameState::keepFontForLanguage();
    // A click on Back must not press the button under it.
    if (!panel.isOpen())
        beneath.spendHeldClick();
    return true;
}

void OptionsHost::draw(sf::RenderTarget& target, const sf::Font& font)
{
    if (panel.isOpen())
        panel.draw(target, font);
}

}
