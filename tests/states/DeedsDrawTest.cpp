/*
 * Draws reach marks and deed effects into a small offscreen picture and counts the pixels that
 * changed, so the checks rest on what reaches the target and not just on the lists the two classes
 * keep. The fixture builds one figure with its icon and can bar, and puts the clock under manual
 * control. Each test then starts a mark or an effect, moves time by hand where age matters, and
 * passes the expected areas with a draw call to the pixel counter.
 */
#include "gameplay/IconCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "platform/TimeSource.hpp"
#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "states/DeedEffects.hpp"
#include "states/ReachMarks.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace loam {
namespace {

using Kind = DeedEffects::Kind;

// A 16 x 16 figure with a water icon, and a can's bar, on a small target in world pixels.
class DeedsDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the manual clock an effect ages by exactly what a test advances, however long the
        // drawing takes. TearDown has to undo this, because the setting is static and would carry
        // over into later tests in the same process.
        TimeSource::useManual();
        ASSERT_TRUE(target.create(128, 128));
        ASSERT_TRUE(sheet->create(16, 16));
        sf::Image white;
        white.create(16, 16, sf::Color::White);
        sheet->update(white);

        figure->setPosition(40.f, 56.f);
        auto sprite = std::make_shared<SpriteAnimationCmp>(*figure, target, 1, 1, false, 1.f, sheet);
        ASSERT_TRUE(sprite->init());
        sprite->addAnimations({{2, 1}});
        sprite->update(0.f);
        figure->addComponent(sprite);
        auto icon = std::make_shared<IconCmp>(*figure, target, sheet, 1, 1, false, 1.f, IconCmp::Water);
        ASSERT_TRUE(icon->init());
        icon->addAnimations({{2, 1}});
        icon->setOffset({0.f, 18.f});
        icon->getSprite()->setScale(0.5f, 0.5f);
        icon->update(0.f);
        figure->addComponent(icon);
        can = std::make_shared<WaterNotiCmp>(*figure, target, 5, 3, sf::Vector2f(16.f, 8.f));
        ASSERT_TRUE(can->init());
        can->update(0.f);
        figure->addComponent(can);
    }
    void TearDown() override { TimeSource::useSteady(); }

    /// Pixels of `drawn` that differ from the cleared target, inside any of `near` and outside all.
    template <typename Draw>
    std::pair<int, int> paintedPixels(const std::vector<sf::FloatRect>& near, Draw drawn)
    {
        target.clear(sf::Color::Black);
        drawn();
        // SFML brings the texture up to date in display(), so the copy below must come after it.
        target.display();
        const sf::Image picture = target.getTexture().copyToImage();
        std::pair<int, int> counts {0, 0};
        for (unsigned y = 0; y < picture.getSize().y; ++y) {
            for (unsigned x = 0; x < picture.getSize().x; ++x) {
                if (picture.getPixel(x, y) == sf::Color::Black)
                    continue;
                // The pixel's centre is tested, which settles pixels on an edge. An area from x =
                // 10 with width 2 holds the centres 10.5 and 11.5 but not 12.5, so it counts two
                // columns.
                const sf::Vector2f middle(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // A pixel covered by several overlapping areas still counts once.
                const bool inside = std::any_of(
                    near.begin(), near.end(), [&](const sf::FloatRect& area) { return area.contains(middle); });
                (inside ? counts.first : counts.second) += 1;
            }
        }
        return counts;
    }

    static sf::FloatRect grown(sf::FloatRect area, float by)
    {
        // Widening by twice the margin keeps the centre in place: {10, 10, 16, 8} grown by 2
        // becomes {8, 8, 20, 12}.
        return {area.left - by, area.top - by, area.width + 2.f * by, area.height + 2.f * by};
    }

    // Declared first and so destroyed last, after the components that were built with it.
    sf::RenderTexture target;
    std::shared_ptr<sf::Texture> sheet = std::make_shared<sf::Texture>();
    std::shared_ptr<GameObject> figure = std::make_shared<GameObject>("figure");
    std::shared_ptr<WaterNotiCmp> can;
    GameObject owner {"shown"};
};

