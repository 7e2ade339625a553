#pragma once

#include <SFML/Config.hpp>

// SFML 2.6 decodes MP3 itself; only older versions need our reader.
#if SFML_VERSION_MAJOR == 2 && SFML_VERSION_MINOR < 6
#define LOAM_MP3_READER 1

#include <SFML/Audio/SoundFileReader.hpp>

#include <cstdint>

struct mpg123_handle_struct;

namespace loam {

/// Decodes MP3 (MPEG-1/2/2.5 layer I-III) for sf::SoundBuffer and sf::Music
/// through libmpg123, always as signed 16-bit samples at the file's own rate
/// and channel count.
///
/// Each instance owns its decoder, and read() and seek() touch nothing else,
/// so a reader may live on sf::Music's streaming thread. The stream given to
/// open() must outlive the reader, as SFML guarantees.
class Mp3SoundFileReader : public sf::SoundFileReader {
public:
    /// Claims a stream only when it starts with MPEG audio: optional ID3v2
    /// tags, then two consecutive frame headers that agree. WAV, OGG, FLAC
    /// and arbitrary bytes are never taken.
    static bool check(sf::InputStream& stream);

    Mp3SoundFileReader() = default;
    ~Mp3SoundFileReader() override;
    Mp3SoundFileReader(const Mp3SoundFileReader&) = delete;
    Mp3SoundFileReader& operator=(const Mp3SoundFileReader&) = delete;

    /// Scans the whole stream so info.sampleCount (interleaved samples,
    /// frames x channels) is exact. Reports on sf::err() and returns false
    /// when the stream cannot be decoded.
    bool open(sf::InputStream& stream, Info& info) override;

    /// sampleOffset counts interleaved samples, as SFML does.
    void seek(sf::Uint64 sampleOffset) override;

    /// Fills up to maxCount interleaved samples (whole frames only) and
    /// returns how many were written; fewer only at the end of the stream.
    sf::Uint64 read(sf::Int16* samples, sf::Uint64 maxCount) override;

private:
    void close();

    mpg123_handle_struct* handle = nullptr;
    sf::InputStream* stream = nullptr;
    unsigned int channelCount = 0;
    std::int64_t frameCount = 0;
    std::int64_t framePosition = 0;
};

}

#endif
