// The booster bar: a player's press and tap through the real input, presses refused while the
// board moves, the store offered when the item is missing, and the bar's buttons by the level's
// limit.

#include <gtest/gtest.h>

#include "board/field_assistant.h"
#include "booster_game.h"
#include "boosters/booster_cut.h"
#include "boosters/booster_list.h"
#include "boosters/selected_booster_icon.h"
#include "boosters/store_offer_list.h"
#include "chips/block.h"
#include "chips/jelly.h"
#include "platform/ui_controls.h"
#include "progress/kelo_store_assistant.h"
#include "progress/kelo_store_purchaser.h"
#include "session/control_assistant.h"
#include "support/test_world.h"
#include "ui/dina_label.h"

namespace cf::test {
namespace {

class BoosterBar : public BoosterGame {};

TEST_F(BoosterBar, APressAndATapOfThePlayerBringTheSpoonDown) {
    Start("spoon");
    profile()["spoon"] = 2;
    ASSERT_NE(FieldAssistant::main()->GetBlock(2, 2), nullptr);

    Click(ButtonPixel("spoon"));
    ASSERT_EQ(Page(), "BoosterSpoon");
    EXPECT_EQ(ToPlainText(DinaLabel::Value("BoosterSelectedName")), "勺子");
    EXPECT_FALSE(ControlAssistant::main()->enabled()) << "no swipes while a cell is picked";
    auto* icon = world().FindFirst<SelectedBoosterIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<Image>()->renderer()->shape(), Shape::Drop);
    ASSERT_TRUE(Until([&] { return world().FindFirst<BoosterCut>()->waitingForTarget(); }));

