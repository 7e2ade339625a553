/*
 * Checks the order in which the render manager draws its layers and their entries, and when a
 * screen may leave out its clear. Squares add their owner's id to a shared log as they are drawn,
 * so a frame's order can be compared as a list; where the result on screen matters, pixels are
 * read back from a render texture. The manager is a singleton whose layers would outlast a test,
 * so the fixture resets the game before and after each one. The tests keep the drawn objects alive
 * themselves, since the manager's entries do not.
 */
#include "physics/PhysicsFixtures.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "support/TestSupport.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace loam {
namespace {

using Log = std::vector<std::string>;

// A 20 x 20 square at its owner's position that notes each draw.
class SquareCmp : public IRenderComponent {
public:
    // The log is kept by reference and has to outlive the square.
    SquareCmp(GameObject& owner, sf::RenderTarget& target, sf::Color color, Log& log)
        : IRenderComponent(owner, target)
        , color(color)
        , log(log)
    {
    }
    bool init() override { return true; }
    void update(float) override {}
    void draw() override
    {
        // Notes the owner and not the component, so two components of one object leave the same id
        // twice.
        log.push_back(gameObject.getId());
        sf::RectangleShape square({20.f, 20.f});
        square.setPosition(gameObject.getPosition());
        square.setFillColor(color);
        renderWindow.draw(square);
    }

private:
    sf::Color color;
    Log& log;
};

// A square that its layer draws over everything else there.
class LabelCmp : public SquareCmp {
public:
    using SquareCmp::SquareCmp;
    // The only difference from a plain square, so a change in the drawing order can come from
    // nothing else.
    bool drawnOverItsLayer() const override { return true; }
};

/// What a screen does before its layers: clear, unless the first of them covers the view.
void clearUnlessCovered(const RenderManager& render, sf::RenderTarget& target)
{
    // Has to be asked before the layers are drawn: a clear that is left out keeps the last frame's
    // pixels wherever nothing is painted over them.
    if (!render.coversView(target))
        target.clear(sf::Color::Black);
}

// Offers a 64 x 64 target, a factory for logged squares and a way to read a pixel back. The
// manager is held by reference, so layers made through it belong to the one shared instance.
class RenderManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        ASSERT_TRUE(target.create(64, 64));
        // A new render texture has undefined contents, so it needs a known colour before pixels
        // are compared.
        target.clear(sf::Color::Black);
    }
    void TearDown() override { test::resetGame(); }

    // Owns both halves of a drawn thing. Letting go of it is how a test makes the manager's entry
    // expire.
    struct Thing {
        std::shared_ptr<GameObject> object;
        std::shared_ptr<SquareCmp> square;
    };

    // All things stand at x = 0, so squares whose y values differ by less than 20 overlap and the
    // pixel they share shows which was drawn last. The result has to be kept by the caller, or the
    // entry expires.
    Thing make(const std::string& id, float y, sf::Color color = sf::Color::White)
    {
        auto object = std::make_shared<GameObject>(id);
        object->setPosition(0.f, y);
        auto square = std::make_shared<SquareCmp>(*object, target, color, log);
        object->addComponent(square);
        return {object, square};
    }

    sf::Color pixel(unsigned x, unsigned y)
    {
        // The texture shows what was drawn only after display has been called.
        target.display();
        return target.getTexture().copyToImage().getPixel(x, y);
    }

    RenderManager& render = RenderManager::getInstance();
    sf::RenderTexture target;
    Log log;
};

TEST_F(RenderManagerTest, YSortedLayerDrawsTheLowerFootOnTopFromTheNextFrameOn)
{
    render.addLayer("Objects", 0, true);
    const Thing red = make("red", 10.f, sf::Color::Red);
    const Thing blue = make("blue", 5.f, sf::Color::Blue);
    render.addToLayer("Objects", red.square);
    render.addToLayer("Objects", blue.square);

    render.draw();
    // Red covers rows 10 to 29 and blue 5 to 24, so row 15 lies in both. Red wins by its larger y
    // although it was added first.
    EXPECT_EQ(pixel(5, 15), sf::Color::Red);

    // Blue now covers rows 20 to 39 and its key of 20 passes red's 10, so the layer has to be
    // sorted again at each draw and not only when an entry is added.
    blue.object->setPosition(0.f, 20.f);
    render.draw();
    EXPECT_EQ(pixel(5, 25), sf::Color::Blue);

    // The key is position.y + sortOffset.y.
    red.object->setSortOffset({0.f, 100.f});
    // Red's key becomes 10 + 100 = 110 against blue's 20, though red itself has not moved.
    render.draw();
    EXPECT_EQ(pixel(5, 25), sf::Color::Red);
}

