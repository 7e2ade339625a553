/*
 * Checks how the asset manager stores, replaces, shares and drops what it loads, and what it
 * prints when a load fails. The tests write small pictures and sounds into a game folder, load
 * them through the shared manager and look at the handles it gives back. Weak handles show whether
 * an asset was released, since they do not keep it alive themselves. As the manager is one
 * instance for all tests, the fixture resets the game before and after each of them.
 */
#include "app/AssetManager.hpp"
#include "support/TestSupport.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace loam {
namespace {

class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetGame(); }
    void TearDown() override { test::resetGame(); }

    AssetManager& assets = AssetManager::getInstance();
    test::GameDir dir;
};

// Weak handles are needed here: a shared one held by the test would keep the old texture alive,
// and it could never expire.
TEST_F(AssetManagerTest, LoadingAKeyAgainReplacesTheTextureAndExpiresWeakHandles)
{
    const std::string small = dir.addImage("small.png", 4, 2, sf::Color::Red);
    assets.loadTexture("tile", small);
    const std::weak_ptr<sf::Texture> first = assets.getTexture("tile");
    ASSERT_FALSE(first.expired());

    // No cache hit: the same file again is a new texture.
    assets.loadTexture("tile", small);
    // Expiry proves both that the second load made a new texture and that nothing else still owned
    // the first.
    EXPECT_TRUE(first.expired());
    const std::weak_ptr<sf::Texture> second = assets.getTexture("tile");

    assets.loadTexture("tile", dir.addImage("large.png", 8, 6, sf::Color::Blue));
    EXPECT_TRUE(second.expired());
    ASSERT_TRUE(assets.getTexture("tile"));
    // The sizes differ on purpose, 4 by 2 against 8 by 6, so the texture now under the key can be
    // told from the earlier one.
    EXPECT_EQ(assets.getTexture("tile")->getSize(), sf::Vector2u(8, 6));
}

// Shared pictures are looked up by file and named ones by key. The test mixes the two, using the
// file's path as a key, to show that they do not meet.
TEST_F(AssetManagerTest, ASharedPictureIsLoadedOncePerFileApartFromTheNamedKeys)
{
    const std::string cow = dir.addImage("Cow.png", 8, 4, sf::Color::White);
    std::weak_ptr<sf::Texture> first = assets.shareTexture("Cow1", cow);
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(first.lock()->getSize(), sf::Vector2u(8, 4));

    // Asked again by another spelling after the file changed: still the first load's texture.
    dir.addImage("Cow.png", 2, 2, sf::Color::Black);
    // The extra "./" makes this a different string for the same file. The picture on disk is now 2
    // by 2, so a second load would give another texture.
    EXPECT_EQ(assets.shareTexture("Cow2", "../Engine/Assets/./Cow.png"), first.lock());
    // A named load, even under the file's own name, neither reaches nor replaces it.
    assets.loadTexture(cow, dir.addImage("Other.png", 2, 2, sf::Color::Red));
    EXPECT_EQ(assets.shareTexture("Cow3", cow), first.lock());
    EXPECT_NE(assets.getTexture(cow), first.lock());
    // The name passed to shareTexture does not become a key for getTexture.
    EXPECT_EQ(assets.getTexture("Cow1"), nullptr);
    // Three shareTexture calls on one file count as one entry, and the named load is the second.
    EXPECT_EQ(assets.size(), 2u);

    assets.clear();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(assets.size(), 0u);
}

TEST_F(AssetManagerTest, FailedReloadKeepsTheOldEntryAndPrintsOneGermanLine)
{
    assets.loadTexture("tile", dir.addImage("small.png", 4, 2, sf::Color::Red));
    const auto before = assets.getTexture("tile");

    // SFML reports the failed load on its own error stream. Capturing that apart from std::cout
    // lets the next check demand exactly one line from the manager.
    test::CaptureStream sfmlErrors(sf::err());
    test::CaptureStream out(std::cout);
    assets.loadTexture("tile", "../Engine/Assets/missing.png");
    EXPECT_EQ(out.text(), "Fehler beim Laden der Textur tile aus der Datei ../Engine/Assets/missing.png\n");
    EXPECT_NE(sfmlErrors.text(), "");
    // Compares the handles, so the entry must be the same texture object and not merely an equal
    // picture.
    EXPECT_EQ(assets.getTexture("tile"), before);
}

TEST_F(AssetManagerTest, EachKindNamesItsFailureInGerman)
{
    // One row per kind of asset: how to load it, how to see whether it is there, and the exact
    // line expected on failure.
    struct Case {
        std::function<void(const std::string&, const std::string&)> load;
        std::function<bool(const std::string&)> present;
        const char* line;
    };
    const std::vector<Case> cases {
        {[&](auto& k, auto& p) { assets.loadTexture(k, p); }, [&](auto& k) { return assets.getTexture(k) != nullptr; },
            "Fehler beim Laden der Textur startScreen aus der Datei ../Engine/Assets/Startscreen.png\n"},
        {[&](auto& k, auto& p) { assets.loadSoundBuffer(k, p); },
            [&](auto& k) { return assets.getSoundBuffer(k) != nullptr; },
            "Fehler beim Laden des Sounds startScreen aus der Datei ../Engine/Assets/Startscreen.png\n"},
        {[&](auto& k, auto& p) { assets.loadMusic(k, p); }, [&](auto& k) { return assets.getMusic(k) != nullptr; },
            "Fehler beim Laden der Musik startScreen aus der Datei ../Engine/Assets/Startscreen.png\n"},
        {[&](auto& k, auto& p) { assets.loadFont(k, p); }, [&](auto& k) { return assets.getFont(k) != nullptr; },
            "Fehler beim Laden der Font startScreen aus der Datei ../Engine/Assets/Startscreen.png\n"},
    };
    test::CaptureStream sfmlErrors(sf::err());
    for (const Case& kind : cases) {
        // A new capture for each kind, so the text compared holds that kind's message alone.
        test::CaptureStream out(std::cout);
        kind.load("startScreen", "../Engine/Assets/Startscreen.png");
        EXPECT_EQ(out.text(), kind.line);
        // A first load that fails must leave no entry behind under its key.
        EXPECT_FALSE(kind.present("startScreen"));
    }

    // A file of the wrong kind fails the same way.
    const std::string picture = dir.addImage("Startscreen.png", 2, 2, sf::Color::White);
    test::CaptureStream out(std::cout);
    assets.loadSoundBuffer("startScreen", picture);
    EXPECT_EQ(out.text(), "Fehler beim Laden des Sounds startScreen aus der Datei ../Engine/Assets/Startscreen.png\n");
}

