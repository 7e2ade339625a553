#pragma once

#include "app/SoundEffect.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace loam {

/// A few voices for one kind of sound, outliving whoever asked for them, so that a sound rings
/// to its end after its maker is gone, and no more of that sound than the pool holds is heard at
/// once.
class VoicePool {
public:
    explicit VoicePool(std::size_t voices);

    /// A voice for one more sound: a silent one, else the one taken longest ago.
    SoundEffect& take();
    std::size_t size() const { return voices.size(); }

private:
    struct Voice {
        std::unique_ptr<SoundEffect> sound;
        /// When it was taken, in takes: what OpenAL says of its offset need not have moved yet.
        unsigned long taken = 0;
    };

    std::size_t capacity;
    std::vector<Voice> voices;
    unsigned long takes = 0;
};

}
