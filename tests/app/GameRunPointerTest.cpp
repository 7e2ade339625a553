#include "support/TestSupport.hpp"

#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace loam {
namespace {

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The real program in a fixture install, driven by real X input: it waits
// until the window is on the screen, where the input reaches it, performs the
// input, and records the exit status. $pid is the game's.
struct GameRun {
    std::string out;
    std::string err;
    std::string status;
};

GameRun runGame(const std::string& input)
{
    const std::string game = std::string(PEAFLARE_BIN_DIR) + "/peaflare";
    // --datadir keeps the game on the fixture's files rather than the ones beside its binary.
    std::ofstream("run.sh") << "timeout 60 " << game << " --datadir .. >out.txt 2>err.txt &\n"
                            << "pid=$!\n"
                            << "for i in $(seq 600); do\n"
                            << "  xdotool search --onlyvisible --name '^Peaflare$' >/dev/null 2>&1 && break\n"
                            << "  sleep 0.1\n"
                            << "done\n"
                            << input << "\n"
                            << "wait $pid\n"
                            << "echo $? >status.txt\n";
    std::system("bash run.sh");
    return {readFile("out.txt"), readFile("err.txt"), readFile("status.txt")};
}

class GameRunPointerTest : public ::testing::Test {
protected:
    test::GameDir dir;
    // A connection of our own keeps the X server from resetting itself each
    // time a short-lived xdotool leaves it without clients, which would drop
    // the game's connection while it is being made.
    sf::Context holdsTheDisplay;
};

TEST_F(GameRunPointerTest, EscapeQuitsWithStatusZeroAndAMissingCursorOnlyCostsThePaw)
{
    const GameRun run = runGame("xdotool key Escape");
    EXPECT_EQ(run.status, "0\n");
    EXPECT_NE(run.err.find("../Engine/Assets/CatpawMouseScale.png: could not load the mouse cursor"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("Fehler beim Laden der Textur startScreen aus der Datei ../Engine/Assets/Startscreen.png\n"),
        std::string::npos)
        << run.out;
}

TEST_F(GameRunPointerTest, ExitButtonShutsDownAndTheReleaseClosesTheWindow)
{
    dir.addImage("CatpawMouseScale.png", 16, 16, sf::Color::Yellow);
    dir.addImage("Startscreen.png", 1920, 1080, sf::Color::Black);
    dir.addImage("Play.png", 200, 80, sf::Color::Green);
    dir.addImage("Exit.png", 200, 80, sf::Color::Red);
    // Clicked again while the game runs on: a slow machine's frame may miss a press.
    const GameRun run = runGame("xdotool mousemove 400 690\n"
                                "for i in $(seq 60); do\n"
                                "  kill -0 $pid 2>/dev/null || break\n"
                                "  xdotool mousedown 1 sleep 0.2 mouseup 1 sleep 0.8\n"
                                "done");
    EXPECT_EQ(run.status, "0\n") << run.err;
    EXPECT_EQ(run.err.find("could not load the mouse cursor"), std::string::npos) << run.err;
}

}
}
