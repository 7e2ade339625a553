#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace sf {
class RenderTarget;
}

namespace loam {

class TileLayerCmp;

/// The still ground of a map (its tile layers under the first object layer) drawn once into
/// pictures of kChunkPixels world pixels a side, whole tiles each, then shown one picture per
/// chunk in view: a frame then pays for one unblended picture where it paid for every layer's
/// tiles. A chunk is drawn when it first comes near the view and let go once it lies far from
/// it, so a large map holds only the few around the view.
///
/// A chunk holds what its layers draw over the opaque black every screen is cleared to, and
/// overwrites whatever lies under it: it stands for the clear as well, so it is drawn first.
class GroundChunks {
public:
    /// About a chunk's side in world pixels; a chunk is as many whole tiles as fit in it.
    static constexpr int kChunkPixels = 512;

    /// `layers` in drawing order, their tiles each inside its own cell of `tileSize` and the
    /// whole of them inside `mapArea` (from the world's origin); they must outlive this.
    GroundChunks(std::vector<const TileLayerCmp*> layers, sf::Vector2i mapArea, sf::Vector2i tileSize);

    /// Shows the chunks in the target's view, drawing those it lacks first and letting go of those far off.
    void draw(sf::RenderTarget& target);
    /// Whether `area` lies wholly on the map, where every pixel is the chunks'.
    bool covers(const sf::FloatRect& area) const;
    /// How many chunks are drawn and held now.
    std::size_t heldChunks() const;

private:
    /// Column and row on the grid of chunks.
    using Place = std::pair<int, int>;

    /// The chunk's part of the map, in world pixels.
    sf::IntRect areaOf(Place place) const;
    /// The places of the chunks that `area` meets, as first column and row and last ones; empty
    /// (first past last) where it meets none.
    std::pair<Place, Place> placesIn(const sf::FloatRect& area) const;
    std::unique_ptr<sf::Texture> makePicture(const sf::IntRect& area);
    void drawWithoutPictures(sf::RenderTarget& target, const sf::FloatRect& visible);

    std::vector<const TileLayerCmp*> layers;
    sf::Vector2i mapArea;
    sf::Vector2i chunkSize;
    /// The pictures held, by place: only those near the view, so a map's size costs nothing.
    std::map<Place, std::unique_ptr<sf::Texture>> pictures;
    /// Where a chunk is drawn before it is copied into its own picture; made with the first.
    sf::RenderTexture scratch;
    bool scratchMade = false;
};

}
