#include "scene/TileLayerCmp.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/View.hpp>

#include "platform/GraphicsDriver.hpp"
#include "scene/DrawStats.hpp"
#include "scene/ViewArea.hpp"

namespace loam {

namespace {

// How far a tile may reach past its cell before it could cover a neighbour's pixels; turned
// tiles land a few millionths of a pixel off their cell.
constexpr float kCellTolerance = 1.f / 1024.f;
// How far inside the view's edges (in normalised device coordinates, the view spanning -1 to 1)
// every corner of a tile must lie to count as wholly inside, allowing for rounding.
constexpr float kInsideScreen = 1.f - 1.f / 4096.f;

/// The six corners (two triangles) of a tile, placed exactly as sf::Sprite places its own four
/// corners when it is drawn with default render states, so both ways rasterise alike.
void appendTile(const sf::Sprite& sprite, std::vector<sf::Vertex>& out)
{
    const sf::IntRect rect = sprite.getTextureRect();
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);

    sf::Transform transform = sf::Transform::Identity;
    transform *= sprite.getTransform();
    const sf::Color color = sprite.getColor();
    const sf::Vertex corners[4] = {
        sf::Vertex(transform.transformPoint(0.f, 0.f), color, sf::Vector2f(left, top)),
        sf::Vertex(transform.transformPoint(0.f, height), color, sf::Vector2f(left, bottom)),
        sf::Vertex(transform.transformPoint(width, 0.f), color, sf::Vector2f(right, top)),
        sf::Vertex(transform.transformPoint(width, height), color, sf::Vector2f(right, bottom)),
    };
    // The strip's second triangle in the order OpenGL takes it from a strip.
    for (const int corner : {0, 1, 2, 2, 1, 3})
        out.push_back(corners[corner]);
}

sf::FloatRect unite(const sf::FloatRect& a, const sf::FloatRect& b)
{
    const float left = std::min(a.left, b.left);
    const float top = std::min(a.top, b.top);
    const float right = std::max(a.left + a.width, b.left + b.width);
    const float bottom = std::max(a.top + a.height, b.top + b.height);
    return sf::FloatRect(left, top, right - left, bottom - top);
}

}

TileLayerCmp::VertexBufferUse TileLayerCmp::vertexBufferUse = TileLayerCmp::VertexBufferUse::WherePays;

void TileLayerCmp::setVertexBufferUse(VertexBufferUse use)
{
    vertexBufferUse = use;
}

TileLayerCmp::TileLayerCmp(GameObject& owner, sf::RenderTarget& target, const TileLayerData& data)
    : IRenderComponent(owner, target)
    , data(data)
    , buffer(sf::Triangles, sf::VertexBuffer::Static)
{
    buildGeometry();
    findOpaqueCells();
}

bool TileLayerCmp::init()
{
    return true;
}

void TileLayerCmp::update(float)
{
}

void TileLayerCmp::findOpaqueCells()
{
    if (data.width <= 0 || data.height <= 0 || data.tileWidth <= 0 || data.tileHeight <= 0)
        return;
    const std::size_t cells = static_cast<std::size_t>(data.width) * static_cast<std::size_t>(data.height);
    for (const TileSprite& tile : data.tiles) {
        if (!tile.sprite || !tile.opaque || tile.index < 0 || static_cast<std::size_t>(tile.index) >= cells)
            continue;
        const sf::FloatRect cell(static_cast<float>(data.tileWidth) * static_cast<float>(tile.index % data.width),
            static_cast<float>(data.tileHeight) * static_cast<float>(tile.index / data.width),
            static_cast<float>(data.tileWidth), static_cast<float>(data.tileHeight));
        if (tile.sprite->getGlobalBounds() != cell || tile.sprite->getColor().a != 255)
            continue;
        if (opaqueCells.empty())
            opaqueCells.assign(cells, false);
        opaqueCells[static_cast<std::size_t>(tile.index)] = true;
    }
}

