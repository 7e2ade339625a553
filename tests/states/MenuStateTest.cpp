/*
 * Checks what the menu builds on entering, what it paints and what it leaves behind. Its sprites,
 * layer and music are registered with the object, render and asset managers, where the tests look
 * them up by name or key; init fills these and exit empties them. An update has to come before a
 * drawing whose pixels are checked, since it puts the sprites in their places. The last test does
 * without the fixture, so that no picture or sound exists.
 */
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/AudioManager.hpp"
#include "app/SoundLevels.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "states/MenuStateFixture.hpp"
#include "support/MixerHold.hpp"

#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loam {
namespace {

using MenuStateTest = test::MenuStateFixture;

TEST_F(MenuStateTest, BuildsFourSpritesInTheHudLayerAndStartsTheLoopingMusic)
{
    enterMenu();
    // The fixture supplies no font, so this one message is expected; another line would mean that
    // a picture or the music failed to load.
    EXPECT_EQ(loadReport, "Fehler beim Laden der Font font aus der Datei ../Engine/Assets/Fonts/arial.ttf\n");

    struct Expected {
        const char* id;
        sf::Vector2f position;
        sf::IntRect rect;
    };
    // The background picture is 2000 by 1200, but just 1920 by 1080 of it is used, while the
    // buttons show their whole pictures.
    for (const Expected& e : {Expected {"Startscreen", {0.f, 0.f}, {0, 0, 1920, 1080}},
             Expected {"StartButton", {350.f, 330.f}, {0, 0, 200, 80}},
             Expected {"OptionsButton", {350.f, 530.f}, {0, 0, 200, 80}},
             Expected {"ExitButton", {350.f, 730.f}, {0, 0, 200, 80}}}) {
        const auto object = GameObjectManager::getInstance().getGameObject(e.id);
        ASSERT_NE(object, nullptr) << e.id;
        ASSERT_EQ(object->getComponents().size(), 1u) << e.id;
        const auto sprite = object->getComponent<SpriteRenderCmp>();
        ASSERT_NE(sprite, nullptr) << e.id;
        EXPECT_EQ(object->getPosition(), e.position) << e.id;
        EXPECT_EQ(sprite->getSprite()->getTextureRect(), e.rect) << e.id;
    }
    EXPECT_EQ(GameObjectManager::getInstance().getGameObjects().size(), 4u);

    ASSERT_EQ(RenderManager::getInstance().getLayers().size(), 1u);
    EXPECT_EQ(RenderManager::getInstance().getLayers()[0].name, "hud");
    EXPECT_EQ(RenderManager::getInstance().getLayers()[0].order, 1);
    EXPECT_EQ(RenderManager::getInstance().getLayerSize("hud"), 4u);

    const auto music = AssetManager::getInstance().getMusic(MusicKey::Background);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);
    EXPECT_TRUE(music->getLoop());
    EXPECT_FLOAT_EQ(music->getVolume(), 0.f) << "the tune fades in";
    // The volume rises when the audio manager is updated, and one second is enough to bring it to
    // its full level.
    AudioManager::getInstance().update(1.f);
    EXPECT_FLOAT_EQ(music->getVolume(), SoundLevel::MenuMusic);

    EXPECT_EQ(window->getView().getSize(), sf::Vector2f(1920.f, 1080.f));
    EXPECT_EQ(window->getView().getCenter(), sf::Vector2f(960.f, 540.f));
}

TEST_F(MenuStateTest, DrawsTheBackgroundFirstAndTheButtonsOverIt)
{
    enterMenu();
    menu->update(1.f / 60.f);
    // Black differs from every colour in the pictures, so a spot that nothing painted would stand
    // out.
    window->clear(sf::Color::Black);
    RenderManager::getInstance().draw();
    sf::Texture shot;
    // The texture must be at least as large as the window that is copied into it.
    ASSERT_TRUE(shot.create(1920, 1080));
    shot.update(*window);
    const sf::Image image = shot.copyToImage();

    EXPECT_EQ(image.getPixel(10, 10), sf::Color(90, 90, 90));
    EXPECT_EQ(image.getPixel(1919, 1079), sf::Color(90, 90, 90));
    EXPECT_EQ(image.getPixel(360, 340), sf::Color::Green);
    // Play's last pixel: 350 + 200 - 1 across and 330 + 80 - 1 down.
    EXPECT_EQ(image.getPixel(549, 409), sf::Color::Green);
    EXPECT_EQ(image.getPixel(360, 540), sf::Color::Blue);
    EXPECT_EQ(image.getPixel(360, 740), sf::Color::Red);
    // Exit ends at 730 + 80 = 810, so the background shows again here.
    EXPECT_EQ(image.getPixel(360, 815), sf::Color(90, 90, 90));
}

