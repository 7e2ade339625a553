#pragma once

#include "app/GameState.hpp"
#include "states/ScreenText.hpp"

#include <optional>
#include <string>
#include <vector>

namespace loam {

/// The start screen: a background picture, Play and Exit buttons, looping music.
class MenuState : public GameState {
public:
    void init() override;
    void update(float deltaTime) override;
    /// Clears to black, draws every layer and the best time, and presents.
    void draw() override;
    /// The start screen has no moving part: it changes on entry, and when a
    /// notice comes or goes.
    bool hasChangedSinceDraw() const override { return !shown || noticeLine() != drawnNotice; }

    /// What the screen says of the best time, "Best: <seconds>"; empty when
    /// there is no record.
    std::string bestLine() const;

    /// The screen's words as laid out on its picture: the line under the
    /// title, the buttons' words, the How-to-play panel and the best time.
    std::vector<ScreenLine> lines() const;

    /// How long the start screen shows why a designer's level was refused.
    static constexpr float kNoticeSeconds = 5.f;
    /// "Cannot play this level: " and the checker's first problem, for
    /// kNoticeSeconds after Play or F5 was refused; empty otherwise.
    std::string noticeLine() const;

private:
    /// Read from the records on every entry.
    std::optional<int> bestSeconds;
    /// The Play button was already pressed in the previous frame.
    bool playHeld = false;
    bool shown = false;
    std::string drawnNotice;
};

}
