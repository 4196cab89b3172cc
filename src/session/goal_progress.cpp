/*
 * Works out from the level's target, the session's counts and the objects on the board how much of
 * the goal is done and how much work is left. Both functions need a current world with a
 * SessionAssistant and only read from them. For jelly and blocks GoalProgress counts objects while
 * GoalWorkLeft adds up their levels, so a hit that only lowers a level shows in the second alone.
 */
#include "session/goal_progress.h"

#include <algorithm>

#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/block.h"
#include "chips/chip.h"
#include "chips/jelly.h"
#include "chips/sugar_chip.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/session_assistant.h"

namespace cf {

namespace {

double Done(double left, double total) {
    // With 3 left of 12 this gives 0.75. A total of 0 counts as done, and more left than the total
    // gives 0.
    return total > 0 ? std::clamp(1 - left / total, 0.0, 1.0) : 1.0;
}

}  // namespace

double GoalProgress(const LevelProfile& level) {
    const SessionAssistant& s = Require(SessionAssistant::main(), "SessionAssistant");
    World& world = World::Current();
    switch (level.target) {
        case FieldTarget::None:
            // The cast keeps the fraction: 500 points of 2000 give 0.25, where whole numbers would
            // give 0.
            return level.firstStarScore > 0
                       ? std::clamp(static_cast<double>(s.score) / level.firstStarScore, 0.0, 1.0)
                       : 1.0;
        case FieldTarget::Jelly:
            return Done(static_cast<double>(world.Count<Jelly>()), s.jellyCountTotal);
        case FieldTarget::Block:
            return Done(static_cast<double>(world.Count<Block>()), s.blockCountTotal);
        case FieldTarget::Color: {
            double left = 0, total = 0;
            for (int i = 0; i < 6; ++i) {
                // The session's array holds what is left and the level's what was asked. Entries
                // below 0 count as 0, so that -2 in one colour and 5 in another leave 5, not 3.
                left += std::max(s.countOfEachTargetCount[static_cast<size_t>(i)], 0);
                total += std::max(level.countOfEachTargetCount[static_cast<size_t>(i)], 0);
            }
            return Done(left, total);
        }
        case FieldTarget::SugarDrop:
            // The session's count rises with each drop delivered, so it is divided directly
            // instead of going through Done.
            return level.targetSugarDropsCount > 0
                       ? std::clamp(static_cast<double>(s.targetSugarDropsCount) /
                                        level.targetSugarDropsCount,
                                    0.0, 1.0)
                       : 1.0;
    }
    return 0;
}

double GoalWorkLeft(const LevelProfile& level) {
    const SessionAssistant& s = Require(SessionAssistant::main(), "SessionAssistant");
    World& world = World::Current();
    double left = 0;
    switch (level.target) {
        case FieldTarget::None:
            return std::max(level.firstStarScore - s.score, 0);
        case FieldTarget::Jelly:
            for (const Jelly* j : world.FindAll<Jelly>())
                left += std::max(j->level, 0);
            return left;
        case FieldTarget::Block:
            for (const Block* b : world.FindAll<Block>())
                left += std::max(b->level, 0);
            return left;
        case FieldTarget::Color:
            for (int n : s.countOfEachTargetCount)
                left += std::max(n, 0);
            return left;
        case FieldTarget::SugarDrop: {
            // A drop still to deliver counts a board's height, less the rows it has come down.
            const int height = std::max(level.height, 1);
            // With height 9 and two drops to deliver this starts at 18; a drop on the board at y =
            // 3 then takes off 9 - 1 - 3 = 5, leaving 13.
            left = static_cast<double>(
                       std::max(level.targetSugarDropsCount - s.targetSugarDropsCount, 0)) *
                   height;
            // A drop without a chip, or whose chip is in no slot, takes nothing off.
            for (const SugarChip* d : world.FindAll<SugarChip>())
                if (const Chip* c = d->chip.get())
                    if (const Slot* slot = c->slot()) left -= height - 1 - slot->y;
            // Drops on the board can outnumber those still wanted, which would push the sum below
            // 0.
            return std::max(left, 0.0);
        }
    }
    return 0;
}

}  // namespace cf
