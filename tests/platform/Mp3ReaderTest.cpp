#include "platform/AudioFormats.hpp"
#include "platform/Mp3SoundFileReader.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/FileInputStream.hpp>
#include <SFML/System/MemoryInputStream.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// tests/fixtures/audio/tone.mp3, made once with
//   sox -n -r 44100 -b 16 -c 2 tone.wav synth 0.5 sine 440 sine 660 remix 1v0.5 2v0.3
//   lame -b 64 --cbr --resample 44.1 -m j --tt "Peaflare test tone"
//        --add-id3v2 --pad-id3v2-size 200 tone.wav tone.mp3
// Half a second of stereo: 440 Hz at half scale on the left, 660 Hz at 0.3
// on the right, behind a 330-byte ID3v2 tag. At 64 kbit/s the first frame
// has room for the LAME header, whose encoder delay and padding gapless
// decoding drops: exactly the 22050 frames that went in come out, aligned
// with the source, as `lame --decode` also gives. (At 48 kbit/s and below
// lame leaves that header out, and both decoders keep delay and padding.)
constexpr unsigned int toneRate = 44100;
constexpr unsigned int toneChannels = 2;
constexpr std::uint64_t toneFrames = 22050;
constexpr std::uint64_t toneSamples = toneFrames * toneChannels;

const std::string tonePath = PEAFLARE_SOURCE_DIR "/tests/fixtures/audio/tone.mp3";

std::vector<char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string tempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path()
            / ("peaflare-mp3-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

double idealTone(unsigned int channel, std::uint64_t frame)
{
    const double frequency = channel == 0 ? 440.0 : 660.0;
    const double amplitude = channel == 0 ? 0.5 : 0.3;
    return amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * static_cast<double>(frame) / toneRate);
}

// Normalised correlation of one channel with the source tone: near 1 only
// when channels, interleaving and timing all line up.
double correlationWithSource(const sf::Int16* samples, std::uint64_t frames, unsigned int channel)
{
    double dot = 0, decodedEnergy = 0, idealEnergy = 0;
    for (std::uint64_t frame = 0; frame < frames; ++frame) {
        const double decoded = samples[frame * toneChannels + channel];
        const double ideal = idealTone(channel, frame);
        dot += decoded * ideal;
        decodedEnergy += decoded * decoded;
        idealEnergy += ideal * ideal;
    }
    return dot / std::sqrt(decodedEnergy * idealEnergy);
}

std::vector<sf::Int16> readAll(sf::InputSoundFile& file)
{
    std::vector<sf::Int16> samples;
    sf::Int16 chunk[4096];
    while (const sf::Uint64 count = file.read(chunk, 4096))
        samples.insert(samples.end(), chunk, chunk + count);
    return samples;
}

class Mp3ReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loam::registerAudioFormats(); }
};

TEST_F(Mp3ReaderTest, SoundBufferDecodesTheWholeFileAtItsRateChannelsAndLength)
{
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(tonePath));
    EXPECT_EQ(buffer.getSampleRate(), toneRate);
    EXPECT_EQ(buffer.getChannelCount(), toneChannels);
    ASSERT_EQ(buffer.getSampleCount(), toneSamples);
    EXPECT_EQ(buffer.getDuration(), sf::seconds(0.5f));

    EXPECT_GT(correlationWithSource(buffer.getSamples(), toneFrames, 0), 0.95);
    EXPECT_GT(correlationWithSource(buffer.getSamples(), toneFrames, 1), 0.95);
}

TEST_F(Mp3ReaderTest, SeekingLandsOnTheSameSamplesAsReadingThrough)
{
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(tonePath));
    ASSERT_EQ(file.getSampleCount(), toneSamples);
    const std::vector<sf::Int16> whole = readAll(file);
    ASSERT_EQ(whole.size(), toneSamples);

    // Frame offsets: the start, inside the first MPEG frame, across frame
    // boundaries (1152 frames each), and the last few frames.
    const std::uint64_t frames[] = {0, 1, 1151, 1152, 3 * 1152 + 17, 11025, toneFrames - 10};
    for (const std::uint64_t frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        file.seek(frame * toneChannels);
        sf::Int16 chunk[512];
        const sf::Uint64 count = file.read(chunk, 512);
        ASSERT_EQ(count, std::min<std::uint64_t>(512, toneSamples - frame * toneChannels));
        for (sf::Uint64 i = 0; i < count; ++i)
            ASSERT_NEAR(chunk[i], whole[frame * toneChannels + i], 2) << "sample " << i;
    }

    file.seek(toneSamples);
    sf::Int16 chunk[64];
    EXPECT_EQ(file.read(chunk, 64), 0u);
}

