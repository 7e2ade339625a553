// Inputs a fuzzer once broke on (fuzz/, scripts/fuzz.sh), replayed through
// the game's own paths. Each folder below tests/fuzz_regressions/ holds the
// inputs of the target of that name.

#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "support/TestSupport.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace loam {
namespace {

namespace fs = std::filesystem;

struct Input {
    std::string name;
    std::string bytes;
};

std::vector<Input> inputsOf(const std::string& target)
{
    std::vector<Input> inputs;
    const fs::path folder = fs::path(PEAFLARE_SOURCE_DIR) / "tests" / "fuzz_regressions" / target;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        inputs.push_back({entry.path().filename().string(),
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())});
    }
    return inputs;
}

class FuzzRegressionTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetGame(); }
    void TearDown() override { test::resetGame(); }

    test::GameDir dir;
};

// SFML 2.5 opens some of these as FLAC with no channels and divides by the
// channel count when such a music is stopped or destroyed.
TEST_F(FuzzRegressionTest, DamagedSoundFilesAreRefusedOrPlayableAndLeaveCleanly)
{
    const std::vector<Input> inputs = inputsOf("Mp3");
    ASSERT_FALSE(inputs.empty());
    AssetManager& assets = AssetManager::getInstance();
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        const std::string path = dir.addFile("Sounds/" + input.name + ".mp3", input.bytes);
        test::CaptureStream out(std::cout);
        test::CaptureStream sfmlErrors(sf::err());
        assets.loadMusic(MusicKey::Background, path);
        assets.loadSoundBuffer(SoundKey::Pet, path);
        if (const auto music = assets.getMusic(MusicKey::Background)) {
            EXPECT_GT(music->getChannelCount(), 0u);
            music->play();
            music->stop();
        } else {
            EXPECT_NE(out.text().find("Fehler beim Laden der Musik BackGround aus der Datei " + path + "\n"),
                std::string::npos);
        }
        assets.clear();
    }
}

}
}
