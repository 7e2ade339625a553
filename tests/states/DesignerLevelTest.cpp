#include "app/AssetManager.hpp"
#include "app/StateNames.hpp"
#include "level/LevelFixtures.hpp"
#include "platform/GameFolder.hpp"
#include "scene/DrawStats.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "scene/TileLayerCmp.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/CapturedFailures.hpp"
#include "support/FileOpens.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Mouse.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace loam {
namespace {

namespace fs = std::filesystem;
using test::json;

/// The shipped level copied to a designer's folder elsewhere, its tileset images named by full
/// path and its "Texture" strings left as they are, as a designer's copy would have them.
class DesignerLevelTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        level = test::shippedLevelToCopy();
        save();
    }
    void TearDown() override
    {
        LevelChoice::getInstance().chooseFile("");
        PlayScenarioFixture::TearDown();
    }

    // Writes the whole document, and so also replaces any broken text that a test put into the
    // file by hand.
    void save() const { dir.write("levels/mine.tmj", level.dump()); }
    fs::path file() const { return dir.path() / "levels" / "mine.tmj"; }

    // Returns a reference into `level`, so assigning to it edits the document; the reference must
    // not outlive a reassignment of `level`. The first object of that name is taken.
    json& levelObject(const std::string& name)
    {
        for (json& layer : level["layers"]) {
            // For a layer without "objects" this lookup adds a null entry, over which the loop
            // runs zero times.
            for (json& object : layer["objects"]) {
                if (object["name"] == name)
                    return object;
            }
        }
        // A name that is not in the level, or was changed earlier in the test, ends the test here
        // instead of editing nothing.
        throw std::runtime_error("no object " + name);
    }

    /// Presses and releases F5 through the event loop; returns what went to standard error.
    std::string reload()
    {
        test::CaptureStream errors(std::cerr);
        // Only what goes to std::cerr is returned; the text caught from these two streams is not
        // looked at.
        test::CaptureStream out(std::cout);
        test::CaptureStream sfmlErrors(sf::err());
        press(sf::Keyboard::F5);
        release(sf::Keyboard::F5);
        return errors.text();
    }

    // Gives -1 when there is no player object.
    float playerX() const { return object("Player") ? object("Player")->getPosition().x : -1.f; }

    /// The whole map's tile layers as the play state built them, drawn tile by tile into a
    /// picture; `tiles` counts the tiles drawn.
    static sf::Image tilesPicture(std::uint64_t& tiles)
    {
        const auto map = object("map");
        sf::RenderTexture target;
        // On this early return `tiles` keeps the caller's value, so callers start it at 0 and
        // check it.
        if (!map || !target.create(960, 960))
            return {};
        target.setView(sf::View(sf::FloatRect(0.f, 0.f, 960.f, 960.f)));
        target.clear(sf::Color::Black);
        DrawStats::reset();
        for (const auto& component : map->getComponents()) {
            // A second component is built over the same layer data because the layer's own one has
            // another target. Following the component order keeps the layers stacked as in the
            // map.
            if (const auto layer = std::dynamic_pointer_cast<TileLayerCmp>(component))
                TileLayerCmp(*map, target, layer->getData()).drawEachTile();
        }
        tiles = DrawStats::getTileDrawCalls();
        target.display();
        return target.getTexture().copyToImage();
    }

    // A missing object, component or texture gives a size of (0, 0).
    static sf::Vector2u textureSize(const std::string& id)
    {
        const auto sprite = object(id) ? object(id)->getComponent<SpriteAnimationCmp>() : nullptr;
        return sprite && sprite->getSprite()->getTexture() ? sprite->getSprite()->getTexture()->getSize() : sf::Vector2u();
    }

    test::TempDir dir;
    json level;
};

