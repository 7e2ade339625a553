/*
 * Checks what SmallFile::read returns for regular files, links, special files, sizes around the
 * limit and a file without permissions. Each test gets its own temporary folder, puts something at
 * the one path `file`, and reads it through readWithin, which pairs the problem text with the
 * bytes. An empty problem means the read succeeded; a refusal is expected to leave the bytes
 * empty.
 */
#include "platform/SmallFile.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

class SmallFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so it needs a writable buffer; afterwards the
        // pattern holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "peaflare-smallfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "settings.json";
    }
    void TearDown() override
    {
        // With an error code, remove_all reports a failed cleanup here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    static void write(const fs::path& path, const std::string& bytes)
    {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before a read begins.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    struct Outcome {
        std::string problem;
        std::string bytes;
    };

    /// Reads under a deadline, so a read that waits for a writer fails the
    /// test instead of hanging it.
    std::optional<Outcome> readWithin(std::size_t limit = SmallFile::sizeLimit) const
    {
        // The lambda captures copies and owns its outcome, so the read does not reach back into
        // the fixture.
        const fs::path path = file;
        return test::finishedWithin<Outcome>([path, limit] {
            Outcome outcome;
            outcome.problem = SmallFile::read(path, outcome.bytes, limit);
            return outcome;
        });
    }

    fs::path folder;
    fs::path file;
};

TEST_F(SmallFileTest, ARegularFileOrALinkToOneIsReadWhole)
{
    // The explicit length of 20 keeps what follows the NUL; without it the string would end after
    // 13 bytes.
    const std::string bytes("{\"keys\": {}}\n\0\xff tail", 20);
    const struct {
        const char* name;
        std::function<void(const fs::path&, const fs::path&)> make;
    } cases[] = {
        {"a file", [&](const fs::path& f, const fs::path&) { write(f, bytes); }},
        {"a link to a file",
            [&](const fs::path& f, const fs::path& dir) {
                write(dir / "real.json", bytes);
                fs::create_symlink(dir / "real.json", f);
            }},
        {"a link to a link to a file",
            [&](const fs::path& f, const fs::path& dir) {
                write(dir / "real.json", bytes);
                // A relative target is resolved from the folder that holds the link, not from the
                // working directory.
                fs::create_symlink("real.json", dir / "middle.json");
                fs::create_symlink(dir / "middle.json", f);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // create_symlink throws if the name is taken, so the previous case's files go first.
        // Removing a link leaves its target alone.
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove(entry.path());
        c.make(file, folder);
        const auto outcome = readWithin();
        ASSERT_TRUE(outcome.has_value()) << "the read did not finish";
        EXPECT_EQ(outcome->problem, "");
        EXPECT_EQ(outcome->bytes, bytes);
    }
}

TEST_F(SmallFileTest, WhatIsNotARegularFileIsRefusedAtOnce)
{
    const struct {
        const char* name;
        // A fatal assertion inside one of these lambdas leaves only the lambda; the loop still
        // goes on to the read.
        std::function<void(const fs::path&)> make;
        const char* problem;
    } cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "it is a folder"},
        {"a link to a folder",
            [this](const fs::path& f) { fs::create_symlink(folder, f); }, "it is a folder"},
        {"a FIFO no one writes", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
            "it is a pipe, not a file"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
            "it is a device, not a file"},
        {"a link to /dev/null", [](const fs::path& f) { fs::create_symlink("/dev/null", f); },
            "it is a device, not a file"},
        {"a link to nothing", [this](const fs::path& f) { fs::create_symlink(folder / "gone.json", f); },
            "it is a link to nothing"},
        {"no file at all", [](const fs::path&) {}, "cannot open it: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // This removes a link itself and not what it points to, so the link to the test's own
        // folder can go without emptying it.
        fs::remove_all(file, ignored);
        c.make(file);
        const auto outcome = readWithin();
        // The optional is empty when the deadline passes, so this has to stop the test before the
        // outcome is dereferenced.
        ASSERT_TRUE(outcome.has_value()) << "the read is still waiting after 30 s";
        EXPECT_EQ(outcome->problem, c.problem);
        EXPECT_EQ(outcome->bytes, "");
    }
}

TEST_F(SmallFileTest, AFileOverTheLimitIsRefusedAndOneAtItIsRead)
{
    // The limit is inclusive: 10 bytes pass a limit of 10 and 11 do not. An empty file counts as
    // read, with no problem reported.
    const struct {
        std::size_t size;
        std::size_t limit;
        bool taken;
    } cases[] = {
        {10, 10, true},
        {11, 10, false},
        {0, 10, true},
        {SmallFile::sizeLimit, SmallFile::sizeLimit, true},
        {SmallFile::sizeLimit + 1, SmallFile::sizeLimit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
        // Opening for output truncates, so each case replaces the file of the one before.
        write(file, std::string(c.size, ' '));
        const auto outcome = readWithin(c.limit);
        ASSERT_TRUE(outcome.has_value());
        if (c.taken) {
            EXPECT_EQ(outcome->problem, "");
            EXPECT_EQ(outcome->bytes.size(), c.size);
        } else {
            EXPECT_EQ(outcome->problem, "it is larger than " + std::to_string(c.limit) + " bytes");
            EXPECT_EQ(outcome->bytes, "");
        }
    }
}

TEST_F(SmallFileTest, AFileThatMayNotBeReadSaysWhy)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its permission bits say";
    write(file, "{}");
    // The permissions go only after the write, which needs them. TearDown can still delete the
    // file, since that depends on the folder's permissions.
    fs::permissions(file, fs::perms::none);
    const auto outcome = readWithin();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->problem, "cannot open it: Permission denied");
}

}
}
