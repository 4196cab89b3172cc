#pragma once
// The inventory item ids the game itself names. A store offer may name others; the profile keeps
// those the same way.

namespace cf::item {

inline constexpr const char* kLive = "live";  // a life: each level start takes one
inline constexpr const char* kSeed = "seed";  // the soft currency
inline constexpr const char* kMove = "move";  // five extra moves, bought when the moves run out
inline constexpr const char* kTime = "time";  // 15 extra seconds, bought when the time runs out
// Boosters used on the board.
inline constexpr const char* kSpoon = "spoon";
inline constexpr const char* kFinger = "finger";
inline constexpr const char* kHand = "hand";
inline constexpr const char* kShaker = "shaker";
// Start-up boosters, equipped in the level popup.
inline constexpr const char* kBombs = "bombs";
inline constexpr const char* kRainbow = "rainbow";
inline constexpr const char* kLadybird = "ladybird";

}  // namespace cf::item
