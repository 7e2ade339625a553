#include "platform/Mp3SoundFileReader.hpp"

#ifdef LOAM_MP3_READER

#include <SFML/System/Err.hpp>
#include <SFML/System/InputStream.hpp>

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace loam {

namespace {

constexpr int id3HeaderSize = 10;
constexpr int frameHeaderSize = 4;
// Real files carry one ID3v2 tag, rarely two; the bound keeps a crafted
// chain of empty tags from turning check() into a long walk.
constexpr int maxId3Tags = 8;
// mpg123_read may report success without output while it resyncs over
// damaged data; this many empty reads in a row means nothing more will come.
constexpr int maxEmptyReads = 64;

struct FrameHeader {
    int version = 0;
    int layer = 0;
    int sampleRate = 0;
    sf::Int64 length = 0;
};

bool readAt(sf::InputStream& stream, sf::Int64 offset, unsigned char* buffer, sf::Int64 size)
{
    return stream.seek(offset) == offset && stream.read(buffer, size) == size;
}

bool parseFrameHeader(const unsigned char* bytes, FrameHeader& header)
{
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return false;

    const int versionBits = (bytes[1] >> 3) & 0x3;
    const int layerBits = (bytes[1] >> 1) & 0x3;
    const int bitrateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 0x3;
    const int padding = (bytes[2] >> 1) & 0x1;
    // Free-format streams (bitrate index 0) have no length in the header, so
    // the second frame could not be located; encoders do not write them.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;

    static const int kbps[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int mpeg1Rates[3] = {44100, 48000, 32000};

    const bool mpeg1 = versionBits == 3;
    header.version = versionBits;
    header.layer = 4 - layerBits;
    header.sampleRate = mpeg1Rates[rateIndex] / (mpeg1 ? 1 : versionBits == 2 ? 2 : 4);
    const sf::Int64 bitrate = kbps[mpeg1 ? 0 : 1][header.layer - 1][bitrateIndex] * 1000;

    if (header.layer == 1)
        header.length = (12 * bitrate / header.sampleRate + padding) * 4;
    else if (header.layer == 3 && !mpeg1)
        header.length = 72 * bitrate / header.sampleRate + padding;
    else
        header.length = 144 * bitrate / header.sampleRate + padding;
    return true;
}

// ID3v2 sizes are syncsafe: four bytes of seven bits each.
bool parseId3Size(const unsigned char* bytes, sf::Int64& tagSize)
{
    if (bytes[3] == 0xFF || bytes[4] == 0xFF)
        return false;
    tagSize = 0;
    for (int i = 6; i < 10; ++i) {
        if (bytes[i] & 0x80)
            return false;
        tagSize = (tagSize << 7) | bytes[i];
    }
    tagSize += id3HeaderSize;
    const bool hasFooter = (bytes[5] & 0x10) != 0;
    if (hasFooter)
        tagSize += id3HeaderSize;
    return true;
}

mpg123_ssize_t readCallback(void* source, void* buffer, size_t count)
{
    auto& stream = *static_cast<sf::InputStream*>(source);
    const auto wanted = static_cast<sf::Int64>(std::min<size_t>(count, std::numeric_limits<mpg123_ssize_t>::max()));
    const sf::Int64 got = stream.read(buffer, wanted);
    return got < 0 ? -1 : static_cast<mpg123_ssize_t>(got);
}

off_t seekCallback(void* source, off_t offset, int whence)
{
    auto& stream = *static_cast<sf::InputStream*>(source);
    sf::Int64 base = 0;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = stream.tell();
        break;
    case SEEK_END:
        base = stream.getSize();
        break;
    default:
        return -1;
    }
    if (base < 0)
        return -1;
    if (offset > 0 && offset > std::numeric_limits<sf::Int64>::max() - base)
        return -1;
    const sf::Int64 target = base + offset;
    if (target < 0 || target > std::numeric_limits<off_t>::max())
        return -1;
    const sf::Int64 reached = stream.seek(target);
    return reached == target ? static_cast<off_t>(reached) : -1;
}

}

bool Mp3SoundFileReader::check(sf::InputStream& stream)
{
    unsigned char bytes[id3HeaderSize];
    sf::Int64 offset = 0;
    for (int tags = 0;; ++tags) {
        if (!readAt(stream, offset, bytes, id3HeaderSize))
            return false;
        if (bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3')
            break;
        sf::Int64 tagSize = 0;
        if (tags == maxId3Tags || !parseId3Size(bytes, tagSize))
            return false;
        offset += tagSize;
    }

    FrameHeader first;
    if (!parseFrameHeader(bytes, first))
        return false;

    FrameHeader second;
    if (!readAt(stream, offset + first.length, bytes, frameHeaderSize) || !parseFrameHeader(bytes, second))
        return false;
    return second.version == first.version && second.layer == first.layer && second.sampleRate == first.sampleRate;
}

Mp3SoundFileReader::~Mp3SoundFileReader()
{
    close();
}

void Mp3SoundFileReader::close()
{
    if (handle)
        mpg123_delete(handle);
    handle = nullptr;
    stream = nullptr;
    channelCount = 0;
    frameCount = 0;
    framePosition = 0;
}

bool Mp3SoundFileReader::open(sf::InputStream& input, Info& info)
{
    close();

    int error = MPG123_OK;
    handle = mpg123_new(nullptr, &error);
    if (!handle) {
        sf::err() << "Failed to open MP3 sound file (" << mpg123_plain_strerror(error) << ")" << std::endl;
        return false;
    }
    stream = &input;

    auto fail = [this]() {
        sf::err() << "Failed to open MP3 sound file (" << mpg123_strerror(handle) << ")" << std::endl;
        close();
        return false;
    };

    // Failures are reported once, on sf::err(), not by the decoder's own
    // chatter. A header that suddenly changes version, layer or rate means
    // damage or files stitched together: decoding ends there instead of
    // playing on at a converted rate.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0);
    // Gapless decoding drops the encoder's delay and padding, so a sound
    // lasts exactly as long as what was encoded. Builds without it still
    // decode, only a little longer.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS, 0);

    if (mpg123_format_none(handle) != MPG123_OK
        || mpg123_format2(handle, 0, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK
        || mpg123_replace_reader_handle(handle, readCallback, seekCallback, nullptr) != MPG123_OK)
        return fail();

    if (input.seek(0) != 0 || mpg123_open_handle(handle, &input) != MPG123_OK)
        return fail();

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK)
        return fail();
    if (rate <= 0 || (channels != 1 && channels != 2) || encoding != MPG123_ENC_SIGNED_16) {
        sf::err() << "Failed to open MP3 sound file (unsupported output format)" << std::endl;
        close();
        return false;
    }

    // Pin the format so later frames are converted to it instead of changing it.
    if (mpg123_format_none(handle) != MPG123_OK
        || mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK)
        return fail();

    // Header-based lengths are estimates; sf::Music ends and loops at
    // sampleCount, so count every frame.
    if (mpg123_scan(handle) != MPG123_OK)
        return fail();
    const off_t length = mpg123_length(handle);
    if (length <= 0) {
        sf::err() << "Failed to open MP3 sound file (no audio frames)" << std::endl;
        close();
        return false;
    }
    if (mpg123_seek(handle, 0, SEEK_SET) != 0)
        return fail();

    channelCount = static_cast<unsigned int>(channels);
    frameCount = length;
    framePosition = 0;
    info.channelCount = channelCount;
    info.sampleRate = static_cast<unsigned int>(rate);
    info.sampleCount = static_cast<sf::Uint64>(frameCount) * channelCount;
    return true;
}

void Mp3SoundFileReader::seek(sf::Uint64 sampleOffset)
{
    if (!handle)
        return;
    const auto frame = static_cast<off_t>(std::min<sf::Uint64>(sampleOffset / channelCount, static_cast<sf::Uint64>(frameCount)));
    const off_t reached = mpg123_seek(handle, frame, SEEK_SET);
    if (reached >= 0)
        framePosition = reached;
}

sf::Uint64 Mp3SoundFileReader::read(sf::Int16* samples, sf::Uint64 maxCount)
{
    if (!handle || !samples)
        return 0;
    const sf::Uint64 framesLeft = static_cast<sf::Uint64>(std::max<std::int64_t>(frameCount - framePosition, 0));
    const sf::Uint64 frames = std::min(maxCount / channelCount, framesLeft);
    if (frames == 0)
        return 0;

    const std::size_t frameBytes = channelCount * sizeof(sf::Int16);
    auto* out = reinterpret_cast<unsigned char*>(samples);
    std::size_t wanted = static_cast<std::size_t>(frames) * frameBytes;
    std::size_t filled = 0;
    int emptyReads = 0;
    while (filled < wanted) {
        std::size_t done = 0;
        const int result = mpg123_read(handle, out + filled, wanted - filled, &done);
        filled += done;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            break;
        emptyReads = done == 0 ? emptyReads + 1 : 0;
        if (emptyReads > maxEmptyReads)
            break;
    }

    const sf::Uint64 framesRead = filled / frameBytes;
    framePosition += static_cast<std::int64_t>(framesRead);
    return framesRead * channelCount;
}

}

#endif
