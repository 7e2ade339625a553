#include "app/StateNames.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/CapturedFailures.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace loam {
namespace {

class EndStateTest : public test::PlayScenarioFixture {
protected:
    /// Starts a game from the menu and loses it after `seconds` of play.
    void playAndLose(sf::Time seconds)
    {
        enter(StateName::Menu);
        enter(StateName::Play);
        ASSERT_TRUE(current(play));
        const sf::Time lastFrame = sf::seconds(kFrame);
        TimeSource::advance(seconds - lastFrame);
        removePlants(kShippedPlants - 11);
        test::runFrames(1);
        ASSERT_TRUE(current(end));
    }
};

TEST_F(EndStateTest, ShowsTheWholeSecondsTheGardenLasted)
{
    const struct {
        sf::Time lasted;
        int shown;
    } cases[] = {{sf::milliseconds(400), 0}, {sf::milliseconds(59900), 59}, {sf::seconds(60.f), 60},
        {sf::milliseconds(60500), 60}};
    for (const auto& c : cases) {
        playAndLose(c.lasted);
        EXPECT_EQ(end->getSecondsSurvived(), c.shown) << c.lasted.asSeconds() << " s";
    }
}

TEST_F(EndStateTest, ReturnsToTheMenuInTheFirstUpdatePastSevenSecondsWhateverIsPressed)
{
    // Quarter-second frames add up to exactly 7 s, which is not yet past it.
    for (const float frame : {kFrame, 0.25f}) {
        SCOPED_TRACE(frame);
        int framesToReturn = 0;
        for (float shown = 0.f; !(shown > 7.f); shown += frame)
            ++framesToReturn;

        playAndLose(sf::seconds(3.f));
        press(sf::Keyboard::Space);
        press(sf::Keyboard::E);
        press(sf::Keyboard::Enter);
        pressButton();
        test::runFrames(framesToReturn - 1, frame);
        EXPECT_TRUE(current(end));
        // A button held into the menu would press whatever lies under the pointer.
        releaseButton();
        test::runFrames(1, frame);
        EXPECT_TRUE(current(menu));
        EXPECT_NE(object("StartButton"), nullptr);
        EXPECT_EQ(object("endScreen"), nullptr);
        release(sf::Keyboard::Space);
        release(sf::Keyboard::E);
        release(sf::Keyboard::Enter);
    }
}

TEST_F(EndStateTest, IsAStillScreenOnceItsFirstFrameIsDrawn)
{
    // The frame whose update entered it does not draw it; the next one does, after its update.
    playAndLose(sf::seconds(3.f));
    EXPECT_TRUE(end->hasChangedSinceDraw());
    test::runFrames(1);
    EXPECT_FALSE(end->hasChangedSinceDraw());
    test::runFrames(5);
    EXPECT_FALSE(end->hasChangedSinceDraw());

    // Entered again, with another number, it has to be drawn again.
    end->exit();
    TimeSource::advance(sf::seconds(5.f));
    end->init();
    EXPECT_TRUE(end->hasChangedSinceDraw());
    end->draw();
    EXPECT_FALSE(end->hasChangedSinceDraw());
}

TEST_F(EndStateTest, AGameTheRecordsCouldNotTakeIsNotCalledTheBest)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "peaflare-enddata-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dataHome = pattern;
    const test::ScopedEnvironment useIt("XDG_DATA_HOME", dataHome.c_str());
    for (const bool blocked : {true, false}) {
        SCOPED_TRACE(blocked ? "the save fails" : "the save succeeds");
        std::filesystem::remove_all(dataHome / "peaflare");
        // A file where the records' folder belongs stops even root from saving.
        if (blocked)
            std::ofstream(dataHome / "peaflare") << "not a folder";
        test::CapturedFailures errors;
        playAndLose(sf::seconds(3.f));
        EXPECT_EQ(end->bestLine(), blocked ? "" : "New best!");
        EXPECT_EQ(errors.text().find("Could not save the records") != std::string::npos, blocked) << errors.text();
    }
    std::filesystem::remove_all(dataHome);
}

}
}