// One key is used in three tables at once. Were they a single table, later loads would replace
// earlier ones and the size would not be 3.
TEST_F(AssetManagerTest, TablesAreIndependentAndClearEmptiesThemAll)
{
    const std::string sound = dir.addSound("tone.wav");
    assets.loadTexture("same", dir.addImage("pic.png", 2, 2, sf::Color::Green));
    assets.loadSoundBuffer("same", sound);
    assets.loadMusic("same", sound);
    ASSERT_TRUE(assets.getTexture("same"));
    ASSERT_TRUE(assets.getSoundBuffer("same"));
    ASSERT_TRUE(assets.getMusic("same"));
    EXPECT_EQ(assets.size(), 3u);

    const std::weak_ptr<sf::Texture> texture = assets.getTexture("same");
    const std::weak_ptr<sf::Music> music = assets.getMusic("same");
    // Playing while the tables are cleared: the music must be released even then, which the
    // expired handle below confirms.
    assets.getMusic("same")->play();
    assets.clear();

    EXPECT_TRUE(texture.expired());
    EXPECT_TRUE(music.expired());
    EXPECT_EQ(assets.getTexture("same"), nullptr);
    EXPECT_EQ(assets.getSoundBuffer("same"), nullptr);
    EXPECT_EQ(assets.getMusic("same"), nullptr);
    // No font was loaded under this key, so the lookup must give null without the other kinds
    // getting in its way.
    EXPECT_EQ(assets.getFont("same"), nullptr);
    EXPECT_EQ(assets.size(), 0u);
}

// Alpha decides: 255 is opaque, while 254, one step below, already counts as see-through, as does
// fully transparent.
TEST_F(AssetManagerTest, KnowsWhichPicturesHaveNoSeeThroughPixel)
{
    const struct {
        const char* name;
        sf::Color color;
        bool opaque;
    } cases[] = {{"solid.png", sf::Color(90, 90, 90), true}, {"faint.png", sf::Color(90, 90, 90, 254), false},
        {"clear.png", sf::Color::Transparent, false}};
    for (const auto& c : cases) {
        assets.loadTexture(c.name, dir.addImage(c.name, 3, 2, c.color));
        ASSERT_NE(assets.getTexture(c.name), nullptr) << c.name;
        EXPECT_EQ(assets.isOpaque(c.name), c.opaque) << c.name;
    }
    // A failed reload keeps the picture, and what is known of it.
    test::CaptureStream out(std::cout);
    test::CaptureStream sfmlErrors(sf::err());
    assets.loadTexture("solid.png", "../Engine/Assets/missing.png");
    EXPECT_TRUE(assets.isOpaque("solid.png"));
    // An unknown key must answer false, so a caller never takes a picture that is not there for
    // one that hides what lies behind it.
    EXPECT_FALSE(assets.isOpaque("never loaded"));
    assets.clear();
    EXPECT_FALSE(assets.isOpaque("solid.png"));
    EXPECT_FALSE(assets.getOpacity("solid.png"));
}

// Builds a 4 by 2 picture with a single clear pixel at column 3, row 1, to check areas of a
// picture and not just the whole.
TEST_F(AssetManagerTest, KnowsWhichPixelsAreOpaqueAsTheImageUnderTheKeyNowHasThem)
{
    const std::string half = dir.addImage("half.png", 4, 2, sf::Color::Red);
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(half));
    image.setPixel(3, 1, sf::Color::Transparent);
    // Saved back to the same path, because the manager reads the file and not this image.
    ASSERT_TRUE(image.saveToFile(half));
    assets.loadTexture("tile", half);
    const auto opacity = assets.getOpacity("tile");
    ASSERT_TRUE(opacity);
    EXPECT_EQ(opacity->getSize(), sf::Vector2u(4, 2));
    // Columns 0 to 2 leave out the clear pixel; the next area, columns 2 and 3, takes it in.
    EXPECT_TRUE(opacity->isOpaque(sf::IntRect(0, 0, 3, 2)));
    EXPECT_FALSE(opacity->isOpaque(sf::IntRect(2, 0, 2, 2)));

    // Loading over the key must bring new opacity data, while the handle fetched earlier still
    // describes the old picture.
    assets.loadTexture("tile", dir.addImage("solid.png", 8, 6, sf::Color::Blue));
    ASSERT_TRUE(assets.getOpacity("tile"));
    EXPECT_TRUE(assets.getOpacity("tile")->isOpaque(sf::IntRect(0, 0, 8, 6)));
    EXPECT_FALSE(opacity->isOpaque(sf::IntRect(2, 0, 2, 2))) << "a holder keeps what it was given";
}

}
}
