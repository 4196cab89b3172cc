// Whole levels played headless, as `chipfall run` plays them: bots to the end, scripted swaps
// at rest, the same game for the same seed, and nothing left behind once a level is decided.

#include "session/headless_play.h"

#include <gtest/gtest.h>

#include "board/level_profile.h"
#include "chips/chip.h"
#include "game/game_setup.h"
#include "platform/render.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "session/session_assistant.h"

namespace cf {
namespace {

struct Played {
    PlayOutcome outcome;
    int animate = -1, matching = -1, gravity = -1;
    size_t chips = 0, lines = 0;
    size_t routines = 0;
};

std::unique_ptr<World> GameWorld(uint64_t seed) {
    std::unique_ptr<World> world = MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, seed);
    WorldScope scope(*world);
    world->SetPrefs(std::make_unique<MemoryPrefStore>());
    BuildGameScene(*world);
    return world;
}

// The routines a game scene runs with no level: lives, sounds and the like.
size_t IdleRoutines() {
    std::unique_ptr<World> world = GameWorld(1);
    WorldScope scope(*world);
    ProfileAssistant::links().startFirstLevel = nullptr;
    world->RunFrames(600);
    return world->liveRoutineCount();
}

Played Play(int levelNumber, const PlayOptions& options, uint64_t seed) {
    std::unique_ptr<World> world = GameWorld(seed);
    WorldScope scope(*world);
    Played p;
    p.outcome = PlayHeadless(*world, Level::Get(levelNumber), options);
    world->RunFrames(120);  // the board's remains go
    SessionAssistant* s = SessionAssistant::main();
    p.animate = s->animate;
    p.matching = s->matching;
    p.gravity = s->gravity;
    p.chips = world->Count<Chip>(true);
    p.lines = world->Count<LineRenderer>(true);
    p.routines = world->liveRoutineCount();
    return p;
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
        EXPECT_NE(a.outcome.result, "playing");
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
    o.swaps = {{0, 0, Side::Top}, {3, 3, Side::Left}, {40, 40, Side::Top}};
    Played p = Play(1, o, 11);
    EXPECT_EQ(p.outcome.result, "playing");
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
    EXPECT_EQ(p.outcome.result, "playing");
    EXPECT_LT(p.outcome.gameSeconds, 20.1);
}

}  // namespace
}  // namespace cf
