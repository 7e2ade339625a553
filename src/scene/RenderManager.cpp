/*
 * Keeps named layers of weakly held components and draws them in one pass per frame. The pass
 * installs the active camera's view, sorts the layers, then for each one drops dead entries,
 * orders the rest and draws those whose owner is active, telling the outline about each. The
 * outline is started before the first layer and finished after the last. A layer must be added
 * before components can go into it.
 */
#include "scene/RenderManager.hpp"

#include "scene/CameraCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/ViewArea.hpp"

#include <algorithm>
#include <iostream>

namespace loam {

RenderManager& RenderManager::getInstance()
{
    static RenderManager instance;
    return instance;
}

bool RenderManager::hasLayer(const std::string& name) const
{
    return std::any_of(layers.begin(), layers.end(), [&](const Layer& layer) { return layer.name == name; });
}

void RenderManager::addLayer(const std::string& name, int order, bool ySorted)
{
    if (hasLayer(name)) {
        std::cerr << "Layer '" << name << "' already exists" << std::endl;
        return;
    }
    layers.push_back(Layer {name, order});
    layerContents[name];
    // A name is sorted once however often its layer is made again, so the
    // list does not grow with every game played.
    if (ySorted && std::find(ySortedLayers.begin(), ySortedLayers.end(), name) == ySortedLayers.end())
        ySortedLayers.push_back(name);
}

void RenderManager::addToLayer(const std::string& name, std::weak_ptr<IRenderComponent> component)
{
    if (!hasLayer(name)) {
        std::cerr << "Layer '" << name << "' Does not exist '" << std::endl;
        return;
    }
    layerContents[name].push_back(std::move(component));
}

void RenderManager::setCamera(std::weak_ptr<CameraCmp> followed)
{
    camera = std::move(followed);
}

std::shared_ptr<CameraCmp> RenderManager::activeCamera() const
{
    auto current = camera.lock();
    return current && current->getGameObject().isActive() ? current : nullptr;
}

void RenderManager::setOutlined(std::weak_ptr<SpriteRenderCmp> sprite)
{
    outline.follow(std::move(sprite));
}

void RenderManager::draw()
{
    outline.startFrame();
    // Installed before the first layer: a view set part-way through the pass would leave the
    // layers before it in the previous frame's view, sliding against the rest.
    if (const auto current = activeCamera())
        current->draw();

    // Stable, so layers of equal order are drawn in the order they were added.
    std::stable_sort(layers.begin(), layers.end(),
        [](const Layer& a, const Layer& b) { return a.order < b.order; });

    for (const Layer& layer : layers) {
        auto& entries = layerContents[layer.name];

        // Expired entries are dropped before sorting, so the depth order
        // compares live owners only.
        drawList.clear();
        for (const auto& entry : entries) {
            if (auto component = entry.lock())
                drawList.push_back(std::move(component));
        }

        if (isYSorted(layer.name)) {
            // The key is position plus sort offset: an owner at y 100 with offset 20 (120) is
            // drawn before one at 110 with offset 15 (125), which then covers it where they
            // overlap. Equal keys keep their order from the frame before.
            std::stable_sort(drawList.begin(), drawList.end(),
                [](const std::shared_ptr<IRenderComponent>& a, const std::shared_ptr<IRenderComponent>& b) {
                    const GameObject& ownerA = a->getGameObject();
                    const GameObject& ownerB = b->getGameObject();
                    return ownerA.getPosition().y + ownerA.getSortOffset().y
                        < ownerB.getPosition().y + ownerB.getSortOffset().y;
                });
        }
        // Stable again, so the components moved to the end and those before them each keep their
        // depth order.
        std::stable_partition(drawList.begin(), drawList.end(),
            [](const std::shared_ptr<IRenderComponent>& component) { return !component->drawnOverItsLayer(); });

        // Components of inactive owners are written back too, so they show again once their owner
        // is active.
        entries.assign(drawList.begin(), drawList.end());
        for (const auto& component : drawList) {
            if (component->getGameObject().isActive()) {
                component->draw();
                outline.drawn(component);
            }
        }
    }
    // Lets go of the shared handles, so this list keeps no component alive between frames.
    drawList.clear();
    outline.finishFrame();
}

bool RenderManager::isYSorted(const std::string& name) const
{
    return std::find(ySortedLayers.begin(), ySortedLayers.end(), name) != ySortedLayers.end();
}

bool RenderManager::coversView(const sf::RenderTarget& target) const
{
    const auto current = activeCamera();
    const sf::View view
        = current && &current->getRenderTarget() == &target ? current->shownView() : target.getView();
    // The layers may not be sorted yet, so the lowest is searched for; among equal orders the
    // first is found, just as the stable sort in draw() would place it.
    const auto lowest = std::min_element(
        layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    // In a y-sorted layer the first entry need not be the first drawn, as owners may have moved
    // since the last sort.
    if (lowest == layers.end() || isYSorted(lowest->name))
        return false;
    const auto contents = layerContents.find(lowest->name);
    if (contents == layerContents.end())
        return false;
    // The first live entry is the first drawn, provided its owner is active.
    for (const auto& entry : contents->second) {
        if (const auto component = entry.lock()) {
            return component->getGameObject().isActive() && &component->getRenderTarget() == &target
                && component->paintsOpaquely(ViewArea::of(view));
        }
    }
    return false;
}

// The y-sorted names stay, for layers made again under them.
void RenderManager::clearLayers()
{
    layerContents.clear();
    layers.clear();
    camera.reset();
    outline.forget();
}

// Counts expired entries too, until the next draw() drops them; an unknown name gives 0.
std::size_t RenderManager::getLayerSize(const std::string& name) const
{
    const auto found = layerContents.find(name);
    return found == layerContents.end() ? 0 : found->second.size();
}

}
