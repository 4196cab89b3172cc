// The four booster actions on their boards: what each does, what it takes, and what it waits
// through. The finger and the hand are driven by the player's taps and swipes on their pages;
// the spoon's and the bar's own paths are in booster_bar_test.cpp.

#include <gtest/gtest.h>

#include "booster_game.h"
#include "boosters/booster_finger.h"
#include "boosters/booster_shake.h"
#include "boosters/booster_switch.h"
#include "chips/chip_behaviour.h"
#include "session/control_assistant.h"
#include "session/run_summary.h"
#include "ui/audio_assistant.h"

namespace cf::test {
namespace {

class BoosterActions : public BoosterGame {
  protected:
    // Opens the page of a booster with the bar's button, once its action waits for a target.
    template <class Action>
    Action* Open(const std::string& item) {
        Click(ButtonPixel(item));
        Action* action = nullptr;
        EXPECT_TRUE(Until([&] {
            action = world().FindFirst<Action>();
            return action && action->waitingForTarget();
        }));
        return action;
    }
};

TEST_F(BoosterActions, TheFingerWaitsThroughAStoneAndAPowerupForAPlainChip) {
    Start("finger");
    profile()["finger"] = 1;
    auto* finger = Open<BoosterFinger>("finger");
    ASSERT_NE(finger, nullptr);
    Click(CellPixel(1, 1));  // the stone
    Click(CellPixel(3, 3));  // the cross bomb
    world().RunFrames(30);
    EXPECT_TRUE(finger->waitingForTarget());
    EXPECT_EQ(Count("finger"), 1);

    const int colour = ChipAt(5, 5)->id;
    Click(CellPixel(5, 5));
    ASSERT_TRUE(Until([&] { return Page() == "Field"; }));
    EXPECT_TRUE(world().Get<SoundJournal>().Played("MagicFinger"));
    EXPECT_EQ(Count("finger"), 0);
    Chip* made = ChipAt(5, 5);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->powerId, 0) << ChipLetter(*made);
    if (made->IsColored()) {
        EXPECT_EQ(made->id, colour) << "a powerup keeps the chip's colour";
    }
}

TEST_F(BoosterActions, TheFingersDrawGivesEachPowerupItsShare) {
    EXPECT_STREQ(BoosterFinger::PowerupFor(0), "SimpleBomb");
    EXPECT_STREQ(BoosterFinger::PowerupFor(0.35f), "CrossBomb");
    EXPECT_STREQ(BoosterFinger::PowerupFor(0.7f), "ColorBomb");
    EXPECT_STREQ(BoosterFinger::PowerupFor(0.9f), "RainbowHeart");
    EXPECT_STREQ(BoosterFinger::PowerupFor(0.999f), "RainbowHeart");
}

TEST_F(BoosterActions, AHandSwapTheSwapWouldRefuseSpendsNothingAndTheHandWaitsOn) {
    Start("hand");
    profile()["hand"] = 1;
    auto* hand = Open<BoosterSwitch>("hand");
    ASSERT_NE(hand, nullptr);
    const int moves = session().movesCount, swaps = session().swapEvent;

    ControlAssistant::RequestSwap(ChipAt(3, 1), Side::Right);  // the branch on 4,1 holds its chip
    ControlAssistant::RequestSwap(ChipAt(5, 5), Side::Top);    // off the board
    world().RunFrames(60);
    EXPECT_TRUE(hand->waitingForTarget());
    EXPECT_EQ(Count("hand"), 1);
    EXPECT_EQ(session().movesCount, moves) << "no free move";
    EXPECT_EQ(session().swapEvent, swaps);

    Chip* low = ChipAt(0, 0);
    Chip* high = ChipAt(0, 1);
    ControlAssistant::RequestSwap(low, Side::Top);  // two chips that make no match
    ASSERT_TRUE(Until([&] { return Page() == "Field"; }));
    ASSERT_TRUE(Rest());
    EXPECT_EQ(ChipAt(0, 1), low) << "the switch sticks";
    EXPECT_EQ(ChipAt(0, 0), high);
    EXPECT_EQ(Count("hand"), 0);
    EXPECT_EQ(session().movesCount, moves);
    EXPECT_EQ(session().swapEvent, swaps);
    // Swipes are swaps again: the two powerups mix.
    ControlAssistant::RequestSwap(ChipAt(1, 4), Side::Right);
    ASSERT_TRUE(Rest());
    EXPECT_EQ(session().movesCount, moves - 1);
}

TEST_F(BoosterActions, TwoQuickShakerPressesShakeOnce) {
    Start("shaker");
    profile()["shaker"] = 2;
    const std::vector<std::string> before = ChipRows();
    Click(ButtonPixel("shaker"));
    Click(ButtonPixel("shaker"));
    EXPECT_TRUE(BoosterShake::busy());
    ASSERT_TRUE(Until([] { return !BoosterShake::busy(); }));
    ASSERT_TRUE(Rest());
    EXPECT_EQ(Count("shaker"), 1);
    EXPECT_NE(ChipRows(), before) << "the board is rearranged";
    EXPECT_EQ(session().movesCount, 20);
}

// The same boards through `run`'s booster uses, which press, tap and swipe as above.
struct Use {
    const char* name;
    const char* board;
    BoosterUse use;
    int moves, swapEvent;
};
void PrintTo(const Use& c, std::ostream* os) {
    *os << c.name;
}

class BoosterUses : public ::testing::TestWithParam<Use> {};

TEST_P(BoosterUses, TakeTheirItemAndKeepTheMoves) {
    const Use& c = GetParam();
    std::unique_ptr<World> world = MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, 3);
    WorldScope scope(*world);
    world->SetPrefs(std::make_unique<MemoryPrefStore>());
    BuildGameScene(*world);
    PlayOptions play;
    play.give = {{c.use.itemId(), 1}};
    play.script = {c.use};
    const PlayOutcome out = PlayHeadless(
        *world,
        ReadLevelFile(std::string(CHIPFALL_TEST_DATA_DIR) + "/boosters/" + c.board + ".json"),
        play);
    EXPECT_EQ(out.result, PlayEnd::Playing);
    EXPECT_EQ(out.summary["inventory"][c.use.itemId()], 0) << out.summary.dump();
    EXPECT_EQ(out.summary["movesCount"], c.moves);
    EXPECT_EQ(out.summary["swapEvent"], c.swapEvent);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BoosterUses,
    ::testing::Values(
        Use{"spoon", "spoon", {BoosterUse::Kind::Spoon, 2, 2}, 20, 0},
        Use{"finger", "finger", {BoosterUse::Kind::Finger, 5, 5}, 20, 0},
        Use{"hand_no_match", "hand", {BoosterUse::Kind::Hand, 0, 0, Side::Top}, 20, 0},
        // The mix uses a move and counts no swap event: the hand gives the move back and takes
        // the event off.
        Use{"hand_mix", "hand", {BoosterUse::Kind::Hand, 1, 4, Side::Right}, 20, -1},
        Use{"shaker", "shaker", {BoosterUse::Kind::Shaker}, 20, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cf::test
