/*
 * Checks that a lock on a folder is refused after a short wait while another holds it, is taken at
 * once when free, and reports a folder that cannot be opened.
 */
#include "platform/FolderLock.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

TEST(FolderLockTest, ABoundedWaitGivesUpOnALockAnotherHoldsAndTakesAFreeOne)
{
    std::string pattern = (fs::temp_directory_path() / "peaflare-lock-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;

    auto holder = std::make_unique<FolderLock>(folder);
    ASSERT_TRUE(holder->isHeld()) << holder->getError();
    // Run under a time limit, so that a wait without end shows as an empty result instead of
    // hanging the tests.
    const std::optional<std::string> refused = test::finishedWithin<std::string>([folder] {
        const FolderLock lock(folder, std::chrono::milliseconds(50));
        return lock.isHeld() ? std::string("held") : lock.getError();
    });
    ASSERT_TRUE(refused.has_value()) << "a bounded wait did not end";
    EXPECT_EQ(*refused, "another program holds the lock on the folder " + folder.string());

    // Destroying the holder releases the lock; the next one, with no time to wait, must get it
    // immediately.
    holder.reset();
    const FolderLock freed(folder, std::chrono::milliseconds(0));
    EXPECT_TRUE(freed.isHeld()) << freed.getError();
    EXPECT_EQ(freed.getError(), "");

    const FolderLock nowhere(folder / "missing", std::chrono::milliseconds(0));
    EXPECT_FALSE(nowhere.isHeld());
    EXPECT_EQ(nowhere.getError().rfind("cannot open the folder ", 0), 0u) << nowhere.getError();
    fs::remove_all(folder);
}

}
}
