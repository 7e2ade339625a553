#pragma once

#include "platform/Clock.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace loam {

/// What one update of play saw that the hints are about: the moments a hint
/// is due at, and the deeds a hint teaches.
struct HintMoments {
    /// A plant shows its warning.
    bool plantWarns = false;
    /// The farmer's can has no charge left.
    bool canDry = false;
    bool cowEats = false;
    /// The garden has fewer plants than in the update before.
    bool plantLost = false;

    /// The farmer petted a plant.
    bool petted = false;
    /// The farmer refilled the can at the water.
    bool refilled = false;
    /// The farmer swung the axe at a cow within his reach.
    bool swungAtCow = false;
};

/// The hints of a first game. Each comes at the moment it matters, at most
/// once a game, one at a time (a hint that falls due while another is shown
/// waits its turn) and for kShowSeconds of play time, so it stands still
/// while the game is paused. A hint whose deed the player has done, shown or
/// not, never comes again: its name goes into the settings' hintsSeen, which
/// is written then. The grief hint teaches no deed: it counts as done once
/// it has been shown its whole time. With the settings' hints off none is
/// shown, but deeds are still kept.
class Hints {
public:
    enum class Hint { Pet, Refill, Axe, Grief };

    static constexpr float kShowSeconds = 6.f;

    /// The name a hint is kept under in hintsSeen.
    static std::string nameOf(Hint hint);
    static bool isSeen(Hint hint);

    /// A new game of `plants` plants: nothing shown or waiting, and every
    /// hint not yet seen may come once.
    void start(std::size_t plants);
    /// The moments of the garden as it stands after an update, with the
    /// farmer's `deeds` of that update; `plantsLeft` is its plant count now.
    HintMoments look(std::size_t plantsLeft, HintMoments deeds);
    /// Called once an update of play, after its rules.
    void update(const HintMoments& moments);

    /// The hint on screen now; none between hints.
    std::optional<Hint> shown() const { return current; }

    /// A hint's two lines as the player reads them: what happened, and what
    /// to do about it with the keys or pad buttons bound now.
    static std::vector<std::string> words(Hint hint);

    /// Where a hint goes in the design space: in the middle near the top of
    /// the view, or near its bottom when the farmer's box (in design
    /// coordinates) reaches into the top place.
    static sf::FloatRect place(const sf::FloatRect& farmer);
    /// The farmer's box in the design space, as `target` shows the world
    /// through `world`; empty without a farmer.
    static sf::FloatRect farmerOnScreen(const sf::RenderTarget& target, const sf::View& world);

    /// A hint's lines laid out in its place.
    static std::vector<ScreenLine> lines(Hint hint, const sf::FloatRect& area);
    /// Draws the hint shown, if any, clear of the farmer; the target's view
    /// is the design space's.
    void draw(sf::RenderTarget& target, const sf::Font& font, const sf::FloatRect& farmer) const;

private:
    void offer(Hint hint);
    /// The player has done what `hint` teaches.
    void done(Hint hint);
    void showNext();

    std::optional<Hint> current;
    std::deque<Hint> waiting;
    /// The hints already shown or waiting in this game.
    std::vector<Hint> offered;
    std::size_t plantsBefore = 0;
    Clock shownFor {Clock::Counts::PlayTime};
};

}