TEST_F(DeedsDrawTest, ARingIsDrawnAtTheFootOfWhatIsMarkedAndNothingWhenNothingIs)
{
    ReachMarks marks(owner, target);
    const sf::FloatRect ring = ReachMarks::groundUnder(*figure);
    const sf::FloatRect body = ReachMarks::figureOf(*figure);
    EXPECT_GT(ring.top + ring.height, body.top + body.height) << "the ring is not under the figure's foot";
    EXPECT_LT(ring.width, body.width);

    marks.mark(ReachMarks::Kind::Plant, *figure);
    const auto [inside, outside] = paintedPixels({ring}, [&] { marks.draw(); });
    // More than half of the rectangle must be painted, so a shape that leaves the corners empty
    // can pass while a few stray pixels cannot.
    EXPECT_GT(inside, static_cast<int>(ring.width * ring.height / 2.f));
    EXPECT_EQ(outside, 0);

    marks.clear();
    EXPECT_EQ(paintedPixels({ring}, [&] { marks.draw(); }), std::make_pair(0, 0));
}

TEST_F(DeedsDrawTest, EachEffectShowsNearWhereItHappenedAndFadesOutOverItsSpan)
{
    GameObject cow("cow");
    cow.setPosition(20.f, 20.f);
    struct Case {
        const char* name;
        Kind kind;
        std::function<void(DeedEffects&)> start;
        /// How far from its area the effect may reach as it moves.
        float reach;
    };
    const Case cases[] = {
        {"heart", Kind::Heart, [&](DeedEffects& effects) { effects.petted(figure); }, 16.f},
        {"splash on a plant", Kind::Splash, [&](DeedEffects& effects) { effects.watered(figure); }, 10.f},
        {"splash on the ground", Kind::Splash, [&](DeedEffects& effects) { effects.spilled(figure); }, 10.f},
        {"a charge dropping", Kind::CanDrop, [&](DeedEffects& effects) { effects.chargeSpent(figure, *can); }, 9.f},
        {"the can filling", Kind::CanFill, [&](DeedEffects& effects) { effects.canFilled(figure, *can, 1); }, 1.f},
        {"dust", Kind::Dust, [&](DeedEffects& effects) { effects.sentHome(cow, {80.f, 90.f}); }, 12.f},
    };
    for (const Case& c : cases) {
        DeedEffects effects(owner, target);
        ASSERT_TRUE(effects.init());
        c.start(effects);
        ASSERT_FALSE(effects.shown().empty()) << c.name;
        // The areas are read after this step, so they belong to the same moment as the drawing.
        TimeSource::advance(sf::seconds(DeedEffects::spanOf(c.kind) * 0.3f));
        std::vector<sf::FloatRect> near;
        for (const auto& effect : effects.shown())
            near.push_back(grown(DeedEffects::areaOf(effect), c.reach));
        EXPECT_EQ(paintedPixels(near, [&] { effects.draw(); }).second, 0) << c.name << ": drawn away from its place";
        // Each spot shows something of its own (the dust's two lie far apart).
        for (const sf::FloatRect& spot : near)
            EXPECT_GT(paintedPixels({spot}, [&] { effects.draw(); }).first, 0) << c.name << ": nothing drawn";

        // This comes on top of the 30% already gone. It ends a kind whose span is up to 1 / 0.7,
        // about 1.43 times, a heart's; a longer-lived kind would need a longer step here.
        TimeSource::advance(sf::seconds(DeedEffects::spanOf(Kind::Heart)));
        const sf::FloatRect everywhere(0.f, 0.f, 128.f, 128.f);
        EXPECT_EQ(paintedPixels({everywhere}, [&] { effects.draw(); }).first, 0) << c.name << ": left after its span";
        // Drawing nothing and being dropped from the list are checked apart: the list has to be
        // empty only after this call.
        effects.forgetPast();
        EXPECT_TRUE(effects.shown().empty()) << c.name;
    }
}

}
}
