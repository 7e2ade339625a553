#pragma once

#include "app/SoundEffect.hpp"
#include "states/DrawnSnapshot.hpp"
#include "states/LanguageLabels.hpp"
#include "states/MenuButtons.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace loam {

/// The options screen, a panel in the design space that the start screen and
/// the paused game draw over themselves: the volumes, the window's mode, hold
/// or toggle, the garden pace, the language, the hints, and a page of the
/// controls. Each change takes effect and is written through PlayerSettings at
/// once; a game takes the pace as it begins. Its host calls update and draw
/// while it is open; Back (its row, Backspace or the pad's B) closes it from
/// the first page and turns from the controls page back to the first.
class OptionsPanel {
public:
    enum class Page { Main, Controls };
    /// The rows of the main page, top to bottom.
    enum Row : std::size_t {
        MusicRow,
        EffectsRow,
        DisplayRow,
        PettingRow,
        RefillingRow,
        PaceRow,
        LanguageRow,
        TextSizeRow,
        HintsRow,
        HintsAgainRow,
        MotionRow,
        CaptionsRow,
        ControlsRow,
        BackRow,
        MainRows
    };
    /// The controls page lists Bindings::actions() in their order, then these.
    static std::size_t resetRow();
    static std::size_t controlsBackRow();

    /// Opens on the main page with its first row focused; loads the sound
    /// that lets the player hear the effects volume.
    void open();
    /// Closes it and lets its sound go, as its host does on leaving.
    void close();
    bool isOpen() const { return opened; }

    /// One update's input, from the input manager: the focus moves with
    /// "menuup" and "menudown" (or the pointer), "accept" or a click chooses a
    /// row, "menuleft" and "menuright" step a value down and up.
    void update();

    Page page() const { return shownPage; }
    /// Turns to a page with its row `focus` focused, as choosing Controls or its Back does.
    void showPage(Page page, std::size_t focus = 0);
    std::size_t focused() const { return buttons.focused(); }
    /// The action a controls row waits for a key or pad button for; none when it waits for nothing.
    const std::optional<std::string>& waitingFor() const { return waiting; }
    bool isWaitingForKey() const { return waiting.has_value(); }
    /// The line under the rows: which action a key was taken from, and the like; empty for none.
    const std::string& notice() const { return noticeText; }

    /// The panel's rectangle in the design space, and each row's; a row scrolled out of the panel
    /// lies nowhere (an empty rectangle). The controls page, with its three columns, takes the
    /// widest panel.
    sf::FloatRect area() const;
    std::vector<sf::FloatRect> rowAreas() const;
    /// How many rows the panel shows at once at the player's text size; a longer page scrolls
    /// with the focus.
    std::size_t rowsShown() const;
    /// The first row shown.
    std::size_t firstShown() const { return firstRow; }
    /// Where the marks lie that a longer page shows above and below its rows; a click on one moves
    /// the focus a row that way.
    sf::FloatRect moreAboveArea() const;
    sf::FloatRect moreBelowArea() const;
    /// The title, each row's words (its name, then its value or bindings), the notice and the help line.
    std::vector<ScreenLine> lines() const;
    /// Each row's words joined, as the player reads the row: for tests and the redraw.
    std::vector<std::string> rowTexts() const;

    bool hasChangedSinceDraw() const;
    void draw(sf::RenderTarget& target, const sf::Font& font);

    /// The short sound played at the effects' new level.
    const SoundEffect& levelSound() const { return sound; }

    /// The name of an action of Bindings::actions() as the controls page lists it.
    static std::string actionName(const std::string& action);

private:
    struct RowWords {
        std::string name;
        std::vector<std::string> values;
        /// The values' own font, for words the screens' font has not the letters of.
        std::shared_ptr<const sf::Font> valueFont = nullptr;
    };
    std::vector<RowWords> rows() const;
    std::size_t rowCount() const;
    /// A row chosen (step 0: "accept" or a click) or stepped (-1, +1: "menuleft", "menuright").
    void choose(std::size_t row, int step);
    void chooseMain(std::size_t row, int step);
    void chooseControls(std::size_t row);
    void updateWait();
    /// Scrolls the rows so that the focused one is shown, and lays the buttons where the rows now lie.
    void followFocus();
    /// A click on the marks above and below the rows, as one step of the focus.
    void updateMoreMarks();
    std::string snapshot() const;
    static void drawMoreMark(sf::RenderTarget& target, const sf::FloatRect& mark, bool up);

    bool opened = false;
    Page shownPage = Page::Main;
    MenuButtons buttons;
    std::size_t firstRow = 0;
    bool moreClickWasDown = false;
    std::optional<std::string> waiting;
    /// The mouse button was down in the last update: only a new click ends a wait.
    bool clickWasDown = false;
    std::string noticeText;
    DrawnSnapshot drawn;
    /// Asked by the rows, which only read the panel.
    mutable LanguageLabels languageLabels;
    std::shared_ptr<sf::SoundBuffer> soundBuffer;
    SoundEffect sound;
};

}
