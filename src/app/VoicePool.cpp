#include "app/VoicePool.hpp"

#include <algorithm>

namespace loam {

VoicePool::VoicePool(std::size_t voices)
    : capacity(std::max<std::size_t>(voices, 1))
{
}

SoundEffect& VoicePool::take()
{
    for (const auto& voice : voices) {
        if (voice->getStatus() != sf::Sound::Playing)
            return *voice;
    }
    if (voices.size() < capacity) {
        voices.push_back(std::make_unique<SoundEffect>());
        return *voices.back();
    }
    return **std::max_element(voices.begin(), voices.end(),
        [](const auto& a, const auto& b) { return a->getPlayingOffset() < b->getPlayingOffset(); });
}

}
