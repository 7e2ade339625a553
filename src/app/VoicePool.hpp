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

    /// A voice for one more sound: a silent one, else the one that has played longest.
    SoundEffect& take();
    std::size_t size() const { return voices.size(); }

private:
    std::size_t capacity;
    std::vector<std::unique_ptr<SoundEffect>> voices;
};

}
