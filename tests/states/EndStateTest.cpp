#include "app/PlayerSettings.hpp"
#include "app/StateNames.hpp"
#include "platform/PadEvent.hpp"
#include "states/LevelChoice.hpp"
#include "states/EndState.hpp"
#include "states/ScreenText.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/CapturedFailures.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fstream>
#include <unistd.h>

namespace loam {
namespace {

class EndStateTest : public test::PlayScenarioFixture {
protected:
    /// Starts a game from the menu and loses it after `seconds` of play; `atTheLoss` runs just
    /// before the frame that loses it.
    void playAndLose(sf::Time seconds, const std::function<void()>& atTheLoss = nullptr)
    {
        enter(StateName::Menu);
        enter(StateName::Play);
        ASSERT_TRUE(current(play));
        const sf::Time lastFrame = sf::seconds(kFrame);
        TimeSource::advance(seconds - lastFrame);
        removePlants(kShippedPlants - 11);
        if (atTheLoss)
            atTheLoss();
        test::runFrames(1);
        ASSERT_TRUE(current(end));
    }
    static void padButton(PadButton button, bool down)
    {
        PadEvent event;
        event.kind = down ? PadEvent::Kind::ButtonDown : PadEvent::Kind::ButtonUp;
        event.button = button;
        Game::handlePadEvents({event});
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

TEST_F(EndStateTest, TheTimeIsCentredInItsBoxAndNoneOfTheGardenShowsThroughIt)
{
    const struct {
        sf::Time lasted;
        const char* shown;
    } cases[] = {{sf::seconds(7.5f), "7 s"}, {sf::seconds(83.f), "1:23"}, {sf::seconds(754.f), "12:34"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        playAndLose(c.lasted);
        const auto lines = end->lines();
        EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const ScreenLine& line) { return line.text == c.shown; }),
            lines.end());
        test::runFrames(1);
        sf::Texture texture;
        texture.create(window->getSize().x, window->getSize().y);
        texture.update(*window);
        const sf::Image frame = texture.copyToImage();
        // On the 1920 x 1080 window a design pixel is a window pixel.
        const sf::FloatRect box = EndState::timeBox();
        const auto left = static_cast<unsigned>(box.left) + 8, right = static_cast<unsigned>(box.left + box.width) - 8;
        const auto top = static_cast<unsigned>(box.top) + 8, bottom = static_cast<unsigned>(box.top + box.height) - 8;
        // Where no word is written (above the time, and below the medal's line under its caption),
        // the box is one colour: the garden's pixels would vary.
        const sf::Color fill = frame.getPixel(left, top);
        std::size_t other = 0;
        for (const unsigned y : {top, top + 40, top + 80, bottom - 16, bottom})
            for (unsigned x = left; x <= right; ++x)
                other += frame.getPixel(x, y) != fill;
        EXPECT_EQ(other, 0u);
        // The time's white letters, alone in that colour, sit about the box's middle.
        unsigned first = right, last = left, highest = bottom, lowest = top;
        for (unsigned y = top; y <= bottom; ++y) {
            for (unsigned x = left; x <= right; ++x) {
                if (frame.getPixel(x, y) != sf::Color::White)
                    continue;
                first = std::min(first, x);
                last = std::max(last, x);
                highest = std::min(highest, y);
                lowest = std::max(lowest, y);
            }
        }
        ASSERT_LT(first, last);
        EXPECT_NEAR((first + last) / 2.f, box.left + box.width / 2.f, 3.f);
        EXPECT_LT(highest, box.top + box.height / 2.f);
        EXPECT_GT(lowest, box.top + box.height / 4.f);
    }
}

/// The relative luminance of a colour, as the contrast of text is measured.
double luminance(sf::Color colour)
{
    const auto channel = [](sf::Uint8 value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.r) + 0.7152 * channel(colour.g) + 0.0722 * channel(colour.b);
}

double contrast(sf::Color a, sf::Color b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// Every line's ink against what lies just above its letters, across its width, at every text size.
TEST_F(EndStateTest, EveryLineContrastsFourAndAHalfToOneWithWhatIsBehindIt)
{
    for (const TextSize size : {TextSize::Normal, TextSize::Largest}) {
        SCOPED_TRACE(ScreenText::textScale(size));
        PlayerSettings::getInstance().change([size](Settings& settings) { settings.textSize = size; });
        playAndLose(sf::seconds(83.f));
        test::runFrames(1);
        sf::Texture texture;
        texture.create(window->getSize().x, window->getSize().y);
        texture.update(*window);
        const sf::Image frame = texture.copyToImage();
        // On the 1920 x 1080 window a design pixel is a window pixel.
        ASSERT_EQ(window->getSize(), sf::Vector2u(1920, 1080));
        for (const ScreenLine& line : end->lines()) {
            SCOPED_TRACE(line.text);
            const float written = static_cast<float>(ScreenText::sized(line.size));
            const float width = std::min(line.width, 0.5f * written * static_cast<float>(line.text.size()));
            const float left = line.look.centred ? line.at.x - width / 2.f : line.at.x;
            const auto y = static_cast<unsigned>(line.at.y - 0.12f * written - line.look.outlineThickness * ScreenText::textScale());
            double least = 100.0;
            for (auto x = static_cast<unsigned>(left); x < static_cast<unsigned>(left + width); x += 2)
                least = std::min(least, contrast(line.look.fill, frame.getPixel(x, y)));
            EXPECT_GE(least, 4.5) << "at y " << y;
        }
    }
}

TEST_F(EndStateTest, ReturnsToTheMenuInTheFirstUpdatePastSevenSecondsWhateverIsHeldFromPlay)
{
    // Quarter-second frames add up to exactly 7 s, which is not yet past it.
    for (const float frame : {kFrame, 0.25f}) {
        SCOPED_TRACE(frame);
        int framesToReturn = 0;
        for (float shown = 0.f; !(shown > 7.f); shown += frame)
            ++framesToReturn;

        // Watering, petting and the pad's A at the moment of the loss: held on, none is a press here.
        playAndLose(sf::seconds(3.f), [] {
            press(sf::Keyboard::Space);
            press(sf::Keyboard::E);
            press(sf::Keyboard::Enter);
            press(sf::Keyboard::Backspace);
            padButton(PadButton::South, true);
            pressButton();
        });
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
        release(sf::Keyboard::Backspace);
        padButton(PadButton::South, false);
    }
}

TEST_F(EndStateTest, APressOnTheScreenPlaysTheSameGardenAgainOrOpensTheChoiceOfGarden)
{
    struct Case {
        const char* name;
        std::function<void()> down;
        std::function<void()> up;
        /// Plays again; else opens the choice of garden.
        bool again;
    };
    const std::vector<Case> cases {
        {"Return", [] { press(sf::Keyboard::Enter); }, [] { release(sf::Keyboard::Enter); }, true},
        {"Space", [] { press(sf::Keyboard::Space); }, [] { release(sf::Keyboard::Space); }, true},
        {"the pad's A", [] { padButton(PadButton::South, true); }, [] { padButton(PadButton::South, false); }, true},
        {"Backspace", [] { press(sf::Keyboard::Backspace); }, [] { release(sf::Keyboard::Backspace); }, false},
        {"the pad's B", [] { padButton(PadButton::East, true); }, [] { padButton(PadButton::East, false); }, false},
    };
    LevelChoice::getInstance().chooseShipped("game.tmj");
    for (const Case& c : cases) {
        for (const bool heldFromPlay : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (heldFromPlay ? ", held from play" : ""));
            playAndLose(sf::seconds(30.f), heldFromPlay ? c.down : nullptr);
            test::runFrames(3);
            ASSERT_TRUE(current(end)) << "a key held from play skipped the end screen";
            if (heldFromPlay)
                c.up();
            // A tap: its release may come within the same frame.
            c.down();
            c.up();
            test::runFrames(1);
            if (c.again) {
                ASSERT_TRUE(current(play));
                EXPECT_EQ(PlayState::levelFileName(), "game.tmj");
                EXPECT_EQ(objectsOfType(ObjectType::Plant).size(), kShippedPlants) << "not a fresh garden";
                EXPECT_LT(wholeSecondsSurvived(), 1) << "not a fresh game";
            } else {
                EXPECT_TRUE(current(levels));
            }
        }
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
