#pragma once
// How long the boosters wait, in game seconds.

namespace cf::booster_timing {

// A booster acts once the board has rested this long.
inline constexpr float kActRest = 0.1f;
// A start-up booster lands once the new board has rested this long.
inline constexpr float kStartUpRest = 0.3f;

}  // namespace cf::booster_timing
