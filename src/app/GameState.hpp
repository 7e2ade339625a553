#pragma once

#include <SFML/Window/Event.hpp>

#include <memory>

namespace sf {
class Font;
}

namespace loam {

/// One screen of the game. The manager calls init() on entry and exit() on
/// leaving; the frame loop calls update() then draw() on the current state.
class GameState {
public:
    virtual ~GameState() = default;

    virtual void init() = 0;
    /// Leaves the way every screen leaves, by clearRegistries; a state that keeps more of its own
    /// settles that and then calls this too.
    virtual void exit();
    virtual void update(float deltaTime) = 0;
    /// Clears, draws and presents one frame.
    virtual void draw() = 0;
    /// Sees every window event after the input manager has; for what must
    /// not miss a press that is released before the next frame.
    virtual void handleEvent(const sf::Event& /*event*/) {}
    /// Whether the picture may differ from the one this state presented last. A screen that moves
    /// by itself says yes; a still one only after something on it changed since its last draw (its
    /// entry counts as a change for every state).
    virtual bool hasChangedSinceDraw() const { return true; }
    /// Whether the screen waits for the player to press the key they want for
    /// an action: until it has one, every key is the screen's own, Escape (which
    /// cancels the wait rather than quitting) and the mute key among them.
    virtual bool isWaitingForKey() const { return false; }

    /// Empties the object registry, the draw layers and the asset cache, in that order, so that the
    /// next state's init starts from nothing.
    static void clearRegistries();
    /// Loads the font again when the player has picked another language
    /// since, so that the new words find their letters.
    static void keepFontForLanguage();

protected:
    /// Caches the font every screen writes with, under "font": the one that
    /// has the letters of the player's language.
    static void loadFont();
    /// The font loadFont cached; none when it did not load.
    static std::shared_ptr<sf::Font> getFont();
    /// Caches the background tune, under "BackGround".
    static void loadMusic();
    /// Starts the cached background tune looping at the screens' music volume; nothing when it
    /// did not load.
    static void startMusic();
};

}