void TileLayerCmp::leaveOutHiddenTiles(const std::vector<TileLayerCmp*>& inDrawingOrder)
{
    std::vector<bool> covered;
    const TileLayerData* grid = nullptr;
    for (auto layer = inDrawingOrder.rbegin(); layer != inDrawingOrder.rend(); ++layer) {
        TileLayerCmp& cmp = **layer;
        const TileLayerData& data = cmp.data;
        const bool sameGrid = grid && data.width == grid->width && data.height == grid->height
            && data.tileWidth == grid->tileWidth && data.tileHeight == grid->tileHeight;
        if (sameGrid && cmp.inCells && std::find(covered.begin(), covered.end(), true) != covered.end()) {
            cmp.hiddenCells = covered;
            cmp.batches.clear();
            cmp.columns.clear();
            cmp.vertices.clear();
            cmp.buildGeometry();
        }
        if (cmp.opaqueCells.empty())
            continue;
        if (!grid || sameGrid) {
            grid = &data;
            covered.resize(cmp.opaqueCells.size(), false);
            for (std::size_t cell = 0; cell < covered.size(); ++cell)
                covered[cell] = covered[cell] || cmp.opaqueCells[cell];
        }
    }
}

bool TileLayerCmp::isHidden(const TileSprite& tile) const
{
    if (hiddenCells.empty() || tile.index < 0 || static_cast<std::size_t>(tile.index) >= hiddenCells.size()
        || !hiddenCells[static_cast<std::size_t>(tile.index)])
        return false;
    // Only a tile wholly inside the hidden cell, to the last fraction of a pixel.
    const float cellLeft = static_cast<float>(data.tileWidth) * static_cast<float>(tile.index % data.width);
    const float cellTop = static_cast<float>(data.tileHeight) * static_cast<float>(tile.index / data.width);
    const sf::FloatRect bounds = tile.sprite->getGlobalBounds();
    return bounds.left >= cellLeft && bounds.top >= cellTop
        && bounds.left + bounds.width <= cellLeft + static_cast<float>(data.tileWidth)
        && bounds.top + bounds.height <= cellTop + static_cast<float>(data.tileHeight);
}

bool TileLayerCmp::paintsOpaquely(const sf::FloatRect& area) const
{
    if (groundChunks)
        return groundChunks->covers(area);
    if (opaqueCells.empty() || shownByChunks)
        return false;
    const int left = static_cast<int>(std::floor(area.left / static_cast<float>(data.tileWidth)));
    const int top = static_cast<int>(std::floor(area.top / static_cast<float>(data.tileHeight)));
    const int right = static_cast<int>(std::ceil((area.left + area.width) / static_cast<float>(data.tileWidth)));
    const int bottom = static_cast<int>(std::ceil((area.top + area.height) / static_cast<float>(data.tileHeight)));
    if (left < 0 || top < 0 || right > data.width || bottom > data.height)
        return false;
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            const std::size_t cell
                = static_cast<std::size_t>(row) * static_cast<std::size_t>(data.width) + static_cast<std::size_t>(column);
            if (!opaqueCells[cell] && !(cell < hiddenCells.size() && hiddenCells[cell]))
                return false;
        }
    }
    return true;
}

bool TileLayerCmp::tilesKeepToTheirCells() const
{
    if (data.width <= 0 || data.tileWidth <= 0 || data.tileHeight <= 0)
        return false;
    int previous = -1;
    for (const TileSprite& tile : data.tiles) {
        if (!tile.sprite)
            continue;
        if (tile.index <= previous)
            return false;
        previous = tile.index;
        const float cellLeft = static_cast<float>(data.tileWidth) * static_cast<float>(tile.index % data.width);
        const float cellTop = static_cast<float>(tile.index / data.width) * static_cast<float>(data.tileHeight);
        const sf::FloatRect bounds = tile.sprite->getGlobalBounds();
        if (bounds.left < cellLeft - kCellTolerance || bounds.top < cellTop - kCellTolerance
            || bounds.left + bounds.width > cellLeft + static_cast<float>(data.tileWidth) + kCellTolerance
            || bounds.top + bounds.height > cellTop + static_cast<float>(data.tileHeight) + kCellTolerance)
            return false;
    }
    return true;
}

