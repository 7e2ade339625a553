#include "states/GardenPicture.hpp"

#include "app/AssetManager.hpp"
#include "level/MapLoader.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"
#include "states/Palette.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>

namespace loam {
namespace {

// The beds' soil and the cows, drawn over the map where they lie: they are objects, not tiles.
const sf::Color kBedColour(0x8a, 0x5a, 0x32);
const sf::Color kCowColour(0xf4, 0xf1, 0xe8);
const sf::Color kCowRim = Palette::kRim;
const sf::Color kBedRim = Palette::kPale;
// The picture is drawn at most this many pixels a side before it is scaled down, well within
// what every graphics card takes for a texture.
constexpr unsigned kLargestDrawnSide = 2048;

/// A cow as a spot a few pixels wide in the small picture, whatever the map's size.
void markCow(sf::RenderTarget& target, const TiledObject& cow, float pixel)
{
    const float radius = 3.f * pixel;
    sf::CircleShape spot(radius);
    spot.setOrigin(radius, radius);
    spot.setPosition(cow.x + cow.width / 2.f, cow.y + cow.height / 2.f);
    spot.setFillColor(kCowColour);
    spot.setOutlineColor(kCowRim);
    spot.setOutlineThickness(pixel);
    target.draw(spot);
}

void markObjects(sf::RenderTarget& target, const TiledMap& map, float pixel)
{
    const float rim = pixel;
    for (const TiledLayer& layer : map.layers) {
        for (const TiledObject& object : layer.objects) {
            if (object.type == "Cow")
                markCow(target, object, pixel);
            if (object.type != "Patch")
                continue;
            sf::RectangleShape bed(sf::Vector2f(static_cast<float>(object.width), static_cast<float>(object.height)));
            bed.setPosition(static_cast<float>(object.x), static_cast<float>(object.y));
            bed.setFillColor(kBedColour);
            bed.setOutlineColor(kBedRim);
            bed.setOutlineThickness(rim);
            target.draw(bed);
        }
    }
}

}

std::shared_ptr<const sf::Texture> GardenPicture::make(const MapLoader::Level& level, unsigned side)
{
    const std::string mapFile = level.file.string();
    const TiledMap& map = level.map;
    if (map.status != ParseStatus::OK) {
        reportFailure(PrintedName::of(mapFile), "no picture of the garden: " + map.statusMessage);
        return nullptr;
    }
    const long long wide = static_cast<long long>(map.width) * map.tileWidth;
    const long long high = static_cast<long long>(map.height) * map.tileHeight;
    if (wide <= 0 || high <= 0 || side == 0)
        return nullptr;

    AssetManager& assets = AssetManager::getInstance();
    for (const TiledTileset& tileset : map.tilesets)
        assets.loadTexture(tileset.name, GameFolder::resolve(level.file.parent_path().string(), tileset.image));
    const std::vector<TileLayerData> layers = MapLoader::buildTileLayers(map);

    // Drawn large, then shrunk through mipmaps: shrunk in one step, a tile would leave one pixel
    // of itself and the picture would shimmer.
    const float longest = static_cast<float>(std::max(wide, high));
    const unsigned drawnSide = std::min(kLargestDrawnSide, std::max(side, static_cast<unsigned>(longest)));
    sf::RenderTexture drawn;
    if (!drawn.create(drawnSide, drawnSide)) {
        reportFailure(PrintedName::of(mapFile), "no picture of the garden: the graphics card gave no room to draw it");
        return nullptr;
    }
    // The whole map, centred in the square, the rest left dark.
    sf::View whole(sf::Vector2f(static_cast<float>(wide) / 2.f, static_cast<float>(high) / 2.f),
        sf::Vector2f(longest, longest));
    drawn.setView(whole);
    drawn.clear(sf::Color(0x1e, 0x2a, 0x1c));
    for (const TileLayerData& layer : layers) {
        for (const TileSprite& tile : layer.tiles)
            drawn.draw(*tile.sprite);
    }
    markObjects(drawn, map, longest / static_cast<float>(side));
    drawn.display();
    drawn.setSmooth(true);
    drawn.generateMipmap();

    sf::RenderTexture small;
    if (!small.create(side, side))
        return nullptr;
    small.clear(sf::Color::Transparent);
    sf::Sprite shrunk(drawn.getTexture());
    shrunk.setScale(static_cast<float>(side) / drawnSide, static_cast<float>(side) / drawnSide);
    small.draw(shrunk);
    small.display();
    auto picture = std::make_shared<sf::Texture>(small.getTexture());
    picture->setSmooth(true);
    return picture;
}

}
