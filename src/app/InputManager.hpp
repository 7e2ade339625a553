#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace loam {

/// A named action's key or mouse button; the query used decides which.
struct Binding {
    int code = 0;
    int player = 1;
};

/// Held state per key and mouse button, the presses seen since the frame's
/// last update, and named actions bound to them.
/// Game code asks by action name ("up", "space", "leftclick"), never by key.
class InputManager {
public:
    static InputManager& getInstance();

    /// Keeps a non-owning handle: the window belongs to the render manager.
    void setWindow(sf::RenderWindow& window);
    sf::RenderWindow* getWindow() const { return window.get(); }

    /// Binds the action for player 1 under "<action>1", replacing an older code.
    void bind(const std::string& action, int code);
    /// A second code for the same action of player 1, held alongside the one
    /// bind() gives it (the arrows beside W A S D). A later call replaces it;
    /// bind() leaves it as it is.
    void bindAlternative(const std::string& action, int code);
    /// Whether the action's key is held, or was pressed since the frame's last
    /// update: a tap whose release came in the same frame still counts once.
    bool isKeyDown(const std::string& action, int player) const;
    /// The same for the action's mouse button.
    bool isMouseDown(const std::string& action) const;
    /// Whether the action of player 1 is bound to this key or button code;
    /// for states that act on a press event itself rather than on the held state.
    bool isBoundTo(const std::string& action, int code) const;
    /// Whether the event, which handleEvent has just seen, presses a key bound
    /// to the action that was not held already: a held key repeats its press
    /// event, and that is not a new press.
    bool isNewPress(const sf::Event& event, const std::string& action) const;
    void clearBindings();

    /// The event loop's writes: presses and releases of keys and buttons set
    /// the held flags, and a press is kept until forgetPresses; losing focus
    /// releases everything, since releases that happen in another window never
    /// arrive, but like any release it leaves a press of the same frame counted.
    void handleEvent(const sf::Event& event);
    /// Called by the frame loop after each update: the presses seen until now
    /// have counted for it, and only what is still held counts for the next.
    void forgetPresses();

    /// What the next update sees of a code: down holds it; up releases it and
    /// also takes back a press seen this frame, for a press spent elsewhere.
    void setKeyDown(int code, bool down);
    void setMouseDown(int button, bool down);
    /// Every key and button up, as if each had been released: a press seen
    /// this frame still counts for this frame's update, as any released press does.
    void releaseAll();

private:
    InputManager() = default;

    static bool isDown(const std::map<int, bool>& held, const std::set<int>& pressed,
        const std::map<std::string, Binding>& bound, const std::string& action, int player);

    std::shared_ptr<sf::RenderWindow> window;
    std::map<int, bool> keyDown;
    std::map<int, bool> mouseDown;
    /// Codes pressed since the last forgetPresses, released since or not.
    std::set<int> keysPressed;
    std::set<int> buttonsPressed;
    /// The last key press handled came while its key was held.
    bool lastPressRepeated = false;
    std::map<std::string, Binding> bindings;
    std::map<std::string, Binding> alternatives;
};

}
