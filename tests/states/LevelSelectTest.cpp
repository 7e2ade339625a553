/*
 * Drives the choice of garden by keys and by a virtual pad, and checks what it shows, focuses and
 * starts against the shipped maps, the stored records and the level checker's own words. The
 * fixtures build on one another: LevelSelectTest adds a private records folder and a start on the
 * first garden, and HostileGardenTest adds a copy of the game's data that may be broken. A test
 * puts its records or files in place first, opens the choice from the start screen, then taps and
 * lets frames run until the state changes. The chosen level, the records folder and the data
 * folder are shared by the whole process, so the fixtures set them before a test and the next one
 * sets its own.
 */
#include "app/RecordStore.hpp"
#include "app/StateNames.hpp"
#include "level/LevelChecker.hpp"
#include "level/LevelFixtures.hpp"
#include "level/ShippedLevels.hpp"
#include "platform/FontLookup.hpp"
#include "platform/GameFolder.hpp"
#include "robustness/RobustnessFixture.hpp"
#include "scene/RenderManager.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/CapturedFailures.hpp"
#include "support/FileOpens.hpp"
#include "support/VirtualPad.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace loam {
namespace {

namespace fs = std::filesystem;

/// A records folder of the test's own, so that what one test plays is not the next one's history.
class OwnRecords {
public:
    // The folder is made first and the variable then points at it: members are initialised in the
    // order they are declared, so `folder` must stay above `useIt`.
    OwnRecords()
        : folder(makeFolder())
        , useIt("XDG_DATA_HOME", folder.c_str())
    {
    }
    // The body runs before the members are destroyed, so the folder goes while its path is still
    // valid. The error_code overload reports a failed removal through `ignored`, as an exception
    // leaving a destructor would end the test program.
    ~OwnRecords()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Static, so it is tied to no object: call it while an OwnRecords is alive, or the record is
    // meant for whatever folder the environment names then.
    static void add(const std::string& level, int seconds, const std::string& date)
    {
        // The record's fields are given by position, seconds first and level last, which is not
        // the order of this function's parameters.
        RecordStore().add({seconds, date, level});
    }

private:
    // mkdtemp writes the name it made over the X's in place, so it needs a buffer it may change,
    // and `pattern` holds the real path afterwards. On failure it returns null and the path is
    // empty.
    static fs::path makeFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "peaflare-choice-XXXXXX").string();
        return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    fs::path folder;
    test::ScopedEnvironment useIt;
};

// The choice of garden on the shipped levels, entered from the start screen.
class LevelSelectTest : public test::PlayScenarioFixture {
protected:
    // LevelChoice is a singleton, so the first garden is chosen afresh here; tests that expect
    // "gentle.tmj" after Back rely on it. The choice is made before the menu is entered, and one
    // frame lets the menu settle before any key.
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        LevelChoice::getInstance().chooseShipped(ShippedLevels::kFileNames.front());
        enter(StateName::Menu);
        test::runFrames(1);
    }
    void TearDown() override
    {
        PlayScenarioFixture::TearDown();
        LevelChoice::getInstance().chooseFile("");
    }
    // No frame runs between press and release, nor after them: the caller must run an update
    // before it looks at the result.
    static void tap(sf::Keyboard::Key key)
    {
        press(key);
        release(key);
    }
    /// Play on the start screen, by its key.
    bool openTheChoice()
    {
        // False when the choice has not come up within the limit, so callers assert on it before
        // they touch `levels`. It counts on the start screen being the current state.
        tap(sf::Keyboard::Enter);
        return runUntil([&] { return current(levels); }, 5.f);
    }
    // Unlike a key's tap, the press and the release get a frame each, so that two taps in a row
    // count as two: DpadDown twice from the first garden ends on the third.
    static void tapPad(test::TestPads& pads, test::VirtualPad& pad, PadButton button)
    {
        pad.setButton(button, true);
        pads.frame(kFrame);
        pad.setButton(button, false);
        pads.frame(kFrame);
    }

    // A member, so it is made before SetUp runs and removed after TearDown: the states entered in
    // between find the test's own folder, empty at first.
    OwnRecords records;
};

