#pragma once

#include <cstddef>

namespace loam {

/// Each sound's and music's own volume (0 to 100), before the player's volumes. Staged so that
/// the explosion is the loudest thing in a game, the music's peaks 12 dB below one bang's and
/// 18 dB below a pair's, clearly heard under everything, and the loudest moment of a game (bangs
/// at once over the music and every other effect) peaks below -1 dBFS without help from the
/// device's limiter.
namespace SoundLevel {
constexpr float Explosion = 42.f;
constexpr float Axe = 25.f;
constexpr float Water = 22.f;
constexpr float Pet = 20.f;
constexpr float Cow = 20.f;
constexpr float EndSting = 40.f;
constexpr float MenuMusic = 15.f;
constexpr float GardenMusic = 15.f;
/// The drums that come in while plants warn.
constexpr float GardenUrgent = 28.f;
constexpr float Dusk = 12.f;

/// At most this many explosions are heard at once; one more takes the voice that has rung longest.
constexpr std::size_t ExplosionVoices = 2;
/// The share of 1 by which the pitch of a sound repeated all game long varies.
constexpr float PitchSpread = 0.05f;
}

}
