// Plays that once stayed undecided for ever, each a small level under tests/data/levels/decided/
// played as `chipfall run` plays it: every one ends, won or lost as its goal says, with the
// board's activity counters back at 0.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/level_file.h"
#include "support/level_play.h"
#include "support/param_names.h"

namespace cf::test {
namespace {

struct DecidedCase {
    const char* file;
    std::vector<PlayOptions::Swap> swaps;
    PlayOptions::Bot bot;
    uint64_t seed;
    const char* result;
    friend void PrintTo(const DecidedCase& c, std::ostream* os) { *os << c.file; }
};

class DecidedPlays : public testing::TestWithParam<DecidedCase> {};

TEST_P(DecidedPlays, EndsWithItsResult) {
    const DecidedCase& c = GetParam();
    PlayOptions options;
    options.script.assign(c.swaps.begin(), c.swaps.end());
    options.bot = c.bot;
    options.untilEnd = true;
    options.maxSeconds = 300;
    options.botSeed = c.seed;
    const auto level =
        ReadLevelFile(std::string(CHIPFALL_TEST_DATA_DIR) + "/levels/decided/" + c.file + ".json");
    const LevelPlay play = PlayLevel(level, options, c.seed);
    EXPECT_STREQ(PlayEndName(play.outcome.result), c.result) << play.outcome.summary.dump();
    EXPECT_EQ(play.animate, 0);
    EXPECT_EQ(play.matching, 0);
    EXPECT_EQ(play.gravity, 0);
}

const PlayOptions::Swap kSecondColumnUp{2, 0, Side::Top};
using Bot = PlayOptions::Bot;

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DecidedPlays,
    testing::Values(
        // The shuffle of a board that can never have a move gives up; the level is decided
        // as a spent limit decides it.
        DecidedCase{"shuffle_gives_up_moves", {kSecondColumnUp}, Bot::None, 1, "won"},
        DecidedCase{"shuffle_gives_up_time_out", {kSecondColumnUp}, Bot::None, 1, "won"},
        DecidedCase{"shuffle_gives_up_time_left", {kSecondColumnUp}, Bot::None, 1, "won"},
        DecidedCase{"shuffle_gives_up_goal_unmet", {kSecondColumnUp}, Bot::None, 1, "lost"},
        DecidedCase{"shuffle_gives_up_sugar", {}, Bot::None, 1, "won"},
        // An emptied cell beside an ultra colour bomb is no move.
        DecidedCase{"ultra_bomb_beside_empty_cell", {{2, 2, Side::Bottom}}, Bot::Greedy, 1, "lost"},
        // Chips that fall and slide from a teleport's target back to it do not circle for ever.
        DecidedCase{"teleport_loop", {}, Bot::Random, 1, "lost"},
        // Shuffles whose arrangements the teleports undo before anyone plays share their
        // attempts, and give up.
        DecidedCase{"shuffle_undone_by_teleports", {}, Bot::None, 1, "lost"}),
    ParamName());

}  // namespace
}  // namespace cf::test
