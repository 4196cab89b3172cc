#pragma once
// How long the progress routines wait, in game seconds.

namespace cf::progress_timing {

// The lives' clock catches up with the calendar this often.
inline constexpr float kLivesTick = 1;

}  // namespace cf::progress_timing
