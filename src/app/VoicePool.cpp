/*
 * Hands out voices made on demand, reusing one that is not playing before adding another.
 */
#include "app/VoicePool.hpp"

#include <algorithm>

namespace loam {

// Room for at least one, so that take always has a voice to return.
VoicePool::VoicePool(std::size_t voices)
    : capacity(std::max<std::size_t>(voices, 1))
{
}

SoundEffect& VoicePool::take()
{
    ++takes;
    const auto silent = std::find_if(voices.begin(), voices.end(),
        [](const Voice& voice) { return voice.sound->getStatus() != sf::Sound::Playing; });
    if (silent != voices.end()) {
        silent->taken = takes;
        return *silent->sound;
    }
    if (voices.size() < capacity) {
        voices.push_back({std::make_unique<SoundEffect>(), takes});
        return *voices.back().sound;
    }
    // All are playing: of voices stamped 4 and 5, the one stamped 4 goes.
    const auto oldest = std::min_element(
        voices.begin(), voices.end(), [](const Voice& a, const Voice& b) { return a.taken < b.taken; });
    oldest->taken = takes;
    return *oldest->sound;
}

}