void TileLayerCmp::buildGeometry()
{
    // Tiles that stay inside their own cells never cover each other, so the order between
    // textures and chunks cannot change a pixel: each texture's tiles go together, chunk by
    // chunk, a chunk being kChunkTiles columns of the layer stored row by row from the top.
    // Whatever rows of a chunk the view crosses are then one range of vertices. Tiles that
    // reach into other cells keep their drawing order and are only cut into runs of one texture.
    // Opaque and see-through tiles of one texture are told apart as if their textures differed,
    // so each batch is drawn with one kind of blending.
    struct Placed {
        std::size_t texture;
        std::size_t chunk;
        int row;
        const sf::Sprite* sprite;
    };
    std::vector<std::pair<const sf::Texture*, bool>> textures;
    std::vector<Placed> placed;
    placed.reserve(data.tiles.size());
    inCells = tilesKeepToTheirCells();
    std::size_t tileNumber = 0;
    for (const TileSprite& tile : data.tiles) {
        if (!tile.sprite || isHidden(tile))
            continue;
        const std::pair<const sf::Texture*, bool> texture(
            tile.sprite->getTexture(), tile.opaque && tile.sprite->getColor().a == 255);
        const auto known = std::find(textures.begin(), textures.end(), texture);
        const std::size_t textureRank = static_cast<std::size_t>(known - textures.begin());
        if (known == textures.end())
            textures.push_back(texture);
        if (inCells) {
            const auto chunk = static_cast<std::size_t>(tile.index % data.width / kChunkTiles);
            placed.push_back(Placed{textureRank, chunk, tile.index / data.width, tile.sprite.get()});
        } else {
            placed.push_back(Placed{textureRank, tileNumber / (kChunkTiles * kChunkTiles), 0, tile.sprite.get()});
        }
        ++tileNumber;
    }
    if (placed.empty())
        return;
    if (inCells) {
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            if (a.texture != b.texture)
                return a.texture < b.texture;
            return a.chunk != b.chunk ? a.chunk < b.chunk : a.row < b.row;
        });
    }

    vertices.reserve(placed.size() * 6);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& tile = placed[i];
        const auto [texture, opaque] = textures[tile.texture];
        const sf::FloatRect bounds = tile.sprite->getGlobalBounds();
        const bool sameColumn = i > 0 && placed[i - 1].chunk == tile.chunk && placed[i - 1].texture == tile.texture;
        if (!sameColumn)
            columns.push_back(Column{batches.size(), batches.size(), bounds});
        if (sameColumn && placed[i - 1].row == tile.row) {
            batches.back().count += 6;
            batches.back().bounds = unite(batches.back().bounds, bounds);
        } else {
            batches.push_back(Batch{texture, vertices.size(), 6, bounds, tile.row, opaque});
        }
        columns.back().endBatch = batches.size();
        columns.back().bounds = unite(columns.back().bounds, bounds);
        appendTile(*tile.sprite, vertices);
    }

    const bool wanted = vertexBufferUse == VertexBufferUse::Always
        || (vertexBufferUse == VertexBufferUse::WherePays && !GraphicsDriver::isSoftware());
    useBuffer = wanted && sf::VertexBuffer::isAvailable() && buffer.create(vertices.size())
        && buffer.update(vertices.data());
}

void TileLayerCmp::draw()
{
    if (groundChunks)
        groundChunks->draw(renderWindow);
    else if (!shownByChunks)
        drawOn(renderWindow);
}

