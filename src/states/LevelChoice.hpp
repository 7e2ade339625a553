#pragma once

#include "app/RecordStore.hpp"
#include "level/MapLoader.hpp"
#include "level/ShippedLevels.hpp"
#include "platform/Clock.hpp"

#include <SFML/System/Time.hpp>

#include <optional>
#include <string>

namespace loam {

/// Which map the play state builds: one of the shipped levels, or a file a level designer named
/// with --level. One for the program, so that the Play button and the reload key check the very
/// level the play state then builds, and the start screen shows the records of the level chosen.
class LevelChoice {
public:
    /// The shipped level played when none was chosen; taken from the game folder, as every asset name is.
    static inline const std::string kShippedLevel = ShippedLevels::pathOf("game.tmj");

    static LevelChoice& getInstance();

    /// A relative name is taken from the working directory as it is now; "" chooses kShippedLevel.
    void chooseFile(const std::string& mapFile);
    /// One of ShippedLevels' file names, as "hard.tmj"; any other name chooses kShippedLevel.
    void chooseShipped(const std::string& fileName);
    /// The shipped level a player would go on with: the one of the newest game in `book`, or the
    /// gentlest when none of them has been played.
    static std::string lastPlayedShipped(const RecordBook& book);
    /// The chosen shipped level unless a file was chosen.
    const std::string& getMapFile() const;
    /// The map's file name, as "game.tmj": what its records are kept under.
    std::string getLevelName() const;
    /// A level's title as the screens show it: the map's "title" as `written`, in the player's
    /// language, or the map's file name when it has none.
    static std::string shownTitle(const std::string& written, const std::string& fileName);
    /// The chosen level's "title" as its map writes it, the map read now; "" when it has none.
    std::string readTitle() const;
    /// Only a designer's level is reloaded by F5.
    bool isDesignerLevel() const { return !chosenFile.empty(); }

    /// "" when the level can be played; otherwise the checker's reason, in one line.
    std::string whyNotPlayable() const;

    /// What the level checker says of a level: whether it can be played, and why not.
    struct Verdict {
        /// The checker's first problem, in its words; "" when the level can be played.
        std::string problem;
        /// The line that tells it, "Cannot play the level <file>: <problem>", with how many more.
        std::string reason;

        bool isPlayable() const { return problem.empty(); }
    };
    /// The one rule of what may be played, for every screen that asks.
    static Verdict judge(const MapLoader::Level& level);

    /// Starts a fresh game on the level as it is on disk now ("PlayState", entered again when it
    /// is current). The level is read once: checked, and handed on as it was read to the play
    /// state that this call enters, so no garden starts that the checker refuses, one with fewer
    /// plants than the game ends below among them. One that cannot be played is not started: the
    /// reason goes to standard error, the first problem is kept as the refusal, and the start
    /// screen is shown. Returns whether play began.
    bool startPlay();

    /// The level for the play state to build: the one startPlay read and checked for this entry,
    /// or, outside startPlay, the chosen file read now.
    MapLoader::Level takeLevel();

    /// The checker's first problem with the level startPlay last refused; "" once a game began
    /// or another file was chosen.
    const std::string& getRefusal() const { return refusal; }
    /// How long ago that refusal came, on the game's clocks.
    sf::Time getRefusalAge() const;

private:
    LevelChoice() = default;

    std::string chosenFile;
    std::string shippedFile = kShippedLevel;
    /// What startPlay read, until the play state it enters takes it.
    std::optional<MapLoader::Level> checkedLevel;
    std::string refusal;
    Clock sinceRefusal;
};

}