TEST_F(RenderManagerTest, LabelsAreDrawnOverEveryBodyOfTheirLayerInTheLayersOrderAndUnderLaterLayers)
{
    render.addLayer("Objects", 0, true);
    render.addLayer("Treetops", 1, false);
    const Thing deep = make("deep", 15.f, sf::Color::Red);
    const Thing shallow = make("shallow", 5.f);
    auto label = std::make_shared<LabelCmp>(*shallow.object, target, sf::Color::Green, log);
    shallow.object->addComponent(label);
    // Made here but not added to the layer until later, so the first frame is drawn without it.
    auto deepLabel = std::make_shared<LabelCmp>(*deep.object, target, sf::Color::Yellow, log);
    deep.object->addComponent(deepLabel);
    const Thing top = make("top", 22.f, sf::Color::Blue);
    render.addToLayer("Treetops", top.square);
    // The label goes in ahead of both bodies, and the deep body ahead of the shallow one, so the
    // expected order cannot come from the order of adding.
    render.addToLayer("Objects", label);
    render.addToLayer("Objects", deep.square);
    render.addToLayer("Objects", shallow.square);

    render.draw();
    // The first "shallow" is the body and the second its label, drawn after the deeper body.
    EXPECT_EQ(log, (Log {"shallow", "deep", "shallow", "top"}));
    // The shallow owner's label lies over the deeper body drawn over its owner, and under the later layer.
    EXPECT_EQ(pixel(5, 18), sf::Color::Green);
    // Row 23 lies in the label (5 to 24), the deep body (15 to 34) and the tree top (22 to 41);
    // the later layer wins.
    EXPECT_EQ(pixel(5, 23), sf::Color::Blue);

    render.addToLayer("Objects", deepLabel);
    log.clear();
    render.draw();
    // Labels come after all the bodies and among themselves follow depth: 5, then 15. Row 18 lies
    // in both labels, so it turns from green to yellow.
    EXPECT_EQ(log, (Log {"shallow", "deep", "shallow", "deep", "top"}));
    EXPECT_EQ(pixel(5, 18), sf::Color::Yellow);
}

TEST_F(RenderManagerTest, UnsortedLayerKeepsInsertionOrderAndLayersGoByAscendingOrder)
{
    render.addLayer("top", 5, false);
    render.addLayer("bottom", -1, false);
    render.addLayer("middle", 0, false);
    // Sorting by depth would draw "high" (0) before "low" (30); the expected log has them the
    // other way round, as they were added.
    const Thing low = make("low", 30.f);
    const Thing high = make("high", 0.f);
    const Thing mid = make("mid", 0.f);
    const Thing last = make("last", 0.f);
    render.addToLayer("top", last.square);
    render.addToLayer("middle", mid.square);
    render.addToLayer("bottom", low.square);
    render.addToLayer("bottom", high.square);

    render.draw();
    EXPECT_EQ(log, (Log {"low", "high", "mid", "last"}));
    ASSERT_EQ(render.getLayers().size(), 3u);
    // The list itself is in ascending order, -1, 0, 5, whatever the order in which the layers were
    // made.
    EXPECT_EQ(render.getLayers().front().name, "bottom");
    EXPECT_EQ(render.getLayers().back().name, "top");
}

TEST_F(RenderManagerTest, ExpiredEntriesAreDroppedAndInactiveOwnersSkippedButKept)
{
    render.addLayer("Objects", 0, true);
    std::vector<Thing> things;
    Log expected;
    // Depths run against insertion order, with expired and inactive entries
    // scattered between the live ones.
    for (int i = 0; i < 30; ++i) {
        const std::string id = "thing" + std::to_string(i);
        // Runs from 300 for thing0 down to 10 for thing29, so drawing by depth means counting i
        // downwards.
        things.push_back(make(id, static_cast<float>(300 - 10 * i)));
        render.addToLayer("Objects", things.back().square);
    }
    std::size_t kept = 0;
    // Goes from 29 to 0 to build the expected log in drawing order.
    for (int i = 29; i >= 0; --i) {
        if (i % 3 == 0) {
            // Releases the object and its square together. These were the only owners, so the
            // layer's entry expires; this happens to 10 of the 30.
            things[i] = {};
            continue;
        }
        ++kept;
        // Of the 20 that remain, 5, 10, 20 and 25 are made inactive, which leaves 16 to be drawn;
        // 0 and 15 have already been released above.
        if (i % 5 == 0)
            things[i].object->setActive(false);
        else
            expected.push_back("thing" + std::to_string(i));
    }

    render.draw();
    EXPECT_EQ(log, expected);
    // The size counts the 4 inactive entries too, so it is 20 and not 16: only expired ones leave
    // the layer.
    EXPECT_EQ(render.getLayerSize("Objects"), kept);

    log.clear();
    // A second draw shows that dropping the expired entries left the others whole and in order.
    render.draw();
    EXPECT_EQ(log, expected);
}