bool TileLayerCmp::drawGroundOnce(const std::vector<TileLayerCmp*>& ground, sf::Vector2i mapArea)
{
    if (ground.empty())
        return false;
    for (const TileLayerCmp* layer : ground) {
        const TileLayerData& data = layer->data;
        if (!layer->inCells && !layer->data.tiles.empty())
            return false;
        if (static_cast<long long>(data.width) * data.tileWidth > mapArea.x
            || static_cast<long long>(data.height) * data.tileHeight > mapArea.y)
            return false;
    }
    const TileLayerData& first = ground.front()->data;
    ground.front()->groundChunks = std::make_unique<GroundChunks>(
        std::vector<const TileLayerCmp*>(ground.begin(), ground.end()), mapArea, sf::Vector2i(first.tileWidth, first.tileHeight));
    for (TileLayerCmp* layer : ground) {
        layer->shownByChunks = layer != ground.front();
        // Moved from, so their memory goes too (assigning an empty list would keep it).
        layer->batches = std::vector<Batch>();
        layer->columns = std::vector<Column>();
        layer->vertices = std::vector<sf::Vertex>();
        layer->buffer = sf::VertexBuffer(sf::Triangles, sf::VertexBuffer::Static);
        layer->useBuffer = false;
    }
    return true;
}

void TileLayerCmp::drawCellsOn(sf::RenderTarget& target, const sf::IntRect& area) const
{
    if (data.width <= 0 || data.height <= 0 || data.tileWidth <= 0 || data.tileHeight <= 0)
        return;
    // In long long: a map's stated size is the file's word, and its cells may number past an int.
    const auto cellOf = [](long long pixel, long long size) { return pixel >= 0 ? pixel / size : -((size - 1 - pixel) / size); };
    const long long left = std::max(0LL, cellOf(area.left, data.tileWidth));
    const long long top = std::max(0LL, cellOf(area.top, data.tileHeight));
    const long long right = std::min<long long>(
        data.width, cellOf(static_cast<long long>(area.left) + area.width + data.tileWidth - 1, data.tileWidth));
    const long long bottom = std::min<long long>(
        data.height, cellOf(static_cast<long long>(area.top) + area.height + data.tileHeight - 1, data.tileHeight));
    // Tiles in their own cells cover no other's pixels, so they go in one call per texture and
    // opacity, as in draw().
    struct Group {
        const sf::Texture* texture;
        bool opaque;
        std::vector<sf::Vertex> vertices;
    };
    std::vector<Group> groups;
    const auto byIndex = [](const TileSprite& tile, long long index) { return tile.index < index; };
    for (long long row = top; row < bottom; ++row) {
        const long long first = row * data.width + left;
        const long long end = row * data.width + right;
        for (auto tile = std::lower_bound(data.tiles.begin(), data.tiles.end(), first, byIndex);
             tile != data.tiles.end() && tile->index < end; ++tile) {
            if (!tile->sprite || isHidden(*tile))
                continue;
            const sf::Texture* texture = tile->sprite->getTexture();
            const bool opaque = tile->opaque && tile->sprite->getColor().a == 255;
            auto group = std::find_if(groups.begin(), groups.end(),
                [&](const Group& each) { return each.texture == texture && each.opaque == opaque; });
            if (group == groups.end())
                group = groups.insert(groups.end(), Group{texture, opaque, {}});
            appendTile(*tile->sprite, group->vertices);
        }
    }
    for (const Group& group : groups) {
        target.draw(group.vertices.data(), group.vertices.size(), sf::Triangles, statesFor(group.texture, group.opaque));
        DrawStats::addTileDrawCall(group.opaque);
    }
}

