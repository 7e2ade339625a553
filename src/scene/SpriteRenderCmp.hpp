#pragma once

#include "scene/IRenderComponent.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

namespace loam {

/// One textured sprite at its owner's position. It is given a weak handle to a texture of the
/// asset cache; init() takes the texture from it and the component holds that texture while it
/// draws, so the cache may replace or drop its entry meanwhile.
class SpriteRenderCmp : public IRenderComponent {
public:
    SpriteRenderCmp(GameObject& owner, sf::RenderTarget& target, std::weak_ptr<sf::Texture> texture);

    bool init() override;
    void update(float deltaTime) override;
    void draw() override;
    /// Only for a picture marked opaque, unturned, untinted, whose box holds the whole area.
    bool paintsOpaquely(const sf::FloatRect& area) const override;

    /// Marks the picture as having no transparent pixel (the asset cache knows).
    void setOpaque(bool isOpaque) { opaque = isOpaque; }

    std::shared_ptr<sf::Sprite> getSprite() const { return sprite; }

protected:
    /// Lets go of the texture held so far and holds the weak handle's instead; the texture to
    /// draw from, or nullptr when the handle has expired (and then nothing is drawn).
    const sf::Texture* holdTexture();

    std::weak_ptr<sf::Texture> texture;
    std::shared_ptr<sf::Sprite> sprite;
    bool opaque = false;

private:
    std::shared_ptr<const sf::Texture> held;
};

}
