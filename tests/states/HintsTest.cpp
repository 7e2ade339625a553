/*
 * Tests the hints twice over: on their own, by handing update() made-up moments under a simulated
 * clock, and in the real game on the shipped level. The first fixture keeps its settings in a
 * temporary folder, so the list of hints seen can be read back from the file and loaded again as
 * after a restart. A moment brings a hint, time or the player's deed takes it away, and what was
 * seen is kept in the settings, not in the Hints object. Further tests cover where a hint is
 * placed, what it says in each language, and the pixels it draws.
 */
#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "app/InputNames.hpp"
#include "app/PlayerSettings.hpp"
#include "app/StateNames.hpp"
#include "game/Game.hpp"
#include "gameplay/PlantCmp.hpp"
#include "platform/FontLookup.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PadEvent.hpp"
#include "platform/TimeSource.hpp"
#include "platform/Translation.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/DesignSpace.hpp"
#include "states/Hints.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/TestSupport.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace loam {
namespace {

namespace fs = std::filesystem;
using Hint = Hints::Hint;

/// The hints rule on its own, in simulated time, with a settings file of its own.
class HintsTest : public ::testing::Test {
protected:
    // The order counts: the actions are bound after the reset, since the words look up the bound
    // keys, and the settings are read from the new folder before the hints start. The folder is
    // still empty then, so no hint counts as seen.
    void SetUp() override
    {
        test::resetGame();
        Game::bindActions();
        std::string pattern = (fs::temp_directory_path() / "peaflare-hints-XXXXXX").string();
        // mkdtemp writes the name it picked over the X's in place, so `pattern` holds the real
        // path only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        loadSettings();
        hints.start(24);
    }
    void TearDown() override
    {
        test::resetGame();
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(folder, ignored);
    }

    /// Reads the settings file as the game does when it starts.
    void loadSettings() const
    {
        // Clears what is in memory first, so that whatever is found afterwards came from the file.
        PlayerSettings::getInstance().reset();
        PlayerSettings::getInstance().load(SettingsFile(folder));
        PlayerSettings::getInstance().setOverrides({});
    }
    // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so
    // the text is on disk before the next load.
    void writeSettings(const nlohmann::json& root) const { std::ofstream(folder / "settings.json") << root.dump(); }
    // Parses with exceptions off: a missing or broken file gives a value that is no object, and so
    // an empty array, the same as no hint seen.
    nlohmann::json savedSeen() const
    {
        std::ifstream in(folder / "settings.json");
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const auto root = nlohmann::json::parse(bytes.str(), nullptr, false);
        return root.is_object() && root.contains("hintsSeen") ? root["hintsSeen"] : nlohmann::json::array();
    }

    /// One update of play after `seconds` of play time.
    void frame(const HintMoments& moments = {}, float seconds = 1.f / 60.f)
    {
        // The clock moves before the update, so `seconds` have already passed when the hints look
        // at it. With frame({}, 2.f), a hint on show has had 2 s more in that very update.
        TimeSource::advance(sf::seconds(seconds));
        hints.update(moments);
    }