TEST_F(RenderManagerTest, DuplicateAndMissingLayersAreReportedAndChangeNothing)
{
    render.addLayer("hud", 1, false);
    const Thing first = make("first", 0.f);
    render.addToLayer("hud", first.square);

    test::CaptureStream err(std::cerr);
    // Differs from the first call in both order and sorting, so the order of 1 checked below shows
    // that the existing layer was not overwritten.
    render.addLayer("hud", 7, true);
    render.addToLayer("map", first.square);
    EXPECT_EQ(err.text(), "Layer 'hud' already exists\nLayer 'map' Does not exist '\n");

    ASSERT_EQ(render.getLayers().size(), 1u);
    EXPECT_EQ(render.getLayers()[0].order, 1);
    EXPECT_EQ(render.getLayerSize("hud"), 1u);

    // The entry refused above was not set aside for later: once the layer exists, "first" is still
    // drawn only once, from "hud".
    render.addLayer("map", 0, false);
    render.draw();
    EXPECT_EQ(log, (Log {"first"}));
}

TEST_F(RenderManagerTest, ClearedLayersDrawNothingAndRefuseEntriesUntilMadeAgain)
{
    render.addLayer("Objects", 0, true);
    const Thing below = make("below", 50.f);
    const Thing above = make("above", 0.f);
    render.addToLayer("Objects", below.square);
    render.clearLayers();
    // With no layers left, drawing is allowed and simply does nothing.
    render.draw();
    EXPECT_TRUE(log.empty());

    test::CaptureStream err(std::cerr);
    render.addToLayer("Objects", below.square);
    EXPECT_EQ(err.text(), "Layer 'Objects' Does not exist '\n");

    // A name once made y-sorted stays sorted, and an entry added twice is drawn twice.
    render.addLayer("Objects", 0, false);
    render.addToLayer("Objects", below.square);
    render.addToLayer("Objects", above.square);
    render.addToLayer("Objects", above.square);
    render.draw();
    // The order of adding would give "below" first; keys of 0, 0 and 50 put it last, although the
    // layer was made again with sorting off.
    EXPECT_EQ(log, (Log {"above", "above", "below"}));
}