    Click(CellPixel(2, 2));
    ASSERT_TRUE(Until([&] { return Page() == "Field"; }));
    ASSERT_TRUE(Rest());
    EXPECT_EQ(FieldAssistant::main()->GetBlock(2, 2), nullptr) << "the block is crushed";
    EXPECT_EQ(FieldAssistant::main()->GetJelly(2, 2), nullptr) << "the jelly is crushed";
    EXPECT_NE(FieldAssistant::main()->GetJelly(4, 4), nullptr);
    EXPECT_EQ(Count("spoon"), 1);
    EXPECT_TRUE(ControlAssistant::main()->enabled());
    EXPECT_EQ(session().movesCount, 20);
}

TEST_F(BoosterBar, LeavingTheSpoonsPageBeforeATapSpendsNothing) {
    Start("spoon");
    profile()["spoon"] = 1;
    Click(ButtonPixel("spoon"));
    ASSERT_EQ(Page(), "BoosterSpoon");
    world().RunFrames(30);
    UIAssistant::main()->ShowPage("Field");
    world().RunFrames(60);
    EXPECT_EQ(Count("spoon"), 1);
    EXPECT_NE(FieldAssistant::main()->GetBlock(2, 2), nullptr);
    EXPECT_TRUE(ControlAssistant::main()->enabled());
}

TEST_F(BoosterBar, APressWhileChipsMoveDoesNothing) {
    Start("shaker");
    profile()["spoon"] = 1;
    ControlAssistant::RequestSwap(ChipAt(2, 0), Side::Right);  // lines up three
    ASSERT_FALSE(session().CanIWait());
    Click(ButtonPixel("spoon"));
    EXPECT_EQ(Page(), "Field");
    ASSERT_TRUE(Rest());
    Click(ButtonPixel("spoon"));
    EXPECT_EQ(Page(), "BoosterSpoon");
}

TEST_F(BoosterBar, TheSpoonStruckAfterTheLastMoveStillLetsTheOfferCome) {
    Start("spoon");
    profile()["spoon"] = 1;
    session().movesCount = 1;
    ControlAssistant::RequestSwap(ChipAt(2, 0), Side::Right);  // the last move lines up three
    ASSERT_TRUE(Until([&] { return session().movesCount == 0 && session().CanIWait(); }));
    // Late enough that the offer falls due while the spoon strikes and holds the pages.
    world().RunFrames(45);
    Click(ButtonPixel("spoon"));
    ASSERT_EQ(Page(), "BoosterSpoon");
    ASSERT_TRUE(Until([&] { return world().FindFirst<BoosterCut>()->waitingForTarget(); }));
    Click(CellPixel(0, 5));

    // The level used to wait for the answer to an offer that never showed, on a bare board.
    ASSERT_TRUE(Until([&] { return Page() == "NoMoreMoves"; })) << Page();
    EXPECT_EQ(Count("spoon"), 0);
    session().Continue();  // declined
    EXPECT_TRUE(Until([&] { return session().levelDecided(); }));
}

struct Missing {
    const char* item;
};
void PrintTo(const Missing& c, std::ostream* os) {
    *os << c.item;
}
class WithoutTheItem : public BoosterGame, public ::testing::WithParamInterface<Missing> {};

TEST_P(WithoutTheItem, APressOpensTheStoreWithItSelected) {
    Start("shaker");
    const std::string item = GetParam().item;
    ASSERT_EQ(Count(item), 0);
    Click(ButtonPixel(item));
    EXPECT_EQ(Page(), "Store");
    EXPECT_EQ(BoosterButton::boosterSelectedId(), item);
    EXPECT_EQ(ToPlainText(DinaLabel::Value("BoosterSelectedName")),
              KeloStoreAssistant::main()->GetItemByID(item)->name);
    EXPECT_EQ(Count(item), 0);
    // Its offer is on view and marked, and no other.
    auto* list = world().FindFirst<StoreOfferList>();
    ASSERT_NE(list, nullptr);
    int marked = 0;
    for (KeloStorePurchaser* offer : list->Rows()) {
        const SceneObject* mark = offer->gameObject().Find(StoreOfferList::kMark);
        ASSERT_NE(mark, nullptr);
        if (!mark->activeInHierarchy()) continue;
        ++marked;
        EXPECT_EQ(offer->goodId, item);
        EXPECT_TRUE(offer->gameObject().activeSelf());
    }
    EXPECT_EQ(marked, 1);
}

INSTANTIATE_TEST_SUITE_P(Boosters, WithoutTheItem,
                         ::testing::Values(Missing{"spoon"}, Missing{"finger"}, Missing{"hand"},
                                           Missing{"shaker"}),
                         [](const auto& info) { return std::string(info.param.item); });

// A store with more offers than its window holds shows the selected booster's offer in the
// window, scrolling the least it takes, and scrolls by the wheel a row at a time.
TEST_F(BoosterBar, TheStoreScrollsTheSelectedOfferIntoView) {
    Start("shaker");
    auto* list = world().FindFirst<StoreOfferList>(true);  // the store is not open yet
    ASSERT_NE(list, nullptr);
    list->viewRows = 3;
    const std::vector<KeloStorePurchaser*> rows = list->Rows();
    ASSERT_GT(rows.size(), 6u);
    auto shown = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->gameObject().activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    };
    auto rowOf = [&](const std::string& item) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->goodId == item && !rows[i]->rewardedVideo) return static_cast<int>(i);
        return -1;
    };
    const int ladybird = rowOf("ladybird"), spoon = rowOf("spoon");
    ASSERT_GT(ladybird, spoon + 3);

    Click(ButtonPixel("finger"));  // none owned: the store opens for it
    ASSERT_EQ(Page(), "Store");
    const int finger = rowOf("finger");
    EXPECT_EQ(shown(), (std::vector<int>{finger - 2, finger - 1, finger}));

    EXPECT_EQ(list->Focus("ladybird"), ladybird);
    EXPECT_EQ(shown(), (std::vector<int>{ladybird - 2, ladybird - 1, ladybird}));
    EXPECT_FLOAT_EQ(rows[static_cast<size_t>(ladybird)]->gameObject().localPosition().y,
                    -2 * list->rowHeight);
    EXPECT_EQ(list->Focus("spoon"), spoon);
    EXPECT_EQ(shown(), (std::vector<int>{spoon, spoon + 1, spoon + 2}));
    EXPECT_EQ(list->Focus("no such item"), -1);
    EXPECT_EQ(list->first(), spoon) << "an unknown item leaves the list where it is";

    world().input().AddWheel(-1);  // down: the next row
    world().RunFrames(1);
    EXPECT_EQ(list->first(), spoon + 1);
}

// The bar shows the buttons whose mask holds the level's limit.
class BarMasks : public WorldTest {
  protected:
    SceneObject& Button(SceneObject& bar, const char* name, std::vector<Limitation> mask) {
        SceneObject& o = world().CreateObject(name, &bar);
        BoosterButton& b = o.AddComponent<BoosterButton>();
        b.boosterItemId = name;
        b.limitationMask = std::move(mask);
        return o;
    }
};

TEST_F(BarMasks, BothLimitsShowOnEveryLevelAnEmptyMaskNever) {
    SceneObject& bar = world().CreateObject("Bar");
    SceneObject& both = Button(bar, "both", {Limitation::Moves, Limitation::Time});
    SceneObject& moves = Button(bar, "moves", {Limitation::Moves});
    SceneObject& none = Button(bar, "none", {});
    BoosterList& list = bar.AddComponent<BoosterList>();
    EXPECT_EQ(list.boosters.size(), 3u);

    auto level = std::make_shared<LevelProfile>();
    LevelProfile::main() = level;
    for (Limitation limit : {Limitation::Moves, Limitation::Time}) {
        level->limitation = limit;
        list.Refresh();
        EXPECT_TRUE(both.activeSelf());
        EXPECT_EQ(moves.activeSelf(), limit == Limitation::Moves);
        EXPECT_FALSE(none.activeSelf());
    }
    LevelProfile::main() = nullptr;
    none.SetActive(true);
    list.Refresh();
    EXPECT_TRUE(none.activeSelf()) << "without a level the bar is left as it is";
}

}  // namespace
}  // namespace cf::test
