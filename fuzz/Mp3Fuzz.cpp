// Bytes as an MP3, decoded whole into a sound buffer and streamed as music:
// read in chunks, sought back into the middle and read again, as the music
// thread does when it loops.

#include "FuzzSupport.hpp"

#include "platform/AudioFormats.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <cstddef>
#include <cstdint>

namespace {

/// Lets the target pull the stream by hand, without the music's own thread.
class PulledMusic : public sf::Music {
public:
    void pull(int chunks)
    {
        Chunk chunk;
        for (int i = 0; i < chunks; ++i) {
            if (!onGetData(chunk))
                break;
            PEAFLARE_FUZZ_CHECK(chunk.sampleCount == 0 || chunk.samples != nullptr);
        }
    }
    void seek(sf::Time offset) { onSeek(offset); }
};

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    loam::fuzz::silenceDiagnostics();
    loam::registerAudioFormats();
    // SFML opens the audio device with its first sound resource and closes it
    // with the last; one that lives for the run keeps it from doing so per input.
    static const sf::SoundBuffer keepsTheDeviceOpen;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sf::SoundBuffer buffer;
    if (buffer.loadFromMemory(data, size)) {
        PEAFLARE_FUZZ_CHECK(buffer.getChannelCount() >= 1);
        PEAFLARE_FUZZ_CHECK(buffer.getSampleCount() == 0 || buffer.getSamples() != nullptr);
    }

    // The game turns such files away before opening them as music (see
    // AssetManager::loadMusic): SFML 2.5 would divide by the channel count.
    sf::InputSoundFile probe;
    if (!probe.openFromMemory(data, size) || probe.getChannelCount() == 0 || probe.getSampleRate() == 0)
        return 0;
    sf::Int16 samples[4096];
    probe.read(samples, 4096);
    probe.seek(probe.getSampleCount() / 3 + 1);
    probe.read(samples, 4096);

    PulledMusic music;
    if (music.openFromMemory(data, size)) {
        const sf::Time duration = music.getDuration();
        music.pull(4);
        music.seek(duration / 2.f);
        music.pull(2);
        music.seek(duration + sf::seconds(1));
        music.pull(1);
        music.seek(sf::Time::Zero);
        music.pull(1);
    }
    return 0;
}
