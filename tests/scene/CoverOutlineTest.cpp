#include "scene/CoverOutline.hpp"
#include "scene/GameObject.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "support/TestSupport.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace loam {
namespace {

using test::solidTexture;

bool near(sf::Color a, sf::Color b)
{
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// The farmer, a 10 x 16 red block at (20, 20) in a depth-sorted layer, and a green block (a tree
// top of a later layer, or a plant deeper than him in his own) that may cover part of him. Each
// frame is set against the same scene drawn with no outline.
class CoverOutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        ASSERT_TRUE(target.create(64, 64));
        render.addLayer("Objects", 0, true);
        render.addLayer("Treetops", 1, false);
        farmer = make("Player", 20.f, 20.f, solidTexture(10, 16, sf::Color::Red));
        farmer.object->setSortOffset({0.f, 12.f});
        render.addToLayer("Objects", farmer.sprite);
    }
    void TearDown() override { test::resetGame(); }

    struct Thing {
        std::shared_ptr<GameObject> object;
        std::shared_ptr<SpriteRenderCmp> sprite;
    };

    Thing make(const std::string& id, float x, float y, std::shared_ptr<sf::Texture> texture)
    {
        textures.push_back(texture);
        auto object = std::make_shared<GameObject>(id);
        object->setPosition(x, y);
        auto sprite = std::make_shared<SpriteRenderCmp>(*object, target, texture);
        object->addComponent(sprite);
        object->init();
        sprite->update(0.f);
        return {object, sprite};
    }

    sf::Image frame(bool outlined)
    {
        render.setOutlined(outlined ? farmer.sprite : std::weak_ptr<SpriteRenderCmp>());
        target.clear(sf::Color::Black);
        render.draw();
        target.display();
        return target.getTexture().copyToImage();
    }

    /// The pixels where the outlined frame differs from the plain one.
    std::vector<sf::Vector2u> changed()
    {
        const sf::Image plain = frame(false);
        const sf::Image outlined = frame(true);
        shown = outlined;
        std::vector<sf::Vector2u> pixels;
        for (unsigned y = 0; y < plain.getSize().y; ++y) {
            for (unsigned x = 0; x < plain.getSize().x; ++x) {
                if (plain.getPixel(x, y) != outlined.getPixel(x, y))
                    pixels.emplace_back(x, y);
            }
        }
        return pixels;
    }

    RenderManager& render = RenderManager::getInstance();
    sf::RenderTexture target;
    Thing farmer;
    sf::Image shown;
    std::vector<std::shared_ptr<sf::Texture>> textures;
};

TEST_F(CoverOutlineTest, WhereSomethingDrawnAfterTheFarmerCoversHimHisOutlineShowsAndNowhereElse)
{
    struct Case {
        std::string name;
        std::string layer;
        /// The cover's top: its foot (top + 12) sorts it against the farmer's (32).
        float top;
    };
    const std::vector<Case> cases {{"a tree top", "Treetops", 26.f}, {"a plant in front of him", "Objects", 26.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Thing cover = make("Cover" + c.name, 25.f, c.top, solidTexture(12, 12, sf::Color::Green));
        cover.object->setSortOffset({0.f, 12.f});
        render.addToLayer(c.layer, cover.sprite);

        const std::vector<sf::Vector2u> pixels = changed();
        ASSERT_FALSE(pixels.empty());
        // Only pixels of the cover change, and only within a pixel of the farmer's body.
        for (const sf::Vector2u& pixel : pixels) {
            EXPECT_TRUE(pixel.x >= 25 && pixel.x < 37 && pixel.y >= 26 && pixel.y < 38) << pixel.x << ", " << pixel.y;
            EXPECT_TRUE(pixel.x <= 30 && pixel.y <= 36) << pixel.x << ", " << pixel.y;
        }
        // The ring just outside his right edge and his feet, under the cover.
        EXPECT_EQ(shown.getPixel(30, 30), CoverOutline::kColour);
        EXPECT_EQ(shown.getPixel(27, 36), CoverOutline::kColour);
        // Inside him, the cover tinted by the faint fill.
        const float fill = static_cast<float>(CoverOutline::kFillAlpha) / 255.f;
        const auto mix = [&](sf::Uint8 over, sf::Uint8 under) {
            return static_cast<sf::Uint8>(static_cast<float>(over) * fill + static_cast<float>(under) * (1.f - fill) + 0.5f);
        };
        const sf::Color tinted(mix(CoverOutline::kColour.r, 0), mix(CoverOutline::kColour.g, 255),
            mix(CoverOutline::kColour.b, 0));
        EXPECT_TRUE(near(shown.getPixel(27, 30), tinted));
        // Beyond the ring the cover, where he is not covered he himself, as drawn.
        EXPECT_EQ(shown.getPixel(33, 30), sf::Color::Green);
        EXPECT_EQ(shown.getPixel(22, 22), sf::Color::Red);

        cover.object->setActive(false);
    }
}

TEST_F(CoverOutlineTest, NothingChangesWhereNothingCoversHim)
{
    // Beside him, under him in his own layer (drawn before him), and his own drawings.
    const Thing beside = make("Beside", 40.f, 20.f, solidTexture(12, 12, sf::Color::Green));
    render.addToLayer("Treetops", beside.sprite);
    const Thing behind = make("Behind", 24.f, 14.f, solidTexture(12, 12, sf::Color::Blue));
    behind.object->setSortOffset({0.f, 12.f});
    render.addToLayer("Objects", behind.sprite);
    auto hat = std::make_shared<SpriteRenderCmp>(*farmer.object, target, solidTexture(6, 3, sf::Color::Yellow));
    farmer.object->addComponent(hat);
    hat->init();
    hat->update(0.f);
    render.addToLayer("Treetops", hat);

    EXPECT_TRUE(changed().empty());

    // Once he walks under the one beside him, it does.
    farmer.object->setPosition(34.f, 20.f);
    farmer.sprite->update(0.f);
    hat->update(0.f);
    EXPECT_FALSE(changed().empty());
}

}
}