// Counts what sf::Music hands to OpenAL; called on SFML's streaming thread.
class CountingMusic : public sf::Music {
public:
    std::atomic<std::uint64_t> delivered{0};

protected:
    bool onGetData(Chunk& data) override
    {
        const bool more = sf::Music::onGetData(data);
        delivered += data.sampleCount;
        return more;
    }

    void onSeek(sf::Time offset) override
    {
        sf::Music::onSeek(offset);
        delivered = 0;
    }
};

// OpenAL's mixer plays in real time, which a loaded machine stretches: the
// deadline only bounds a test that would otherwise hang.
template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST_F(Mp3ReaderTest, MusicStreamsEverySampleOnceAndSeeksInFrames)
{
    CountingMusic music;
    ASSERT_TRUE(music.openFromFile(tonePath));
    EXPECT_EQ(music.getDuration(), sf::seconds(0.5f));
    EXPECT_EQ(music.getChannelCount(), toneChannels);
    EXPECT_EQ(music.getSampleRate(), toneRate);

    music.play();
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);
    ASSERT_TRUE(waitFor([&] { return music.delivered >= toneSamples; }));

    // Paused, the offset stands still however slowly a loaded machine runs the test.
    music.pause();
    music.setPlayingOffset(sf::seconds(0.25f));
    EXPECT_NEAR(music.getPlayingOffset().asSeconds(), 0.25f, 1e-3f);
    music.play();
    ASSERT_TRUE(waitFor([&] { return music.getStatus() == sf::Music::Stopped; }));
    EXPECT_EQ(music.delivered, toneSamples / 2);
}

TEST_F(Mp3ReaderTest, LoopingMusicKeepsPlayingPastItsEnd)
{
    CountingMusic music;
    ASSERT_TRUE(music.openFromFile(tonePath));
    music.setLoop(true);
    music.play();
    ASSERT_TRUE(waitFor([&] { return music.delivered > 2 * toneSamples; }));
    // Played past its end, the offset comes round to the start again.
    sf::Time latest = music.getPlayingOffset();
    ASSERT_TRUE(waitFor([&] {
        const sf::Time offset = music.getPlayingOffset();
        const bool cameRound = offset < latest;
        latest = offset;
        return cameRound;
    })) << "the offset never came round, last at " << latest.asSeconds() << " s";
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);
    EXPECT_LT(music.getPlayingOffset(), music.getDuration());
}

TEST_F(Mp3ReaderTest, TwoMusicsOfTheSameFileStreamIndependently)
{
    CountingMusic first, second;
    ASSERT_TRUE(first.openFromFile(tonePath));
    ASSERT_TRUE(second.openFromFile(tonePath));
    second.setPlayingOffset(sf::milliseconds(100));
    first.play();
    second.play();
    ASSERT_TRUE(waitFor([&] {
        return first.getStatus() == sf::Music::Stopped && second.getStatus() == sf::Music::Stopped;
    }));
    EXPECT_EQ(first.delivered, toneSamples);
    EXPECT_EQ(second.delivered, toneSamples - 4410 * toneChannels);
}

// Without the LAME header libmpg123 can only estimate the length from the
// file size, and sf::Music ends and loops where sampleCount says.
TEST_F(Mp3ReaderTest, WithoutALameHeaderTheCountIsStillWhatDecodes)
{
    const std::vector<char> tone = readBytes(tonePath);
    constexpr std::ptrdiff_t infoFrameStart = 330;
    constexpr std::ptrdiff_t infoFrameLength = 208;
    std::vector<char> bare(tone.begin(), tone.begin() + infoFrameStart);
    bare.insert(bare.end(), tone.begin() + infoFrameStart + infoFrameLength, tone.end());

    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromMemory(bare.data(), bare.size()));
    EXPECT_EQ(readAll(file).size(), file.getSampleCount());
    // Nothing to trim by: whole MPEG frames of 1152, delay and padding kept.
    EXPECT_EQ(file.getSampleCount() % (1152 * toneChannels), 0u);
    EXPECT_GT(file.getSampleCount(), toneSamples);
}