TEST_F(MenuStateTest, IsAStillScreenWhosePictureStandsInForTheClearOnlyWhenOpaque)
{
    for (const sf::Uint8 alpha : {255, 200}) {
        // The picture is overwritten before the menu is entered, so each round loads its own.
        dir.addImage("Startscreen.png", 2000, 1200, sf::Color(90, 90, 90, alpha));
        enterMenu();
        EXPECT_TRUE(menu->hasChangedSinceDraw()) << int(alpha);
        menu->update(1.f / 60.f);
        menu->draw();
        // The first update puts the sprites in place, which is itself a change. After the drawing,
        // a second one with no input must leave nothing new to draw.
        menu->update(1.f / 60.f);
        EXPECT_FALSE(menu->hasChangedSinceDraw()) << int(alpha);

        const auto background = GameObjectManager::getInstance().getGameObject("Startscreen");
        ASSERT_NE(background, nullptr);
        const sf::FloatRect wholeView(0.f, 0.f, 1920.f, 1080.f);
        // With alpha 200 whatever lay beneath would shine through, so the picture may not replace
        // the clear.
        EXPECT_EQ(background->getComponent<SpriteRenderCmp>()->paintsOpaquely(wholeView), alpha == 255);
        GameStateManager::getInstance().shutdown();
        test::resetGame();
        window = &test::openGameWindow();
    }
}

TEST_F(MenuStateTest, LeavingEmptiesTheRegistriesAndReenteringBuildsAfreshQuietly)
{
    enterMenu();
    // A weak pointer, because a shared one held by the test would keep the tune alive and it could
    // never expire.
    const std::weak_ptr<sf::Music> firstMusic = AssetManager::getInstance().getMusic(MusicKey::Background);
    menu->exit();
    EXPECT_FALSE(firstMusic.expired()) << "the tune fades out rather than stop with its screen";
    EXPECT_TRUE(GameObjectManager::getInstance().getGameObjects().empty());
    EXPECT_TRUE(RenderManager::getInstance().getLayers().empty());
    // The asset manager has let go of the tune by now, although it is still fading, so something
    // else keeps it alive until the fade ends.
    EXPECT_EQ(AssetManager::getInstance().size(), 0u);

    // The new music's offset is what the game set, not how far a slow machine let it play.
    const test::MixerHold mixer;
    test::CaptureStream err(std::cerr);
    test::CaptureStream out(std::cout);
    test::CaptureStream sfmlErrors(sf::err());
    menu->init();
    // The same names are registered a second time. Silence here shows that nothing of the first
    // menu was in the way.
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(RenderManager::getInstance().getLayerSize("hud"), 4u);
    const auto music = AssetManager::getInstance().getMusic(MusicKey::Background);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);
    EXPECT_LT(music->getPlayingOffset(), sf::seconds(0.5f));
    // One second carries the old tune to the end of its fade.
    AudioManager::getInstance().update(1.f);
    EXPECT_TRUE(firstMusic.expired()) << "the tune that faded out is let go";
}

TEST(MenuStateWithoutFilesTest, ReportsEveryMissingFileAndStillRuns)
{
    test::resetGame();
    // The folder is left without pictures or sounds, so every load in init fails.
    test::GameDir dir;
    test::openGameWindow();
    MenuState menu;
    test::CaptureStream sfmlErrors(sf::err());
    test::CaptureStream out(std::cout);
    menu.init();
    // The text is compared whole, so it also fixes the order of loading: the font, the pictures,
    // then the music.
    EXPECT_EQ(out.text(),
        "Fehler beim Laden der Font font aus der Datei ../Engine/Assets/Fonts/arial.ttf\n"
        "Fehler beim Laden der Textur startScreen aus der Datei ../Engine/Assets/Startscreen.png\n"
        "Fehler beim Laden der Textur exitButtonB aus der Datei ../Engine/Assets/Exit.png\n"
        "Fehler beim Laden der Textur startButton aus der Datei ../Engine/Assets/Play.png\n"
        "Fehler beim Laden der Textur optionsButton aus der Datei ../Engine/Assets/Options.png\n"
        "Fehler beim Laden der Musik BackGround aus der Datei "
        "../Engine/Assets/Sounds/8-bit-dream-land-142093.mp3\n");
    for (const char* id : {"Startscreen", "StartButton", "OptionsButton", "ExitButton"}) {
        // Searched for rather than compared whole, since SFML writes messages of its own to the
        // same stream.
        EXPECT_NE(sfmlErrors.text().find(std::string("Could not initialize component of object ") + id + "\n"),
            std::string::npos)
            << id;
    }
    // The objects are registered even though their sprites could not be set up.
    EXPECT_EQ(GameObjectManager::getInstance().getGameObjects().size(), 4u);
    EXPECT_EQ(AssetManager::getInstance().getMusic(MusicKey::Background), nullptr);

    // Nothing is expected of these calls except that they return, with no texture and no music to
    // work on.
    menu.update(1.f / 60.f);
    menu.draw();
    menu.exit();
    // There is no fixture here to reset the game for the next test.
    test::resetGame();
}

}
}
