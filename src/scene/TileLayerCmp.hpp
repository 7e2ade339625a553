#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexBuffer.hpp>
#include <SFML/Graphics/View.hpp>

#include "scene/GroundChunks.hpp"
#include "scene/IRenderComponent.hpp"

namespace loam {

struct TileSprite {
    /// Position of the tile in its layer's data.
    int index = 0;
    /// Set up with texture, texture rectangle and world position; the layer's `textures` hold the texture.
    std::shared_ptr<sf::Sprite> sprite;
    /// Every pixel of its texture rectangle is fully opaque.
    bool opaque = false;
};

/// One map layer as built by the map loader: its non-empty tiles in ascending data index.
struct TileLayerData {
    std::string name;
    /// In tiles; 0 x 0 for an object layer.
    int width = 0;
    int height = 0;
    /// The map's tile size in pixels.
    int tileWidth = 0;
    int tileHeight = 0;
    std::vector<TileSprite> tiles;
    /// Every texture the tiles' sprites draw from, held for as long as the layer is, whatever the
    /// asset cache does with its entries.
    std::vector<std::shared_ptr<const sf::Texture>> textures;
};

/// Draws one map layer's tiles at their fixed world positions (the owner's position is not applied).
/// It holds the textures of its data, so its tiles stay drawable for as long as it lives.
///
/// The tiles never change, so the constructor turns them into triangles once, grouped by texture
/// and by chunks of kChunkTiles columns; draw() submits only the rows of the chunks that meet the
/// target's current view. Within one chunk that is one draw call per texture (from the vertex
/// buffer where there is one); across several, the tiles wholly inside the view go in one call and
/// those on its edge in another, since a call with a single triangle to clip costs far more per
/// tile. Tiles whose pixels are all opaque are drawn without blending. The pixels are the same as
/// drawing every tile's sprite in order (drawEachTile).
class TileLayerCmp : public IRenderComponent {
public:
    /// Width of a chunk, in tiles.
    static constexpr int kChunkTiles = 16;

    TileLayerCmp(GameObject& owner, sf::RenderTarget& target, const TileLayerData& data);

    bool init() override;
    void update(float deltaTime) override;
    void draw() override;
    /// Where every cell the area touches holds an opaque tile that fills exactly that cell (drawn
    /// by this layer, or left out for an opaque tile of a later layer that hides it).
    bool paintsOpaquely(const sf::FloatRect& area) const override;

    /// Leaves out of the drawing every tile that an opaque, cell-filling tile of a later layer
    /// hides wholly, whatever is drawn between them; `inDrawingOrder` are a map's tile layers.
    static void leaveOutHiddenTiles(const std::vector<TileLayerCmp*>& inDrawingOrder);

    /// Draws every tile's own sprite, in order, one draw call each: the reference draw() must
    /// match pixel for pixel (as part of the whole map, once hidden tiles are left out), and the
    /// benchmark's baseline.
    void drawEachTile() const;

    const TileLayerData& getData() const { return data; }

    /// Draws the layer's tiles whose cells lie in `area` (world pixels), as draw() would; for a
    /// layer whose tiles keep to their cells.
    void drawCellsOn(sf::RenderTarget& target, const sf::IntRect& area) const;

    /// Has `ground` (a map's still tile layers, in drawing order, on a map of `mapArea` world
    /// pixels) drawn once into GroundChunks, shown by the first of them, the others drawing
    /// nothing themselves, and lets go of their geometry, which the chunks do not need; false,
    /// leaving each to draw itself, where a tile of theirs lies outside its own cell or the map,
    /// since a chunk holds only its own part of the map.
    static bool drawGroundOnce(const std::vector<TileLayerCmp*>& ground, sf::Vector2i mapArea);
    /// The chunks this layer shows, or none.
    const GroundChunks* getGroundChunks() const { return groundChunks.get(); }

    /// Whether the geometry lives in a vertex buffer on the graphics card (else in memory).
    bool usesVertexBuffer() const { return useBuffer; }

    /// Where the geometry of the layers made from now on lives.
    enum class VertexBufferUse {
        /// In a vertex buffer where the driver offers them and renders on a graphics card. A
        /// software renderer keeps a buffer in the same memory and spends more on each draw from
        /// it than on one from an array (about 6% of the layer pass under llvmpipe).
        WherePays,
        /// In a vertex buffer wherever the driver offers them.
        Always,
        /// In vertex arrays in memory.
        Never,
    };
    static void setVertexBufferUse(VertexBufferUse use);

private:
    /// Consecutive vertices of one texture (one row of a chunk, or a run of tiles that must keep
    /// their order), and the area they cover in the world.
    struct Batch {
        const sf::Texture* texture = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
        sf::FloatRect bounds;
        /// The layer row of a chunk's row; 0 for a run.
        int row = 0;
        /// Every tile of it is opaque, so it may overwrite what lies under it instead of blending.
        bool opaque = false;
    };

    /// The batches of one chunk and texture, rows from the top (or a single run), and the area
    /// they cover.
    struct Column {
        std::size_t firstBatch = 0;
        std::size_t endBatch = 0;
        sf::FloatRect bounds;
    };

    /// Draws the layer in `target`'s current view.
    void drawOn(sf::RenderTarget& target);
    void buildGeometry();
    void findOpaqueCells();
    bool isHidden(const TileSprite& tile) const;
    bool tilesKeepToTheirCells() const;
    /// A run of vertices in view.
    struct Range {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    void submit(sf::RenderTarget& target, const sf::RenderStates& states, std::size_t first, std::size_t count) const;
    /// Draws the ranges in `inView`, all of one texture and opacity and from `chunks` chunks, and
    /// empties it.
    void submitInView(sf::RenderTarget& target, const sf::RenderStates& states, std::size_t chunks);
    /// Alpha blending, or none where every pixel drawn is opaque: blending an opaque pixel gives
    /// that pixel, and the software renderer skips reading the target.
    static sf::RenderStates statesFor(const sf::Texture* texture, bool opaque);

    TileLayerData data;
    /// Every tile lies in its own cell, give or take a rounding error (see buildGeometry).
    bool inCells = false;
    /// Per cell, row by row: an opaque tile fills exactly this cell. Empty when none does.
    std::vector<bool> opaqueCells;
    /// Per cell: a later layer's opaque tile fills it. Empty when no tile is left out.
    std::vector<bool> hiddenCells;
    std::vector<Batch> batches;
    std::vector<Column> columns;
    /// Every batch's vertices, kept in memory also when they are in the buffer (for gathering).
    std::vector<sf::Vertex> vertices;
    sf::VertexBuffer buffer;
    bool useBuffer = false;
    /// Scratch space for draw(), kept between frames.
    std::vector<Range> inView;
    std::vector<sf::Vertex> inner;
    std::vector<sf::Vertex> edge;

    /// The still ground, where this layer is the first of it.
    std::unique_ptr<GroundChunks> groundChunks;
    /// Part of the still ground that another layer's chunks show.
    bool shownByChunks = false;

    static VertexBufferUse vertexBufferUse;
};

}
