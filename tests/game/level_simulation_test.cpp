// The difficulty simulator: plays seeded by their number, figures that do not depend on the
// threads, and errors that name the play.

#include "game/level_simulation.h"

#include <gtest/gtest.h>

#include "board/level_profile.h"
#include "platform/errors.h"

namespace cf {
namespace {

// A small score level that a few moves decide, so that plays are quick.
SimulatedLevel Quick(const char* name, int moves, int goal) {
    auto l = std::make_shared<LevelProfile>();
    l->width = 6;
    l->height = 6;
    l->chipCount = 4;
    l->moveCount = moves;
    l->firstStarScore = goal;
    l->secondStarScore = goal * 2;
    l->thirdStarScore = goal * 3;
    return {0, l, name};
}

SimulationOptions Options(int plays, int threads) {
    SimulationOptions o;
    o.dataDir = CHIPFALL_SOURCE_DATA_DIR;
    o.plays = plays;
    o.threads = threads;
    o.seed = 40;
    return o;
}

void ExpectSameFigures(const LevelStats& a, const LevelStats& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.plays, b.plays);
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_EQ(a.undecided, b.undecided);
    EXPECT_EQ(a.meanStars, b.meanStars);
    EXPECT_EQ(a.meanMoves, b.meanMoves);
    EXPECT_EQ(a.meanScore, b.meanScore);
    EXPECT_EQ(a.scoreQuantiles, b.scoreQuantiles);
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
}

TEST(LevelSimulation, TheFiguresDoNotDependOnTheThreads) {
    const std::vector<SimulatedLevel> levels = {Quick("easy", 4, 10), Quick("hard", 3, 100000)};
    const SimulationReport one = Simulate(levels, Options(3, 1));
    const SimulationReport three = Simulate(levels, Options(3, 3));
    EXPECT_EQ(one.threads, 1);
    EXPECT_EQ(three.threads, 3);
    ASSERT_EQ(one.levels.size(), 2u);
    ASSERT_EQ(three.levels.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        ExpectSameFigures(one.levels[i], three.levels[i]);
    EXPECT_EQ(one.plays, 6);
    EXPECT_EQ(one.levels[0].wins, 3);
    EXPECT_EQ(one.levels[1].wins, 0);
    EXPECT_EQ(one.levels[1].meanStars, 0);  // a lost level earns no stars
    EXPECT_GE(one.levels[0].meanStars, 1);
    EXPECT_GE(one.levels[0].meanMoves, 1);  // a score goal ends once it is reached
    EXPECT_EQ(one.levels[1].meanMoves, 3);
    EXPECT_EQ(one.levels[0].undecided, 0);
}

TEST(LevelSimulation, EachPlayIsItsSeedsGame) {
    const SimulatedLevel level = Quick("easy", 3, 10);
    const SimulationReport report = Simulate({level}, Options(2, 2));
    const PlayResult first = PlayOnce(level, Options(2, 2), 40);
    const PlayResult second = PlayOnce(level, Options(2, 2), 41);
    EXPECT_EQ(report.levels[0].meanScore, (first.score + second.score) / 2.0);
    EXPECT_EQ(PlayOnce(level, Options(2, 2), 40).score, first.score);
}

TEST(LevelSimulation, APlayThatFailsNamesItsLevelAndSeed) {
    const std::vector<SimulatedLevel> levels = {{9999, nullptr, ""}};
    try {
        Simulate(levels, Options(2, 2));
        FAIL() << "no error";
    } catch (const GameError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("level 9999, seed 4"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace cf