// One record for the middle garden is enough to tell the two kinds of line apart: 312 seconds is 5
// * 60 + 12, shown as 5:12, and the gardens on either side must still say they were not played.
TEST_F(LevelSelectTest, ShowsTheShippedGardensInTheirOrderWithTitlesPicturesAndRecords)
{
    OwnRecords::add("game.tmj", 312, "2026-12-20T10:00:00Z");
    ASSERT_TRUE(openTheChoice());
    const auto& gardens = levels->getGardens();
    ASSERT_EQ(gardens.size(), ShippedLevels::kFileNames.size());
    std::vector<sf::Image> pictures;
    for (std::size_t index = 0; index < gardens.size(); ++index) {
        const LevelSelectState::Garden& garden = gardens[index];
        SCOPED_TRACE(garden.fileName);
        EXPECT_EQ(garden.fileName, ShippedLevels::kFileNames[index]);
        EXPECT_FALSE(garden.title.empty());
        EXPECT_NE(garden.title, garden.fileName) << "the map's own title was not read";
        EXPECT_FALSE(garden.description.empty());
        ASSERT_NE(garden.picture, nullptr);
        // The picture is read back into an image because the comparisons below need its pixels in
        // ordinary memory.
        pictures.push_back(garden.picture->copyToImage());
        EXPECT_EQ(pictures.back().getSize(), sf::Vector2u(200, 200));
    }
    // Drawn from each map: no two gardens look alike, and none is one colour.
    EXPECT_NE(std::memcmp(pictures[0].getPixelsPtr(), pictures[1].getPixelsPtr(), 200 * 200 * 4), 0);
    // An sf::Image holds four bytes a pixel, so 200 * 200 * 4 = 160000 bytes take in the whole
    // picture. The size was checked in the loop above.
    EXPECT_NE(std::memcmp(pictures[1].getPixelsPtr(), pictures[2].getPixelsPtr(), 200 * 200 * 4), 0);
    EXPECT_NE(pictures[0].getPixel(10, 10), pictures[0].getPixel(100, 100));

    EXPECT_EQ(LevelSelectState::recordLine(gardens[0]), "Not played yet");
    EXPECT_EQ(LevelSelectState::recordLine(gardens[1]), "Best: 5:12");
    EXPECT_EQ(LevelSelectState::recordLine(gardens[2]), "Not played yet");
}

// The ring is garden 0, 1, 2, then Back. Up from 0 lands on Back and Down from Back lands on 0,
// and S and W must move as Down and Up do. The last step leaves the focus on 1, which is why
// Return then plays game.tmj.
TEST_F(LevelSelectTest, DownAndReturnPlaysTheSecondGardenAndTheFocusComesRoundAtTheEnds)
{
    ASSERT_TRUE(openTheChoice());
    EXPECT_EQ(levels->focusedButton(), 0u);
    struct Step {
        sf::Keyboard::Key key;
        std::size_t focused;
    };
    // Drawn once before the first step, so that a change reported later comes from the step and
    // not from the opening of the choice.
    levels->draw();
    const std::size_t back = levels->backButton();
    const std::vector<Step> steps {{sf::Keyboard::Up, back}, {sf::Keyboard::Down, 0}, {sf::Keyboard::Down, 1},
        {sf::Keyboard::S, 2}, {sf::Keyboard::Down, back}, {sf::Keyboard::Down, 0}, {sf::Keyboard::Up, back},
        {sf::Keyboard::W, 2}, {sf::Keyboard::Up, 1}};
    for (const Step& step : steps) {
        const std::size_t before = levels->focusedButton();
        tap(step.key);
        // Just the update is run, and the drawing is done by hand at the end of the step, so the
        // change flag can be read between the two. A step that moves the focus must ask for a new
        // drawing.
        Game::updateState(kFrame);
        EXPECT_EQ(levels->focusedButton(), step.focused) << step.key;
        EXPECT_EQ(levels->hasChangedSinceDraw(), before != step.focused) << step.key;
        levels->draw();
    }
    tap(sf::Keyboard::Enter);
    ASSERT_TRUE(runUntil([&] { return current(play); }, 5.f));
    EXPECT_EQ(LevelChoice::getInstance().getLevelName(), "game.tmj");
    EXPECT_FALSE(LevelChoice::getInstance().isDesignerLevel()) << "a shipped garden is no designer's level";
    EXPECT_EQ(objectsOfType(ObjectType::Plant).size(), kShippedPlants);
}

