/*
 * Copies the layer's sprites into one triangle list per texture at construction, then issues one
 * draw call per list each frame. Positions, colours and texture coordinates are baked in, so later
 * changes to a sprite do not show. Textures are held by plain pointer and must outlive this
 * component.
 */
#include "OneArrayLayerCmp.hpp"

#include <cstdlib>

#include <SFML/Graphics/RenderTarget.hpp>

#include "scene/DrawStats.hpp"

namespace loam::bench {

OneArrayLayerCmp::OneArrayLayerCmp(GameObject& owner, const TileLayerCmp& layer)
    : IRenderComponent(owner, layer.getRenderTarget())
{
    for (const TileSprite& tile : layer.getData().tiles) {
        if (!tile.sprite)
            continue;
        const sf::Sprite& sprite = *tile.sprite;
        // Used only within this iteration, since a later emplace_back may move the arrays.
        std::pair<const sf::Texture*, sf::VertexArray>* target = nullptr;
        for (auto& entry : arrays) {
            if (entry.first == sprite.getTexture())
                target = &entry;
        }
        if (!target)
            target = &arrays.emplace_back(sprite.getTexture(), sf::VertexArray(sf::Triangles));

        const sf::IntRect rect = sprite.getTextureRect();
        // A flipped tile has a negative rect size: the corners take the absolute size while the
        // texture coordinates keep the sign. Left 32 with width -16 gives a quad 16 wide, sampled
        // from 32 back to 16.
        const float width = static_cast<float>(std::abs(rect.width));
        const float height = static_cast<float>(std::abs(rect.height));
        const sf::Vector2f texLow(static_cast<float>(rect.left), static_cast<float>(rect.top));
        const sf::Vector2f texHigh = texLow + sf::Vector2f(static_cast<float>(rect.width), static_cast<float>(rect.height));
        const sf::Transform& transform = sprite.getTransform();
        const sf::Vertex corners[4] = {
            sf::Vertex(transform.transformPoint(0.f, 0.f), sprite.getColor(), texLow),
            sf::Vertex(transform.transformPoint(0.f, height), sprite.getColor(), sf::Vector2f(texLow.x, texHigh.y)),
            sf::Vertex(transform.transformPoint(width, 0.f), sprite.getColor(), sf::Vector2f(texHigh.x, texLow.y)),
            sf::Vertex(transform.transformPoint(width, height), sprite.getColor(), texHigh),
        };
        // sf::Triangles shares no vertices, so four corners become six, with the diagonal 1-2 in
        // both triangles.
        for (const int corner : {0, 1, 2, 2, 1, 3})
            target->second.append(corners[corner]);
    }
}

void OneArrayLayerCmp::draw()
{
    for (const auto& [texture, vertices] : arrays) {
        sf::RenderStates states;
        states.texture = texture;
        renderWindow.draw(vertices, states);
        DrawStats::addTileDrawCall();
    }
}

}
