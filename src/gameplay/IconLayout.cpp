#include "gameplay/IconLayout.hpp"

#include "gameplay/IconCmp.hpp"
#include "scene/GameObject.hpp"

#include <algorithm>

namespace loam {
namespace {

// Icons placed edge to edge compute their edges by adding widths; the sum may land a float step
// inside the neighbour.
constexpr float kRoundingError = 1e-3f;

struct Placed {
    int plant;
    sf::FloatRect place;
};

bool isFree(const sf::FloatRect& place, int plant, const std::vector<Placed>& placed)
{
    return std::none_of(placed.begin(), placed.end(),
        [&](const Placed& other) { return other.plant != plant && IconLayout::overlap(place, other.place); });
}

float distanceSquared(const sf::FloatRect& a, const sf::FloatRect& b)
{
    const float dx = a.left - b.left;
    const float dy = a.top - b.top;
    return dx * dx + dy * dy;
}

/// The nearest place to `wanted` beside or across the corners of an icon already placed that no
/// other plant's icon holds. Beside the leftmost icon there is always one.
sf::FloatRect nearestFree(const sf::FloatRect& wanted, int plant, const std::vector<Placed>& placed)
{
    std::vector<float> lefts {wanted.left};
    std::vector<float> tops {wanted.top};
    for (const Placed& other : placed) {
        if (other.plant == plant)
            continue;
        lefts.push_back(other.place.left - wanted.width);
        lefts.push_back(other.place.left + other.place.width);
        tops.push_back(other.place.top - wanted.height);
        tops.push_back(other.place.top + other.place.height);
    }
    sf::FloatRect best = wanted;
    float bestDistance = -1.f;
    for (const float top : tops) {
        for (const float left : lefts) {
            const sf::FloatRect candidate(left, top, wanted.width, wanted.height);
            const float distance = distanceSquared(candidate, wanted);
            if ((bestDistance < 0.f || distance < bestDistance) && isFree(candidate, plant, placed)) {
                best = candidate;
                bestDistance = distance;
            }
        }
    }
    return best;
}

float footOf(const GameObject& plant)
{
    return plant.getPosition().y + plant.getSortOffset().y;
}

}

bool IconLayout::overlap(const sf::FloatRect& a, const sf::FloatRect& b)
{
    const float width = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const float height = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return width > kRoundingError && height > kRoundingError;
}

std::vector<sf::Vector2f> IconLayout::layOut(const std::vector<Icon>& icons)
{
    std::vector<Placed> placed;
    placed.reserve(icons.size());
    std::vector<sf::Vector2f> corners;
    corners.reserve(icons.size());
    for (const Icon& icon : icons) {
        const sf::FloatRect place
            = isFree(icon.place, icon.plant, placed) ? icon.place : nearestFree(icon.place, icon.plant, placed);
        placed.push_back({icon.plant, place});
        corners.emplace_back(place.left, place.top);
    }
    return corners;
}

void IconLayout::arrange(std::vector<std::shared_ptr<GameObject>> plants)
{
    // Plants standing on one spot (a bed's four at the start) are ordered by id, so the layout
    // does not flicker between frames.
    std::stable_sort(plants.begin(), plants.end(), [](const auto& a, const auto& b) {
        const float footA = footOf(*a);
        const float footB = footOf(*b);
        return footA != footB ? footA > footB : a->getId() < b->getId();
    });

    std::vector<Icon> wanted;
    std::vector<IconCmp*> shown;
    for (std::size_t index = 0; index < plants.size(); ++index) {
        for (const auto& component : plants[index]->getComponents()) {
            if (auto* icon = dynamic_cast<IconCmp*>(component.get())) {
                wanted.push_back({static_cast<int>(index), icon->recipePlace()});
                shown.push_back(icon);
            }
        }
    }
    const std::vector<sf::Vector2f> corners = layOut(wanted);
    for (std::size_t index = 0; index < shown.size(); ++index)
        shown[index]->placeAt(corners[index]);
}

}
