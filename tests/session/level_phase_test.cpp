#include "session/level_phase.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/errors.h"

namespace cf {
namespace {

using P = LevelPhase;
constexpr std::array kPhases = {P::Idle,       P::Playing, P::OfferingMore, P::TargetReached,
                                P::OutOfLimit, P::Winning, P::WinRecorded,  P::Won,
                                P::Losing,     P::Lost};

// One row per phase, one column per phase in the order above: 'x' where the step is allowed.
// Staying is always allowed, and so is going back to Idle (a reset or a quit).
constexpr std::array<const char*, kPhases.size()> kAllowed = {
    //         I P O T L W R w l d
    /* Idle */ "xx........",
    /* Play */ "xxxxxx..x.",
    /* Offr */ "xxxx.x..x.",
    /* Targ */ "x..x.x..x.",
    /* OutL */ "x...xx..x.",
    /* Winn */ "x....xx...",
    /* WRec */ "x.....xx..",
    /* Won  */ "x......x..",
    /* Losg */ "x.......xx",
    /* Lost */ "x........x",
};

TEST(LevelPhaseTest, OnlyTheStepsOfALevelAreAllowed) {
    for (size_t f = 0; f < kPhases.size(); ++f)
        for (size_t t = 0; t < kPhases.size(); ++t) {
            const bool allowed = kAllowed[f][t] == 'x';
            SCOPED_TRACE(std::string(LevelPhaseName(kPhases[f])) + " -> " +
                         std::string(LevelPhaseName(kPhases[t])));
            EXPECT_EQ(CanEnterPhase(kPhases[f], kPhases[t]), allowed);
            if (allowed)
                EXPECT_EQ(NextPhase(kPhases[f], kPhases[t]), kPhases[t]);
            else
                EXPECT_THROW(NextPhase(kPhases[f], kPhases[t]), GameError);
        }
}

TEST(LevelPhaseTest, ARefusedStepNamesBothPhases) {
    try {
        NextPhase(P::Lost, P::Winning);
        FAIL() << "a lost level was won";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "the level cannot go from 'lost' to 'winning'");
    }
}

TEST(LevelPhaseTest, ViewsOfThePhase) {
    struct Row {
        P phase;
        bool boardInPlay, over, reached;
    } rows[] = {
        {P::Idle, false, false, false},        {P::Playing, true, false, false},
        {P::OfferingMore, true, false, false}, {P::TargetReached, true, false, true},
        {P::OutOfLimit, true, false, false},   {P::Winning, true, true, true},
        {P::WinRecorded, false, true, true},   {P::Won, false, true, true},
        {P::Losing, true, true, false},        {P::Lost, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(LevelPhaseName(r.phase)));
        EXPECT_EQ(BoardInPlay(r.phase), r.boardInPlay);
        EXPECT_EQ(LevelIsOver(r.phase), r.over);
        EXPECT_EQ(TargetIsReached(r.phase), r.reached);
    }
}

}  // namespace
}  // namespace cf
