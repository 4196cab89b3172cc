// Whole levels played headless, as `chipfall run` plays them: bots to the end, scripted swaps
// at rest, the same game for the same seed, and nothing left behind once a level is decided.

#include "session/headless_play.h"

#include <gtest/gtest.h>

#include "board/level_profile.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "support/level_play.h"

namespace cf {
namespace {

using Played = test::LevelPlay;
using test::GameWorld;

// The routines a game scene runs with no level: lives, sounds and the like.
size_t IdleRoutines() {
    std::unique_ptr<World> world = GameWorld(1);
    WorldScope scope(*world);
    ProfileAssistant::links().startFirstLevel = nullptr;
    world->RunFrames(600);
    return world->liveRoutineCount();
}

Played Play(int levelNumber, const PlayOptions& options, uint64_t seed) {
    return test::PlayLevel(levelNumber, options, seed);
}

PlayOptions GreedyToTheEnd() {
    PlayOptions o;
    o.bot = PlayOptions::Bot::Greedy;
    o.untilEnd = true;
    return o;
}

TEST(HeadlessPlay, TheGreedyBotPlaysAJellyAndAColourLevelToTheEnd) {
    const size_t idle = IdleRoutines();
    for (int level : {4, 6}) {
        SCOPED_TRACE(level);
        Played a = Play(level, GreedyToTheEnd(), 7);
        EXPECT_NE(a.outcome.result, PlayEnd::Playing);
        EXPECT_GT(a.outcome.movesMade, 0);  // a greedy bot that mixes powerups may win early
        EXPECT_GT(a.outcome.summary["score"].get<int>(), 0);
        EXPECT_EQ(a.animate, 0);
        EXPECT_EQ(a.matching, 0);
        EXPECT_EQ(a.gravity, 0);
        EXPECT_EQ(a.chips, 0u);
        EXPECT_EQ(a.lines, 0u);
        EXPECT_EQ(a.routines, idle) << "a routine of the level outlived it";

        Played b = Play(level, GreedyToTheEnd(), 7);
        EXPECT_EQ(a.outcome.summary.dump(), b.outcome.summary.dump());
        EXPECT_EQ(a.outcome.frames, b.outcome.frames);
    }
}

TEST(HeadlessPlay, SwapsAreMadeAtRestAndTheRunStopsAtRestAfterTheLast) {
    PlayOptions o;
    o.script = {PlayOptions::Swap{0, 0, Side::Top}, PlayOptions::Swap{3, 3, Side::Left},
                PlayOptions::Swap{40, 40, Side::Top}};
    Played p = Play(1, o, 11);
    EXPECT_EQ(p.outcome.result, PlayEnd::Playing);
    EXPECT_EQ(p.outcome.movesMade, 3);
    // A swap onto a cell outside the board, or one that swings back, uses no move.
    EXPECT_LE(p.outcome.summary["movesCount"].get<int>(), 20);
    EXPECT_GE(p.outcome.summary["movesCount"].get<int>(), 18);
    EXPECT_EQ(
        p.outcome.summary["movesCount"].get<int>() + p.outcome.summary["swapEvent"].get<int>(), 20);
}

TEST(HeadlessPlay, TheGameClockBoundsARun) {
    PlayOptions o = GreedyToTheEnd();
    o.maxSeconds = 20;
    Played p = Play(1, o, 3);
    EXPECT_EQ(p.outcome.result, PlayEnd::Playing);
    EXPECT_LT(p.outcome.gameSeconds, 20.1);
}

// On a moves level the session still holds the level's duration; printed, it would read as time.
TEST(HeadlessPlay, TheSummaryHasTimeLeftOnlyOnATimeLimit) {
    EXPECT_FALSE(Play(1, PlayOptions{}, 1).outcome.summary.contains("timeLeft"));

    std::unique_ptr<World> world = GameWorld(1);
    WorldScope scope(*world);
    auto timed = std::make_shared<LevelProfile>(*Level::Get(1));
    timed->limitation = Limitation::Time;
    timed->duration = 40;
    const PlayOutcome outcome = PlayHeadless(*world, timed, PlayOptions{});
    ASSERT_TRUE(outcome.summary.contains("timeLeft")) << outcome.summary.dump();
    EXPECT_GT(outcome.summary["timeLeft"].get<float>(), 30);
    EXPECT_LE(outcome.summary["timeLeft"].get<float>(), 40);
}

}  // namespace
}  // namespace cf