struct OtherFormat {
    const char* extension;
    bool lossless;
};

class OtherFormatTest : public Mp3ReaderTest, public ::testing::WithParamInterface<OtherFormat> {};

// Registered readers are asked before SFML's own, so taking one of these
// would break every non-MP3 sound.
TEST_P(OtherFormatTest, IsLeftToSfmlAndStillLoads)
{
    const OtherFormat format = GetParam();
    const std::string path = tempPath(std::string("other.") + format.extension);
    std::vector<sf::Int16> written(2 * 4410);
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<sf::Int16>(idealTone(i % 2, i / 2));
    {
        sf::OutputSoundFile out;
        ASSERT_TRUE(out.openFromFile(path, toneRate, toneChannels));
        out.write(written.data(), written.size());
    }

#ifdef LOAM_MP3_READER
    sf::FileInputStream stream;
    ASSERT_TRUE(stream.open(path));
    EXPECT_FALSE(loam::Mp3SoundFileReader::check(stream));
#endif

    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(path));
    EXPECT_EQ(buffer.getChannelCount(), toneChannels);
    ASSERT_EQ(buffer.getSampleCount(), written.size());
    if (format.lossless) {
        EXPECT_TRUE(std::equal(written.begin(), written.end(), buffer.getSamples()));
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(SfmlFormats, OtherFormatTest,
    ::testing::Values(OtherFormat{"wav", true}, OtherFormat{"flac", true}, OtherFormat{"ogg", false}),
    [](const auto& info) { return std::string(info.param.extension); });

#ifdef LOAM_MP3_READER

bool checkBytes(const std::vector<char>& bytes)
{
    sf::MemoryInputStream stream;
    stream.open(bytes.data(), bytes.size());
    return loam::Mp3SoundFileReader::check(stream);
}

std::vector<char> frameHeaderThenZeros(std::size_t zeros)
{
    // MPEG-1 layer III, 128 kbit/s, 44100 Hz: a 417-byte frame.
    std::vector<char> bytes(4 + zeros, '\0');
    bytes[0] = '\xFF';
    bytes[1] = '\xFB';
    bytes[2] = '\x90';
    bytes[3] = '\x64';
    return bytes;
}

TEST_F(Mp3ReaderTest, CheckRejectsWhatIsNotMpegAudio)
{
    std::vector<char> noise(4096);
    std::mt19937 random(7);
    for (char& byte : noise)
        byte = static_cast<char>(random());

    std::vector<char> loneFrame = frameHeaderThenZeros(413 + 64);
    std::vector<char> badSyncsafe = {'I', 'D', '3', 4, 0, 0, 0, 0, '\x81', 0};
    std::vector<char> tagOnly = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 10};
    tagOnly.resize(20 + 64, '\0');
    std::vector<char> reservedRate = frameHeaderThenZeros(1000);
    reservedRate[2] = '\x9C';

    const struct {
        const char* name;
        std::vector<char> bytes;
    } cases[] = {
        {"empty", {}},
        {"three bytes", {'\xFF', '\xFB', '\x90'}},
        {"noise", noise},
        {"one frame header, nothing after it", loneFrame},
        {"tag size not syncsafe", badSyncsafe},
        {"tag and no audio", tagOnly},
        {"reserved sample rate", reservedRate},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(checkBytes(c.bytes)) << c.name;
}

TEST_F(Mp3ReaderTest, CheckFindsTheFirstFrameWithOrWithoutTags)
{
    const std::vector<char> tone = readBytes(tonePath);
    ASSERT_GT(tone.size(), 1000u);
    EXPECT_TRUE(checkBytes(tone));
    const std::ptrdiff_t toneTagSize = 330;
    EXPECT_TRUE(checkBytes(std::vector<char>(tone.begin() + toneTagSize, tone.end())));

    // An ID3v2.4 tag with a footer, 300 bytes of body: syncsafe 00 00 02 2C.
    // Read as a plain big-endian number the size would be 556.
    std::vector<char> tagged = {'I', 'D', '3', 4, 0, 0x10, 0, 0, 0x02, 0x2C};
    tagged.resize(10 + 300, '\0');
    tagged.insert(tagged.end(), {'3', 'D', 'I', 4, 0, 0x10, 0, 0, 0x02, 0x2C});
    tagged.insert(tagged.end(), tone.begin(), tone.end());
    EXPECT_TRUE(checkBytes(tagged));

    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromMemory(tagged.data(), tagged.size()));
    EXPECT_EQ(file.getSampleCount(), toneSamples);
}

