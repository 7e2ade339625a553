#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <map>
#include <memory>
#include <string>

namespace loam {

/// A named action's key or mouse button; the query used decides which.
struct Binding {
    int code = 0;
    int player = 1;
};

/// Held state per key and mouse button, and named actions bound to them.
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
    bool isKeyDown(const std::string& action, int player) const;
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
    /// the held flags; losing focus releases everything, since releases that
    /// happen in another window never arrive.
    void handleEvent(const sf::Event& event);

    void setKeyDown(int code, bool down) { keyDown[code] = down; }
    void setMouseDown(int button, bool down) { mouseDown[button] = down; }
    void releaseAll();

private:
    InputManager() = default;

    static bool isHeld(const std::map<int, bool>& table, const std::map<std::string, Binding>& bound,
        const std::string& action, int player);

    std::shared_ptr<sf::RenderWindow> window;
    std::map<int, bool> keyDown;
    std::map<int, bool> mouseDown;
    /// The last key press handled came while its key was held.
    bool lastPressRepeated = false;
    std::map<std::string, Binding> bindings;
    std::map<std::string, Binding> alternatives;
};

}