    fs::path folder;
    Hints hints;
};

// Pointers to members let one loop raise a different flag for each hint.
struct HintCase {
    Hint hint;
    bool HintMoments::*moment;
    /// What the player does that the hint teaches; none for the grief hint.
    bool HintMoments::*deed;
    const char* name;
};

// The order of the rows matters: the saved list is compared in this order, and the translated
// lines are matched with the English ones by walking the rows the same way.
const HintCase kHintCases[] = {
    {Hint::Pet, &HintMoments::plantWarns, &HintMoments::petted, "pet"},
    {Hint::Refill, &HintMoments::canDry, &HintMoments::refilled, "refill"},
    {Hint::Axe, &HintMoments::cowEats, &HintMoments::swungAtCow, "axe"},
    {Hint::Grief, &HintMoments::plantLost, nullptr, "grief"},
};

// Raises a single flag and leaves the others as HintMoments sets them.
HintMoments with(bool HintMoments::*field)
{
    HintMoments moments;
    moments.*field = true;
    return moments;
}

TEST_F(HintsTest, EachHintComesAtItsMomentOnceAGameUntilItsDeedIsDone)
{
    for (const HintCase& hintCase : kHintCases) {
        SCOPED_TRACE(hintCase.name);
        // A new game for each row, so the once-a-game rule and any hint left from the row before
        // do not carry over.
        hints.start(24);
        frame();
        EXPECT_FALSE(hints.shown()) << "before its moment";
        frame(with(hintCase.moment));
        ASSERT_EQ(hints.shown(), hintCase.hint);
        frame({}, Hints::kShowSeconds - 0.1f);
        EXPECT_EQ(hints.shown(), hintCase.hint) << "shown a few seconds";
        // Together the two steps come to kShowSeconds + 0.1 s: the first stops 0.1 s short of the
        // limit, the second passes it.
        frame({}, 0.2f);
        EXPECT_FALSE(hints.shown()) << "gone after its time";
        frame(with(hintCase.moment));
        EXPECT_FALSE(hints.shown()) << "once a game";

        hints.start(24);
        frame(with(hintCase.moment));
        // By now the hint has been shown its whole time once. That alone retires the grief hint,
        // while one with a deed comes again in the next game until the deed is done.
        if (!hintCase.deed) {
            // A lost plant asks nothing of the player: shown its whole time once is enough.
            EXPECT_FALSE(hints.shown()) << "the next game";
            EXPECT_TRUE(Hints::isSeen(hintCase.hint));
            continue;
        }
        EXPECT_EQ(hints.shown(), hintCase.hint) << "the next game, not done yet";
        frame(with(hintCase.deed));
        EXPECT_FALSE(hints.shown()) << "gone as soon as the player does it";
        EXPECT_TRUE(Hints::isSeen(hintCase.hint));
        hints.start(24);
        frame(with(hintCase.moment));
        EXPECT_FALSE(hints.shown()) << "never again";
    }
    // The names are saved in the order the hints were retired, not sorted.
    EXPECT_EQ(savedSeen(), nlohmann::json({"pet", "refill", "axe", "grief"}));
}

TEST_F(HintsTest, ADeedDoneBeforeItsHintKeepsTheHintAwayAcrossARestart)
{
    // The deed counts though its hint was never shown, and it is written to the file in the same
    // update.
    frame(with(&HintMoments::swungAtCow));
    EXPECT_EQ(savedSeen(), nlohmann::json({"axe"}));
    frame(with(&HintMoments::cowEats));
    EXPECT_FALSE(hints.shown());

    // The grief hint cut short by the end of the game is not yet seen.
    frame(with(&HintMoments::plantLost));
    EXPECT_EQ(hints.shown(), Hint::Grief);
    frame({}, 1.f);

    loadSettings();
    // A new object with no memory of the first, so what it knows of earlier games comes from the
    // settings just loaded.
    Hints again;
    again.start(24);
    TimeSource::advance(sf::seconds(1.f));
    again.update(with(&HintMoments::cowEats));
    EXPECT_FALSE(again.shown()) << "done in an earlier run";
    again.update(with(&HintMoments::plantLost));
    EXPECT_EQ(again.shown(), Hint::Grief);

    // The nested braces become an object with an array in it: {"hintsSeen": ["refill", "something
    // newer"]}. The second name belongs to no hint here and must survive the next save.
    writeSettings({{"hintsSeen", {"refill", "something newer"}}});
    loadSettings();
    again.start(24);
    again.update(with(&HintMoments::canDry));
    EXPECT_FALSE(again.shown()) << "as the file says";
    again.update(with(&HintMoments::plantWarns));
    EXPECT_EQ(again.shown(), Hint::Pet);
    // The deed goes to `hints`, not to `again`, and still joins the list read from the file: both
    // objects share the one in the settings.
    frame(with(&HintMoments::petted));
    EXPECT_EQ(savedSeen(), nlohmann::json({"refill", "something newer", "pet"}));
}

TEST_F(HintsTest, NoneIsShownWithHintsOffYetDeedsAreKept)
{
    PlayerSettings::getInstance().change([](Settings& settings) { settings.hints = false; });
    HintMoments everything;
    everything.plantWarns = everything.canDry = everything.cowEats = everything.plantLost = true;
    // Moments that pass while hints are off are not queued; below, the same moments have to be
    // raised again before a hint comes.
    frame(everything);
    EXPECT_FALSE(hints.shown());
    frame(with(&HintMoments::refilled));
    EXPECT_TRUE(Hints::isSeen(Hint::Refill));

    // Turned on again during the game, the hints still due come at their next moment.
    PlayerSettings::getInstance().change([](Settings& settings) { settings.hints = true; });
    frame(everything);
    // Refill was retired by its deed above, and of the rest that fall due together, petting comes
    // first.
    EXPECT_EQ(hints.shown(), Hint::Pet);
    // And off while one is shown, it goes at once.
    PlayerSettings::getInstance().change([](Settings& settings) { settings.hints = false; });
    frame();
    EXPECT_FALSE(hints.shown());
}

TEST_F(HintsTest, OneAtATimeTheOthersWaitTheirTurnAndPausedTheClockStandsStill)
{
    HintMoments both;
    both.cowEats = both.canDry = true;
    // Two fall due in the same update: the refill hint is shown and the axe hint waits, though the
    // cow's flag was set first.
    frame(both);
    EXPECT_EQ(hints.shown(), Hint::Refill);
    frame(with(&HintMoments::plantLost), 2.f);
    EXPECT_EQ(hints.shown(), Hint::Refill) << "a hint due meanwhile waits";

    // While play is held, the 60 s added to the clock are not play time. Without that, the refill
    // hint would run out here.
    TimeSource::holdPlay();
    frame({}, 60.f);
    TimeSource::releasePlay();
    EXPECT_EQ(hints.shown(), Hint::Refill) << "a minute paused is no time shown";

    // With the 2 s from before, the refill hint is now past its time, and the update that drops it
    // also brings the next.
    frame({}, Hints::kShowSeconds);
    EXPECT_EQ(hints.shown(), Hint::Axe) << "the next in the order they fell due";
    // Its deed done while it waits, a hint never comes.
    frame(with(&HintMoments::swungAtCow));
    // The axe hint was on show when its deed was done, so that same update replaced it with the
    // grief hint, which had been waiting behind it.
    EXPECT_EQ(hints.shown(), Hint::Grief);
    frame({}, Hints::kShowSeconds);
    EXPECT_FALSE(hints.shown());
}

TEST_F(HintsTest, TheHintKeepsClearOfTheFarmer)
{
    // An empty rectangle stands for no farmer in the way and gives the usual place, which the loop
    // below compares with.
    const sf::FloatRect top = Hints::place({});
    EXPECT_LT(top.top, DesignSpace::height / 4.f) << "near the top";
    EXPECT_GE(top.top, 56.f) << "below the play strip";
    EXPECT_FLOAT_EQ(top.left + top.width / 2.f, DesignSpace::width / 2.f);
    for (float y = 0.f; y < DesignSpace::height; y += 20.f) {
        // A box 120 wide from 900 is centred on 960, the middle of the 1920 px design width, so it
        // lies in the hint's column and only its height decides whether they meet.
        const sf::FloatRect farmer(900.f, y, 120.f, 160.f);
        SCOPED_TRACE(y);
        const sf::FloatRect place = Hints::place(farmer);
        EXPECT_FALSE(place.intersects(farmer));
        EXPECT_TRUE(place == top || top.intersects(farmer)) << "lower only when the farmer is under the top";
    }
}

TEST_F(HintsTest, TheWordsNameTheKeysBoundNowAndFitInEveryLanguage)
{
    EXPECT_EQ(Hints::words(Hint::Pet)[1], "Hold E next to it to pet it");
    EXPECT_EQ(Hints::words(Hint::Refill)[1], "Hold Space at the pond to refill");
    EXPECT_EQ(Hints::words(Hint::Axe)[1], "Swing the axe next to the cow: click or F");
    EXPECT_EQ(Hints::words(Hint::Grief)[1], "Plants next to a lost one grieve: keep the bed happy");
    InputManager& input = InputManager::getInstance();
    // The words are put together from the bindings at each call, so a new key shows at once.
    input.bind(ActionName::Pet, sf::Keyboard::Q);
    input.setHoldToRefill(false);
    EXPECT_EQ(Hints::words(Hint::Pet)[1], "Hold Q next to it to pet it");
    EXPECT_EQ(Hints::words(Hint::Refill)[1], "Press Space at the pond to refill") << "one press starts a refill";
    input.setHoldToRefill(true);

    // Once the pad speaks, the hints name its buttons, and the axe only the pad's.
    const auto padName = [&input](const char* action) { return InputNames::padLabel(input.padButtonsOf(action).at(0)); };
    PadEvent pad;
    // The button is taken from the bindings, so the test holds whichever one the axe has.
    pad.button = static_cast<PadButton>(input.padButtonsOf(ActionName::Axe).at(0));
    input.handlePad(pad);
    // The release leaves no button held for the checks that follow.
    pad.kind = PadEvent::Kind::ButtonUp;
    input.handlePad(pad);
    ASSERT_TRUE(input.isPadInUse());
    EXPECT_EQ(Hints::words(Hint::Pet)[1], "Hold " + padName(ActionName::Pet) + " next to it to pet it");
    EXPECT_EQ(Hints::words(Hint::Axe)[1], "Swing the axe next to the cow: " + padName(ActionName::Axe));
    sf::Event key {};
    key.type = sf::Event::KeyPressed;
    // W is not the key the hint names: a press on the keyboard is enough to bring the key names
    // back, and petting keeps the Q bound above.
    key.key.code = sf::Keyboard::W;
    input.handleEvent(key);
    key.type = sf::Event::KeyReleased;
    input.handleEvent(key);
    EXPECT_EQ(Hints::words(Hint::Pet)[1], "Hold Q next to it to pet it") << "a key brings the keys back";

    const sf::FloatRect area = Hints::place({});
    // Gathered before the language changes, under the same bindings, so that a line equal to its
    // English one means a missing translation.
    std::vector<std::string> english;
    for (const HintCase& hintCase : kHintCases) {
        for (const std::string& line : Hints::words(hintCase.hint))
            english.push_back(line);
    }
    for (const auto& language : Translation::languages()) {
        SCOPED_TRACE(language.code);
        Translation::setLanguage(language.code);
        // The widths are measured in the font chosen for the language, since the same size runs
        // wider in one font than in another.
        const auto file = FontLookup::forLanguage(language.code);
        ASSERT_TRUE(file.has_value());
        sf::Font font;
        ASSERT_TRUE(font.loadFromFile(GameFolder::resolve(*file)));
        // Counts lines across the hints to index `english`, which relies on a hint having as many
        // lines in each language as in English.
        std::size_t said = 0;
        for (const HintCase& hintCase : kHintCases) {
            for (const ScreenLine& line : Hints::lines(hintCase.hint, area)) {
                EXPECT_GE(line.size, ScreenText::kSmallestSize);
                EXPECT_LE(line.width, area.width);
                EXPECT_NE(ScreenText::fittingSize(font, line), 0u) << "\"" << line.text << "\" is too wide";
                if (language.code != "en") {
                    EXPECT_NE(line.text, english[said]) << "not translated";
                }
                ++said;
            }
        }
    }
    // The language is shared by the whole program, so it is set back for what runs next.
    Translation::setLanguage("en");
}

TEST_F(HintsTest, AHintIsDrawnInItsPlaceAtTheTopOfTheView)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(GameFolder::resolve(FontLookup::ownFont)));
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(1280, 800));
    target.setView(DesignSpace::view(target.getSize()));
    // Draws the hints as they are at the time of the call, so the same steps serve before and
    // after the moment. The image may be read only after display(), which finishes the texture.
    const auto drawn = [&] {
        target.clear(sf::Color::Black);
        hints.draw(target, font, {});
        target.display();
        return target.getTexture().copyToImage();
    };
    const sf::Image none = drawn();
    frame(with(&HintMoments::plantWarns));
    const sf::Image shown = drawn();

    const sf::FloatRect area = Hints::place({});
    // The corners go through the target's own view, so the expected pixels follow the 1280 x 800
    // size without a scale worked out here.
    const sf::Vector2i from = target.mapCoordsToPixel({area.left, area.top});
    const sf::Vector2i to = target.mapCoordsToPixel({area.left + area.width, area.top + area.height});
    std::size_t inside = 0;
    std::size_t ink = 0;
    std::size_t outside = 0;
    for (unsigned y = 0; y < shown.getSize().y; ++y) {
        for (unsigned x = 0; x < shown.getSize().x; ++x) {
            const sf::Color pixel = shown.getPixel(x, y);
            // The left and top edges count as inside, the right and bottom ones do not, so the
            // pixels tested number exactly `whole`.
            const bool within = static_cast<int>(x) >= from.x && static_cast<int>(x) < to.x
                && static_cast<int>(y) >= from.y && static_cast<int>(y) < to.y;
            if (!within) {
                outside += pixel != sf::Color::Black ? 1 : 0;
                continue;
            }
            inside += pixel != sf::Color::Black ? 1 : 0;
            // The words' dark ink on the light paper.
            ink += pixel.r + pixel.g + pixel.b < 300 ? 1 : 0;
        }
    }
    const std::size_t whole = static_cast<std::size_t>(to.x - from.x) * static_cast<std::size_t>(to.y - from.y);
    EXPECT_EQ(none.getPixel(640, static_cast<unsigned>(from.y + 10)), sf::Color::Black) << "nothing before its moment";
    // Multiplied before it is divided, as whole numbers would turn 9 / 10 into 0.
    EXPECT_GT(inside, whole * 9 / 10) << "its panel fills its place";
    EXPECT_GT(ink, 500u) << "its words are written";
    EXPECT_EQ(outside, 0u);
}

