#pragma once

#include "app/Settings.hpp"
#include "level/Medals.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

namespace loam {

/// What the screens build and draw alike: their pictures as game objects in the "hud" layer, the
/// start of every frame, and the words of a best time.
class ScreenKit {
public:
    /// Starts the screen's "hud" layer with its picture over the whole design space, as the game
    /// object `id`; an opaque one stands in for the frame's clear (RenderManager::coversView).
    static void addBackground(const std::string& id, const std::string& textureKey);
    /// After the background: a picture at `at` in the design space, as the game object `id`, drawn
    /// over those added before it. Returns where it lies, empty when its texture did not load.
    static sf::FloatRect addPicture(const std::string& id, const std::string& textureKey, sf::Vector2f at);

    /// A frame's start: the clear (DesignSpace::clear), then every draw layer.
    static void drawLayers(sf::RenderWindow& window);

    /// A time as every screen shows it, in the player's language: "83 s" below a minute, "1:23"
    /// from a minute on; a negative count shows as 0.
    static std::string timeText(int seconds);
    /// A garden pace as every screen shows it, "50 %", in the player's language.
    static std::string paceText(int pace);
    /// "Best: <time>", in the player's language; at a pace but the full one, "Best at 50 % pace: <time>".
    static std::string bestLine(int seconds, int pace = Settings::fullPace);
    /// "Best in <garden's title>: <time>", in the player's language, with the pace as bestLine's.
    static std::string bestLineIn(const std::string& title, int seconds, int pace = Settings::fullPace);

    /// A medal's name beside a best time, "Silver medal"; "" for none.
    static std::string medalName(Medals::Medal medal);
    /// What a game of `seconds` reached of `medals`, and how far the next one is: "Silver! 24 s to gold".
    static std::string medalLine(const Medals& medals, int seconds);
    /// The ink a medal's words are written in.
    static sf::Color medalInk(Medals::Medal medal);
};

}
