#pragma once

#include "scene/IRenderComponent.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

namespace loam {

/// One textured sprite at its owner's position. The texture belongs to the
/// asset cache; the component only keeps a weak handle to it.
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
    std::weak_ptr<sf::Texture> texture;
    std::shared_ptr<sf::Sprite> sprite;
    bool opaque = false;
};

}
