/*
 * Compares a screenshot of a tile map with a picture of the map and reports pixels near tile edges
 * whose colour matches no texel that may appear there. seamsIn walks the viewport's pixels, takes
 * each centre to world coordinates through the view's inverse transform, and asks allowed for the
 * candidate texels on each axis. Candidates combine as rows times columns, so a pixel by a corner
 * may show any tile meeting there. Colours must match exactly, alpha included.
 */
#include "support/SeamCheck.hpp"

#include <cmath>
#include <cstddef>
#include <sstream>
#include <vector>

#include <SFML/Graphics/Transform.hpp>

namespace loam::test {

namespace {

/// How far from a pixel's centre sampling may land, in world pixels, through rounding alone.
constexpr float kRounding = 1.f / 64.f;

/// The texels along one axis a pixel at `at` may show: those either side of a tile edge within
/// `pixel` of it, else the ones its centre lies on, give or take rounding.
std::vector<int> allowed(float at, float pixel, unsigned tile, unsigned extent)
{
    // With 16-texel tiles, a pixel of 0.5 and a centre at 31.8, the nearest edge is 32 and 0.2
    // away, so texels 31 and 32 are added; a centre at 24.3 gets just 24.
    std::vector<int> texels;
    // Dropping texels outside the map keeps the later getPixel calls inside the image: at 0 the
    // rounding margin gives -1.
    const auto add = [&](int texel) {
        if (texel >= 0 && texel < static_cast<int>(extent))
            texels.push_back(texel);
    };
    const float edge = std::round(at / static_cast<float>(tile)) * static_cast<float>(tile);
    if (std::abs(at - edge) < pixel && edge > 0.f && edge < static_cast<float>(extent)) {
        add(static_cast<int>(edge) - 1);
        add(static_cast<int>(edge));
    }
    add(static_cast<int>(std::floor(at - kRounding)));
    add(static_cast<int>(std::floor(at + kRounding)));
    return texels;
}

}

std::string seamsIn(const sf::Image& shot, const sf::View& view, const sf::Image& world, sf::Vector2u tileSize)
{
    const sf::Vector2u size = shot.getSize();
    const sf::FloatRect port = view.getViewport();
    const int left = static_cast<int>(std::lround(port.left * static_cast<float>(size.x)));
    const int top = static_cast<int>(std::lround(port.top * static_cast<float>(size.y)));
    const int width = static_cast<int>(std::lround(port.width * static_cast<float>(size.x)));
    const int height = static_cast<int>(std::lround(port.height * static_cast<float>(size.y)));
    const sf::Vector2f pixel(view.getSize().x / static_cast<float>(width), view.getSize().y / static_cast<float>(height));
    const sf::Transform& toWorld = view.getInverseTransform();
    const sf::Vector2u extent = world.getSize();

    std::size_t wrong = 0;
    sf::Vector2i first;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            // Pixel centres become coordinates from -1 to 1 with y pointing up, as the inverse
            // transform expects: in a width of 4 the first column gives -0.75.
            const sf::Vector2f at = toWorld.transformPoint(
                -1.f + 2.f * (static_cast<float>(x - left) + 0.5f) / static_cast<float>(width),
                1.f - 2.f * (static_cast<float>(y - top) + 0.5f) / static_cast<float>(height));
            if (at.x < 0.f || at.y < 0.f || at.x >= static_cast<float>(extent.x) || at.y >= static_cast<float>(extent.y))
                continue;
            const float nearX = std::round(at.x / static_cast<float>(tileSize.x)) * static_cast<float>(tileSize.x);
            const float nearY = std::round(at.y / static_cast<float>(tileSize.y)) * static_cast<float>(tileSize.y);
            // Being near an edge on one axis is enough to be checked.
            if (std::abs(at.x - nearX) >= pixel.x && std::abs(at.y - nearY) >= pixel.y)
                continue;
            const sf::Color shown = shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            bool matches = false;
            for (const int row : allowed(at.y, pixel.y, tileSize.y, extent.y)) {
                for (const int column : allowed(at.x, pixel.x, tileSize.x, extent.x))
                    matches = matches
                        || world.getPixel(static_cast<unsigned>(column), static_cast<unsigned>(row)) == shown;
            }
            if (!matches && wrong++ == 0)
                first = {x, y};
        }
    }
    if (wrong == 0)
        return {};
    std::ostringstream text;
    text << wrong << " pixels between tiles show neither tile, the first at (" << first.x << ", " << first.y << ")";
    return text.str();
}

}
