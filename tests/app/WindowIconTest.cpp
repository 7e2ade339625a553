/*
 * Checks that the shipped window icon has enough clear and enough opaque pixels, and that with the
 * game folder pointed at a temporary directory without an icon, applying it returns false and the
 * captured failures name the missing file.
 */
#include "app/WindowIcon.hpp"
#include "platform/GameFolder.hpp"
#include "support/CapturedFailures.hpp"
#include "support/TestSupport.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

TEST(WindowIconTest, TheShippedIconIsASquareWithAShapeOnAClearGround)
{
    const auto icon = WindowIcon::load();
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->getSize().x, icon->getSize().y);
    ASSERT_GE(icon->getSize().x, 32u);
    unsigned clear = 0;
    unsigned opaque = 0;
    for (unsigned y = 0; y < icon->getSize().y; ++y) {
        for (unsigned x = 0; x < icon->getSize().x; ++x) {
            const sf::Uint8 alpha = icon->getPixel(x, y).a;
            clear += alpha == 0;
            opaque += alpha == 255;
        }
    }
    // A 64 x 64 icon has 4096 pixels, so more than 1024 must be fully opaque and more than 512
    // fully clear; partly clear edge pixels count towards neither.
    const unsigned area = icon->getSize().x * icon->getSize().y;
    EXPECT_GT(opaque, area / 4);
    EXPECT_GT(clear, area / 8) << "the corners should show the desktop behind the icon";
}

TEST(WindowIconTest, WithoutTheIconFileTheWindowKeepsItsDefaultAndOneLineNamesTheFile)
{
    // The process id keeps two test runs on one machine out of each other's directory.
    const fs::path empty = fs::temp_directory_path() / ("peaflare-icon-" + std::to_string(::getpid()));
    fs::create_directories(empty / "bin");
    GameFolder::set(empty / "bin");
    sf::RenderWindow& window = test::openGameWindow();
    test::CapturedFailures err;
    test::CaptureStream sfmlErr(sf::err());
    EXPECT_FALSE(WindowIcon::apply(window));
    EXPECT_NE(err.text().find("../Engine/Assets/Icons/peaflare-64.png: could not load the window icon"),
        std::string::npos)
        << err.text();
    GameFolder::set({});
    fs::remove_all(empty);
}

}
}