// Three taps of Down go past the three gardens to Back. The level chosen in SetUp must survive the
// visit, and the second half opens the choice again to see that Escape still asks the game to
// close.
TEST_F(LevelSelectTest, BackReturnsToTheStartScreenAndEscapeStillQuits)
{
    ASSERT_TRUE(openTheChoice());
    for (int down = 0; down < 3; ++down) {
        tap(sf::Keyboard::Down);
        test::runFrames(1);
    }
    // An assertion and not an expectation: with the focus elsewhere, Return would start a garden
    // and the rest would test something else.
    ASSERT_EQ(levels->focusedButton(), levels->backButton());
    tap(sf::Keyboard::Enter);
    ASSERT_TRUE(runUntil([&] { return current(menu); }, 5.f));
    EXPECT_EQ(LevelChoice::getInstance().getLevelName(), "gentle.tmj") << "Back chose a garden";

    ASSERT_TRUE(openTheChoice());
    tap(sf::Keyboard::Escape);
    test::runFrames(1);
    EXPECT_TRUE(GameStateManager::getInstance().isCloseRequested());
}

TEST_F(LevelSelectTest, APadChoosesAGardenAndTheChoiceOpensNextOnTheOnePlayedLast)
{
    test::TestPads pads;
    ASSERT_TRUE(pads.isOpen());
    test::VirtualPad pad;
    // The game must have noticed the pad before a button is pressed, or the first tap could be
    // lost.
    ASSERT_TRUE(pads.waitForCount(1));

    tapPad(pads, pad, PadButton::South);
    ASSERT_TRUE(runUntil([&] { return current(levels); }, 5.f));
    tapPad(pads, pad, PadButton::DpadDown);
    tapPad(pads, pad, PadButton::DpadDown);
    EXPECT_EQ(levels->focusedButton(), 2u);
    tapPad(pads, pad, PadButton::South);
    ASSERT_TRUE(runUntil([&] { return current(play); }, 5.f));
    EXPECT_EQ(LevelChoice::getInstance().getLevelName(), "hard.tmj");

    // Lost, the end screen, the start screen: Play comes back to the garden just played.
    removePlants(objectsOfType(ObjectType::Plant).size() - 11);
    // Eleven plants are left, one below the 12 a game needs, so it is lost. The limit is longer
    // than elsewhere because the end screen has to pass before the start screen comes back.
    ASSERT_TRUE(runUntil([&] { return current(menu); }, 30.f));
    tapPad(pads, pad, PadButton::South);
    ASSERT_TRUE(runUntil([&] { return current(levels); }, 5.f));
    EXPECT_EQ(levels->focusedButton(), 2u);
}

