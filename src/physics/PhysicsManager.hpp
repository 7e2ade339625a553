#pragma once

#include "physics/BoxCollisionCmp.hpp"

#include <SFML/System/Vector2.hpp>

#include <map>
#include <memory>
#include <vector>

namespace loam {

class GameObject;

/// Result of testing two boxes: normal points from B toward A, so moving A
/// by normal * depth separates them.
struct Overlap {
    bool hit = false;
    sf::Vector2f normal;
    float depth = 0.f;
};

Overlap testOverlap(const sf::FloatRect& a, const sf::FloatRect& b);

/// The registry of boxes and the once-per-frame collision pass.
class PhysicsManager {
public:
    static PhysicsManager& getInstance();

    void addCollider(std::weak_ptr<BoxCollisionCmp> collider);
    void clearTriggerContacts() { triggerContacts.clear(); }
    const std::map<GameObject*, GameObject*>& getTriggerContacts() const { return triggerContacts; }

    /// Pushes overlapping solid boxes apart and records each trigger's first contact.
    void findCollisions();

    /// Registered boxes; those whose object has gone are forgotten by the next pass.
    std::size_t getColliderCount() const { return colliders.size(); }

private:
    PhysicsManager() = default;

    /// A box's centre and half size, as testOverlap works them out.
    struct Extent {
        float centerX;
        float centerY;
        float halfWidth;
        float halfHeight;
    };

    std::vector<std::weak_ptr<BoxCollisionCmp>> colliders;
    std::map<GameObject*, GameObject*> triggerContacts;
    /// The pass's working lists, kept between passes so a frame allocates nothing.
    std::vector<std::shared_ptr<BoxCollisionCmp>> live;
    std::vector<Extent> extents;
};

}