void TileLayerCmp::drawOn(sf::RenderTarget& target)
{
    if (batches.empty())
        return;
    const sf::View& view = target.getView();
    const sf::FloatRect visible = ViewArea::of(view);
    const float visibleBottom = visible.top + visible.height;
    const float rowHeight = static_cast<float>(data.tileHeight);
    // Whether a chunk's row lies wholly above or below the view, judged by its cells.
    const auto aboveView = [&](const Batch& batch) {
        return static_cast<float>(batch.row + 1) * rowHeight + kCellTolerance <= visible.top;
    };
    const auto belowView = [&](const Batch& batch) {
        return static_cast<float>(batch.row) * rowHeight - kCellTolerance >= visibleBottom;
    };

    // The ranges in view, one texture at a time (the columns come texture by texture), joined
    // where they follow each other.
    const sf::Texture* texture = nullptr;
    bool opaque = false;
    std::size_t chunks = 0;
    inView.clear();
    for (const Column& column : columns) {
        if (!column.bounds.intersects(visible))
            continue;
        auto batch = batches.begin() + static_cast<std::ptrdiff_t>(column.firstBatch);
        const auto end = batches.begin() + static_cast<std::ptrdiff_t>(column.endBatch);
        if (inCells)
            batch = std::partition_point(batch, end, aboveView);
        bool counted = false;
        for (; batch != end && !(inCells && belowView(*batch)); ++batch) {
            if (!batch->bounds.intersects(visible))
                continue;
            if (!inView.empty() && (batch->texture != texture || batch->opaque != opaque)) {
                submitInView(target, statesFor(texture, opaque), chunks);
                chunks = 0;
            }
            texture = batch->texture;
            opaque = batch->opaque;
            if (!counted) {
                ++chunks;
                counted = true;
            }
            if (!inView.empty() && inView.back().first + inView.back().count == batch->first)
                inView.back().count += batch->count;
            else
                inView.push_back(Range{batch->first, batch->count});
        }
    }
    submitInView(target, statesFor(texture, opaque), chunks);
}

sf::RenderStates TileLayerCmp::statesFor(const sf::Texture* texture, bool opaque)
{
    sf::RenderStates states(opaque ? sf::BlendNone : sf::BlendAlpha);
    states.texture = texture;
    return states;
}

void TileLayerCmp::submitInView(sf::RenderTarget& target, const sf::RenderStates& states, std::size_t chunks)
{
    if (inView.empty())
        return;
    // A draw call whose triangles all lie inside the view goes down the renderer's fast path; one
    // triangle crossing the view's edge sends the whole call through clipping (three times the
    // cost per tile under Mesa's llvmpipe). Where the view spans several chunks, the tiles wholly
    // inside are gathered into one call and the ones on the edge into another; the order does not
    // matter, since no two tiles share a pixel. A single chunk stays one call.
    if (!inCells || chunks < 2) {
        for (const Range& range : inView)
            submit(target, states, range.first, range.count);
        inView.clear();
        return;
    }
    const sf::Transform& toScreen = target.getView().getTransform();
    const auto inside = [&](const sf::Vertex& vertex) {
        const sf::Vector2f point = toScreen.transformPoint(vertex.position);
        return std::abs(point.x) <= kInsideScreen && std::abs(point.y) <= kInsideScreen;
    };
    inner.clear();
    edge.clear();
    for (const Range& range : inView) {
        for (std::size_t tile = range.first; tile < range.first + range.count; tile += 6) {
            const auto corners = vertices.begin() + static_cast<std::ptrdiff_t>(tile);
            std::vector<sf::Vertex>& target = std::all_of(corners, corners + 6, inside) ? inner : edge;
            target.insert(target.end(), corners, corners + 6);
        }
    }
    for (const std::vector<sf::Vertex>* part : {&inner, &edge}) {
        if (part->empty())
            continue;
        target.draw(part->data(), part->size(), sf::Triangles, states);
        DrawStats::addTileDrawCall(states.blendMode == sf::BlendNone);
    }
    inView.clear();
}

void TileLayerCmp::submit(sf::RenderTarget& target, const sf::RenderStates& states, std::size_t first, std::size_t count) const
{
    if (useBuffer)
        target.draw(buffer, first, count, states);
    else
        target.draw(vertices.data() + first, count, sf::Triangles, states);
    DrawStats::addTileDrawCall(states.blendMode == sf::BlendNone);
}

void TileLayerCmp::drawEachTile() const
{
    for (const TileSprite& tile : data.tiles) {
        if (!tile.sprite)
            continue;
        renderWindow.draw(*tile.sprite);
        DrawStats::addTileDrawCall();
    }
}

}
