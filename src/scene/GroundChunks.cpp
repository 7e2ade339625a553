/*
 * Shows a map's still ground from pictures kept per chunk. Drawing works out which chunks lie in,
 * near and far from the target's view, drops the far pictures, makes lacking ones through one
 * shared scratch surface, and copies those in view onto the target. When a picture in view can't
 * be made, the tile layers are drawn directly instead. A map or tile size that isn't positive
 * leaves chunkSize at zero, which turns the drawing off.
 */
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

}

GroundChunks::GroundChunks(std::vector<const TileLayerCmp*> layers, sf::Vector2i mapArea, sf::Vector2i tileSize)
    : layers(std::move(layers))
    , mapArea(mapArea)
{
    // The early return also guards the divisions below. With 48-pixel tiles, 512 / 48 gives 10
    // tiles, so a chunk is 480 pixels wide; a tile larger than 512 makes a chunk of its own.
    if (mapArea.x <= 0 || mapArea.y <= 0 || tileSize.x <= 0 || tileSize.y <= 0)
        return;
    // Whole tiles, so that a chunk's edge is an edge between tiles and no tile is cut in two.
    chunkSize = sf::Vector2i(std::max(1, kChunkPixels / tileSize.x) * tileSize.x,
        std::max(1, kChunkPixels / tileSize.y) * tileSize.y);
}

bool GroundChunks::covers(const sf::FloatRect& area) const
{
    return chunkSize.x > 0 && area.left >= 0.f && area.top >= 0.f
        && area.left + area.width <= static_cast<float>(mapArea.x)
        && area.top + area.height <= static_cast<float>(mapArea.y);
}

std::size_t GroundChunks::heldChunks() const
{
    return pictures.size();
}

sf::IntRect GroundChunks::areaOf(Place place) const
{
    const int left = place.first * chunkSize.x;
    const int top = place.second * chunkSize.y;
    // Chunks in the last column or row are cut at the map's edge: with 512-pixel chunks on a map
    // 1200 wide, column 2 starts at 1024 and is 176 wide.
    return sf::IntRect(left, top, std::min(chunkSize.x, mapArea.x - left), std::min(chunkSize.y, mapArea.y - top));
}

std::pair<GroundChunks::Place, GroundChunks::Place> GroundChunks::placesIn(const sf::FloatRect& area) const
{
    // Values are clamped while still floats, so an area far off the map can't overflow the int
    // casts. With size 512 and extent 1200, an area from 500 to 1024 gives 0 to 1; one starting at
    // 3000 gives first 3 and last 2, which is empty.
    const auto range = [](float low, float high, int size, int extent) {
        const float lastOnMap = static_cast<float>((extent - 1) / size);
        const float first = std::min(lastOnMap + 1.f, std::max(0.f, std::floor(low / static_cast<float>(size))));
        // A chunk whose edge the area only touches is not met.
        const float last = std::min(lastOnMap, std::ceil(high / static_cast<float>(size)) - 1.f);
        return std::pair<int, int>(static_cast<int>(first), static_cast<int>(std::max(first - 1.f, last)));
    };
    // The negated comparisons make a NaN size count as empty too.
    if (chunkSize.x <= 0 || !(area.width > 0.f) || !(area.height > 0.f))
        return {{0, 0}, {-1, -1}};
    const auto [left, right] = range(area.left, area.left + area.width, chunkSize.x, mapArea.x);
    const auto [top, bottom] = range(area.top, area.top + area.height, chunkSize.y, mapArea.y);
    return {{left, top}, {right, bottom}};
}

std::unique_ptr<sf::Texture> GroundChunks::makePicture(const sf::IntRect& area)
{
    if (!scratchMade) {
        scratchMade = scratch.create(static_cast<unsigned>(chunkSize.x), static_cast<unsigned>(chunkSize.y));
        if (!scratchMade)
            return nullptr;
    }
    // The view spans a full chunk even where the map's edge cuts the area, so one world pixel
    // stays one picture pixel.
    scratch.setView(sf::View(sf::FloatRect(static_cast<float>(area.left), static_cast<float>(area.top),
        static_cast<float>(chunkSize.x), static_cast<float>(chunkSize.y))));
    scratch.clear(sf::Color::Black);
    for (const TileLayerCmp* layer : layers)
        layer->drawCellsOn(scratch, area);
    // Must come before getTexture() is read, since a render texture's content is only final once
    // displayed.
    scratch.display();
    auto picture = std::make_unique<sf::Texture>();
    if (!picture->create(static_cast<unsigned>(chunkSize.x), static_cast<unsigned>(chunkSize.y)))
        return nullptr;
    picture->update(scratch.getTexture());
    return picture;
}

void GroundChunks::draw(sf::RenderTarget& target)
{
    if (chunkSize.x <= 0)
        return;
    const sf::FloatRect visible = ViewArea::of(target.getView());
    const sf::Vector2f chunk(static_cast<float>(chunkSize.x), static_cast<float>(chunkSize.y));
    // A chunk coming within a quarter of a chunk of the view is drawn ahead, one a frame; one
    // half a chunk away is let go, so the farmer walking to and fro along an edge does not
    // redraw it, and no more than a few chunks are held however large the map.
    const auto [farFirst, farLast] = placesIn(grown(visible, chunk * 0.5f));
    // Far pictures go before new ones are made, so their memory is given up first.
    for (auto held = pictures.begin(); held != pictures.end();) {
        const Place place = held->first;
        const bool kept = place.first >= farFirst.first && place.first <= farLast.first
            && place.second >= farFirst.second && place.second <= farLast.second;
        held = kept ? std::next(held) : pictures.erase(held);
    }
    const auto [nearFirst, nearLast] = placesIn(grown(visible, chunk * 0.25f));
    const auto [viewFirst, viewLast] = placesIn(visible);
    bool drawnAhead = false;
    bool lacking = false;
    for (int row = nearFirst.second; row <= nearLast.second; ++row) {
        for (int column = nearFirst.first; column <= nearLast.first; ++column) {
            const bool inView = column >= viewFirst.first && column <= viewLast.first && row >= viewFirst.second
                && row <= viewLast.second;
            const sf::IntRect area = areaOf({column, row});
            auto held = pictures.find({column, row});
            // A chunk in view is made at once; one outside it uses up the frame's single turn even
            // when making it fails.
            if (held == pictures.end() && (inView || !drawnAhead)) {
                drawnAhead = drawnAhead || !inView;
                if (auto picture = makePicture(area))
                    held = pictures.emplace(Place(column, row), std::move(picture)).first;
            }
            if (!inView)
                continue;
            if (held == pictures.end()) {
                lacking = true;
                continue;
            }
            // Only the part on the map is shown, as the picture itself is a full chunk in size.
            sf::Sprite sprite(*held->second, sf::IntRect(0, 0, area.width, area.height));
            sprite.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
            target.draw(sprite, sf::RenderStates(sf::BlendNone));
            DrawStats::addTileDrawCall(true);
        }
    }
    // One missing chunk redraws the whole view, over the chunks already shown in this frame.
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
    // The extra pixel makes up for rounding left and top down: from 10.9 with width 100 the edge
    // lies at 110.9, which 10 + 100 would miss.
    const sf::IntRect cells(static_cast<int>(std::floor(shown.left)), static_cast<int>(std::floor(shown.top)),
        static_cast<int>(std::ceil(shown.width)) + 1, static_cast<int>(std::ceil(shown.height)) + 1);
    for (const TileLayerCmp* layer : layers)
        layer->drawCellsOn(target, cells);
}

}
