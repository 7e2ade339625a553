/*
 * Checks that reportFailure writes one line per call to std::cerr, joining two arguments with a
 * colon and a space, and leaves std::cout and sf::err() untouched. CapturedFailures objects nest:
 * the newest takes the lines while it lives, and its end hands them back to the one before.
 */
#include "platform/ReportFailure.hpp"
#include "support/CapturedFailures.hpp"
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
    test::CaptureStream sfmlErrors(sf::err());
    reportFailure("Tile layer 'Ground'", "3 tiles have ids no tileset covers");
    reportFailure("Could not read the records r.json (not JSON); set aside as r.json.bad");
    EXPECT_EQ(errors.text(),
        "Tile layer 'Ground': 3 tiles have ids no tileset covers\n"
        "Could not read the records r.json (not JSON); set aside as r.json.bad\n");
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(sfmlErrors.text(), "");
}

TEST(ReportFailureTest, ASinkTakesTheLinesInsteadUntilThePreviousOneIsPutBack)
{
    // Captured outside both sinks, so it shows that no line leaks past them and that d.png arrives
    // once they are gone.
    test::CaptureStream errors(std::cerr);
    {
        test::CapturedFailures outer;
        reportFailure("a.png", "could not load it");
        {
            test::CapturedFailures inner;
            reportFailure("b.png", "could not load it");
            EXPECT_EQ(inner.lines(), std::vector<std::string> {"b.png: could not load it"});
        }
        reportFailure("c.png", "could not load it");
        // b.png is absent because the inner sink took it alone.
        EXPECT_EQ(outer.text(), "a.png: could not load it\nc.png: could not load it\n");
    }
    EXPECT_EQ(errors.text(), "");
    reportFailure("d.png", "could not load it");
    EXPECT_EQ(errors.text(), "d.png: could not load it\n") << "the default sink did not come back";
}

}
}
