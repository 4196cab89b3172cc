#pragma once
// How long the level's routines wait, in game seconds. Rests are how long the board must stay
// at rest (`Utils::WaitFor`) before a routine goes on. A change here moves the outcome corpus.

namespace cf::session_timing {

// How often the goal routine looks at the goal.
inline constexpr float kGoalCheck = 0.33f;
// The limit routines look once a second; a time level's clock loses a second at each look.
inline constexpr float kLimitTick = 1;
// The rest before "NoMoreMoves" is offered, and the rest before a spent limit ends the level.
inline constexpr float kOfferRest = 1;
inline constexpr float kLimitEndRest = 1;
// How often the open offer looks for an answer.
inline constexpr float kOfferPoll = 0.5f;

// A won level: the pause before "TargetIsReached", the panels' rest before the board shows
// again, and the board's rest after its leftovers before it goes.
inline constexpr float kWinPause = 0.2f;
inline constexpr float kBannerRest = 0.4f;
inline constexpr float kWinEndRest = 1;
// Leaving a level: the loading page stays at least this long.
inline constexpr float kQuitPause = 0.5f;

// The match driver: a pass this long after the last movement, and after a pass that found
// nothing, the match gate must stay open this long.
inline constexpr float kMatchPass = 0.2f;
inline constexpr float kMatchRetry = 0.1f;
// A mixing swap gives its move back this long after the mix starts.
inline constexpr float kMixMoveDelay = 0.3f;

// Hints start after the level's first second, and flash after this long at rest.
inline constexpr float kHintStart = 1;
inline constexpr float kHintRest = 5;
// The shuffle looks at the board after this long at rest.
inline constexpr float kShuffleRest = 1;

// The end of a won level: the rest (landed ladybirds included) between collapses, and the gap
// between the bombs the leftovers become.
inline constexpr float kCollapseRest = 0.5f;
inline constexpr float kLeftoverBombStep = 0.1f;

// The weeds: growth starts after the level's first second; a step holds a player's swap this
// long, then waits this long at rest.
inline constexpr float kWeedStart = 1;
inline constexpr float kWeedSwapHold = 0.1f;
inline constexpr float kWeedRest = 0.1f;

}  // namespace cf::session_timing
