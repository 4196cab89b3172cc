#pragma once
// Where a level in play stands, as one value. The goal routine, the limit routine, the outcome
// routine and the pages each move it on, and only through `NextPhase`, so a step that makes no
// sense (decided without an outcome, playing again without a new start) is a clear error at the
// moment it is tried rather than a mix of flags that nobody reads the same way.

#include <initializer_list>
#include <string_view>

namespace cf {

enum class LevelPhase {
    Idle,           // no level in play: before the first start, after a reset or a quit
    Playing,        // swaps are taken; the goal and the limit are watched
    OfferingMore,   // the limit is spent and "NoMoreMoves" offers more moves or seconds
    TargetReached,  // the goal is met while the level's routines wind down
    OutOfLimit,     // the limit is spent without the goal: the goal takes its last look
    Winning,        // the level is won: leftovers burn and the board goes
    WinRecorded,    // the win is in the profile; the win page follows once the panels rest
    Won,            // decided: the win page is up
    Losing,         // the level is lost: the board goes
    Lost,           // decided: the lose page is up
};

std::string_view LevelPhaseName(LevelPhase phase);

// Whether the level may go from `from` to `to`. Staying is always allowed, and so is going
// back to Idle (a reset or a quit).
bool CanEnterPhase(LevelPhase from, LevelPhase to);

// `to` when the step is allowed; otherwise a GameError naming both phases.
LevelPhase NextPhase(LevelPhase from, LevelPhase to);

// Views of the phase. In the header: the gates ask them for every chip, every frame.
namespace detail {
constexpr bool OneOf(LevelPhase p, std::initializer_list<LevelPhase> phases) {
    for (LevelPhase q : phases)
        if (p == q) return true;
    return false;
}
}  // namespace detail

// The board is live in these phases: swaps, matches and falls may happen.
constexpr bool BoardInPlay(LevelPhase phase) {
    using P = LevelPhase;
    return detail::OneOf(phase, {P::Playing, P::OfferingMore, P::TargetReached, P::OutOfLimit,
                                 P::Winning, P::Losing});
}
// The level is over (won or lost), whether or not its page is up yet.
constexpr bool LevelIsOver(LevelPhase phase) {
    using P = LevelPhase;
    return detail::OneOf(phase, {P::Winning, P::WinRecorded, P::Won, P::Losing, P::Lost});
}
// The goal counts as reached.
constexpr bool TargetIsReached(LevelPhase phase) {
    using P = LevelPhase;
    return detail::OneOf(phase, {P::TargetReached, P::Winning, P::WinRecorded, P::Won});
}

}  // namespace cf
