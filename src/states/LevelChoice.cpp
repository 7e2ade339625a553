#include "states/LevelChoice.hpp"

#include "app/GameStateManager.hpp"
#include "level/LevelChecker.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PrintedName.hpp"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace loam {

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
    chosenFile = mapFile.empty() || error ? mapFile : absolute.lexically_normal().string();
}

const std::string& LevelChoice::getMapFile() const
{
    static const std::string shipped = kShippedLevel;
    return isDesignerLevel() ? chosenFile : shipped;
}

std::string LevelChoice::whyNotPlayable() const
{
    std::error_code error;
    const std::filesystem::path gameFolder
        = GameFolder::get().empty() ? std::filesystem::current_path(error) : GameFolder::get();
    const LevelChecker::Report report = LevelChecker::check(getMapFile(), gameFolder);
    if (report.status == LevelChecker::Playable)
        return {};
    std::string reason = "Cannot play the level " + PrintedName::of(getMapFile()) + ": ";
    reason += report.problems.empty() ? "the level checker does not say why" : report.problems.front();
    if (report.problems.size() > 1)
        reason += " (and " + std::to_string(report.problems.size() - 1)
            + " more; peaflare-levelcheck lists them all)";
    return reason;
}

bool LevelChoice::startPlay() const
{
    GameStateManager& states = GameStateManager::getInstance();
    if (isDesignerLevel()) {
        const std::string reason = whyNotPlayable();
        if (!reason.empty()) {
            std::cerr << reason << std::endl;
            states.setState("MenuState");
            return false;
        }
    }
    states.restartState("PlayState");
    return true;
}

}
