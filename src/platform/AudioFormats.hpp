#pragma once

namespace loam {

/// Makes every audio format the game ships loadable by sf::SoundBuffer and
/// sf::Music. Call before the first sound is loaded (registered readers are
/// tried before SFML's own only when registered first); later calls do
/// nothing, and calling from several threads is safe. With SFML 2.6 or
/// newer this does nothing, as SFML reads MP3 itself.
void registerAudioFormats();

}
