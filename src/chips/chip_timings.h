#pragma once
// How long the chips' routines wait, in game seconds. The pace of a cascade follows from these,
// and the bots' outcomes with it: a change here moves the outcome corpus.

namespace cf::chip_timing {

// A plain chip's crush, before it leaves its slot.
inline constexpr float kChipCrush = 0.1f;
// A stone's crush before it stops counting as matched; its clip plays on.
inline constexpr float kStoneCrush = 0.1f;
// A sugar drop's crush before its slot frees.
inline constexpr float kSugarCrush = 0.2f;

// Between the chips a chain strikes one after another (colour bombs, rainbow heart branches).
inline constexpr float kStrikeStep = 0.02f;
// Between the lightnings a colour bomb sends to the chips of its colour.
inline constexpr float kLightningStep = 0.03f;
// After a powerup's volley of lightnings or strikes, before its next stage.
inline constexpr float kVolleyPause = 0.1f;
// Between the colours a colour-bomb mix plants its powerups on.
inline constexpr float kPlantStep = 0.1f;
// After a colour-bomb mix has planted its powerups, before they may go off.
inline constexpr float kPlantedSettle = 0.2f;
// Between the planted powerups a colour-bomb mix sets off one by one.
inline constexpr float kSetOffStep = 0.05f;

// A simple bomb: claimed, it waits this long before it goes off...
inline constexpr float kBombFuse = 0.1f;
// ...leaves its slot and waits this long before its neighbours go...
inline constexpr float kBombBlastGap = 0.05f;
// ...and holds its matching flag this long after the blast.
inline constexpr float kBombAfterBlast = 0.1f;
// Two simple bombs swapped together hold their wide blast this long.
inline constexpr float kDoubleBombBlast = 0.6f;

// A cross bomb's waves: the steps of a line wave, of a star wave (a cross and a colour bomb),
// and the hold after the last step.
inline constexpr float kLineWaveStep = 0.02f;
inline constexpr float kStarWaveStep = 0.05f;
inline constexpr float kWaveEnd = 0.1f;
// A cross bomb mixed with a simple bomb: the wind-up before the blast, and its ring steps.
inline constexpr float kCrossMixWindUp = 0.1f;
inline constexpr float kCrossBlastStep = 0.05f;

// A ladybird: the hold after its strike, and its take-off before it picks a target.
inline constexpr float kLadybirdAfterStrike = 0.1f;
inline constexpr float kLadybirdTakeOff = 0.3f;
// A rainbow heart's lightning branch, before its first step.
inline constexpr float kBranchStart = 0.1f;

}  // namespace cf::chip_timing
