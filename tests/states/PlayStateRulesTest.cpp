#include "scene/GameObject.hpp"
#include "states/PlayState.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace loam {
namespace {

struct DistanceCase {
    const char* what;
    sf::Vector2f a;
    sf::Vector2f b;
    float expected;
};

TEST(PlayStateDistance, SubtractsInFloatAndSquaresInDouble)
{
    // The last two pairs are 31.99999... apart in exact arithmetic; their float
    // difference is 32, so they are not in range of 1024.
    const std::vector<DistanceCase> cases = {
        {"along x", {0.f, 0.f}, {32.f, 0.f}, 1024.f},
        {"both axes", {10.f, 20.f}, {13.f, 24.f}, 25.f},
        {"x rounded to 32", {31.9992313f, 5.f}, {-0.000767888501f, 5.f}, 1024.f},
        {"y rounded to 32", {7.f, -0.000767888501f}, {7.f, 31.9992313f}, 1024.f},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject a("A");
        GameObject b("B");
        a.setPosition(c.a);
        b.setPosition(c.b);
        EXPECT_EQ(PlayState::distanceSquared(a, b), c.expected);
        EXPECT_EQ(PlayState::distanceSquared(b, a), c.expected);
    }
}

}
}
