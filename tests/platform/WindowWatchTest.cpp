#include "platform/WindowWatch.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Sleep.hpp>

#include <cstdlib>
#include <functional>
#include <string>

namespace loam {
namespace {

/// Polls until `done` holds, for up to thirty seconds: the X server of a loaded machine may be slow to answer.
bool eventually(const std::function<bool()>& done)
{
    for (int i = 0; i < 3000; ++i) {
        if (done())
            return true;
        sf::sleep(sf::milliseconds(10));
    }
    return done();
}

TEST(WindowWatchTest, ReportsWhenTheFollowedWindowIsUnmappedAndWhenItComesBack)
{
    test::resetGame();
    sf::RenderWindow& window = test::openGameWindow();
    WindowWatch watch;

    watch.follow(window.getSystemHandle());
    EXPECT_TRUE(watch.takeExposed()) << "a window not followed before has no known picture";
    EXPECT_TRUE(watch.isMapped());
    EXPECT_FALSE(watch.takeExposed());

    const std::string id = std::to_string(window.getSystemHandle());
    ASSERT_EQ(std::system(("xdotool windowunmap --sync " + id).c_str()), 0);
    EXPECT_TRUE(eventually([&] {
        watch.takeExposed();
        return !watch.isMapped();
    }));

    ASSERT_EQ(std::system(("xdotool windowmap --sync " + id).c_str()), 0);
    bool exposed = false;
    EXPECT_TRUE(eventually([&] {
        exposed = watch.takeExposed() || exposed;
        return watch.isMapped() && exposed;
    }));

    // Following no window: nothing to report, and nothing counts as hidden.
    watch.follow(0);
    EXPECT_FALSE(watch.takeExposed());
    EXPECT_TRUE(watch.isMapped());
    window.close();
    test::resetGame();
}

}
}
