// The lookahead bot: a copy of the board is the board as it stands, the copies leave the play
// alone, and a play is the same for the same seed.

#include "game/lookahead_bot.h"

#include <gtest/gtest.h>

#include "board/level_file.h"
#include "game/level_simulation.h"
#include "game/play_records.h"
#include "platform/world.h"
#include "session/move_search.h"
#include "session/run_summary.h"
#include "session/session_assistant.h"
#include "support/level_play.h"

namespace cf {
namespace {

const std::string kMixed = std::string(CHIPFALL_TEST_DATA_DIR) + "/levels/samples/mixed_board.json";

struct Seen {
    std::vector<std::string> chips, blocks, jelly;
    int score = 0, moves = 0;
    bool operator==(const Seen&) const = default;
};

Seen Look() {
    const SessionAssistant* s = SessionAssistant::main();
    return {ChipRows(), BlockRows(), JellyRows(), s ? s->score : -1, s ? s->movesCount : -1};
}

TEST(LookaheadBot, ACopyOfTheBoardHoldsItAsItStands) {
    std::unique_ptr<World> world = test::GameWorld(5);
    WorldScope scope(*world);
    PlayOptions options;
    options.bot = PlayOptions::Bot::Greedy;
    options.botMoves = 3;  // some chips gone, powerups made, jelly and blocks hit
    PlayHeadless(*world, ReadLevelFile(kMixed), options);
    const Seen played = Look();
    ASSERT_EQ(played.moves, 17);

    std::unique_ptr<World> copy = CopyOfBoard(11);
    {
        WorldScope inCopy(*copy);
        EXPECT_EQ(Look(), played);
        copy.reset();
    }

    // Judging plays every candidate out on copies; the board in play stays as it was.
    const std::vector<Move> moves = SessionAssistant::main()->FindMoves();
    ASSERT_FALSE(moves.empty());
    const size_t chosen = LookaheadJudge()(moves, 3);
    EXPECT_LT(chosen, moves.size());
    EXPECT_EQ(Look(), played);
}

TEST(LookaheadBot, APlayIsTheSameForTheSameSeed) {
    SimulationOptions o;
    o.dataDir = CHIPFALL_SOURCE_DATA_DIR;
    o.bot = PlayOptions::Bot::Lookahead;
    const SimulatedLevel level{0, ReadLevelFile(kMixed), "mixed"};
    const PlayResult a = PlayOnce(level, o, 21);
    const PlayResult b = PlayOnce(level, o, 21);
    EXPECT_TRUE(a.decided);
    EXPECT_EQ(PlayRecord(a).dump(), PlayRecord(b).dump());
    EXPECT_EQ(PlayRecord(a)["bot"], "lookahead");
}

}  // namespace
}  // namespace cf
