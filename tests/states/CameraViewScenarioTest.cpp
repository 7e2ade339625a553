#include "app/StateNames.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/ViewArea.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace loam {
namespace {

// On the shipped level, entered from the menu as the Play button does. Each frame the game draws
// is set against the same state drawn once more with the camera's view installed first: a layer
// drawn in another frame's view slides against the rest by the distance the view moved.
class CameraViewScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        enter(StateName::Menu);
        ASSERT_EQ(enter(StateName::Play), "");
        ASSERT_TRUE(current(play));
        const auto player = object("Player");
        ASSERT_NE(player, nullptr);
        camera = player->getComponent<CameraCmp>();
        ASSERT_NE(camera, nullptr);
    }

    sf::Image shot() const
    {
        sf::Texture texture;
        texture.create(window->getSize().x, window->getSize().y);
        texture.update(*window);
        return texture.copyToImage();
    }

    /// How many pixels of the frame just drawn differ from the same state drawn in its own view.
    std::size_t pixelsOffTheFramesView() const
    {
        const sf::Image drawn = shot();
        window->setView(DesignSpace::fittedView(camera->getView(), window->getSize()));
        play->draw();
        const sf::Image reference = shot();
        const sf::Uint8* a = drawn.getPixelsPtr();
        const sf::Uint8* b = reference.getPixelsPtr();
        const std::size_t count = static_cast<std::size_t>(drawn.getSize().x) * drawn.getSize().y;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < count; ++i)
            differing += std::memcmp(a + 4 * i, b + 4 * i, 4) != 0 ? 1 : 0;
        return differing;
    }

    std::shared_ptr<CameraCmp> camera;
};

TEST_F(CameraViewScenarioTest, EveryLayerOfAFrameIsDrawnInThatFramesView)
{
    using Key = sf::Keyboard::Key;
    const struct {
        const char* name;
        int frames;
        std::vector<Key> held;
        bool shake;
        bool viewMoves;
    } phases[] = {
        {"the first frame, after the start screen's view", 1, {}, false, true},
        {"walking right", 30, {Key::D}, false, true},
        {"walking down", 30, {Key::S}, false, true},
        {"walking up and left", 30, {Key::W, Key::A}, false, true},
        {"standing", 30, {}, false, false},
        {"standing while the view shakes", 30, {}, true, true},
    };
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.name);
        for (const Key key : phase.held)
            press(key);
        if (phase.shake)
            camera->shake();
        for (int frame = 0; frame < phase.frames; ++frame) {
            const sf::Vector2f before = window->getView().getCenter();
            test::runFrames(1);
            ASSERT_TRUE(current(play));
            // The camera centres on the farmer before he moves in an update, so a phase's
            // first frame may still show the last phase's motion.
            if (frame > 0) {
                EXPECT_EQ(window->getView().getCenter() != before, phase.viewMoves) << "frame " << frame;
            }
            ASSERT_EQ(pixelsOffTheFramesView(), 0u) << "frame " << frame;
        }
        for (const Key key : phase.held)
            release(key);
    }
}

// The shipped garden is 960 x 960 world pixels, larger than the view both ways: wherever the
// farmer stands, the view shows the map and nothing beyond it, and at an edge it lies on it.
TEST_F(CameraViewScenarioTest, TheViewStaysOnTheMapWhereverTheFarmerStands)
{
    const sf::FloatRect map(0.f, 0.f, 960.f, 960.f);
    const auto farmer = object("Player");
    const struct {
        const char* where;
        sf::Vector2f position;
        bool west, east, north, south;
    } cases[] = {
        {"the middle", {464.f, 464.f}, false, false, false, false},
        {"the east fence", {930.f, 464.f}, false, true, false, false},
        {"the west fence", {2.f, 464.f}, true, false, false, false},
        {"the north-west corner", {2.f, 2.f}, true, false, true, false},
        {"the south-east corner", {930.f, 930.f}, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        farmer->setPosition(c.position);
        test::runFrames(2);
        const sf::FloatRect shown = ViewArea::of(window->getView());
        EXPECT_GE(shown.left, map.left - 1e-3f);
        EXPECT_GE(shown.top, map.top - 1e-3f);
        EXPECT_LE(shown.left + shown.width, map.width + 1e-3f);
        EXPECT_LE(shown.top + shown.height, map.height + 1e-3f);
        EXPECT_EQ(std::abs(shown.left) < 1e-3f, c.west);
        EXPECT_EQ(std::abs(shown.left + shown.width - map.width) < 1e-3f, c.east);
        EXPECT_EQ(std::abs(shown.top) < 1e-3f, c.north);
        EXPECT_EQ(std::abs(shown.top + shown.height - map.height) < 1e-3f, c.south);
    }
}

}
}
