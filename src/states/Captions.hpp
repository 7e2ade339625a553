#pragma once

#include "platform/Clock.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace loam {

/// A line near the bottom of the play screen for each sound that tells the player something, for
/// whoever cannot hear it; only while the player's captions are on. One shows at a time, for
/// kShowSeconds of play time, so it stands still while the game is paused.
///
/// A newer line takes the place of the one shown rather than wait behind it: a queue would tell
/// of a cow that ate seconds ago as though it ate now. Only a line of less weight gives way to
/// the one shown (a bang outweighs the can, the can outweighs a cow eating), since a cow eats on
/// frame after frame and would otherwise hide a bang at once.
class Captions {
public:
    enum class Sound { CowEating, CanEmpty, CanFull, PlantExploded };
    /// Where a sound came from, seen from the middle of the view; None for what the view shows.
    enum class Direction { None, Left, Right, Up, Down, UpLeft, UpRight, DownLeft, DownRight };

    static constexpr float kShowSeconds = 3.f;

    /// A new game: nothing shown.
    void start() { current.reset(); }
    /// The sound was heard now; nothing when the player's captions are off.
    void heard(Sound sound, Direction from = Direction::None);
    /// A plant's bang at `point` in the world, whose view shows `seen`.
    void heardBlast(sf::Vector2f point, const sf::FloatRect& seen);

    /// The direction of `point` from the middle of `seen`, in eighths of a turn; None inside it.
    static Direction directionOf(sf::Vector2f point, const sf::FloatRect& seen);

    /// The line shown now in the player's language; "" when none shows.
    std::string text() const;
    bool isShown() const { return !text().empty(); }
    /// The sound of the line shown now; none when none shows.
    std::optional<Sound> shown() const;

    /// The design-space rectangle a caption covers: near the bottom, in the middle, and above
    /// `hint` (the hint's box, empty when none shows) where that would cover it.
    static sf::FloatRect place(const sf::FloatRect& hint);
    /// The line shown, laid out in `area`.
    std::vector<ScreenLine> lines(const sf::FloatRect& area) const;
    /// Draws the line shown, if any, clear of `hint`; the target's view is the design space's.
    void draw(sf::RenderTarget& target, const sf::Font& font, const sf::FloatRect& hint) const;

private:
    struct Line {
        Sound sound = Sound::CowEating;
        Direction from = Direction::None;
    };
    std::optional<Line> current;
    Clock shownFor {Clock::Counts::PlayTime};
};

}
