/*
 * Checks that Gamepads opens pads, adds the mappings of a file to those of SDL, and keeps working
 * when that file is useless. The file is read while the game runs and its lines reach SDL in a
 * later poll, so tests poll until the expected state appears rather than checking straight after
 * open. Virtual pads stand in for hardware, and the effect of a mapping is seen either in SDL's
 * own table or in the button that a press comes out as.
 */
#include "platform/Gamepads.hpp"
#include "platform/HomeFolder.hpp"
#include "platform/PadDatabase.hpp"
#include "support/CapturedFailures.hpp"
#include "support/TestSupport.hpp"
#include "support/VirtualPad.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace loam {
namespace {

namespace fs = std::filesystem;

/// Polls as the frame loop does, collecting the events, until `done` holds,
/// for at most 30 s of real time: the mapping file is read in its own time.
bool pollUntil(Gamepads& pads, std::vector<PadEvent>& events, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        SDL_JoystickUpdate();
        // Events are gathered over all polls, so a condition can look at everything seen so far
        // and not just at the latest poll.
        for (const PadEvent& event : pads.poll())
            events.push_back(event);
    }
    return true;
}

std::string sdlMappingFor(const std::string& guid)
{
    // SDL hands over a string that the caller must free, or null for a GUID without a mapping,
    // which becomes an empty text here.
    char* const mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
    const std::string text = mapping ? mapping : "";
    SDL_free(mapping);
    return text;
}

/// The GUID every virtual pad of that kind has, from one plugged in for a moment.
std::string virtualPadGuid(bool mapped)
{
    Gamepads pads;
    pads.open(std::nullopt);
    return test::VirtualPad(mapped).guid();
}

/// The button that a press of the pad's East (joystick button 1) comes out as.
std::optional<PadButton> buttonOfAPressOfEast(Gamepads& pads, test::VirtualPad& pad)
{
    std::vector<PadEvent> events;
    std::optional<PadButton> pressed;
    pad.setButton(PadButton::East, true);
    // The result of the wait is not needed: after a timeout pressed is still empty, and that
    // equals none of the buttons the callers expect.
    pollUntil(pads, events, [&] {
        for (const PadEvent& event : events)
            if (event.kind == PadEvent::Kind::ButtonDown)
                pressed = event.button;
        return pressed.has_value();
    });
    pad.setButton(PadButton::East, false);
    return pressed;
}

// Values for the two environment variables and the folder they should lead to. A null config
// stands for an unset XDG_CONFIG_HOME, as opposed to an empty one.
struct FolderCase {
    const char* config;
    const char* home;
    const char* expected;
};

TEST(ConfigFolderTest, FollowsXdgConfigHomeWhenAbsoluteAndTheHomeOtherwise)
{
    const std::vector<FolderCase> cases {
        {"/srv/config", "/home/ann", "/srv/config/peaflare"},
        {nullptr, "/home/ann", "/home/ann/.config/peaflare"},
        {"", "/home/ann", "/home/ann/.config/peaflare"},
        {"relative/config", "/home/ann", "/home/ann/.config/peaflare"},
    };
    for (const FolderCase& c : cases) {
        test::ScopedEnvironment config("XDG_CONFIG_HOME", c.config);
        test::ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(HomeFolder::configFolder(), fs::path(c.expected)) << (c.config ? c.config : "unset");
        EXPECT_EQ(Gamepads::mappingFile(), fs::path(c.expected) / "gamecontrollerdb.txt");
    }
}

TEST(GamepadsTest, TheConfigFoldersMappingsAreAddedToSdls)
{
    // SDL maps no virtual joystick by a file, so the mapping is looked up by its GUID.
    const char* const guid = "03000000a1b20000c3d4000000000000";
    const test::GameDir folder;
    const fs::path file = folder.root() / "gamecontrollerdb.txt";
    std::ofstream(file) << "# a comment line\n"
                        << guid << ",Test stick,a:b0,b:b1,x:b2,leftx:a0,lefty:a1,platform:Linux,\n";

    test::CaptureStream errors(std::cerr);
    Gamepads pads;
    ASSERT_TRUE(pads.open(file));
    std::vector<PadEvent> events;
    // open returns before the mapping is in SDL's table, so the table is polled for it.
    EXPECT_TRUE(pollUntil(pads, events, [&] { return !sdlMappingFor(guid).empty(); }));
    EXPECT_NE(sdlMappingFor(guid).find("Test stick"), std::string::npos) << sdlMappingFor(guid);
    EXPECT_EQ(errors.text(), "");
}

