// The move search: which neighbouring swaps are offered, what they are worth, and that the
// board is left as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
#include "chips/chip.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "play_fixture.h"

namespace cf::test {
namespace {

class MoveSearchTest : public PlayTest {
  protected:
    std::vector<Move> Search(const BoardLayout& layout) {
        EXPECT_TRUE(Build(layout));
        return session().FindMoves();
    }
    static BoardLayout Board(std::vector<std::string> chips) {
        BoardLayout layout{.chips = std::move(chips), .generators = false};
        return layout;
    }
};

TEST_F(MoveSearchTest, ABoardWithoutMatchesOffersNothing) {
    EXPECT_TRUE(Search(Board({"RGB", "BRG", "GBR"})).empty());
}

TEST_F(MoveSearchTest, ASwapThatMakesALineIsOfferedWithBothCellsValues) {
    std::vector<Move> moves = Search(Board({"GBRY", "RRGR"}));
    auto it = std::find_if(moves.begin(), moves.end(), [](const Move& m) {
        return m.fromX == 2 && m.fromY == 0 && m.toX == 2 && m.toY == 1;
    });
    ASSERT_NE(it, moves.end());
    const Move& m = *it;
    ASSERT_TRUE(m.solution);
    EXPECT_EQ(m.solution->count, 4);
    EXPECT_EQ(m.potencial, m.solution->potential);  // the green chip moving up matches nothing
}

TEST_F(MoveSearchTest, TheBoardIsLeftExactlyAsItWas) {
    ASSERT_TRUE(Build(Board({"GBRYP", "RRGRB", "BGRPG"})));
    std::vector<std::string> before = Rows();
    std::vector<Chip*> chips;
    for (Slot* s : Slot::all().Slots())
        chips.push_back(s->GetChip());
    ASSERT_FALSE(session().FindMoves().empty());
    EXPECT_EQ(Rows(), before);
    size_t i = 0;
    for (Slot* s : Slot::all().Slots()) {
        EXPECT_EQ(s->GetChip(), chips[i++]);
        EXPECT_EQ(s->GetChip()->gameObject().localPosition(), Vec3{});
    }
}

TEST_F(MoveSearchTest, WallsBlockedCellsAndEqualColoursAreNeverOffered) {
    struct Case {
        const char* name;
        std::vector<std::string> chips, blocks;
        std::function<void(LevelProfile&)> edit;
    };
    const std::vector<Case> cases = {
        {"wall", {"GBRY", "RRGR"}, {}, [](LevelProfile& l) { l.SetWallH(2, 0, true); }},
        {"block", {"G.RY", "RRGR"}, {"0010", "0000"}, nullptr},
        // Two red powerups side by side with no line: same colour id.
        {"same colour", {"GB", "ax"}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardLayout layout = Board(c.chips);
        layout.blocks = c.blocks;
        layout.edit = c.edit;
        for (const Move& m : Search(layout)) {
            bool vertical = m.fromX == m.toX;
            EXPECT_FALSE(vertical && m.fromX == 2) << "offered across the wall or the block";
            EXPECT_FALSE(m.fromY == 0 && m.toY == 0 && std::string(c.name) == "same colour");
        }
    }
}

TEST_F(MoveSearchTest, TwoPowerupsAreOfferedAsAMixWorthAHundredASugarDropBesideOneIsNot) {
    auto blueAreaBomb = [&](int x, int y) {
        world().DestroyImmediate(&ChipAt(x, y)->gameObject());
        Chip* c = field().GetNewBomb(x, y, "SimpleBomb", SlotAt(x, y)->gameObject().position(), 2);
        c->move = false;
        c->SetGravity(false);
    };
    // A red line bomb beside a blue area bomb: no line, but a known mix.
    ASSERT_TRUE(Build(Board({"GB", "RG"})));
    Put(0, 0, 'h');
    blueAreaBomb(1, 0);
    std::vector<Move> moves = session().FindMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves.front().fromY, 0);
    EXPECT_GE(moves.front().potencial, 100);
    // A sugar drop beside a bomb makes no mix: the swap would swing back, so it is no move (and
    // a board with nothing else is shuffled instead of waiting for ever).
    ASSERT_TRUE(Build(Board({"GB", "RG"})));
    Put(0, 0, 'D');
    blueAreaBomb(1, 0);
    EXPECT_TRUE(session().FindMoves().empty());
}

TEST_F(MoveSearchTest, OnlyPairsOfChipsAreOfferedNotACellWhoseChipWasDestroyedInPlace) {
    BoardLayout layout = Board({"uRG"});
    layout.edit = [](LevelProfile& l) { l.firstStarScore = l.thirdStarScore = 1000000; };
    ASSERT_TRUE(Play(layout));
    ASSERT_FALSE(session().FindMoves().empty()) << "the ultra colour bomb mixes with the red";
    Ref<Chip> red(ChipAt(1, 0));
    red->DestroyChip();
    ASSERT_TRUE(RunUntil([&] { return !red; }, 5));
    ASSERT_EQ(ChipAt(1, 0), nullptr);
    ASSERT_EQ(field().field->chips(1, 0), 0) << "the field keeps the red's value";
    EXPECT_TRUE(session().FindMoves().empty());
}

TEST_F(MoveSearchTest, CellsFreedFromABranchOrAWeedAreOffered) {
    struct Case {
        const char* name;
        BoardLayout layout;
        Move move;  // offered once the blocker at (1, 0) is gone
    };
    // Under a branch: the green at (1, 0), whose swap with the red above lines up three reds.
    Case branch{"branch", Board({"BRB", "RGR"}), {}};
    branch.layout.blocks = {"000", "0B0"};
    branch.move.fromX = 1, branch.move.toX = 1, branch.move.toY = 1;
    // Under a weed: nothing; once it goes, the column falls into it and the red beside it makes
    // a column of reds.
    Case weed{"weed", Board({"#R", "#R", "#G", "R."}), {}};
    weed.layout.blocks = {"00", "00", "00", "0W"};
    weed.move.toX = 1;
    for (Case& c : {std::ref(branch), std::ref(weed)}) {
        SCOPED_TRACE(c.name);
        c.layout.edit = [](LevelProfile& l) { l.firstStarScore = l.thirdStarScore = 1000000; };
        ASSERT_TRUE(Play(c.layout));
        auto offered = [&] {
            std::vector<Move> moves = session().FindMoves();
            return std::any_of(moves.begin(), moves.end(), [&](const Move& m) {
                return m.fromX == c.move.fromX && m.fromY == c.move.fromY && m.toX == c.move.toX &&
                       m.toY == c.move.toY;
            });
        };
        EXPECT_FALSE(offered()) << "not while the blocker stands";
        field().BlockCrush(1, 0, false, true);
        ASSERT_TRUE(Rest());
        ASSERT_FALSE(SlotAt(1, 0)->block);
        EXPECT_EQ(field().field->blocks(1, 0), 0);
        EXPECT_TRUE(offered()) << testing::PrintToString(Rows());
    }
}

// The search exchanges a pair's chips on the holders' links while the board rests, and in the
// scene (under the other slot's object and back) while chips fall. Both must leave the same
// board behind, down to the transform's rounding on a posed board, the order of a slot's
// children and what they wake.
TEST_F(MoveSearchTest, TheExchangeOnLinksLeavesWhatTheExchangeInTheSceneLeaves) {
    struct Cell {
        size_t sibling;
        float rotation;
        Vec3 scale;
        bool chipAsleep, gravityAsleep;
        int field;
        bool operator==(const Cell&) const = default;
    };
    struct Found {
        int fromX, fromY, toX, toY, potencial, count;
        bool operator==(const Found&) const = default;
    };
    auto search = [&](bool inScene) {
        EXPECT_TRUE(Build(Board({"GBRYP", "RRGRB", "BGRPG"})));
        world().RunFrames(30);  // everything at rest goes to sleep
        SceneObject& folder = *Slot::folder();
        folder.SetLocalRotation(3.7f);  // as the shuffle poses it
        folder.SetLocalScale({0.6f, 0.6f, 1});
        Chip* squashed = ChipAt(2, 1);
        squashed->gameObject().SetLocalRotation(0.1f);
        squashed->gameObject().SetLocalScale({0.7f, 1.3f, 1});
        world().CreateObject("Marker", &SlotAt(2, 1)->gameObject());  // a child behind the chip
        // A count of falling chips sends the search through the scene; every chip stands on its
        // slot, so nothing else reads differently.
        session().gravity = inScene ? 1 : 0;
        std::vector<Found> found;
        for (const Move& m : session().FindMoves())
            found.push_back(
                {m.fromX, m.fromY, m.toX, m.toY, m.potencial, m.solution ? m.solution->count : 0});
        session().gravity = 0;
        std::vector<Cell> cells;
        for (Slot* s : Slot::all().Slots()) {
            SceneObject& o = s->GetChip()->gameObject();
            cells.push_back({o.siblingIndex(), o.localRotation(), o.localScale(),
                             s->GetChip()->asleep(), s->slotGravity->asleep(),
                             field().field->chips(s->x, s->y)});
        }
        return std::pair{found, cells};
    };
    const auto inScene = search(true);
    const auto onLinks = search(false);
    ASSERT_FALSE(inScene.first.empty());
    EXPECT_TRUE(inScene.first == onLinks.first);
    EXPECT_TRUE(inScene.second == onLinks.second);
}

}  // namespace
}  // namespace cf::test