// The real game on the shipped level: a plant that warns brings the petting hint, drawn
// clear of the farmer, and petting that plant sends it away for good.
class HintsScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        enter(StateName::Menu);
        ASSERT_EQ(enter(StateName::Play), "");
        ASSERT_TRUE(current(play));
    }

    // Copies what the window holds now, so a frame with the hint in it must have been drawn before
    // the call.
    sf::Image shot() const
    {
        sf::Texture texture;
        texture.create(window->getSize().x, window->getSize().y);
        texture.update(*window);
        return texture.copyToImage();
    }
};

TEST_F(HintsScenarioTest, APlantsWarningBringsThePettingHintUntilThePlantIsPetted)
{
    const auto player = object("Player");
    ASSERT_NE(player, nullptr);
    test::runFrames(10);
    EXPECT_FALSE(play->getHints().shown()) << "a fresh garden needs no hint";

    const auto plant = objectsOfType(ObjectType::Plant).front();
    // Thirsty and unloved, it cannot recover.
    PlantCmp& needs = *plant->getComponent<PlantCmp>();
    needs.water = needs.heart = 5.f;
    needs.sanity = 30.f;
    // Waits for the hint instead of counting frames, for at most 2 s of play.
    ASSERT_TRUE(runUntil([&] { return play->getHints().shown() == Hint::Pet; }, 2.f));

    // The farmer stands in the world, the hint in design pixels; the camera's view is needed to
    // bring him to the screen before the two can be compared.
    const sf::View world = player->getComponent<CameraCmp>()->shownView();
    const sf::FloatRect farmer = Hints::farmerOnScreen(*window, world);
    EXPECT_GT(farmer.width, 0.f);
    EXPECT_TRUE(farmer.intersects(sf::FloatRect(DesignSpace::area()))) << "the farmer is on the screen";
    const sf::FloatRect place = Hints::place(farmer);
    EXPECT_FALSE(place.intersects(farmer));
    const sf::Image image = shot();
    // Eight pixels in from the corner lies on the panel, and the design view turns that point into
    // a window pixel.
    const sf::Vector2i corner = window->mapCoordsToPixel(
        {place.left + 8.f, place.top + 8.f}, DesignSpace::view(window->getSize()));
    const sf::Color paper = image.getPixel(static_cast<unsigned>(corner.x), static_cast<unsigned>(corner.y));
    // White adds up to 765 over the three channels, so a sum above 600 means an average above 200
    // each.
    EXPECT_GT(paper.r + paper.g + paper.b, 600) << "the hint's light paper at the top of the view";

    // Petting reaches only a plant beside the farmer, so this one is brought to him before the key
    // goes down.
    plant->setPosition(player->getPosition() + sf::Vector2f(8.f, 0.f));
    press(sf::Keyboard::E);
    // E stays down through both frames, as petting is held here and not set to toggle.
    test::runFrames(2);
    release(sf::Keyboard::E);
    EXPECT_FALSE(play->getHints().shown());
    EXPECT_TRUE(Hints::isSeen(Hint::Pet));
}

}
}
