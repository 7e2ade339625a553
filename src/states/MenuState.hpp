#pragma once

#include "app/GameState.hpp"
#include "app/Settings.hpp"
#include "states/DrawnSnapshot.hpp"
#include "states/MenuButtons.hpp"
#include "states/OptionsHost.hpp"
#include "states/ScreenText.hpp"

#include <optional>
#include <string>
#include <vector>

namespace loam {

/// The start screen: a background picture, Play, Options and Exit buttons for
/// the mouse, the keys and a pad alike, looping music. Options opens the
/// options panel over it, and its Back comes back here.
class MenuState : public GameState {
public:
    void init() override;
    void exit() override;
    void update(float deltaTime) override;
    /// Clears to black, draws every layer and the best time, and presents.
    void draw() override;
    /// The start screen has no moving part: it changes on entry, and when a
    /// notice comes or goes.
    bool hasChangedSinceDraw() const override { return drawn.differs(snapshot()) || optionsHost.hasChangedSinceDraw(); }
    bool isWaitingForKey() const override { return optionsHost.isWaitingForKey(); }

    /// The buttons in their order for the focus; Play has it when the screen opens.
    static constexpr std::size_t kPlayButton = 0;
    static constexpr std::size_t kOptionsButton = 1;
    static constexpr std::size_t kExitButton = 2;
    std::size_t focusedButton() const { return buttons.focused(); }
    const OptionsPanel& options() const { return optionsHost.options(); }

    /// What the screen says of the best time of the level Play opens on, at the pace in effect,
    /// "Best in <its title>: <time>"; empty when there is no record.
    std::string bestLine() const;
    /// Where the best time is written, under the Exit button.
    static ScreenLine bestScreenLine(const std::string& text);

    /// The screen's words as laid out on its picture: the line under the
    /// title, the buttons' words, the How-to-play panel and the best time.
    std::vector<ScreenLine> lines() const;

    /// How long the start screen shows why a designer's level was refused.
    static constexpr float kNoticeSeconds = 5.f;
    /// "Cannot play this level: " and the checker's first problem, for
    /// kNoticeSeconds after Play or F5 was refused; empty otherwise.
    std::string noticeLine() const;

private:
    std::string snapshot() const;
    /// The best of the level Play opens on, at the pace in effect, from the records.
    void readBest();

    /// Read from the records on every entry, and when the options change the pace.
    std::optional<int> bestSeconds;
    int bestPace = Settings::fullPace;
    /// The level's "title" as its map writes it, and its file name, for the best's words.
    std::string bestTitle;
    std::string bestFile;
    MenuButtons buttons;
    OptionsHost optionsHost;
    DrawnSnapshot drawn;
};

}