TEST_F(DesignerLevelTest, PlaysTheChosenFileTakenFromTheFolderItWasNamedIn)
{
    levelObject("Player")["x"] = 500;
    levelObject("Patch1")["properties"][1]["value"] = "Bean";
    save();

    // Named relative to where the game was started, then the game changes folder and the data is found elsewhere.
    const fs::path startedIn = fs::current_path();
    LevelChoice::getInstance().chooseFile(fs::relative(file(), startedIn).string());
    GameFolder::set(startedIn);
    fs::current_path(dir.path());
    enter(StateName::Menu);
    const bool started = LevelChoice::getInstance().startPlay();
    fs::current_path(startedIn);
    GameFolder::set("");

    ASSERT_TRUE(started);
    ASSERT_TRUE(current(play));
    EXPECT_EQ(LevelChoice::getInstance().getMapFile(), file().string());
    EXPECT_EQ(playerX(), 500.f);
    EXPECT_TRUE(object("Bean0"));
    EXPECT_FALSE(object("Pea0"));
    // The tilesets and the textures came through: the farmer and the ground are drawn.
    const auto farmer = object("Player")->getComponent<SpriteAnimationCmp>();
    ASSERT_TRUE(farmer);
    EXPECT_GT(farmer->getSprite()->getTextureRect().width, 0);
    EXPECT_TRUE(AssetManager::getInstance().getTexture("terrain"));
}

// The cow's sheet is kept by its file, so the tileset's name reaches only the tileset's texture.
TEST_F(DesignerLevelTest, ACowNamedLikeATilesetLeavesTheGroundAsTheShippedLevelDrawsIt)
{
    enter(StateName::Play);
    std::uint64_t shippedTiles = 0;
    const sf::Image shipped = tilesPicture(shippedTiles);
    ASSERT_GT(shippedTiles, 3600u);

    levelObject("Cow1")["name"] = "terrain";
    save();
    LevelChoice::getInstance().chooseFile(file().string());
    enter(StateName::Menu);
    enter(StateName::Play);
    ASSERT_TRUE(current(play));
    ASSERT_TRUE(object("terrain"));
    std::uint64_t tiles = 0;
    const sf::Image renamed = tilesPicture(tiles);
    EXPECT_EQ(tiles, shippedTiles);
    ASSERT_EQ(renamed.getSize(), shipped.getSize());
    const std::size_t bytes = static_cast<std::size_t>(shipped.getSize().x) * shipped.getSize().y * 4;
    EXPECT_TRUE(std::equal(shipped.getPixelsPtr(), shipped.getPixelsPtr() + bytes, renamed.getPixelsPtr()))
        << "the ground is drawn otherwise";
    EXPECT_EQ(textureSize("terrain"), textureSize("Cow2")) << "the cow shows its own sheet";
}

TEST_F(DesignerLevelTest, ALevelThatCannotBePlayedKeepsTheStartScreenAndSaysWhyInOneLine)
{
    const json playable = level;
    const std::vector<std::pair<const char*, std::function<void()>>> breakages = {
        {"the file is not JSON", [&] { dir.write("levels/mine.tmj", "{\"layers\": ["); }},
        {"the map is not a Tiled map", [&] { dir.write("levels/mine.tmj", "[1, 2]"); }},
        {"there is no farmer", [&] { levelObject("Player")["name"] = "Farmer"; save(); }},
        {"the map is a TMX map", [&] { dir.write("levels/mine.tmj", "<?xml version=\"1.0\"?>\n<map/>"); }},
    };
    LevelChoice::getInstance().chooseFile(file().string());
    for (const auto& [what, breakIt] : breakages) {
        SCOPED_TRACE(what);
        level = playable;
        breakIt();
        enter(StateName::Menu);
        test::CapturedFailures errors;
        EXPECT_FALSE(LevelChoice::getInstance().startPlay());
        EXPECT_TRUE(current(menu));
        const std::string text = errors.text();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(text.rfind("Cannot play the level " + file().string() + ": ", 0), 0u) << text;
    }
    const std::string reason = LevelChoice::getInstance().whyNotPlayable();
    EXPECT_NE(reason.find("a TMX (XML) map: export it from Tiled as JSON (.tmj)"), std::string::npos) << reason;

    LevelChoice::getInstance().chooseFile((dir.path() / "nowhere.tmj").string());
    EXPECT_NE(LevelChoice::getInstance().whyNotPlayable().find("does not exist"), std::string::npos);
}

