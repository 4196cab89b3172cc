/*
 * Decides which steps a level may take between phases and names the phases for messages. NextPhase
 * asks CanEnterPhase, then hands back the new phase or throws. Nothing is stored here: a step
 * takes effect only when the caller keeps the returned value.
 */
#include "session/level_phase.h"

#include <initializer_list>
#include <string>

#include "platform/errors.h"

namespace cf {

std::string_view LevelPhaseName(LevelPhase phase) {
    switch (phase) {
        case LevelPhase::Idle:
            return "idle";
        case LevelPhase::Playing:
            return "playing";
        case LevelPhase::OfferingMore:
            return "offering more";
        case LevelPhase::TargetReached:
            return "target reached";
        case LevelPhase::OutOfLimit:
            return "out of limit";
        case LevelPhase::Winning:
            return "winning";
        case LevelPhase::WinRecorded:
            return "win recorded";
        case LevelPhase::Won:
            return "won";
        case LevelPhase::Losing:
            return "losing";
        case LevelPhase::Lost:
            return "lost";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

using detail::OneOf;

bool CanEnterPhase(LevelPhase from, LevelPhase to) {
    using P = LevelPhase;
    // Tested before the switch, so even Won and Lost can return to Idle.
    if (from == to || to == P::Idle) return true;
    switch (from) {
        case P::Idle:
            return to == P::Playing;
        case P::Playing:
            return OneOf(to,
                         {P::OfferingMore, P::TargetReached, P::OutOfLimit, P::Winning, P::Losing});
        case P::OfferingMore:
            // A board that gives up shuffling during the offer ends the level at once.
            return OneOf(to, {P::Playing, P::TargetReached, P::Winning, P::Losing});
        // Both outcomes stay open from either phase: OutOfLimit can still end in Winning.
        case P::TargetReached:
        case P::OutOfLimit:
            return OneOf(to, {P::Winning, P::Losing});
        // Winning straight to Won is refused, so WinRecorded cannot be skipped.
        case P::Winning:
            return to == P::WinRecorded;
        case P::WinRecorded:
            return to == P::Won;
        case P::Losing:
            return to == P::Lost;
        case P::Won:
        case P::Lost:
            return false;  // only a new start (through Idle) follows a decided level
    }
    return false;
}

LevelPhase NextPhase(LevelPhase from, LevelPhase to) {
    // Throwing before the return means an assignment from this call leaves the old phase in place.
    if (!CanEnterPhase(from, to))
        throw GameError("the level cannot go from " + Quoted(LevelPhaseName(from)) + " to " +
                        Quoted(LevelPhaseName(to)));
    return to;
}

}  // namespace cf
