#pragma once

#include <SFML/System/Time.hpp>

#include <array>

namespace loam {

/// Paces the frame loop where vertical sync is asked for but not honoured. Once presented frames
/// have been seen to come faster than the display refreshes, every frame ends at the next of a
/// row of fixed deadlines one refresh period apart, so an oversleep is made up by the next frame
/// instead of adding up. A frame that presents nothing has no vertical sync to wait for and is
/// always paced. Reads the shared TimeSource.
class FramePacer {
public:
    /// `refreshHz` is the display's refresh rate as read; 0 or less (unreadable) counts as 60.
    explicit FramePacer(float refreshHz = 0.f);

    /// Called once a frame's work is done, after its present if it drew one. Returns how long the
    /// caller is to sleep before it starts the next frame.
    sf::Time endFrame(bool presented);

    /// Whether presented frames are being paced, that is vertical sync was seen not to hold them.
    bool isPacing() const { return pacing; }
    sf::Time getPeriod() const { return period; }

    /// The refresh period for a rate as read from the display.
    static sf::Time periodFor(float refreshHz);

    /// How many presents in a row it takes to judge the vertical sync.
    static constexpr std::size_t kJudgedFrames = 16;

private:
    void notePresented(sf::Time interval);

    sf::Time period;
    /// When the current frame's work began: the end of the last sleep, or of the last frame.
    sf::Time frameStart;
    sf::Time deadline;
    bool pacing = false;
    bool lastPresented = false;
    /// The latest intervals between presents that followed each other unpaced, as a ring.
    std::array<sf::Time, kJudgedFrames> intervals {};
    std::size_t judged = 0;
};

}