TEST_F(DesignerLevelTest, F5ReloadsTheLevelFromDiskOncePerPressAndAFailureLeadsToTheStartScreen)
{
    LevelChoice::getInstance().chooseFile(file().string());
    enter(StateName::Menu);
    ASSERT_TRUE(LevelChoice::getInstance().startPlay());
    ASSERT_TRUE(current(play));
    press(sf::Keyboard::D);
    test::runFrames(30);
    release(sf::Keyboard::D);
    ASSERT_GT(playerX(), 456.f) << "the farmer did not walk";

    levelObject("Player")["x"] = 300;
    levelObject("Patch2")["properties"][1]["value"] = "Bean";
    save();
    EXPECT_EQ(reload(), "");
    ASSERT_TRUE(current(play));
    EXPECT_EQ(playerX(), 300.f);
    EXPECT_TRUE(object("Bean3"));
    EXPECT_FALSE(object("Rose0"));
    EXPECT_EQ(objectsOfType(ObjectType::Plant).size(), kShippedPlants);

    // A held key repeats its press; the level is read once.
    levelObject("Player")["x"] = 200;
    save();
    test::CaptureStream quiet(std::cerr);
    press(sf::Keyboard::F5);
    levelObject("Player")["x"] = 100;
    save();
    press(sf::Keyboard::F5);
    release(sf::Keyboard::F5);
    EXPECT_EQ(playerX(), 200.f);

    dir.write("levels/mine.tmj", "{\"layers\": [");
    const std::string reason = reload();
    EXPECT_TRUE(current(menu));
    EXPECT_NE(reason.find("Cannot play the level " + file().string() + ": cannot read the map"), std::string::npos)
        << reason;
    EXPECT_EQ(menu->noticeLine().rfind("Cannot play this level: cannot read the map: ", 0), 0u) << menu->noticeLine();

    save();
    EXPECT_EQ(reload(), "");
    EXPECT_TRUE(current(play));
    EXPECT_EQ(LevelChoice::getInstance().getRefusal(), "");
    EXPECT_EQ(playerX(), 100.f);
}

// The ground under the objects is drawn into pictures once; a reload draws them again.
TEST_F(DesignerLevelTest, F5ShowsTheGroundAsTheFileNowHasIt)
{
    sf::RenderWindow& window = test::openGameWindow();
    const auto picture = [&window] {
        // The first pass may run in the view of the frame before; the second is the camera's.
        for (int pass = 0; pass < 2; ++pass) {
            window.clear(sf::Color::Black);
            RenderManager::getInstance().draw();
        }
        sf::Texture shot;
        shot.create(window.getSize().x, window.getSize().y);
        shot.update(window);
        return shot.copyToImage();
    };
    LevelChoice::getInstance().chooseFile(file().string());
    enter(StateName::Menu);
    ASSERT_TRUE(LevelChoice::getInstance().startPlay());
    ASSERT_TRUE(current(play));
    test::runFrames(2);
    const sf::Image before = picture();

    // Grass where there was grass, and a path of another texture everywhere else.
    for (json& layer : level["layers"]) {
        if (layer["name"] != "Ground")
            continue;
        for (json& id : layer["data"])
            id = id == 1 ? 48 : 1;
    }
    save();
    ASSERT_EQ(reload(), "");
    ASSERT_TRUE(current(play));
    test::runFrames(2);
    const sf::Image after = picture();

    ASSERT_EQ(before.getSize(), after.getSize());
    std::size_t changed = 0;
    const std::size_t pixels = static_cast<std::size_t>(before.getSize().x) * before.getSize().y;
    for (std::size_t p = 0; p < pixels * 4; p += 4)
        changed += std::memcmp(before.getPixelsPtr() + p, after.getPixelsPtr() + p, 4) != 0;
    EXPECT_GT(changed, pixels / 4) << "of " << pixels << " pixels";
}

// The checker and the play state see one reading of the file, so what is checked is what is played.
TEST_F(DesignerLevelTest, PlayAndEachF5ReadTheLevelOnce)
{
    LevelChoice::getInstance().chooseFile(file().string());
    enter(StateName::Menu);
    test::FileOpens opens(file());
    ASSERT_TRUE(opens.isWatching());
    ASSERT_TRUE(LevelChoice::getInstance().startPlay());
    ASSERT_TRUE(current(play));
    EXPECT_EQ(opens.count(), 1);

    levelObject("Player")["x"] = 300;
    save();
    opens.count();
    EXPECT_EQ(reload(), "");
    EXPECT_EQ(opens.count(), 1);
    EXPECT_EQ(playerX(), 300.f);

    // A game entered otherwise than by Play or F5 reads the file as it is then.
    levelObject("Player")["x"] = 200;
    save();
    opens.count();
    enter(StateName::Menu);
    enter(StateName::Play);
    EXPECT_EQ(opens.count(), 1);
    EXPECT_EQ(playerX(), 200.f);
}

