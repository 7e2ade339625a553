#include "scene/GroundChunks.hpp"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>

#include "scene/DrawStats.hpp"
#include "scene/TileLayerCmp.hpp"
#include "scene/ViewArea.hpp"

namespace loam {

namespace {

sf::FloatRect grown(const sf::FloatRect& area, sf::Vector2f by)
{
    return sf::FloatRect(area.left - by.x, area.top - by.y, area.width + 2.f * by.x, area.height + 2.f * by.y);
}

sf::FloatRect asFloat(const sf::IntRect& area)
{
    return sf::FloatRect(static_cast<float>(area.left), static_cast<float>(area.top), static_cast<float>(area.width),
        static_cast<float>(area.height));
}

}

GroundChunks::GroundChunks(std::vector<const TileLayerCmp*> layers, sf::Vector2i mapArea, sf::Vector2i tileSize)
    : layers(std::move(layers))
    , mapArea(mapArea)
{
    if (mapArea.x <= 0 || mapArea.y <= 0 || tileSize.x <= 0 || tileSize.y <= 0)
        return;
    // Whole tiles, so that a chunk's edge is an edge between tiles and no tile is cut in two.
    chunkSize = sf::Vector2i(std::max(1, kChunkPixels / tileSize.x) * tileSize.x,
        std::max(1, kChunkPixels / tileSize.y) * tileSize.y);
    across = (mapArea.x + chunkSize.x - 1) / chunkSize.x;
    const int down = (mapArea.y + chunkSize.y - 1) / chunkSize.y;
    chunks.reserve(static_cast<std::size_t>(across) * static_cast<std::size_t>(down));
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            const int left = column * chunkSize.x;
            const int top = row * chunkSize.y;
            chunks.push_back(
                Chunk{sf::IntRect(left, top, std::min(chunkSize.x, mapArea.x - left), std::min(chunkSize.y, mapArea.y - top)),
                    nullptr});
        }
    }
}

bool GroundChunks::covers(const sf::FloatRect& area) const
{
    return !chunks.empty() && area.left >= 0.f && area.top >= 0.f
        && area.left + area.width <= static_cast<float>(mapArea.x)
        && area.top + area.height <= static_cast<float>(mapArea.y);
}

std::size_t GroundChunks::heldChunks() const
{
    return static_cast<std::size_t>(
        std::count_if(chunks.begin(), chunks.end(), [](const Chunk& chunk) { return chunk.picture != nullptr; }));
}

void GroundChunks::makePicture(Chunk& chunk)
{
    if (!scratchMade) {
        scratchMade = scratch.create(static_cast<unsigned>(chunkSize.x), static_cast<unsigned>(chunkSize.y));
        if (!scratchMade)
            return;
    }
    scratch.setView(sf::View(sf::FloatRect(static_cast<float>(chunk.area.left), static_cast<float>(chunk.area.top),
        static_cast<float>(chunkSize.x), static_cast<float>(chunkSize.y))));
    scratch.clear(sf::Color::Black);
    for (const TileLayerCmp* layer : layers)
        layer->drawCellsOn(scratch, chunk.area);
    scratch.display();
    auto picture = std::make_unique<sf::Texture>();
    if (!picture->create(static_cast<unsigned>(chunkSize.x), static_cast<unsigned>(chunkSize.y)))
        return;
    picture->update(scratch.getTexture());
    chunk.picture = std::move(picture);
}

void GroundChunks::draw(sf::RenderTarget& target)
{
    const sf::FloatRect visible = ViewArea::of(target.getView());
    const sf::Vector2f chunk(static_cast<float>(chunkSize.x), static_cast<float>(chunkSize.y));
    // A chunk coming within a quarter of a chunk of the view is drawn ahead, one a frame; one
    // half a chunk away is let go, so the farmer walking to and fro along an edge does not
    // redraw it, and no more than a few chunks are held however large the map.
    const sf::FloatRect near = grown(visible, chunk * 0.25f);
    const sf::FloatRect far = grown(visible, chunk * 0.5f);
    bool drawnAhead = false;
    bool lacking = false;
    for (Chunk& each : chunks) {
        const sf::FloatRect area = asFloat(each.area);
        if (!area.intersects(far)) {
            each.picture.reset();
            continue;
        }
        const bool inView = area.intersects(visible);
        if (!each.picture && (inView || (!drawnAhead && area.intersects(near)))) {
            drawnAhead = drawnAhead || !inView;
            makePicture(each);
        }
        if (!inView)
            continue;
        if (!each.picture) {
            lacking = true;
            continue;
        }
        sf::Sprite sprite(*each.picture, sf::IntRect(0, 0, each.area.width, each.area.height));
        sprite.setPosition(area.left, area.top);
        target.draw(sprite, sf::RenderStates(sf::BlendNone));
        DrawStats::addTileDrawCall(true);
    }
    if (lacking)
        drawWithoutPictures(target, visible);
}

void GroundChunks::drawWithoutPictures(sf::RenderTarget& target, const sf::FloatRect& visible)
{
    // Where the graphics memory holds no more pictures, the layers draw straight onto the target,
    // over the same black a chunk starts from.
    sf::FloatRect shown;
    if (!visible.intersects(sf::FloatRect(0.f, 0.f, static_cast<float>(mapArea.x), static_cast<float>(mapArea.y)), shown))
        return;
    sf::RectangleShape black(sf::Vector2f(shown.width, shown.height));
    black.setPosition(shown.left, shown.top);
    black.setFillColor(sf::Color::Black);
    target.draw(black, sf::RenderStates(sf::BlendNone));
    DrawStats::addDrawCall();
    const sf::IntRect cells(static_cast<int>(std::floor(shown.left)), static_cast<int>(std::floor(shown.top)),
        static_cast<int>(std::ceil(shown.width)) + 1, static_cast<int>(std::ceil(shown.height)) + 1);
    for (const TileLayerCmp* layer : layers)
        layer->drawCellsOn(target, cells);
}

}