TEST_F(RenderManagerTest, TheClearIsLeftOutOnlyUnderAPictureThatCoversTheWholeView)
{
    // A see-through picture that claims to be opaque shows whether the clear ran: over the clear
    // it mixes with black, without it with the red left from before.
    sf::Image image;
    // At alpha 128 blue over black leaves no red at all, while over the old red about 127 remains,
    // so red == 0 tells that the clear ran.
    image.create(64, 64, sf::Color(0, 0, 255, 128));
    const auto texture = std::make_shared<sf::Texture>();
    ASSERT_TRUE(texture->loadFromImage(image));

    // Each case starts from a picture that covers the view and changes one thing about it. The
    // lambdas capture nothing, which lets them be stored as plain function pointers.
    struct Case {
        const char* name;
        void (*change)(sf::RenderTexture&, SpriteRenderCmp&, GameObject&, RenderManager&);
        bool clears;
    };
    const Case cases[] = {
        {"covers the view", [](sf::RenderTexture&, SpriteRenderCmp&, GameObject&, RenderManager&) {}, false},
        {"not marked opaque",
            [](sf::RenderTexture&, SpriteRenderCmp& picture, GameObject&, RenderManager&) { picture.setOpaque(false); },
            true},
        {"one pixel short",
            [](sf::RenderTexture&, SpriteRenderCmp& picture, GameObject&, RenderManager&) {
                // Leaves the column at x = 0 uncovered, which is enough to need the clear.
                picture.getSprite()->setPosition(1.f, 0.f);
            },
            true},
        {"turned",
            [](sf::RenderTexture&, SpriteRenderCmp& picture, GameObject&, RenderManager&) {
                // Turned half round about its centre the picture still fills the same 64 x 64
                // pixels, yet any turn counts as not covering: an unneeded clear costs time, a
                // missing one leaves old pixels.
                picture.getSprite()->setOrigin(32.f, 32.f);
                picture.getSprite()->setPosition(32.f, 32.f);
                picture.getSprite()->setRotation(180.f);
            },
            true},
        {"tinted see-through",
            [](sf::RenderTexture&, SpriteRenderCmp& picture, GameObject&, RenderManager&) {
                // One step below full alpha is already see-through.
                picture.getSprite()->setColor(sf::Color(255, 255, 255, 254));
            },
            true},
        {"owner inactive",
            [](sf::RenderTexture&, SpriteRenderCmp&, GameObject& owner, RenderManager&) { owner.setActive(false); },
            true},
        {"a layer below it",
            [](sf::RenderTexture&, SpriteRenderCmp&, GameObject&, RenderManager& render) {
                // Order 0 comes before the picture's layer at 1, so the picture is no longer in
                // the first layer, even though the new one is empty.
                render.addLayer("below", 0, false);
            },
            true},
    };
    for (const Case& c : cases) {
        test::resetGame();
        target.setView(target.getDefaultView());
        target.clear(sf::Color::Red);
        // The picture refers to its owner, so the owner is declared first and destroyed last.
        GameObject owner("picture");
        auto picture = std::make_shared<SpriteRenderCmp>(owner, target, texture);
        ASSERT_TRUE(picture->init());
        picture->setOpaque(true);
        render.addLayer("hud", 1, false);
        render.addToLayer("hud", picture);
        // Runs once the picture is in its layer, so a case can alter the picture, its owner or the
        // layers around it.
        c.change(target, *picture, owner, render);

        clearUnlessCovered(render, target);
        render.draw();
        // In the cases where the picture is drawn it lies over this pixel, so the red left there
        // depends on the clear alone.
        const sf::Color shown = pixel(40, 20);
        EXPECT_EQ(shown.r == 0, c.clears) << c.name << ": " << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
    }

    // Nor under a depth-sorted layer, whose first entry need not be drawn first.
    test::resetGame();
    target.setView(target.getDefaultView());
    target.clear(sf::Color::Red);
    GameObject owner("picture");
    auto picture = std::make_shared<SpriteRenderCmp>(owner, target, texture);
    ASSERT_TRUE(picture->init());
    picture->setOpaque(true);
    // The picture is as in the covering case; what decides here is that the layer is sorted.
    render.addLayer("Objects", 1, true);
    render.addToLayer("Objects", picture);
    clearUnlessCovered(render, target);
    render.draw();
    EXPECT_EQ(pixel(40, 20).r, 0);
}

TEST_F(RenderManagerTest, LeavingOutTheClearUnderAnOpaquePictureChangesNoPixel)
{
    sf::Image image;
    image.create(64, 64, sf::Color(20, 140, 60));
    // A diagonal in another colour makes a shifted picture show up in the comparison, which a
    // plain one would hide.
    for (unsigned x = 0; x < 64; ++x)
        image.setPixel(x, x, sf::Color(250, 240, 10));
    const auto texture = std::make_shared<sf::Texture>();
    ASSERT_TRUE(texture->loadFromImage(image));
    GameObject owner("picture");
    auto picture = std::make_shared<SpriteRenderCmp>(owner, target, texture);
    ASSERT_TRUE(picture->init());
    render.addLayer("hud", 1, false);
    render.addToLayer("hud", picture);
    // Being see-through, this square mixes with what lies beneath it, so a wrong background would
    // show through it too.
    const Thing square = make("square", 10.f, sf::Color(255, 255, 255, 100));
    render.addToLayer("hud", square.square);

    const auto shot = [&](bool opaque) {
        picture->setOpaque(opaque);
        // Stands for the last frame's leftovers: with the clear left out, red would remain
        // wherever the picture failed to paint.
        target.clear(sf::Color::Red);
        clearUnlessCovered(render, target);
        render.draw();
        target.display();
        return target.getTexture().copyToImage();
    };
    const sf::Image cleared = shot(false);
    const sf::Image skipped = shot(true);
    ASSERT_EQ(skipped.getSize(), cleared.getSize());
    for (unsigned y = 0; y < 64; ++y) {
        for (unsigned x = 0; x < 64; ++x)
            ASSERT_EQ(skipped.getPixel(x, y), cleared.getPixel(x, y)) << x << "," << y;
    }
}

