#pragma once

namespace loam {

/// The keys the game's own files go by in the asset cache (AssetManager),
/// one namespace per table.

namespace TextureKey {
constexpr const char* StartScreen = "startScreen";
constexpr const char* StartButton = "startButton";
constexpr const char* OptionsButton = "optionsButton";
constexpr const char* ExitButton = "exitButtonB";
constexpr const char* EndScreen = "endScreen";
/// The plants' status icons. A level's tilesets go by their own names in the
/// same table, so the level checker warns of one named like an icon.
constexpr const char* SanityIcon = "SanityIcon";
constexpr const char* WaterIcon = "WaterIcon";
constexpr const char* HeartIcon = "HeartIcon";
}

namespace SoundKey {
constexpr const char* Explosion = "Explosion";
constexpr const char* Axe = "axe";
constexpr const char* Pet = "pet";
constexpr const char* Water = "water";
constexpr const char* Cow = "cow";
/// The end screen's few notes as it comes up.
constexpr const char* EndSting = "endSting";
/// The sample the options play as the sound's level changes.
constexpr const char* OptionsLevel = "optionsLevel";
}

namespace MusicKey {
/// The start screen's tune, and the choice of garden's.
constexpr const char* Background = "BackGround";
/// The garden's tune, and the drums that play along while plants warn.
constexpr const char* Garden = "garden";
constexpr const char* GardenUrgent = "gardenUrgent";
/// The end screen's quiet after its sting.
constexpr const char* Dusk = "dusk";
}

namespace FontKey {
/// The font every word on screen is drawn in.
constexpr const char* Text = "font";
/// Followed by a language's code: the font that writes that language's name where the screens'
/// font has not its letters.
constexpr const char* LanguageName = "font:";
}

}