// A player goes on with the garden of their newest game, whichever was best.
TEST(LevelChoiceTest, TheGardenPlayedLastIsTheOneChosenTheGentlestBeforeAnyGame)
{
    // A record book maps a level's file name to its records; `chosen` is the file name
    // lastPlayedShipped must give for it.
    struct Case {
        const char* what;
        RecordBook book;
        const char* chosen;
    };
    // A history of one game, which is then both the newest and the best. All take 100 seconds, so
    // the time played cannot decide a case and the date must.
    const auto played = [](const std::string& level, const std::string& date) {
        Records records;
        records.recent.push_back({100, date, level});
        records.best = records.recent.front();
        return records;
    };
    // The dates share one fixed-width form, so their order as text is their order in time: 12-03
    // at 08:00 beats 12-02 at 23:59:59. In the last case mine.tmj is the newest by eight days, yet
    // it is no shipped garden and is passed over.
    const std::vector<Case> cases {
        {"no game yet", {}, "gentle.tmj"},
        {"one level played", {{"hard.tmj", played("hard.tmj", "2026-12-01T08:00:00Z")}}, "hard.tmj"},
        {"the newest of several",
            {{"gentle.tmj", played("gentle.tmj", "2026-12-01T08:00:00Z")},
                {"game.tmj", played("game.tmj", "2026-12-03T08:00:00Z")},
                {"hard.tmj", played("hard.tmj", "2026-12-02T23:59:59Z")}},
            "game.tmj"},
        {"a designer's level played since",
            {{"game.tmj", played("game.tmj", "2026-12-01T08:00:00Z")},
                {"mine.tmj", played("mine.tmj", "2026-12-09T08:00:00Z")}},
            "game.tmj"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(LevelChoice::lastPlayedShipped(test.book), test.chosen) << test.what;
}

// The start screen names the best of the garden Play goes on with, from the game's first frame.
TEST(LevelChoiceGameTest, AStartedGameGoesOnWithTheGardenPlayedLast)
{
    // A whole game is started and shut down in each pass, once with no history and once with two
    // games played.
    for (const bool playedBefore : {false, true}) {
        SCOPED_TRACE(playedBefore ? "hard played last" : "a first start");
        test::resetGame();
        OwnRecords records;
        if (playedBefore) {
            // The records are stored before the game is initialised, since the level and the best
            // line are checked straight after init. The newer game is in hard.tmj, and its 90
            // seconds show as 1:30.
            OwnRecords::add("game.tmj", 400, "2026-12-01T08:00:00Z");
            OwnRecords::add("hard.tmj", 90, "2026-12-02T08:00:00Z");
        }
        Game game;
        test::CaptureStream out(std::cout);
        ASSERT_TRUE(game.init());
        EXPECT_EQ(LevelChoice::getInstance().getLevelName(), playedBefore ? "hard.tmj" : "gentle.tmj");
        const auto menu = std::dynamic_pointer_cast<MenuState>(GameStateManager::getInstance().getCurrentState());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->bestLine(), playedBefore ? "Best in The Dry Acre: 1:30" : "");

        // Entered directly, without Play: the focus must follow the level chosen at start, index 2
        // for hard.tmj and 0 for the first garden.
        GameStateManager::getInstance().setState(StateName::LevelSelect);
        const auto choice
            = std::dynamic_pointer_cast<LevelSelectState>(GameStateManager::getInstance().getCurrentState());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->focusedButton(), playedBefore ? 2u : 0u);
        // The state manager, the window and the level choice are singletons that outlive `game`,
        // so they are shut down by hand before the next pass starts another.
        GameStateManager::getInstance().shutdown();
        RenderManager::getInstance().getWindow().close();
        LevelChoice::getInstance().chooseFile("");
    }
    test::resetGame();
}

// --level FILE: Play starts that file at once, with no choice between.
TEST_F(LevelSelectTest, ADesignersLevelSkipsTheChoice)
{
    // Made absolute and normalised here because the last line compares it as text with the map
    // file the game reports. The file is a shipped one, but chosen by path it counts as a
    // designer's level.
    const fs::path file = fs::absolute(GameFolder::resolve(ShippedLevels::pathOf("hard.tmj"))).lexically_normal();
    LevelChoice::getInstance().chooseFile(file.string());
    ASSERT_TRUE(LevelChoice::getInstance().isDesignerLevel());
    test::CaptureStream out(std::cout);
    tap(sf::Keyboard::Enter);
    // Updated whenever runUntil asks its condition, so a choice that came up for a moment on the
    // way to the game is caught, not just one that stays.
    bool choiceSeen = false;
    EXPECT_TRUE(runUntil(
        [&] {
            choiceSeen = choiceSeen || current(levels);
            return current(play);
        },
        5.f));
    EXPECT_FALSE(choiceSeen);
    EXPECT_EQ(LevelChoice::getInstance().getMapFile(), file.string());
}

using test::json;

