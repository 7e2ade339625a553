#pragma once

#include "app/GameState.hpp"
#include "app/RecordStore.hpp"
#include "app/Settings.hpp"
#include "level/Medals.hpp"
#include "states/DrawnSnapshot.hpp"
#include "states/MenuButtons.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace loam {

/// The choice of garden Play opens: the shipped levels in their order, each with its title, its
/// line of description, a small picture of it and its best time, and a Back button to the start
/// screen. Mouse, keys and pads reach it as they reach the start screen. A level the level
/// checker refuses is shown as one that cannot be played, with the checker's first problem, and
/// pressing its card starts nothing.
class LevelSelectState : public GameState {
public:
    /// What the screen shows of one shipped level on an entry.
    struct Garden {
        /// As ShippedLevels names it, "gentle.tmj".
        std::string fileName;
        /// In the player's language.
        std::string title;
        std::string description;
        /// Whole seconds of its longest game at `pace`; none when it has not been played at it.
        std::optional<int> bestSeconds;
        /// The garden pace its records are of, the player's.
        int pace = Settings::fullPace;
        /// Its map's medal times; none when it has none.
        std::optional<Medals> medals;
        /// None when its map could not be drawn, and for a garden that cannot be played.
        std::shared_ptr<const sf::Texture> picture;
        /// The level checker's first problem with it, in its words; "" when it can be played.
        std::string problem;

        bool isPlayable() const { return problem.empty(); }
    };

    /// What the screen keeps of one map for the run: it is read, checked and drawn again only
    /// once its file has changed.
    struct MapReading {
        /// The file's size and time of change as it was read; none when they could not be asked.
        std::optional<std::pair<std::uintmax_t, std::filesystem::file_time_type>> stamp;
        /// As the map writes them, before they are translated.
        std::string title;
        std::string description;
        std::optional<Medals> medals;
        /// As Garden's: "" when the level can be played, and only then is there a picture.
        std::string problem;
        std::shared_ptr<const sf::Texture> picture;
    };
    /// By the file's name in the game folder.
    using MapReadings = std::map<std::string, MapReading>;

    void init() override;
    /// Lets go of the gardens shown, then leaves as every screen does; the
    /// maps' readings, their pictures among them, are kept for the next visit.
    void exit() override;
    void update(float deltaTime) override;
    void draw() override;
    /// A still screen: it changes on entry and when the focus moves.
    bool hasChangedSinceDraw() const override { return drawn.differs(std::to_string(buttons.focused())); }

    /// The gardens in their order, then Back: the buttons as the focus goes through them. A
    /// garden that cannot be played takes the focus too, so that it can be read; it presses nothing.
    std::size_t backButton() const { return gardens.size(); }
    std::size_t focusedButton() const { return buttons.focused(); }
    const std::vector<Garden>& getGardens() const { return gardens; }

    /// The shipped levels as the screen shows them, their words in the current language, their
    /// best times from `book`, the records of `pace`; with pictures of `pictureSide` pixels a
    /// side, none for 0. A map whose file is as `readings` has it is not read again; one read is kept there.
    static std::vector<Garden> readGardens(
        const RecordBook& book, unsigned pictureSide, MapReadings& readings, int pace = Settings::fullPace);
    /// The same, every map read afresh.
    static std::vector<Garden> readGardens(const RecordBook& book, unsigned pictureSide);
    /// "Best: <seconds>" for a garden played, with its pace when that is not the full one, "Not
    /// played yet" for one that has not been.
    static std::string recordLine(const Garden& garden);
    /// The best medal its best time won, as "Silver medal"; "" when it won none or has no medals.
    static std::string medalLine(const Garden& garden);
    /// Every line the screen writes, as laid out in the design space.
    std::vector<ScreenLine> lines() const { return lines(gardens); }
    /// The lines for these gardens.
    static std::vector<ScreenLine> lines(const std::vector<Garden>& gardens);
    /// Where each button lies in the design space, in focus order.
    std::vector<sf::FloatRect> buttonAreas() const;

private:
    void drawGardens(sf::RenderTarget& target) const;

    std::vector<Garden> gardens;
    /// Kept while the program runs, so that a visit reads no map that has not changed.
    MapReadings readings;
    MenuButtons buttons;
    DrawnSnapshot drawn;
};

}
