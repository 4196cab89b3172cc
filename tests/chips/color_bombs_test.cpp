// Colour bombs, ultra colour bombs, rainbow hearts and their lightnings.

#include <gtest/gtest.h>

#include <set>

#include "chips/color_bomb.h"
#include "chips/cross_bomb.h"
#include "chips/lightning.h"
#include "chips/powerup_fixture.h"
#include "chips/rainbow_heart.h"
#include "chips/stone_chip.h"

namespace cf::test {
namespace {

class ColorBombsTest : public PowerupTest {
  protected:
    // A powerup carries a colour id too, so a red area bomb counts under id 0 like a plain red
    // chip. Chips that have left their slots are not counted.
    int ChipsOfColour(int id) {
        int n = 0;
        for (Slot* s : Slot::all().Slots())
            if (Chip* c = s->GetChip(); c && c->id == id) ++n;
        return n;
    }
    int ChipsOnBoard() { return static_cast<int>(Slot::all().size()) - EmptyCells(); }
};

TEST_F(ColorBombsTest, AColourBombTakesEveryChipOfItsColourAndItsPowerupsGoOffInTurn) {
    // Row strings run from the top down while y counts up, so the colour bomb in the third string
    // stands at (2, 1) and the area bomb in the second at (1, 2).
    ASSERT_TRUE(Quiet({"RGBRGY", "GaGBYR", "BRcGBY", "YGBYGB"}));
    Fire(2, 1);
    Settle();
    EXPECT_EQ(ChipsOfColour(0), 0);
    EXPECT_TRUE(sounds().Played("BombCrush")) << "the red area bomb went off";
    // Five red chips, the colour bomb and the area bomb's five other neighbours.
    EXPECT_EQ(EmptyCells(), 11);
    EXPECT_EQ(world().Count<Lightning>(true), 0u);
}

TEST_F(ColorBombsTest,
       AColourMixWithThreeColoursConvertsThreeChipsWithLightningsOfTheFirstEntries) {
    // There is no red on this board. The new chips get ids 1, 2 and 3 while the lightnings take
    // Chip::colors[0] to [2], so a lightning's colour does not tell the colour of the chip it ends
    // on.
    ASSERT_TRUE(Quiet({"GBYGB", "cxYBG", "BGBYG"}));
    Ref<Chip> cross = ChipAt(1, 1);
    session().MixChips(cross.get(), ChipAt(0, 1));
    ASSERT_TRUE(RunUntil([&] { return world().Count<Lightning>() == 3; }, 2));
    std::vector<Lightning*> lightnings = world().FindAll<Lightning>();
    std::set<int> colours;
    for (size_t k = 0; k < 3; ++k) {
        // Pairing by index relies on FindAll returning the lightnings in the order of their
        // colours.
        EXPECT_EQ(lightnings[k]->color, Chip::colors[k]) << "lightning " << k;
        Chip* made = lightnings[k]->end->GetComponent<Chip>();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->chipType, "CrossBomb");
        EXPECT_FALSE(made->can_move);
        colours.insert(made->id);
    }
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3})) << "one chip of each colour";
    Settle();
    EXPECT_EQ(CountOnBoard("CrossBomb"), 0) << "and all three went off";
}

TEST_F(ColorBombsTest,
       AColourMixWithAnUltraColourBombLeavesOneUltraPerColourAndDestroysNothingElse) {
    ASSERT_TRUE(Quiet({"GBYGB", "cuYBG", "BGBYG"}));
    const int before = ChipsOnBoard();
    session().MixChips(ChipAt(1, 1), ChipAt(0, 1));
    Settle();
    // Green, blue and yellow are present, so three chips become ultra bombs in their own cells.
    // Conversion empties no cell: 15 chips before, 13 after.
    EXPECT_EQ(CountOnBoard("UltraColorBomb"), 3);
    EXPECT_EQ(ChipsOnBoard(), before - 2) << "only the two mixed bombs are gone";
}

TEST_F(ColorBombsTest,
       TwoUltraColourBombsDestroyEveryPlainChipAndStoneWithWhiteLightningsToStones) {
    ASSERT_TRUE(Quiet({"RGSBY", "uuGSP", "BSRYO"}));
    session().MixChips(ChipAt(0, 1), ChipAt(1, 1));
    std::set<const Lightning*> toStones;
    bool white = true;
    // The condition also collects while the frames go by, because a lightning may have faded
    // before the board rests. The set counts one seen in several frames once, and white stays
    // false after a single wrong colour.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (Lightning* l : world().FindAll<Lightning>())
                if (l->end && l->end->GetComponent<StoneChip>()) {
                    toStones.insert(l);
                    white &= l->color == Color::white();
                }
            return session().matching == 0 && world().Count<Lightning>(true) == 0;
        },
        10));
    Settle();
    EXPECT_EQ(ChipsOnBoard(), 0);
    EXPECT_EQ(toStones.size(), 3u);
    EXPECT_TRUE(white);
}

TEST_F(ColorBombsTest, AnUltraColourBombSetOffTakesOneColourOfThePlainChips) {
    ASSERT_TRUE(Quiet({"RGRGR", "GRuRG", "RGRGR"}));
    Fire(2, 1);
    Settle();
    const int red = ChipsOfColour(0), green = ChipsOfColour(1);
    // On booleans != is an exclusive or: one colour must be gone and the other must still have
    // chips. Either may be the one taken, so the test accepts both outcomes.
    EXPECT_TRUE((red == 0) != (green == 0)) << "red " << red << ", green " << green;
    EXPECT_EQ(CountOnBoard("UltraColorBomb"), 0);
}

