/*
 * Keeps one chosen map, either a designer's file or a shipped level, and gates play on the level
 * checker. The choosing methods set the map and drop what was kept of the one before; getMapFile
 * then resolves the choice for the methods that read the map. startPlay reads it once, judges that
 * copy and parks it in checkedLevel, from where takeLevel moves it out.
 */
#include "states/LevelChoice.hpp"

#include "app/GameStateManager.hpp"
#include "app/StateNames.hpp"
#include "level/LevelChecker.hpp"
#include "level/ShippedLevels.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"
#include "platform/Translation.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace loam {
namespace {

const char* const kNoReason = "the level checker does not say why";

LevelChecker::Report checkLevel(const MapLoader::Level& level)
{
    // With an error code, a current_path that fails gives an empty path instead of throwing.
    std::error_code error;
    const std::filesystem::path gameFolder
        = GameFolder::get().empty() ? std::filesystem::current_path(error) : GameFolder::get();
    return LevelChecker::check(level, gameFolder);
}

}

LevelChoice& LevelChoice::getInstance()
{
    static LevelChoice instance;
    return instance;
}

void LevelChoice::chooseFile(const std::string& mapFile)
{
    // The game folder resolves relative names for everything it loads, so a designer's
    // relative name is fixed to the folder it was typed in before it gets there.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(mapFile, error);
    // Typed in /work/maps, "../a.tmj" becomes "/work/a.tmj". A name that cannot be made absolute
    // is kept as typed.
    chosenFile = mapFile.empty() || error ? mapFile : absolute.lexically_normal().string();
    if (mapFile.empty())
        shippedFile = kShippedLevel;
    // A level read for the earlier choice must not reach takeLevel after this one.
    checkedLevel.reset();
    refusal.clear();
}

void LevelChoice::chooseShipped(const std::string& fileName)
{
    const auto& names = ShippedLevels::kFileNames;
    const bool shipped = std::find(names.begin(), names.end(), fileName) != names.end();
    // getMapFile prefers chosenFile, so a name left here would hide the shipped level.
    chosenFile.clear();
    shippedFile = shipped ? ShippedLevels::pathOf(fileName) : kShippedLevel;
    checkedLevel.reset();
    refusal.clear();
}

std::string LevelChoice::lastPlayedShipped(const RecordBook& book)
{
    std::string newest;
    std::string newestDate;
    for (const char* name : ShippedLevels::kFileNames) {
        const auto found = book.find(name);
        if (found == book.end() || found->second.recent.empty())
            continue;
        // The dates are UTC in one fixed format, so they sort as text.
        const std::string& date = found->second.recent.front().date;
        // Strictly later, so of two equal dates the level listed first in kFileNames stays.
        if (newest.empty() || date > newestDate) {
            newest = name;
            newestDate = date;
        }
    }
    return newest.empty() ? ShippedLevels::kFileNames.front() : newest;
}

std::string LevelChoice::shownTitle(const std::string& written, const std::string& fileName)
{
    // A map without a title is still a garden to name, by its file's name.
    const std::string title = trLevel(written);
    return title.empty() ? fileName : title;
}

std::string LevelChoice::readTitle() const
{
    return MapLoader::readLevel(getMapFile()).map.getPropertyText("title");
}

const std::string& LevelChoice::getMapFile() const
{
    return isDesignerLevel() ? chosenFile : shippedFile;
}

std::string LevelChoice::getLevelName() const
{
    return std::filesystem::path(getMapFile()).filename().string();
}

std::string LevelChoice::whyNotPlayable() const
{
    return judge(MapLoader::readLevel(getMapFile())).reason;
}

LevelChoice::Verdict LevelChoice::judge(const MapLoader::Level& level)
{
    const LevelChecker::Report report = checkLevel(level);
    Verdict verdict;
    if (report.status == LevelChecker::Playable)
        return verdict;
    // The verdict counts as playable while its problem is empty, so a refusal without listed
    // problems needs the stand-by text.
    verdict.problem = report.problems.empty() ? kNoReason : report.problems.front();
    verdict.reason = "Cannot play the level " + PrintedName::of(level.file.string()) + ": " + verdict.problem;
    // The first problem is already in the line: with three problems it ends in "and 2 more".
    if (report.problems.size() > 1)
        verdict.reason += " (and " + std::to_string(report.problems.size() - 1)
            + " more; peaflare-levelcheck lists them all)";
    return verdict;
}

bool LevelChoice::startPlay()
{
    GameStateManager& states = GameStateManager::getInstance();
    MapLoader::Level level = MapLoader::readLevel(getMapFile());
    const Verdict verdict = judge(level);
    if (!verdict.isPlayable()) {
        reportFailure(verdict.reason);
        // Kept, and its clock restarted, before the switch to the start screen, so both are
        // current when that screen is entered.
        refusal = verdict.problem;
        sinceRefusal.restart();
        states.setState(StateName::Menu);
        return false;
    }
    // Must be in place before restartState, since the play state entered there takes it; moved
    // only after judge has read it.
    checkedLevel = std::move(level);
    refusal.clear();
    states.restartState(StateName::Play);
    // Handed on to this entry only: a later one reads the file as it is then.
    checkedLevel.reset();
    return true;
}

MapLoader::Level LevelChoice::takeLevel()
{
    if (!checkedLevel)
        return MapLoader::readLevel(getMapFile());
    MapLoader::Level level = std::move(*checkedLevel);
    // An optional that was moved from still holds a value, so without the reset a second call
    // would return the emptied level.
    checkedLevel.reset();
    return level;
}

sf::Time LevelChoice::getRefusalAge() const
{
    // Counts on after the refusal is cleared, so it means something only while getRefusal is not
    // empty.
    return sinceRefusal.getElapsedTime();
}

}
