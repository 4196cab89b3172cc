// `chipfall run` with moves: the same seed and arguments print the same bytes, bots and swaps
// play, and a level played to its end is decided.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "support/command_output.h"

namespace {

using Outcome = cf::test::CommandOutput;

Outcome RunLevel(const std::string& args) {
    return cf::test::Capture(std::string("'") + CHIPFALL_BINARY + "' --data '" +
                             CHIPFALL_SOURCE_DATA_DIR + "' run " + args + " 2>/dev/null");
}

TEST(RunPlay, TheSameSeedAndArgumentsGiveTheSameBytes) {
    // A sample level of 25 moves, apart from the campaign, which changes as it is tuned.
    const std::string level =
        std::string("'") + CHIPFALL_TEST_DATA_DIR + "/levels/samples/002.json'";
    const Outcome a = RunLevel(level + " --bot random --moves 4 --seed 9");
    const Outcome b = RunLevel(level + " --bot random --moves 4 --seed 9");
    const Outcome c = RunLevel(level + " --bot random --moves 4 --seed 10");
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    auto j = nlohmann::json::parse(a.out);
    EXPECT_EQ(j["result"], "playing");
    EXPECT_LE(j["movesCount"].get<int>(), 25);
    EXPECT_GE(j["movesCount"].get<int>(), 21);
}

TEST(RunPlay, AGreedyBotPlaysALevelToItsEnd) {
    const Outcome o = RunLevel("1 --bot greedy --until end --seed 4");
    ASSERT_EQ(o.exitCode, 0);
    auto j = nlohmann::json::parse(o.out);
    EXPECT_TRUE(j["result"] == "won" || j["result"] == "lost") << o.out;
    EXPECT_GT(j["score"].get<int>(), 0);
    EXPECT_EQ(j["chips"].size(), 7u) << "the board as it was when the level was decided";
}

TEST(RunPlay, ABotWaitsForTheShuffleOfABoardWithoutMoves) {
    const Outcome o = RunLevel(std::string("'") + CHIPFALL_TEST_DATA_DIR +
                               "/levels/samples/no_moves.json' --bot random --moves 2 --seed 3");
    ASSERT_EQ(o.exitCode, 0);
    const auto j = nlohmann::json::parse(o.out);
    EXPECT_EQ(j["movesCount"], 8) << "both moves made once the board was mended: " << o.out;
}

TEST(RunPlay, TheCollapseAfterAWinEndsEvenWhenCascadesKeepMakingPowerups) {
    const Outcome o = RunLevel(std::string("'") + CHIPFALL_TEST_DATA_DIR +
                               "/levels/samples/endless_collapse.json' --bot greedy --until end "
                               "--seed 5045");
    ASSERT_EQ(o.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(o.out)["result"], "won") << o.out;
}

TEST(RunPlay, ASwapIsMadeOnceTheBoardRests) {
    const Outcome still = RunLevel("1 --seed 4");
    ASSERT_EQ(still.exitCode, 0);
    auto before = nlohmann::json::parse(still.out);
    // A swap with the cell above that makes a line of three on the printed board.
    auto rows = before["chips"].get<std::vector<std::string>>();
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    auto at = [&](int x, int y) -> char& { return rows[h - 1 - y][x]; };
    auto inLine = [&](int x, int y) {
        const char c = at(x, y);
        if (std::string("RGBYPO").find(c) == std::string::npos) return false;
        int across = 1, down = 1;
        for (int i = x - 1; i >= 0 && at(i, y) == c; --i)
            ++across;
        for (int i = x + 1; i < w && at(i, y) == c; ++i)
            ++across;
        for (int j = y - 1; j >= 0 && at(x, j) == c; --j)
            ++down;
        for (int j = y + 1; j < h && at(x, j) == c; ++j)
            ++down;
        return across >= 3 || down >= 3;
    };
    std::string swap;
    for (int y = 0; y + 1 < h && swap.empty(); ++y)
        for (int x = 0; x < w && swap.empty(); ++x) {
            std::swap(at(x, y), at(x, y + 1));
            if (at(x, y) != at(x, y + 1) && (inLine(x, y) || inLine(x, y + 1)))
                swap = std::to_string(x) + "," + std::to_string(y) + ",up";
            std::swap(at(x, y), at(x, y + 1));
        }
    ASSERT_FALSE(swap.empty()) << still.out;
    const Outcome moved = RunLevel("1 --seed 4 --swap " + swap);
    ASSERT_EQ(moved.exitCode, 0);
    auto after = nlohmann::json::parse(moved.out);
    EXPECT_EQ(after["swapEvent"], 1);
    EXPECT_EQ(after["movesCount"], before["movesCount"].get<int>() - 1);
    EXPECT_GT(after["score"].get<int>(), 0);
}

}  // namespace

namespace {

cf::test::CommandOutput RunWithErrors(const std::string& args) {
    return cf::test::Capture(std::string("'") + CHIPFALL_BINARY + "' --data '" +
                             CHIPFALL_SOURCE_DATA_DIR + "' run " + args + " 2>&1");
}

// A swap from or towards a cell outside the board is a mistake on the command line, not a move.
TEST(RunPlay, ASwapOffTheBoardIsRefusedNamingTheSwapAndTheBoard) {
    for (const char* swap : {"9,9,up", "6,6,up", "0,0,left", "6,0,right", "3,0,down"}) {
        SCOPED_TRACE(swap);
        const Outcome o = RunWithErrors(std::string("1 --swap 3,3,up --swap ") + swap);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_NE(o.out.find(std::string("--swap ") + swap), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("7 x 7 board"), std::string::npos) << o.out;
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
    }
}

// A wall, a block and a swap that makes no line: each is tried as a swipe would be, uses no
// move and is counted; the good swap after them is made.
TEST(RunPlay, SwapsTheRulesRefuseAreCounted) {
    const std::string level =
        std::string("'") + CHIPFALL_TEST_DATA_DIR + "/levels/samples/refused_swaps.json'";
    const Outcome o = RunLevel(level + " --swap 2,0,right --swap 0,1,down --swap 0,3,right");
    ASSERT_EQ(o.exitCode, 0);
    const auto refused = nlohmann::json::parse(o.out);
    EXPECT_EQ(refused["refusedSwaps"], 3) << o.out;
    EXPECT_EQ(refused["movesCount"], 10);
    EXPECT_EQ(refused["swapEvent"], 0);

    const auto good =
        nlohmann::json::parse(RunLevel(level + " --swap 0,3,right --swap 2,0,up").out);
    EXPECT_EQ(good["refusedSwaps"], 1);
    EXPECT_EQ(good["movesCount"], 9);
    EXPECT_EQ(good["swapEvent"], 1);
}

}  // namespace
