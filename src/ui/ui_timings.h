#pragma once
// How long the interface's routines wait, in real seconds (they run while the game is frozen).

namespace cf::ui_timing {

// The loading page's text steps through its dots at this pace.
inline constexpr float kLoadingTextStep = 0.5f;

}  // namespace cf::ui_timing