TEST_F(ColorBombsTest, AnUltraColourBombWithoutPlainChipsStaysAsANormalChip) {
    ASSERT_TRUE(Quiet({"SSS", "SuS", "SSS"}));
    Ref<Chip> ultra = ChipAt(1, 1);
    Fire(1, 1);
    Seconds(1);
    ASSERT_TRUE(ultra);
    // A request that finds no target must leave nothing behind: the chip keeps its slot, is not
    // marked as destroying, and the matching count is back at zero.
    EXPECT_FALSE(ultra->destroying);
    EXPECT_EQ(ultra->slot(), SlotAt(1, 1));
    EXPECT_EQ(session().matching, 0);
    // Once there is a plain chip, a later request sets it off.
    Put(0, 0, 'R');
    Fire(1, 1);
    Settle();
    EXPECT_FALSE(ultra);
    EXPECT_EQ(ChipsOfColour(0), 0);
}

TEST_F(ColorBombsTest, RainbowBranchesNeverTakeAChipTwiceAndStopAtTheirBudgets) {
    BoardLayout layout{.chips = std::vector<std::string>(12, "????????????"), .generators = false};
    ASSERT_TRUE(Quiet(layout));
    Put(6, 6, 'r');
    Ref<RainbowHeart> heart = ChipAt(6, 6)->GetComponent<RainbowHeart>();
    Fire(6, 6);
    // A chip taken twice would stand twice in the heart's list while it is still there.
    bool twice = false;
    size_t taken = 0;
    // The list keeps an entry after its chip is gone, so its size is the number taken so far,
    // while the duplicate check has to skip empty Refs. The size is copied on each pass because
    // the heart itself goes later.
    ASSERT_TRUE(RunUntil(
        [&] {
            std::set<const Chip*> live;
            for (const Ref<Chip>& c : heart->chips)
                if (c) twice |= !live.insert(c.get()).second;
            taken = heart->chips.size();
            return heart->branchCount == -1;
        },
        10));
    EXPECT_FALSE(twice);
    // The heart itself and the chips of six branches of at most ten steps each.
    EXPECT_LE(taken, 1u + 6 * RainbowHeart::kSteps);
    EXPECT_GT(taken, 1u);
    Settle();
    // Without generators nothing refills the board, so each entry of the list, the heart's own
    // included, leaves one empty cell.
    EXPECT_EQ(EmptyCells(), static_cast<int>(taken)) << "all of them went";
}

TEST_F(ColorBombsTest, ARainbowHeartWithNothingAroundItEndsAfterItsFailedPicks) {
    ASSERT_TRUE(Quiet({"r"}));
    Ref<Chip> heart = ChipAt(0, 0);
    Fire(0, 0);
    Settle(5);
    EXPECT_FALSE(heart);
    EXPECT_EQ(session().matching, 0);
}

TEST_F(ColorBombsTest, ARainbowMixPlantsAPowerupAtTheEndOfEachBranch) {
    for (char partner : {'a', 'r'}) {
        BoardLayout layout{.chips = std::vector<std::string>(8, "????????"), .generators = false};
        ASSERT_TRUE(Quiet(layout));
        Put(3, 3, 'r');
        Put(4, 3, partner);
        // Sampled after both powerups are placed and just before the mix, so that neither their
        // creation nor the previous round of the loop enters the differences.
        const int created = sounds().Count(partner == 'a' ? "CreateBomb" : "RainbowHeartCreate");
        const int blasts = sounds().Count("BombCrush");
        const int hearts = sounds().Count("RainbowHeartCrush");
        session().MixChips(ChipAt(4, 3), ChipAt(3, 3));
        Settle();
        const int planted =
            sounds().Count(partner == 'a' ? "CreateBomb" : "RainbowHeartCreate") - created;
        EXPECT_GE(planted, 1);
        EXPECT_LE(planted, 6);
        if (partner == 'a') {
            // Equality also shows that the mixed area bomb makes no blast sound of its own, which
            // would give planted + 1.
            EXPECT_EQ(sounds().Count("BombCrush") - blasts, planted) << "each area bomb fired";
            EXPECT_EQ(CountOnBoard("SimpleBomb"), 0);
        } else {
            // New hearts stay (a later branch may plant over one another left).
            EXPECT_GE(CountOnBoard("RainbowHeart"), 1);
            EXPECT_EQ(sounds().Count("RainbowHeartCrush") - hearts, 1) << "only the mixed one went";
        }
    }
}

TEST_F(ColorBombsTest, ALightningFollowsItsEndsAndFadesWhenOneGoes) {
    ASSERT_TRUE(Quiet({"RG"}));
    SceneObject& a = ChipAt(0, 0)->gameObject();
    SceneObject& b = ChipAt(1, 0)->gameObject();
    Ref<Lightning> l = Lightning::CreateLightning(3, &a, &b, Chip::colors[2]);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->gameObject().parent(), Slot::folder().get()) << "it goes with the board";
    ASSERT_TRUE(l->line);
    // Three inner points and the two ends make five, so index 4 is the end at b.
    EXPECT_EQ(l->line->positionCount(), 5);
    EXPECT_EQ(l->line->startColor(), Chip::colors[2]);
    b.SetPosition(b.position() + Vec3{0, 1, 0});
    Frames(1);
    EXPECT_EQ(l->line->GetPosition(4), b.position());
    const Vec3 frozen = b.position();
    b.SetActive(false);
    Frames(1);
    EXPECT_TRUE(l->destroing);
    // Bringing b back and moving it must neither revive the lightning nor drag its end along.
    b.SetActive(true);
    b.SetPosition(frozen + Vec3{1, 0, 0});
    Frames(2);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->line->GetPosition(4), frozen) << "a fading lightning keeps its ends";
    Seconds(1);
    EXPECT_FALSE(l);
}

}  // namespace
}  // namespace cf::test