#endif

// Whatever a damaged file holds, loading ends: it fails, or promises exactly
// the samples that then decode (sf::Music stops where the count says), and
// reading and seeking stay in bounds.
void expectLoadEndsSafely(const std::vector<char>& bytes)
{
    sf::SoundBuffer buffer;
    if (buffer.loadFromMemory(bytes.data(), bytes.size())) {
        EXPECT_GT(buffer.getSampleCount(), 0u);
        EXPECT_LE(buffer.getSampleCount(), toneSamples + 2 * 1152 * toneChannels);
    }

    sf::InputSoundFile file;
    if (file.openFromMemory(bytes.data(), bytes.size())) {
        EXPECT_EQ(readAll(file).size(), file.getSampleCount());
        file.seek(file.getSampleCount() / 2);
        EXPECT_LE(readAll(file).size(), file.getSampleCount() / 2 + toneChannels);
    }
}

TEST_F(Mp3ReaderTest, TruncatedFilesLoadWhatIsThereOrFail)
{
    const std::vector<char> tone = readBytes(tonePath);
    for (const std::size_t length : {std::size_t{0}, std::size_t{4}, std::size_t{10}, std::size_t{200},
             std::size_t{340}, std::size_t{600}, tone.size() / 2, tone.size() - 1}) {
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        expectLoadEndsSafely(std::vector<char>(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(length)));
    }

    const std::vector<char> half(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(tone.size() / 2));
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromMemory(half.data(), half.size()));
    EXPECT_GT(buffer.getSampleCount(), toneSamples / 3);
    EXPECT_LT(buffer.getSampleCount(), toneSamples * 2 / 3);
}

TEST_F(Mp3ReaderTest, CorruptedFilesDoNotCrash)
{
    const std::vector<char> tone = readBytes(tonePath);
    std::mt19937 random(11);

    std::vector<char> damagedPatch = tone;
    for (std::size_t i = 2000; i < 2100; ++i)
        damagedPatch[i] = static_cast<char>(random());

    std::vector<char> scrambled = tone;
    for (std::size_t i = 600; i < scrambled.size(); i += 7)
        scrambled[i] = static_cast<char>(random());

    std::vector<char> fakeSyncs = tone;
    std::fill(fakeSyncs.begin() + 1500, fakeSyncs.begin() + 2500, '\xFF');

    std::vector<char> brokenHeaders = tone;
    for (std::size_t i = 340; i + 1 < brokenHeaders.size(); ++i)
        if (brokenHeaders[i] == '\xFF' && (brokenHeaders[i + 1] & 0xE0) == 0xE0)
            brokenHeaders[i + 1] = '\x0F';

    std::vector<char> noiseAfterHeader(tone.begin(), tone.begin() + 800);
    while (noiseAfterHeader.size() < tone.size())
        noiseAfterHeader.push_back(static_cast<char>(random()));

    for (const auto* bytes : {&damagedPatch, &scrambled, &fakeSyncs, &brokenHeaders, &noiseAfterHeader})
        expectLoadEndsSafely(*bytes);

    // The decoder resyncs after a small damaged stretch and plays on.
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromMemory(damagedPatch.data(), damagedPatch.size()));
    EXPECT_GT(buffer.getSampleCount(), toneSamples * 9 / 10);
}

}
