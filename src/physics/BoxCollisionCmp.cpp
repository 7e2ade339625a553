#include "physics/BoxCollisionCmp.hpp"

#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"

namespace loam {

BoxCollisionCmp::BoxCollisionCmp(GameObject& owner, sf::FloatRect shape, bool trigger)
    : IComponent(owner)
    , shape(shape)
    , trigger(trigger)
{
}

bool BoxCollisionCmp::init()
{
    return true;
}

void BoxCollisionCmp::update(float)
{
    const sf::Vector2f position = gameObject.getPosition();
    const ObjectType type = gameObject.getType();
    if (type != ObjectType::Cow && type != ObjectType::Player) {
        shape.left = position.x;
        shape.top = position.y;
        return;
    }

    // An owner without animation has no frame to offset by: the box sits on
    // its position as a 0 x 0 frame would place it.
    int w = 0;
    int h = 0;
    if (const auto animation = gameObject.getComponent<SpriteAnimationCmp>()) {
        const sf::IntRect frame = animation->getSprite()->getTextureRect();
        w = frame.width;
        h = frame.height;
    }

    // The offsets cross over on purpose: across from the height, down from the width.
    if (type == ObjectType::Player) {
        shape.left = position.x + static_cast<float>(h / 3);
        shape.top = position.y + static_cast<float>(w / 3);
    } else {
        shape.left = position.x - static_cast<float>(h / 4);
        shape.top = position.y - static_cast<float>(w / 4);
    }
}

}
