/*
 * Keeps weak references to the registered boxes and, in each pass, tests every pair whose owners
 * are active. A pair with a trigger is only recorded in triggerContacts; two solid boxes are
 * separated by moving one owner.
 */
#include "physics/PhysicsManager.hpp"

#include "physics/MoveCmp.hpp"
#include "scene/GameObject.hpp"

#include <cmath>

namespace loam {

// Half sizes added, less the distance between centres, give the depth on each axis; zero or less
// means apart, so touching edges do not hit. The shallower axis wins, and y on a tie. Two 10 x 10
// boxes at (0, 0) and (8, 1) have depths 2 and 9, so A is pushed 2 to the left.
Overlap testOverlap(const sf::FloatRect& a, const sf::FloatRect& b)
{
    Overlap result;

    const float dx = (b.left + b.width * 0.5f) - (a.left + a.width * 0.5f);
    const float px = (b.width * 0.5f + a.width * 0.5f) - std::fabs(dx);
    if (px <= 0.f)
        return result;

    const float dy = (b.top + b.height * 0.5f) - (a.top + a.height * 0.5f);
    const float py = (a.height * 0.5f + b.height * 0.5f) - std::fabs(dy);
    if (py <= 0.f)
        return result;

    result.hit = true;
    if (px < py) {
        result.normal = sf::Vector2f(dx < 0.f ? 1.f : -1.f, 0.f);
        result.depth = px;
    } else {
        result.normal = sf::Vector2f(0.f, dy < 0.f ? 1.f : -1.f);
        result.depth = py;
    }
    return result;
}

PhysicsManager& PhysicsManager::getInstance()
{
    static PhysicsManager instance;
    return instance;
}

void PhysicsManager::addCollider(std::weak_ptr<BoxCollisionCmp> collider)
{
    colliders.push_back(std::move(collider));
}

void PhysicsManager::findCollisions()
{
    // Boxes die with their objects; forgetting them here keeps the registry
    // from growing with every game played.
    live.clear();
    extents.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        auto box = colliders[i].lock();
        if (!box)
            continue;
        // Closes the gaps in place: kept never exceeds i, so no unread entry is overwritten. With
        // the middle of three boxes gone, the third moves to slot 1 and the list shrinks to 2. A
        // box with an inactive owner stays registered but sits out the pass.
        colliders[kept++] = colliders[i];
        if (box->getGameObject().isActive()) {
            const sf::FloatRect& shape = box->getShape();
            extents.push_back(Extent {shape.left + shape.width * 0.5f, shape.top + shape.height * 0.5f,
                shape.width * 0.5f, shape.height * 0.5f});
            // Filled together with extents, so one index serves both lists; the shared pointers
            // keep the boxes alive during the pass.
            live.push_back(std::move(box));
        }
    }
    colliders.resize(kept);

    for (std::size_t i = 0; i < live.size(); ++i) {
        const BoxCollisionCmp& a = *live[i];
        const Extent& extentA = extents[i];
        GameObject& ownerA = a.getGameObject();
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            // Most pairs are far apart: the first two steps of testOverlap, on figures worked
            // out once per box with the same arithmetic, turn them away.
            const Extent& extentB = extents[j];
            if ((extentB.halfWidth + extentA.halfWidth) - std::fabs(extentB.centerX - extentA.centerX) <= 0.f
                || (extentA.halfHeight + extentB.halfHeight) - std::fabs(extentB.centerY - extentA.centerY) <= 0.f)
                continue;
            const BoxCollisionCmp& b = *live[j];
            const Overlap overlap = testOverlap(a.getShape(), b.getShape());
            if (!overlap.hit)
                continue;

            GameObject& ownerB = b.getGameObject();
            // emplace leaves an existing key alone, so a trigger keeps its first contact until
            // clearTriggerContacts. When both boxes are triggers, each records the other.
            if (a.isTrigger())
                triggerContacts.emplace(&ownerA, &ownerB);
            if (b.isTrigger())
                triggerContacts.emplace(&ownerB, &ownerA);
            if (a.isTrigger() || b.isTrigger())
                continue;

            const sf::Vector2f push = overlap.normal * overlap.depth;
            // One owner takes the whole push: A if it has a MoveCmp, otherwise B, whether or not B
            // has one.
            if (ownerA.getComponent<MoveCmp>())
                ownerA.setPosition(ownerA.getPosition() + push);
            else
                ownerB.setPosition(ownerB.getPosition() - push);
        }
    }
    live.clear();
}

}