// Reads the shipped original and not the test's copy, so a level built from it is whole even while
// the copy is broken.
json shippedLevel(const std::string& name)
{
    std::ifstream in(test::ShippedAssetsCopy::shipped() / "Tiled" / name);
    return json::parse(in);
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are written out before the next line reads the file.
void write(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// The shipped middle level with only the first `kept` of its beds.
std::string withBeds(std::size_t kept)
{
    // An object that is no Patch is kept without being counted, as `||` stops before `beds++`.
    // With `kept` 2 the first two beds see 0 and 1 and stay, and the third sees 2 and goes. The
    // count starts again in each object layer.
    json level = shippedLevel("game.tmj");
    for (json& layer : level["layers"]) {
        if (!layer.contains("objects"))
            continue;
        json objects = json::array();
        std::size_t beds = 0;
        for (const json& object : layer["objects"]) {
            if (object.value("type", "") != "Patch" || beds++ < kept)
                objects.push_back(object);
        }
        layer["objects"] = objects;
    }
    return level.dump();
}

/// The shipped middle level grown to 1000 x 1000 tiles, its three layers of the walk grid whole
/// (Ground everywhere, nothing in the others) and its other tile layers left out, so that the
/// reader takes it. Compressed as Tiled can write it, so the file stays small.
std::string thousandTilesSquare()
{
    // The file must stay under the 64 MiB limit, or it would be refused for its bytes before its
    // dimensions were looked at. A layer here is 1000 * 1000 tiles of four bytes, about 4 MB
    // before it is compressed.
    constexpr int kSide = 1000;
    json level = shippedLevel("game.tmj");
    level["width"] = kSide;
    level["height"] = kSide;
    json layers = json::array();
    // Each layer is taken by value, so it can be rewritten while the level is still being walked;
    // the new list replaces the old one at the end.
    for (json layer : level["layers"]) {
        const std::string name = layer["name"];
        if (layer["type"] == "tilelayer" && name != "Ground" && name != "Cows" && name != "Collider")
            continue;
        if (layer["type"] == "tilelayer") {
            const std::vector<std::uint32_t> tiles(kSide * kSide, name == "Ground" ? 1u : 0u);
            layer["width"] = kSide;
            layer["height"] = kSide;
            layer["encoding"] = "base64";
            layer["compression"] = "zlib";
            // The steps undo in the order a reader takes them: base64 off first, then zlib, then
            // four little-endian bytes a tile. They must agree with the encoding and compression
            // named just above.
            layer["data"] = test::encodeBase64(test::deflateBytes(test::littleEndian(tiles), false));
        }
        layers.push_back(layer);
    }
    level["layers"] = layers;
    return level.dump();
}

// The seed is fixed, so every run breaks the file with the same bytes and a failure can be
// repeated.
std::string randomBytes(std::size_t size)
{
    std::mt19937 bytes(20270104);
    std::string text(size, '\0');
    for (char& byte : text)
        byte = static_cast<char>(bytes() & 0xff);
    return text;
}

/// A level file broken one way, and what the level checker's first problem with it says.
struct Breakage {
    const char* what;
    // Takes the path to break, so that one list serves both the shipped garden's file and a
    // designer's own.
    std::function<void(const fs::path&)> breakIt;
    // Looked for anywhere in the problem and not compared whole, since the JSON message goes on
    // with details of its own.
    const char* told;
};

const std::vector<Breakage>& breakages()
{
    // Each entry reaches a different refusal: the parser's, the file size's, the map size's and
    // the plant count's. The large file is 200,000,000 bytes, and divided by 1,048,576 that is
    // 190.7, told as 191 MiB. Two beds make 8 plants, four a bed, so the 12 needed would take
    // three.
    static const std::vector<Breakage> all = {
        {"cut short", [](const fs::path& file) { write(file, shippedLevel("game.tmj").dump().substr(0, 3000)); },
            "is not valid JSON: "},
        {"empty", [](const fs::path& file) { write(file, ""); }, "is not valid JSON: "},
        {"random bytes", [](const fs::path& file) { write(file, randomBytes(64 * 1024)); }, "is not valid JSON: "},
        // Sparse: the test writes almost nothing.
        {"200 MB", [](const fs::path& file) { write(file, ""); fs::resize_file(file, 200u * 1000u * 1000u); },
            "is 191 MiB, over the 64 MiB a level's file may be"},
        {"1000 x 1000 tiles", [](const fs::path& file) { write(file, thousandTilesSquare()); },
            "the map is 1000 x 1000 tiles, larger than the 256 x 256 the walk grid holds"},
        {"two beds", [](const fs::path& file) { write(file, withBeds(2)); },
            "the level makes 8 plants, fewer than 12: the game would end at once"},
        {"no bed", [](const fs::path& file) { write(file, withBeds(0)); },
            "the level makes 0 plants, fewer than 12: the game would end at once"},
    };
    return all;
}

/// What the level checker, the one judge of what may be played, says first of the level the
/// game names `mapFile`.
std::string checkersFirstProblem(const std::string& mapFile)
{
    // Reads the file as it is at the call, so call it after the breakage. An intact level gives
    // "", in which no expected words are found, so a breakage that broke nothing fails the test.
    const LevelChecker::Report report = LevelChecker::check(MapLoader::readLevel(mapFile), fs::current_path());
    return report.problems.empty() ? "" : report.problems.front();
}

/// The choice of garden on a copy of the game's data whose middle level, game.tmj, the test
/// breaks; the copy is the working directory's data while the test runs.
class HostileGardenTest : public LevelSelectTest {
protected:
    // The place of game.tmj among the gardens, and so the index of its button too.
    static constexpr std::size_t kBroken = 1;

    fs::path shippedFile(const std::string& name) const { return data.assets() / "Tiled" / name; }
    fs::path broken() const { return shippedFile("game.tmj"); }
    /// Return on the focused button; whether the choice is left within the frames after it. A
    /// press is acted on in the next update, so a few frames of the game's time tell.
    bool returnLeavesTheChoice()
    {
        // The limit is short because most callers expect the choice to stay, and then the whole of
        // it is waited out.
        tap(sf::Keyboard::Enter);
        return runUntil([&] { return !current(levels); }, 0.25f);
    }
    /// Back to the start screen, by the keys.
    bool leaveTheChoice()
    {
        // The number of taps is worked out from where the focus stands at the start: three from
        // the first garden, none when Back has it already. The choice must be the current state.
        for (std::size_t step = levels->focusedButton(); step < levels->backButton(); ++step)
            tap(sf::Keyboard::Down);
        tap(sf::Keyboard::Enter);
        return runUntil([&] { return current(menu); }, 5.f);
    }

    // Made with the fixture, before SetUp enters a state, so the game's first look at its levels
    // is already at the copy.
    test::ShippedAssetsCopy data;
};

TEST_F(HostileGardenTest, ABrokenGardenCannotBeChosenItsCardSaysWhyAndTheChoiceOpensOnOneThatCanBe)
{
    // The font is loaded apart from the game's own, to measure below whether the lines on the card
    // fit.
    const auto font = FontLookup::forLanguage("en");
    ASSERT_TRUE(font.has_value());
    sf::Font english;
    ASSERT_TRUE(english.loadFromFile(GameFolder::resolve(*font)));
    for (const Breakage& breakage : breakages()) {
        SCOPED_TRACE(breakage.what);
        breakage.breakIt(broken());
        const std::string problem = checkersFirstProblem(ShippedLevels::pathOf("game.tmj"));
        EXPECT_NE(problem.find(breakage.told), std::string::npos) << problem;
        // The broken garden was played last: the choice would open on it.
        LevelChoice::getInstance().chooseShipped("game.tmj");
        // Made anew for each breakage and before the choice opens, so the single line counted
        // below belongs to this breakage alone.
        test::CapturedFailures failures;
        ASSERT_TRUE(openTheChoice());

        const auto& gardens = levels->getGardens();
        ASSERT_EQ(gardens.size(), 3u);
        EXPECT_FALSE(gardens[kBroken].isPlayable());
        EXPECT_EQ(gardens[kBroken].problem, problem);
        EXPECT_EQ(gardens[kBroken].picture, nullptr) << "a garden that cannot be played is drawn all the same";
        for (const std::size_t playable : {0u, 2u}) {
            EXPECT_TRUE(gardens[playable].isPlayable()) << gardens[playable].problem;
            EXPECT_NE(gardens[playable].picture, nullptr);
        }
        // The broken garden was the one chosen, so the focus must have moved off index 1 to one
        // that can be played, here the first.
        EXPECT_EQ(levels->focusedButton(), 0u) << "the choice opened on a garden that cannot be played";
        // Told once, in the words --level would be refused with.
        ASSERT_EQ(failures.lines().size(), 1u) << failures.text();
        // rfind with position 0 can match at the very start or not at all, so this asks whether
        // the line begins with these words; more may follow them.
        EXPECT_EQ(failures.lines()[0].rfind("Cannot play the level ../Engine/Assets/Tiled/game.tmj: " + problem, 0), 0u)
            << failures.lines()[0];

        // The card: its heading, then the checker's words whole, on lines that can be read.
        std::vector<std::string> card;
        // The lines carry no mark of the card they belong to, so they are picked by height: from
        // the top of the button's area up to, but not including, its bottom.
        const float top = levels->buttonAreas()[kBroken].top;
        const float bottom = top + levels->buttonAreas()[kBroken].height;
        for (const ScreenLine& line : levels->lines()) {
            if (line.at.y < top || line.at.y >= bottom)
                continue;
            card.push_back(line.text);
            EXPECT_GE(ScreenText::fittingSize(english, line), ScreenText::kSmallestSize)
                << "\"" << line.text << "\" does not fit its card";
            EXPECT_LE(line.at.y + line.size, bottom) << line.text;
        }
        // A title, the heading and at least one line of the problem; the indices used below depend
        // on it.
        ASSERT_GE(card.size(), 3u);
        EXPECT_EQ(card[1], "Cannot be played");
        // The problem is broken over several lines, so they are joined again with one space
        // between. The result must equal the checker's words exactly, which shows that nothing was
        // cut off.
        std::string told = card[2];
        for (std::size_t part = 3; part < card.size(); ++part)
            told += " " + card[part];
        EXPECT_EQ(told, problem);

        // Onto it and Return: nothing starts, whatever is tapped.
        tap(sf::Keyboard::Down);
        test::runFrames(1);
        ASSERT_EQ(levels->focusedButton(), kBroken);
        EXPECT_FALSE(returnLeavesTheChoice());
        EXPECT_TRUE(current(levels));
        EXPECT_FALSE(current(play));
        ASSERT_TRUE(leaveTheChoice());
        // The copy is made whole again, so the next breakage starts from a level that can be
        // played.
        data.restore("Tiled/game.tmj");
    }
}

// Play with --level FILE and F5 refuse a file the checker refuses in one line: no garden starts
// whose clock would never stop, nor one that ends at once.
TEST_F(HostileGardenTest, PlayAndF5RefuseADesignersBrokenLevelInOneLine)
{
    // Beside the shipped levels, so that it finds their tilesets.
    const fs::path mine = shippedFile("mine.tmj");
    for (const Breakage& breakage : breakages()) {
        SCOPED_TRACE(breakage.what);
        // This test leaves the copy's game.tmj alone, so broken() names a whole level here.
        // Copying it over mine.tmj undoes the breakage of the pass before, and the game can start.
        fs::copy_file(broken(), mine, fs::copy_options::overwrite_existing);
        LevelChoice::getInstance().chooseFile(mine.string());
        enter(StateName::Menu);
        ASSERT_TRUE(LevelChoice::getInstance().startPlay());
        ASSERT_TRUE(current(play));

        // Broken while the game is being played, so that F5 has to find the fault in the file as
        // it is now.
        breakage.breakIt(mine);
        const std::string problem = checkersFirstProblem(mine.string());
        EXPECT_NE(problem.find(breakage.told), std::string::npos) << problem;
        // The order matters: F5 is refused from within the game and leaves the start screen up,
        // which is where Return then means Play.
        for (const sf::Keyboard::Key key : {sf::Keyboard::F5, sf::Keyboard::Enter}) {
            SCOPED_TRACE(key == sf::Keyboard::F5 ? "F5 in the game" : "Play on the start screen");
            test::CapturedFailures failures;
            tap(key);
            test::runFrames(2);
            EXPECT_TRUE(current(menu));
            ASSERT_EQ(failures.lines().size(), 1u) << failures.text();
            EXPECT_EQ(failures.lines()[0].rfind("Cannot play the level " + mine.string() + ": " + problem, 0), 0u)
                << failures.lines()[0];
        }
        EXPECT_EQ(LevelChoice::getInstance().getRefusal(), problem);
    }
}

// Each map is read, checked and drawn once a run, and again only once its file has changed.
TEST_F(HostileGardenTest, TheChoiceReadsEachMapOnceARunAndAgainOnceItsFileChanges)
{
    std::vector<std::unique_ptr<test::FileOpens>> watches;
    for (const char* name : ShippedLevels::kFileNames) {
        // The watches are set before the choice first opens, so its first reading is counted.
        watches.push_back(std::make_unique<test::FileOpens>(shippedFile(name)));
        ASSERT_TRUE(watches.back()->isWatching());
    }
    // Asking also starts the counts again, so each answer covers the time since the last one. The
    // calls that drop the answer are there to throw away the opens made by the test itself.
    const auto opened = [&] {
        std::vector<int> counts;
        for (const auto& watch : watches)
            counts.push_back(watch->count());
        return counts;
    };
    ASSERT_TRUE(openTheChoice());
    EXPECT_EQ(opened(), (std::vector<int> {1, 1, 1}));
    // A copy and not a reference, as it is compared with what the choice holds after the second
    // visit.
    const std::vector<LevelSelectState::Garden> first = levels->getGardens();
    ASSERT_TRUE(leaveTheChoice());
    ASSERT_TRUE(openTheChoice());
    EXPECT_EQ(opened(), (std::vector<int> {0, 0, 0})) << "a visit read a map again";
    for (std::size_t index = 0; index < first.size(); ++index) {
        ASSERT_NE(first[index].picture, nullptr);
        // The same pointer means the same picture was kept; one drawn afresh would look alike but
        // sit elsewhere.
        EXPECT_EQ(levels->getGardens()[index].picture, first[index].picture) << "a visit drew a map again";
    }

    // The test's own writes open the file too: they are not counted.
    ASSERT_TRUE(leaveTheChoice());
    write(broken(), "");
    opened();
    // Held over both of the next visits, so a second telling of the same broken file would show as
    // a second line.
    test::CapturedFailures failures;
    ASSERT_TRUE(openTheChoice());
    EXPECT_EQ(opened(), (std::vector<int> {0, 1, 0}));
    EXPECT_FALSE(levels->getGardens()[kBroken].isPlayable());
    ASSERT_TRUE(leaveTheChoice());
    ASSERT_TRUE(openTheChoice());
    EXPECT_EQ(opened(), (std::vector<int> {0, 0, 0}));
    EXPECT_EQ(failures.lines().size(), 1u) << "a garden that cannot be played is told once a run\n" << failures.text();

    ASSERT_TRUE(leaveTheChoice());
    data.restore("Tiled/game.tmj");
    opened();
    ASSERT_TRUE(openTheChoice());
    // Mending the file counts as a change as much as breaking it did: it is read once more, and
    // the garden has its picture back.
    EXPECT_EQ(opened(), (std::vector<int> {0, 1, 0}));
    EXPECT_TRUE(levels->getGardens()[kBroken].isPlayable()) << levels->getGardens()[kBroken].problem;
    EXPECT_NE(levels->getGardens()[kBroken].picture, nullptr);
}

// The pad's counterpart to the refusal by Return. After the press that must do nothing, one more
// step down and the same button start hard.tmj, so the refusal leaves the pad working.
TEST_F(HostileGardenTest, APadsPressOnABrokenGardenStartsNothing)
{
    write(broken(), "");
    const test::CapturedFailures toldOfIt;
    test::TestPads pads;
    ASSERT_TRUE(pads.isOpen());
    test::VirtualPad pad;
    ASSERT_TRUE(pads.waitForCount(1));
    tapPad(pads, pad, PadButton::South);
    ASSERT_TRUE(runUntil([&] { return current(levels); }, 5.f));
    tapPad(pads, pad, PadButton::DpadDown);
    ASSERT_EQ(levels->focusedButton(), kBroken);
    tapPad(pads, pad, PadButton::South);
    EXPECT_FALSE(runUntil([&] { return !current(levels); }, 0.25f));

    tapPad(pads, pad, PadButton::DpadDown);
    tapPad(pads, pad, PadButton::South);
    ASSERT_TRUE(runUntil([&] { return current(play); }, 5.f));
    EXPECT_EQ(LevelChoice::getInstance().getLevelName(), "hard.tmj");
}

}
}
