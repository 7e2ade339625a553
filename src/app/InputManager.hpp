#pragma once

#include "platform/PadEvent.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace loam {

/// One key, mouse button or pad button of a named action; the query used
/// decides which. Every binding the game makes belongs to player 1.
struct Binding {
    int code = 0;
    int player = 1;
};

/// Held state per key, mouse button and pad button, the presses seen since
/// the frame's last update, and named actions bound to them.
/// Game code asks by action name ("up", "space", "leftclick"), never by key,
/// and never knows whether a key or a pad answered.
class InputManager {
public:
    static InputManager& getInstance();

    /// The pad's left stick counts as pushed past this share of its travel.
    static constexpr float kStickDeadZone = 0.25f;

    /// Keeps a non-owning handle: the window belongs to the render manager.
    void setWindow(sf::RenderWindow& window);
    sf::RenderWindow* getWindow() const { return window.get(); }

    /// Binds the action for player 1 under "<action>1", replacing its first code.
    void bind(const std::string& action, int code);
    /// A second code for the same action of player 1, held alongside the one
    /// bind() gives it (the arrows beside W A S D). A later call replaces it;
    /// bind() leaves it as it is.
    void bindAlternative(const std::string& action, int code);
    /// Every key (or, for a mouse action, button) code of the action of player
    /// 1, replacing those it had; an empty list leaves it on no key.
    void setKeys(const std::string& action, const std::vector<int>& codes);
    /// The same for the pad's codes (PadButton values and InputNames' stick directions).
    void setPadButtons(const std::string& action, const std::vector<int>& codes);
    std::vector<int> keysOf(const std::string& action) const;
    std::vector<int> padButtonsOf(const std::string& action) const;

    /// Whether the action's key or pad button is held, or was pressed since the
    /// frame's last update: a tap whose release came in the same frame still counts once.
    bool isKeyDown(const std::string& action, int player) const;
    /// The same for the action's mouse button.
    bool isMouseDown(const std::string& action) const;
    /// Whether a key or pad button of the action went down since the last
    /// update that was not held already; a key's repeat is no new press, and
    /// neither are the window's own keys (F11, Alt+Enter).
    bool wasPressed(const std::string& action) const;
    /// The same, counting the pad's buttons only: for actions whose keys are
    /// answered on their events.
    bool wasPadPressed(const std::string& action) const;
    /// How many times a key or pad button of the action went down since the
    /// last update, as wasPressed counts them: quick taps that come within
    /// one frame are each a step through a menu.
    unsigned timesPressed(const std::string& action) const;
    /// The keys and pad codes that went down since the last update and were
    /// not held already, whatever they are bound to: for a screen that waits
    /// for the player to name a key. The window's own keys are not among them.
    const std::set<int>& newKeyPresses() const { return keysNewlyPressed; }
    const std::set<int>& newPadPresses() const { return padNewlyPressed; }
    /// The mouse moved over the window since the last update.
    bool wasPointerMoved() const { return pointerMoved; }
    /// A pad was unplugged since the last update.
    bool wasPadLost() const { return padLost; }
    /// Whether the action of player 1 is bound to this key or button code;
    /// for states that act on a press event itself rather than on the held state.
    bool isBoundTo(const std::string& action, int code) const;
    /// Whether the event, which handleEvent has just seen, presses a key bound
    /// to the action that was not held already: a held key repeats its press
    /// event, and that is not a new press.
    bool isNewPress(const sf::Event& event, const std::string& action) const;
    void clearBindings();

    /// What the player presses for the action now: the pad button's label
    /// ("A", "Start") once the pad was the last used, else the key's name
    /// ("E", "Space"); the first bound code, "" for none.
    std::string label(const std::string& action) const;
    bool isPadInUse() const { return padInUse; }

    /// Petting and refilling the can last while their key is held (true, the
    /// default) or from one press to the next (false).
    void setHoldToPet(bool hold) { holdToPet = hold; }
    bool holdsToPet() const { return holdToPet; }
    void setHoldToRefill(bool hold) { holdToRefill = hold; }
    bool holdsToRefill() const { return holdToRefill; }

    /// The event loop's writes: presses and releases of keys and buttons set
    /// the held flags, and a press is kept until forgetPresses; losing focus
    /// releases everything, since releases that happen in another window never
    /// arrive, but like any release it leaves a press of the same frame counted.
    void handleEvent(const sf::Event& event);
    /// The pads' writes, as handleEvent's: buttons and the stick's directions
    /// are held and pressed like keys; an unplugged pad releases them all.
    void handlePad(const PadEvent& event);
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

    using Codes = std::map<std::string, std::vector<Binding>>;
    static bool isDown(const std::map<int, bool>& held, const std::set<int>& pressed, const Codes& bound,
        const std::string& action, int player);
    static bool anyIn(const std::set<int>& codes, const Codes& bound, const std::string& action);
    void setPadDown(int code, bool down);
    void releasePad();

    std::shared_ptr<sf::RenderWindow> window;
    std::map<int, bool> keyDown;
    std::map<int, bool> mouseDown;
    std::map<int, bool> padDown;
    /// Codes pressed since the last forgetPresses, released since or not.
    std::set<int> keysPressed;
    std::set<int> buttonsPressed;
    std::set<int> padPressed;
    /// The presses among those that were no repeat of a held key.
    std::set<int> keysNewlyPressed;
    std::set<int> padNewlyPressed;
    /// How often each of those went down since the last forgetPresses.
    std::map<int, unsigned> keyPressCount;
    std::map<int, unsigned> padPressCount;
    bool padLost = false;
    bool pointerMoved = false;
    bool padInUse = false;
    /// The last key press handled came while its key was held.
    bool lastPressRepeated = false;
    /// Key and mouse codes by binding key ("up1"): the first as bind() sets
    /// it, the second as bindAlternative() does, and any the player added.
    Codes keys;
    Codes pad;
    bool holdToPet = true;
    bool holdToRefill = true;
};

}