// Moves the display's one mouse pointer, so it runs alone with the other pointer tests.
class DesignerLevelPointerTest : public DesignerLevelTest {
protected:
    sf::Image screen() const
    {
        sf::Texture shot;
        shot.create(window->getSize().x, window->getSize().y);
        shot.update(*window);
        return shot.copyToImage();
    }

    // firstRow and lastRow mean something only when inStrip is above 0.
    struct Changes {
        int above = 0;
        int inStrip = 0;
        unsigned firstRow = 0;
        unsigned lastRow = 0;
    };
    /// Where two pictures of the 1920 x 1080 window differ: above the strip along the bottom
    /// edge that tells why a level was refused, and in it.
    static Changes changes(const sf::Image& before, const sf::Image& after)
    {
        constexpr unsigned kStripTop = 990;
        Changes found;
        // Rows are scanned from the top, so the first difference in the strip gives firstRow and
        // the latest one lastRow. Both pictures must have the same size, as getPixel() does not
        // check its range.
        for (unsigned y = 0; y < before.getSize().y; ++y) {
            for (unsigned x = 0; x < before.getSize().x; ++x) {
                if (before.getPixel(x, y) == after.getPixel(x, y))
                    continue;
                if (y < kStripTop) {
                    ++found.above;
                    continue;
                }
                if (found.inStrip++ == 0)
                    found.firstRow = y;
                found.lastRow = y;
            }
        }
        return found;
    }
};

TEST_F(DesignerLevelPointerTest, PlayOnALevelThatCannotBePlayedShowsItsFirstProblemForAFewSeconds)
{
    levelObject("Player")["name"] = "Farmer";
    save();
    LevelChoice::getInstance().chooseFile(file().string());
    enter(StateName::Menu);
    test::runFrames(1);
    ASSERT_EQ(menu->noticeLine(), "");
    const sf::Image before = screen();

    sf::Mouse::setPosition({560, 490}, *window);
    test::CapturedFailures errors;
    pressButton();
    test::runFrames(1);
    releaseButton();
    ASSERT_TRUE(current(menu));
    const std::string problem = "object 'Farmer' (Player) in layer 'Objects' is of type Player but not named "
                                "\"Player\": it gets no sprite and is not the player";
    EXPECT_EQ(errors.text(), "Cannot play the level " + file().string() + ": " + problem
        + " (and 1 more; peaflare-levelcheck lists them all)\n");
    EXPECT_EQ(menu->noticeLine(), "Cannot play this level: " + problem);

    // One line of lettering at least 18 px high along the bottom; nothing else changes.
    const Changes shown = changes(before, screen());
    EXPECT_EQ(shown.above, 0);
    EXPECT_GT(shown.inStrip, 2000);
    EXPECT_GE(shown.lastRow - shown.firstRow + 1, 18u);
    EXPECT_LT(shown.lastRow - shown.firstRow + 1, 60u);
    EXPECT_FALSE(menu->hasChangedSinceDraw());

    TimeSource::advance(sf::seconds(4.f));
    EXPECT_FALSE(menu->hasChangedSinceDraw());
    EXPECT_NE(menu->noticeLine(), "");
    TimeSource::advance(sf::seconds(1.f));
    EXPECT_TRUE(menu->hasChangedSinceDraw()) << "a still screen would keep the notice up";
    EXPECT_EQ(menu->noticeLine(), "");
    test::runFrames(1);
    EXPECT_FALSE(menu->hasChangedSinceDraw());
    const Changes gone = changes(before, screen());
    EXPECT_EQ(gone.above + gone.inStrip, 0);
}

TEST_F(DesignerLevelTest, F5DoesNothingInAGameOnTheShippedLevel)
{
    enter(StateName::Menu);
    ASSERT_TRUE(LevelChoice::getInstance().startPlay());
    press(sf::Keyboard::D);
    test::runFrames(30);
    release(sf::Keyboard::D);
    const float walked = playerX();
    ASSERT_GT(walked, 456.f);
    reload();
    EXPECT_TRUE(current(play));
    EXPECT_EQ(playerX(), walked);
}

}
}
