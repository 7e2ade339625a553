/*
 * Checks that one failure gives exactly one line on std::cerr, subject before reason, and nothing
 * on std::cout.
 */
#include "platform/ReportFailure.hpp"
#include "support/TestSupport.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <iostream>

namespace loam {
namespace {

TEST(ReportFailureTest, OneLineOnStandardErrorNamingWhatFailedFirst)
{
    test::CaptureStream out(std::cout);
    test::CaptureStream errors(std::cerr);
    // SFML's error stream has its own buffer, so capturing std::cerr does not cover it.
    test::CaptureStream sfmlErrors(sf::err());
    reportFailure("Tile layer 'Ground'", "3 tiles have ids no tileset covers");
    EXPECT_EQ(errors.text(), "Tile layer 'Ground': 3 tiles have ids no tileset covers\n");
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(sfmlErrors.text(), "");
}

}
}
