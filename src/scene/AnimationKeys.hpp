#pragma once

namespace loam {

/// The animation keys of each sprite sheet the factory builds. A sheet's rows
/// follow the order of the factory's table, not the order of the keys.

/// The farmer's sheet: 8 frames in each of 24 rows.
namespace FarmerAnimation {
constexpr int WalkUp = 0;
constexpr int WalkLeft = 1;
constexpr int WalkRight = 2;
constexpr int WalkDown = 3;
constexpr int IdleDown = 4;
constexpr int IdleUp = 5;
constexpr int IdleLeft = 6;
constexpr int IdleRight = 7;
/// Keys 8 to 15 are rows the sheet carries but nothing selects.
constexpr int FirstSpare = 8;
constexpr int LastSpare = 15;
constexpr int AxeDown = 16;
constexpr int AxeUp = 17;
constexpr int AxeLeft = 18;
constexpr int AxeRight = 19;
constexpr int WaterDown = 20;
constexpr int WaterUp = 21;
constexpr int WaterLeft = 22;
constexpr int WaterRight = 23;
}

/// The cow's sheet: the eight poses facing right, then the same facing left.
namespace CowAnimation {
constexpr int LieRight = 31;
constexpr int WalkRight = 32;
constexpr int TrotRight = 33;
constexpr int BlinkRight = 34;
constexpr int StandRight = 35;
constexpr int GrazeRight = 36;
constexpr int MooRight = 37;
constexpr int DozeRight = 38;
constexpr int LieLeft = 39;
constexpr int WalkLeft = 40;
constexpr int TrotLeft = 41;
constexpr int BlinkLeft = 42;
constexpr int StandLeft = 43;
constexpr int GrazeLeft = 44;
constexpr int MooLeft = 45;
constexpr int DozeLeft = 46;
}

/// A plant's sheet: 13 rows of at most 7 frames.
namespace PlantAnimation {
constexpr int Bounce = 0;
constexpr int Waddle = 1;
constexpr int Hop = 3;
constexpr int Stand = 4;
constexpr int LookAbout = 5;
constexpr int Blink = 6;
constexpr int Warning = 24;
constexpr int WarningSteam = 25;
constexpr int WarningFrown = 26;
constexpr int Swell = 27;
constexpr int SwellOtherWay = 28;
constexpr int Flash = 29;
constexpr int Blast = 30;
}

/// A status icon's one-column sheet: one key per level, best to worst.
namespace IconAnimation {
constexpr int Best = 47;
constexpr int Good = 48;
constexpr int Middle = 49;
constexpr int Poor = 50;
constexpr int Worst = 51;
}

}
