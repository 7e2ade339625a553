/*
 * Renders sprite components into a 32 x 32 off-screen target and checks the resulting pixels,
 * texture rectangles and draw counts. The fixture owns the target and the game object that the
 * components are built with, and one helper clears, draws and reads back each image. Components
 * are initialised first, and a move of the owner reaches the screen only through a later update.
 * The last test puts a plain and an animated sprite through the same checks while the texture
 * loses its owners.
 */
#include "scene/DrawStats.hpp"
#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "support/TestSupport.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace loam {
namespace {

using test::solidTexture;

class SpriteRenderCmpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(target.create(32, 32)); }

    sf::Image frame(SpriteRenderCmp& sprite)
    {
        // Clearing on each call makes a sprite that was left out show as black, not as the
        // previous picture. display() has to come before the read, as it brings the texture up to
        // date.
        target.clear(sf::Color::Black);
        sprite.draw();
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
    GameObject owner {"sprite"};
};

TEST_F(SpriteRenderCmpTest, InitNeedsALiveTextureAndKeepsARectangleSetBefore)
{
    // The shared pointer is a temporary, so unless something else shares it the texture is gone by
    // the end of this statement and init() finds an expired handle.
    std::weak_ptr<sf::Texture> gone = solidTexture(4, 4, sf::Color::Red);
    SpriteRenderCmp orphan(owner, target, gone);
    EXPECT_FALSE(orphan.init());
    EXPECT_EQ(orphan.getSprite()->getTextureRect(), sf::IntRect());

    const auto texture = solidTexture(8, 6, sf::Color::Red);
    SpriteRenderCmp whole(owner, target, texture);
    EXPECT_TRUE(whole.init());
    EXPECT_EQ(whole.getSprite()->getTextureRect(), sf::IntRect(0, 0, 8, 6));

    SpriteRenderCmp part(owner, target, texture);
    // A rectangle set before init() must survive it: 2 x 3 stays, where the untouched sprite above
    // took the full 8 x 6.
    part.getSprite()->setTextureRect(sf::IntRect(0, 0, 2, 3));
    EXPECT_TRUE(part.init());
    EXPECT_EQ(part.getSprite()->getTextureRect(), sf::IntRect(0, 0, 2, 3));
}

TEST_F(SpriteRenderCmpTest, DrawsAtTheOwnersPositionOnceUpdated)
{
    const auto texture = solidTexture(4, 4, sf::Color::Red);
    SpriteRenderCmp sprite(owner, target, texture);
    ASSERT_TRUE(sprite.init());
    owner.setPosition(10.f, 12.f);

    // The owner has moved to (10, 12), yet without an update the sprite still paints from the
    // origin. After update() its pixel (1, 1) lands at (10 + 1, 12 + 1) = (11, 13).
    EXPECT_EQ(frame(sprite).getPixel(1, 1), sf::Color::Red);

    sprite.update(0.f);
    const sf::Image shown = frame(sprite);
    EXPECT_EQ(shown.getPixel(1, 1), sf::Color::Black);
    EXPECT_EQ(shown.getPixel(11, 13), sf::Color::Red);
}

TEST_F(SpriteRenderCmpTest, SpritesOutsideTheViewAreLeftOutAndTheRestDrawn)
{
    const auto texture = solidTexture(4, 4, sf::Color::Red);
    SpriteRenderCmp sprite(owner, target, texture);
    ASSERT_TRUE(sprite.init());
    struct Case {
        const char* where;
        sf::Vector2f position;
        float viewRotation;
        bool drawn;
        sf::Vector2u redPixel; // checked where drawn
    };
    // The view shows the world from (100, 100) to (132, 132), one pixel per unit.
    const std::vector<Case> cases = {
        {"inside", {110.f, 110.f}, 0.f, true, {11, 11}},
        {"half over the left edge", {98.f, 110.f}, 0.f, true, {0, 11}},
        {"half over the bottom edge", {110.f, 130.f}, 0.f, true, {11, 31}},
        {"just left of it", {95.f, 110.f}, 0.f, false, {}},
        {"just below it", {110.f, 132.5f}, 0.f, false, {}},
        {"far away", {-400.f, 900.f}, 0.f, false, {}},
        // Turned by 45 degrees, the view's corners reach 6.6 units past the square's sides.
        {"in a corner that only a turned view shows", {95.f, 115.f}, 45.f, true, {}},
    };
    for (const Case& c : cases) {
        sf::View view(sf::FloatRect(100.f, 100.f, 32.f, 32.f));
        view.setRotation(c.viewRotation);
        target.setView(view);
        owner.setPosition(c.position);
        sprite.update(0.f);
        // The counter is static and adds up across draws, so it is reset here to hold this frame's
        // calls alone.
        DrawStats::reset();
        const sf::Image shown = frame(sprite);
        EXPECT_EQ(DrawStats::getDrawCalls(), c.drawn ? 1u : 0u) << c.where;
        // A zero pixel means none was given, as in the turned case, where only the draw count is
        // checked.
        if (c.drawn && c.redPixel != sf::Vector2u()) {
            EXPECT_EQ(shown.getPixel(c.redPixel.x, c.redPixel.y), sf::Color::Red) << c.where;
        }
    }
    target.setView(target.getDefaultView());
}

// The asset cache may replace or drop its entry at any time; the sprite draws on.
TEST_F(SpriteRenderCmpTest, HoldsItsTextureFromInitToTheNextInit)
{
    using Make = std::function<std::unique_ptr<SpriteRenderCmp>(std::weak_ptr<sf::Texture>)>;
    const std::vector<std::pair<const char*, Make>> kinds = {
        {"a sprite", [&](auto texture) { return std::make_unique<SpriteRenderCmp>(owner, target, texture); }},
        {"an animation",
            [&](auto texture) { return std::make_unique<SpriteAnimationCmp>(owner, target, 1, 1, false, 1.f, texture); }},
    };
    for (const auto& [what, make] : kinds) {
        SCOPED_TRACE(what);
        auto texture = solidTexture(4, 4, sf::Color::Red);
        // Watches the texture without keeping it alive. Make takes a weak pointer too, so after
        // the reset below only what init() stored can hold the texture.
        const std::weak_ptr<sf::Texture> handle = texture;
        const auto sprite = make(texture);
        ASSERT_TRUE(sprite->init());
        sprite->setOpaque(true);
        texture.reset();
        EXPECT_EQ(frame(*sprite).getPixel(1, 1), sf::Color::Red);
        EXPECT_TRUE(sprite->paintsOpaquely(sf::FloatRect(0.f, 0.f, 4.f, 4.f)));

        // Nothing else holds it: a new init finds the handle expired, as for a texture never loaded.
        EXPECT_FALSE(sprite->init());
        EXPECT_TRUE(handle.expired());
        EXPECT_EQ(frame(*sprite).getPixel(1, 1), sf::Color::Black);
        EXPECT_FALSE(sprite->paintsOpaquely(sf::FloatRect(0.f, 0.f, 4.f, 4.f)));
    }
}

}
}
