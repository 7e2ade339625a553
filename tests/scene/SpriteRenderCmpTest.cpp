#include "scene/GameObject.hpp"
#include "scene/SpriteRenderCmp.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace loam {
namespace {

std::shared_ptr<sf::Texture> solidTexture(unsigned width, unsigned height, sf::Color color)
{
    sf::Image image;
    image.create(width, height, color);
    auto texture = std::make_shared<sf::Texture>();
    texture->loadFromImage(image);
    return texture;
}

class SpriteRenderCmpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(target.create(32, 32)); }

    sf::Image frame(SpriteRenderCmp& sprite)
    {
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
    std::weak_ptr<sf::Texture> gone = solidTexture(4, 4, sf::Color::Red);
    SpriteRenderCmp orphan(owner, target, gone);
    EXPECT_FALSE(orphan.init());
    EXPECT_EQ(orphan.getSprite()->getTextureRect(), sf::IntRect());

    const auto texture = solidTexture(8, 6, sf::Color::Red);
    SpriteRenderCmp whole(owner, target, texture);
    EXPECT_TRUE(whole.init());
    EXPECT_EQ(whole.getSprite()->getTextureRect(), sf::IntRect(0, 0, 8, 6));

    SpriteRenderCmp part(owner, target, texture);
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

    EXPECT_EQ(frame(sprite).getPixel(1, 1), sf::Color::Red);

    sprite.update(0.f);
    const sf::Image shown = frame(sprite);
    EXPECT_EQ(shown.getPixel(1, 1), sf::Color::Black);
    EXPECT_EQ(shown.getPixel(11, 13), sf::Color::Red);
}

TEST_F(SpriteRenderCmpTest, TextureReleasedAfterInitIsNotDrawn)
{
    auto texture = solidTexture(4, 4, sf::Color::Red);
    SpriteRenderCmp sprite(owner, target, texture);
    ASSERT_TRUE(sprite.init());
    texture.reset();
    EXPECT_EQ(frame(sprite).getPixel(1, 1), sf::Color::Black);
}

}
}
