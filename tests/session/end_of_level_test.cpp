// The end of a won level: moves or seconds left become bombs in batches, every powerup on the
// board goes off, and the level ends even when a powerup cannot go off.

#include <gtest/gtest.h>

#include "chips/powerup_fixture.h"

namespace cf::test {
namespace {

class EndOfLevelTest : public PowerupTest {
  protected:
    // A level whose goal is met at once, so that it is won as soon as it starts.
    static BoardLayout WonAtOnce(std::vector<std::string> rows, Limitation limit, int amount,
                                 bool generators = true) {
        BoardLayout layout{
            .chips = std::move(rows), .generators = generators, .edit = [=](LevelProfile& l) {
                l.limitation = limit;
                l.moveCount = amount;
                l.duration = amount;
                l.firstStarScore = l.secondStarScore = l.thirdStarScore = 0;
            }};
        return layout;
    }
    bool Won(float maxSeconds = 120) {
        return RunUntil([&] { return sounds().Played("YouWin"); }, maxSeconds);
    }
    static std::vector<std::string> Random(int size) {
        return std::vector<std::string>(size, std::string(size, '?'));
    }
};

TEST_F(EndOfLevelTest, TwentyMovesLeftBecomeBatchesOfEightEightAndFourEachSetOffBeforeTheNext) {
    ASSERT_TRUE(Play(WonAtOnce(Random(7), Limitation::Moves, 20)));
    // Every frame in which a move turned into a bomb, with the powerups there were before it.
    struct Burn {
        long long frame;
        size_t powerupsBefore;
    };
    std::vector<Burn> burns;
    int moves = session().movesCount;
    size_t powerups = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (session().movesCount < moves) burns.push_back({Time::frameCount(), powerups});
            moves = session().movesCount;
            powerups = session().FindPowerups().size();
            return sounds().Played("YouWin");
        },
        120));
    ASSERT_EQ(burns.size(), 20u);
    EXPECT_EQ(session().movesCount, 0);
    std::vector<int> batches{1};
    for (size_t i = 1; i < burns.size(); ++i) {
        const bool next = burns[i].frame - burns[i - 1].frame > 12;  // 0.1 s apart in a batch
        if (next) {
            batches.push_back(0);
            EXPECT_EQ(burns[i].powerupsBefore, 0u) << "the batch before was set off first";
        }
        ++batches.back();
    }
    EXPECT_EQ(batches, (std::vector<int>{8, 8, 4}));
}

TEST_F(EndOfLevelTest, SevenAndAHalfSecondsLeftGiveThreeBombsAndTheClockShowsZero) {
    ASSERT_TRUE(Play(WonAtOnce(Random(7), Limitation::Time, 60)));
    session().timeLeft = 7.5f;
    const int moves = session().movesCount;
    ASSERT_TRUE(Won());
    EXPECT_EQ(moves - session().movesCount, 3);
    EXPECT_EQ(session().timeLeft, 0);
}

TEST_F(EndOfLevelTest, NoMovesLeftMakesNoBombsButSetsOffEveryPowerupAndNoLadybird) {
    BoardLayout layout = WonAtOnce({"GBYGBY", "BaGYBG", "YGBGYB", "GYBYxG", "BGYGBY", "lBGBYG"},
                                   Limitation::Moves, 0, false);
    ASSERT_TRUE(Build(layout));
    Ref<Chip> area = ChipAt(1, 4), cross = ChipAt(4, 2);
    Ref<Chip> ladybird = ChipAt(0, 0);
    bool ladybirdStayed = false, bombsGone = false;
    const Object listener;
    SessionAssistant::onFieldRemoving().Subscribe(listener, [&] {
        ladybirdStayed = ladybird && ladybird->slot();
        bombsGone = !area && !cross;
    });
    session().StartSession(FieldTarget::None, Limitation::Moves);
    ASSERT_TRUE(Won());
    EXPECT_EQ(session().movesCount, 0);
    EXPECT_TRUE(bombsGone);
    EXPECT_TRUE(ladybirdStayed) << "ladybirds are not powerups the collapse sets off";
}

TEST_F(EndOfLevelTest, AnUltraColourBombOnABoardWithoutPlainChipsDoesNotHoldTheEndUp) {
    ASSERT_TRUE(Play(WonAtOnce({"SSS", "SuS", "SSS"}, Limitation::Moves, 0, false)));
    ASSERT_TRUE(Won(30));
    EXPECT_EQ(session().matching, 0);
}

}  // namespace
}  // namespace cf::test
