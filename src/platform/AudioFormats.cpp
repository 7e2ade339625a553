/*
 * Registers the MP3 reader with SFML once per process when LOAM_MP3_READER is defined.
 */
#include "platform/AudioFormats.hpp"

#include "platform/Mp3SoundFileReader.hpp"

#ifdef LOAM_MP3_READER
#include <SFML/Audio/SoundFileFactory.hpp>

#include <mpg123.h>

#include <mutex>
#endif

namespace loam {

void registerAudioFormats()
{
#ifdef LOAM_MP3_READER
    static std::once_flag once;
    std::call_once(once, [] {
#if MPG123_API_VERSION < 46
        // Older mpg123 must be initialised before its first use.
        mpg123_init();
#endif
        sf::SoundFileFactory::registerReader<Mp3SoundFileReader>();
    });
#endif
}

}