TEST(GamepadsTest, TheFilesMappingTakesEffectForAPadPluggedInBeforeItArrived)
{
    // The file's lines reach SDL only in a poll, after the events it hands
    // on, so a pad plugged in before the first poll is seen without them.
    for (const bool mapped : {false, true}) {
        // The file has to name the pad's GUID before the pad under test is plugged in, so the GUID
        // comes from an earlier pad of the same kind.
        const std::string guid = virtualPadGuid(mapped);
        ASSERT_FALSE(guid.empty());
        const test::GameDir folder;
        const fs::path file = folder.root() / "gamecontrollerdb.txt";
        // Two lines for one GUID: the later one must win, which is why the wait below looks for
        // "Swapped stick".
        std::ofstream(file) << guid << ",Test stick,a:b0,b:b1,platform:Linux,\n"
                            << guid << ",Swapped stick,a:b1,b:b0,x:b2,leftx:a0,lefty:a1,platform:Linux,\n";

        test::CapturedFailures failures;
        Gamepads pads;
        ASSERT_TRUE(pads.open(file));
        // Plugged in after open but before the first poll; a poll in between could deliver the
        // mappings first and miss the case being tested.
        test::VirtualPad pad(mapped);
        ASSERT_TRUE(pad.isAttached());
        std::vector<PadEvent> events;
        ASSERT_TRUE(pollUntil(pads, events, [&] {
            return pads.count() == 1 && sdlMappingFor(guid).find("Swapped stick") != std::string::npos;
        })) << (mapped ? "mapped" : "unmapped") << " pad, " << pads.count() << " open";
        // The press is joystick button 1. The file's last line has a:b1, so it comes out as A, the
        // South button; with b:b1 from the first line it would be East.
        EXPECT_EQ(buttonOfAPressOfEast(pads, pad), PadButton::South) << (mapped ? "mapped" : "unmapped");
        EXPECT_EQ(failures.text(), "") << (mapped ? "mapped" : "unmapped");
    }
}

TEST(GamepadsTest, AMappingFileOverTheLimitIsToldOnceAndThePadsKeepSdlsMappings)
{
    const std::string guid = virtualPadGuid(true);
    const test::GameDir folder;
    const fs::path file = folder.root() / "gamecontrollerdb.txt";
    {
        const std::string swapped = guid + ",Swapped pad,a:b1,b:b0,platform:Linux,\n";
        std::ofstream out(file, std::ios::binary);
        // The loop ends once written is above the limit, so the file exceeds it by at most one
        // line. The block around it closes the file, and so flushes it, before the pads are
        // opened.
        for (std::size_t written = 0; written <= PadDatabase::sizeLimit; written += swapped.size())
            out << swapped;
    }

    test::CapturedFailures failures;
    Gamepads pads;
    ASSERT_TRUE(pads.open(file));
    test::VirtualPad pad;
    std::vector<PadEvent> events;
    // The pad and the report may arrive in different polls, so both are waited for.
    ASSERT_TRUE(pollUntil(pads, events, [&] { return pads.count() == 1 && !failures.lines().empty(); }));
    // The refused file maps button 1 to South; East shows that none of its lines were used.
    EXPECT_EQ(buttonOfAPressOfEast(pads, pad), PadButton::East);
    EXPECT_EQ(failures.lines(),
        std::vector<std::string> {file.string() + ": no mappings read: it is larger than "
            + std::to_string(PadDatabase::sizeLimit) + " bytes"});
}

TEST(GamepadsTest, AMappingFileOfNoMappingsOrAFolderInItsPlaceLeavesThePadsWorking)
{
    const test::GameDir folder;
    const fs::path file = folder.root() / "gamecontrollerdb.txt";
    std::ofstream(file) << "this is not a mapping\n";
    // The second path is the folder itself, which exists but cannot be read as a file.
    for (const fs::path& extra : {file, folder.root()}) {
        Gamepads pads;
        ASSERT_TRUE(pads.open(extra)) << extra;
        test::VirtualPad pad;
        // Bounded, so a pad that is never opened fails the check below instead of looping forever.
        for (int tries = 0; tries < 100 && pads.count() == 0; ++tries)
            pads.poll();
        EXPECT_EQ(pads.count(), 1u) << extra;
    }
}

}
}
