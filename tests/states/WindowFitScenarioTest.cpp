/*
 * Starts the real states in windows of several shapes and checks that each shows the same content,
 * fitted into the window without being stretched. Every case rebuilds the game in a new window
 * through startOver before entering a state. The play state is checked by mapping the fitted
 * rectangle's corners back to world coordinates, the menu and end screens by their view and the
 * size of their picture.
 */
#include "app/StateNames.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loam {
namespace {

// The real states on the shipped level, in windows of other sizes than the
// screen the Parts assume.
class WindowFitScenarioTest : public test::PlayScenarioFixture {
protected:
    // 2560 x 1080 is wider than 16:9, 1280 x 800 and 800 x 600 are narrower, so bars are needed at
    // the sides as well as above and below.
    const std::vector<sf::Vector2u> sizes {
        {1920, 1080}, {1366, 768}, {1280, 800}, {2560, 1440}, {3840, 2160}, {2560, 1080}, {800, 600}};

    /// A fresh game, as the fixture sets it up, in a window of this size.
    void startOver(sf::Vector2u size)
    {
        // GoogleTest has already run SetUp once for the test, so that game is shut down before its
        // window is replaced and SetUp runs again.
        GameStateManager::getInstance().shutdown();
        window->create(sf::VideoMode(size.x, size.y), "Peaflare", sf::Style::None);
        test::PlayScenarioFixture::SetUp();
    }

    void TearDown() override
    {
        test::PlayScenarioFixture::TearDown();
        window->close();
    }

    static std::string name(sf::Vector2u size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

    static sf::IntRect textureRectOf(const std::string& id)
    {
        return object(id)->getComponent<SpriteRenderCmp>()->getSprite()->getTextureRect();
    }

    void expectDesignView(sf::Vector2u size) const
    {
        const sf::View& view = window->getView();
        EXPECT_EQ(view.getSize(), sf::Vector2f(1920.f, 1080.f));
        EXPECT_EQ(view.getCenter(), sf::Vector2f(960.f, 540.f));
        // The view's size stays the same and only the viewport follows the window: 1280 x 800 fits
        // 1280 x 720, so it covers 0.9 of the height, starting at 0.05.
        EXPECT_EQ(view.getViewport(), DesignSpace::viewport(size));
    }
};

TEST_F(WindowFitScenarioTest, TheCameraShowsTheSameWorldAreaInTheFittedRectangleOnEveryWindow)
{
    for (const sf::Vector2u size : sizes) {
        SCOPED_TRACE(name(size));
        startOver(size);
        ASSERT_EQ(enter(StateName::Play), "");
        test::runFrames(2);

        const sf::View& view = window->getView();
        // The camera shows 0.21 of the design size each way: 1920 * 0.21 = 403.2 and 1080 * 0.21 =
        // 226.8.
        EXPECT_NEAR(view.getSize().x, 403.2f, 1e-3f);
        EXPECT_NEAR(view.getSize().y, 226.8f, 1e-3f);
        EXPECT_EQ(view.getViewport(), DesignSpace::viewport(size));

        // The world under the fitted rectangle's corners is the same area on every window.
        const sf::IntRect fitted = DesignSpace::pixelRect(size);
        // Maps through the view the window currently has, so viewport and pixel rectangle are
        // checked against each other.
        const sf::Vector2f topLeft = window->mapPixelToCoords({fitted.left, fitted.top});
        const sf::Vector2f bottomRight
            = window->mapPixelToCoords({fitted.left + fitted.width, fitted.top + fitted.height});
        EXPECT_NEAR(bottomRight.x - topLeft.x, 403.2f, 0.5f);
        EXPECT_NEAR(bottomRight.y - topLeft.y, 226.8f, 0.5f);
        const sf::Vector2f centre = view.getCenter();
        EXPECT_NEAR((topLeft.x + bottomRight.x) * 0.5f, centre.x, 0.5f);
        EXPECT_NEAR((topLeft.y + bottomRight.y) * 0.5f, centre.y, 0.5f);
    }
}

TEST_F(WindowFitScenarioTest, TheMenuAndEndScreensKeepTheirDesignSizedPicturesOnEveryWindow)
{
    for (const sf::Vector2u size : sizes) {
        SCOPED_TRACE(name(size));
        startOver(size);
        ASSERT_EQ(enter(StateName::Menu), "");
        expectDesignView(size);
        EXPECT_EQ(textureRectOf("Startscreen"), sf::IntRect(0, 0, 1920, 1080));

        ASSERT_EQ(enter(StateName::End), "");
        expectDesignView(size);
        EXPECT_EQ(textureRectOf("endScreen"), sf::IntRect(0, 0, 1920, 1080));
    }
}

}
}