TEST_F(RenderManagerTest, EveryLayerOfAFrameIsDrawnInTheCamerasViewOfThatFrame)
{
    // The camera follows a 20 x 20 frame and shows about 160 x 90 world pixels, one a pixel.
    sf::RenderTexture wide;
    ASSERT_TRUE(wide.create(160, 90));
    const auto farmer = std::make_shared<GameObject>("farmer");
    test::addAnimation(*farmer, 20, 20);
    // The camera shows 0.42 of the size it is given, so dividing by 0.42 first gives a view of 160
    // x 90, the size of the target.
    const auto camera = std::make_shared<CameraCmp>(*farmer, wide, sf::Vector2f(160.f, 90.f) / 0.42f);
    camera->setTarget(farmer);
    ASSERT_TRUE(camera->init());
    // Takes the centre the view should have and places the 20 x 20 frame half its size up and to
    // the left of it. The camera is only updated here; its view reaches the target when the
    // manager draws.
    const auto follow = [&](float x, float y) {
        farmer->setPosition(x - 10.f, y - 10.f);
        camera->update(0.f);
    };
    render.setCamera(camera);

    // The ground, drawn first, shows where this frame's view puts it.
    GameObject ground("ground");
    const auto square = std::make_shared<SquareCmp>(ground, wide, sf::Color::White, log);
    render.addLayer("Ground", 0, false);
    render.addToLayer("Ground", square);
    render.addLayer("Objects", 1, true);
    const auto shown = [&](unsigned x, unsigned y) {
        wide.clear(sf::Color::Black);
        render.draw();
        wide.display();
        return wide.getTexture().copyToImage().getPixel(x, y);
    };
    // The view starts at (0, 0), so pixel (10, 10) shows the world's (10, 10), inside the ground
    // square.
    follow(80.f, 45.f);
    EXPECT_EQ(shown(10, 10), sf::Color::White);
    // The view now starts at x = -20 and the square appears at columns 20 to 39. A view set only
    // after the ground was drawn would still show it at column 10.
    follow(60.f, 45.f);
    EXPECT_EQ(shown(10, 10), sf::Color::Black);
    EXPECT_EQ(shown(30, 10), sf::Color::White);

    // Whether a picture covers the view is asked of the view the frame will be drawn in.
    sf::Image image;
    image.create(200, 120, sf::Color::Green);
    const auto texture = std::make_shared<sf::Texture>();
    ASSERT_TRUE(texture->loadFromImage(image));
    GameObject owner("picture");
    const auto picture = std::make_shared<SpriteRenderCmp>(owner, wide, texture);
    ASSERT_TRUE(picture->init());
    picture->setOpaque(true);
    // Order -1 puts the picture ahead of the ground, as only the first layer can make the clear
    // needless.
    render.addLayer("below", -1, false);
    render.addToLayer("below", picture);
    // The target's current view is set to contradict the camera's. In the first case the camera
    // sees x from -20 to 140, beyond the picture's left edge, while the target's view would be
    // covered; in the second it sees 20 to 180 by 15 to 105, inside the 200 x 120 picture, while
    // the target's view lies far away.
    const struct {
        sf::Vector2f cameraCentre;
        sf::Vector2f targetCentre;
        bool covered;
    } cases[] = {
        {{60.f, 45.f}, {80.f, 45.f}, false},
        {{100.f, 60.f}, {-500.f, -500.f}, true},
    };
    for (const auto& c : cases) {
        follow(c.cameraCentre.x, c.cameraCentre.y);
        sf::View current = wide.getDefaultView();
        current.setCenter(c.targetCentre);
        wide.setView(current);
        EXPECT_EQ(render.coversView(wide), c.covered) << c.cameraCentre.x << "," << c.cameraCentre.y;
    }

    // A finished game's camera sets no view on the next screen.
    render.clearLayers();
    wide.setView(wide.getDefaultView());
    render.draw();
    // The default view's centre is half of 160 x 90. The camera last stood at (100, 60), so that
    // value here would mean it was still in use after the layers were cleared.
    EXPECT_EQ(wide.getView().getCenter(), sf::Vector2f(80.f, 45.f));
}

}
}
