/*
 * Checks how SpriteAnimationCmp turns elapsed time into a frame and a texture rectangle, and where
 * it puts its sprite. The tests build the component on a blank sheet, call init(), add animations
 * as pairs of key and frame count, then call update() and read the component's state back. Nothing
 * is drawn, so the pixels of the sheets do not matter, only their sizes.
 */
#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace loam {
namespace {

class SpriteAnimationCmpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(target.create(8, 8)); }

    std::shared_ptr<sf::Texture> sheet(unsigned width, unsigned height)
    {
        auto texture = std::make_shared<sf::Texture>();
        texture->create(width, height);
        // The component takes a weak handle and gets hold of the texture in init(), so without
        // this reference a sheet passed as a temporary would be gone before init() ran.
        textures.push_back(texture);
        return texture;
    }

    sf::RenderTexture target;
    GameObject owner {"animated"};
    std::vector<std::shared_ptr<sf::Texture>> textures;
};

TEST_F(SpriteAnimationCmpTest, FrameArithmetic)
{
    struct Case {
        const char* name;
        int columns;
        int rows;
        bool vertical;
        sf::Vector2u sheetSize;
        std::vector<std::pair<int, int>> animations;
        int animation;
        float elapsedBefore;
        float deltaTime;
        float elapsedAfter;
        int frame;
        sf::IntRect rect;
    };
    // The row comes from the order of adding, not from the key. In the second case 13.5 is cut to
    // 13, 13 % 4 = 1, and key 5 was added second, so the rectangle starts at (1 * 8, 1 * 8). In
    // the vertical case the axes swap: frame 4 gives y = 32 and the second animation x = 8.
    const std::vector<Case> cases {
        {"half a second at 16 fps", 8, 4, false, {64, 32}, {{2, 8}}, 2, 0.f, 0.5f, 8.f, 0, {0, 0, 8, 8}},
        {"13.5 frames into a 4-frame row", 8, 4, false, {64, 32}, {{2, 8}, {5, 4}}, 5, 13.5f, 0.f, 13.5f, 1,
            {8, 8, 8, 8}},
        {"frames down a column", 4, 8, true, {32, 64}, {{1, 3}, {2, 8}}, 2, 0.f, 0.25f, 4.f, 4, {8, 32, 8, 8}},
        {"remainder pixels are dropped", 8, 4, false, {67, 35}, {{7, 2}, {2, 8}}, 2, 2.f, 0.125f, 4.f, 4,
            {32, 8, 8, 8}},
    };
    for (const Case& c : cases) {
        SpriteAnimationCmp sprite(owner, target, c.columns, c.rows, c.vertical, 16.f, sheet(c.sheetSize.x, c.sheetSize.y));
        ASSERT_TRUE(sprite.init()) << c.name;
        sprite.addAnimations(c.animations);
        sprite.setAnimation(c.animation);
        // The clock counts frames, not seconds: at 16 fps an update of 0.125 s takes it from 2 to
        // 4.
        sprite.elapsedFrames = c.elapsedBefore;
        sprite.update(c.deltaTime);
        EXPECT_FLOAT_EQ(sprite.elapsedFrames, c.elapsedAfter) << c.name;
        EXPECT_EQ(sprite.currentFrame, c.frame) << c.name;
        EXPECT_EQ(sprite.getSprite()->getTextureRect(), c.rect) << c.name;
    }
}

TEST_F(SpriteAnimationCmpTest, SetAnimationIgnoresKeysWithoutFramesAndKeepsTheClock)
{
    SpriteAnimationCmp sprite(owner, target, 8, 4, false, 16.f, sheet(64, 32));
    ASSERT_TRUE(sprite.init());
    sprite.addAnimations({{2, 8}, {3, 0}, {4, 6}, {2, 5}});
    // A key given twice takes the later count, 5 in place of 8, and an unknown key has 0 frames.
    EXPECT_EQ(sprite.getFrameCount(2), 5);
    EXPECT_EQ(sprite.getFrameCount(9), 0);

    sprite.update(0.25f);
    ASSERT_EQ(sprite.currentFrame, 4);
    sprite.setAnimation(9);
    sprite.setAnimation(3);
    EXPECT_EQ(sprite.getAnimation(), 2);

    sprite.setAnimation(4);
    EXPECT_EQ(sprite.getAnimation(), 4);
    EXPECT_EQ(sprite.currentFrame, 4);
    EXPECT_FLOAT_EQ(sprite.elapsedFrames, 4.f);

    // The repeated key 2 keeps its first row.
    sprite.setAnimation(2);
    sprite.update(0.f);
    // Frame 4 % 5 = 4 gives x = 32, and row 0 gives y = 0.
    EXPECT_EQ(sprite.getSprite()->getTextureRect(), sf::IntRect(32, 0, 8, 8));
}

TEST_F(SpriteAnimationCmpTest, AnimationWithoutFramesKeepsTheFrameItShows)
{
    // In the second list key 2 is the current one: with key 5 the frame would become 16 % 3 = 1
    // instead of staying 3.
    for (const std::vector<std::pair<int, int>>& animations : {std::vector<std::pair<int, int>> {},
             std::vector<std::pair<int, int>> {{5, 3}, {2, 0}}}) {
        SpriteAnimationCmp sprite(owner, target, 8, 4, false, 16.f, sheet(64, 32));
        ASSERT_TRUE(sprite.init());
        sprite.addAnimations(animations);
        sprite.currentFrame = 3;
        sprite.update(1.f);
        EXPECT_FLOAT_EQ(sprite.elapsedFrames, 16.f);
        EXPECT_EQ(sprite.currentFrame, 3);
        // Writing currentFrame directly does not move the rectangle, which still shows the first
        // cell.
        EXPECT_EQ(sprite.getSprite()->getTextureRect(), sf::IntRect(0, 0, 8, 8));
    }
}

TEST_F(SpriteAnimationCmpTest, TheSpriteIsDrawnAtItsOwnersPositionPlusTheDrawOffset)
{
    SpriteAnimationCmp sprite(owner, target, 8, 4, false, 16.f, sheet(64, 32));
    ASSERT_TRUE(sprite.init());
    sprite.addAnimations({{2, 8}});
    owner.setPosition(100.f, 50.f);
    sprite.update(0.f);
    EXPECT_EQ(sprite.getSprite()->getPosition(), sf::Vector2f(100.f, 50.f));

    sprite.setDrawOffset(sf::Vector2f(-8.f, -8.f));
    owner.setPosition(120.f, 60.f);
    sprite.update(0.f);
    EXPECT_EQ(sprite.getSprite()->getPosition(), sf::Vector2f(112.f, 52.f));
}

}
}
