#pragma once

namespace loam {

class GameObject;

/// Base of all behaviour. A component belongs to one game object for its
/// whole life and must not be used after that object is destroyed.
class IComponent {
public:
    explicit IComponent(GameObject& owner)
        : gameObject(owner)
    {
    }
    virtual ~IComponent() = default;

    /// Called once the object and all its components exist; may run again
    /// later (the factory initialises some components early to read sizes).
    virtual bool init() = 0;
    virtual void update(float deltaTime) = 0;

    GameObject& getGameObject() const { return gameObject; }

protected:
    GameObject& gameObject;
};

}
