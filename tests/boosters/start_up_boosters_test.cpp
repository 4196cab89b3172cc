// Start-up boosters: the level popup's toggles and the bag, and the dispensers that release
// their powerups as the moves are used up.

#include <gtest/gtest.h>

#include <set>

#include "booster_game.h"
#include "boosters/su_booster_button.h"
#include "boosters/su_boosters.h"
#include "chips/cross_bomb.h"
#include "chips/ladybird.h"
#include "chips/simple_bomb.h"
#include "ui/cpanel.h"

namespace cf::test {
namespace {

// Takes a start-up booster from the profile's count into the bag, through the start of a level,
// and on to the powerups it releases. A toggle click or Equip puts an owned item in the static
// bag; Start then empties the bag, spends one item and leaves a dispenser in the world. So the
// profile must be filled first, Equip called next and Start last. After that the tests lower the
// session's move count by hand, and the dispenser answers to that number without a swap being
// made.
class StartUpBoosters : public BoosterGame {
  protected:
    SUBoosterButton* Toggle(const std::string& item) {
        for (SUBoosterButton* t : world().FindAll<SUBoosterButton>(true))
            if (t->boosterItemId == item) return t;
        return nullptr;
    }
    // A look is a child object of the toggle; a child that is not there counts as hidden.
    bool Shown(SUBoosterButton& t, const char* look) {
        SceneObject* o = t.gameObject().Find(look);
        return o && o->activeSelf();
    }
    // Plays the moves down to `left` as if they were used, and lets the board rest.
    void LeaveMoves(int left) {
        session().movesCount = left;
        ASSERT_TRUE(Rest());
        world().RunFrames(60);  // a release waits for 0.3 s of rest, the bombs' twice
        ASSERT_TRUE(Rest());
    }
    // A mismatch between the two bomb kinds fails the test but does not stop it, and the area
    // bombs' count is returned.
    int Pairs() {
        const size_t area = world().FindAll<SimpleBomb>().size();
        EXPECT_EQ(area, world().FindAll<CrossBomb>().size());
        return static_cast<int>(area);
    }
};

TEST_F(StartUpBoosters, TheTogglesEquipWhatIsOwnedAndOfferTheStoreOtherwise) {
    LevelProfile::main() = Level::Get(1);
    UIAssistant::main()->ShowPage("LevelSelectedPopup");
    ASSERT_TRUE(Until([] { return CPanel::uiAnimation() == 0; }));
    SUBoosterButton* bombs = Toggle("bombs");
    ASSERT_NE(bombs, nullptr);
    EXPECT_TRUE(Shown(*bombs, "Unselected"));
    EXPECT_FALSE(Shown(*bombs, "Selected"));

    bombs->OnClick();
    EXPECT_EQ(Page(), "Store");
    EXPECT_EQ(BoosterButton::boosterSelectedId(), "bombs");
    EXPECT_TRUE(SUBoosterButton::bag().empty());

    // The toggle is clicked directly, so the store page still being open does not matter here.
    profile()["bombs"] = 1;
    bombs->OnClick();
    EXPECT_EQ(SUBoosterButton::bag(), std::vector<std::string>{"bombs"});
    EXPECT_TRUE(Shown(*bombs, "Selected"));
    bombs->SetEquiped(true);
    SUBoosterButton::Equip("bombs");
    EXPECT_EQ(SUBoosterButton::bag().size(), 1u) << "equipped twice, in the bag once";
    bombs->OnClick();
    EXPECT_TRUE(SUBoosterButton::bag().empty());
    EXPECT_TRUE(Shown(*bombs, "Unselected"));
}

TEST_F(StartUpBoosters, BombsOnTwentyMovesComeAtTheStartAndBelowFifteenTenAndFive) {
    profile()["bombs"] = 2;
    SUBoosterButton::Equip("bombs");
    Start("start_up");
    world().RunFrames(60);
    ASSERT_TRUE(Rest());
    EXPECT_EQ(Pairs(), 1);
    EXPECT_EQ(Count("bombs"), 1) << "one taken as the dispenser starts";
    EXPECT_TRUE(SUBoosterButton::bag().empty()) << "to be equipped again for the next level";

    // Each threshold is tried on both sides: 15 left still shows one pair and 14 the second, 10
    // still two and 9 the third, 5 still three and 4 the fourth.
    const std::pair<int, int> steps[] = {{15, 1}, {14, 2}, {10, 2}, {9, 3}, {5, 3}, {4, 4}};
    for (auto [left, pairs] : steps) {
        LeaveMoves(left);
        EXPECT_EQ(Pairs(), pairs) << left << " moves left";
    }
    EXPECT_TRUE(world().FindAll<SUBoosterBombs>().empty()) << "done, the dispenser goes";

    // Back on the level popup, the toggle shows unselected.
    session().Quit();
    ASSERT_TRUE(Until([&] { return Page() == "LevelList"; }));
    LevelProfile::main() = Level::Get(1);
    UIAssistant::main()->ShowPage("LevelSelectedPopup");
    world().RunFrames(2);
    EXPECT_TRUE(Shown(*Toggle("bombs"), "Unselected"));
    // One item paid for the four pairs, and quitting neither returns it nor takes another.
    EXPECT_EQ(Count("bombs"), 1);
}

TEST_F(StartUpBoosters, TheLadybirdDispenserSendsTenLadybirdsOverTheLevel) {
    profile()["ladybird"] = 1;
    SUBoosterButton::Equip("ladybird");
    Start("start_up");
    // Only the dispenser makes ladybirds here: no squares, so no ladybird powerups.
    session().squareCombination = false;
    // Ladybirds leave the board again, so distinct creation indexes are gathered instead of
    // counting the living ones.
    std::set<unsigned long long> seen;
    auto look = [&] {
        for (Ladybird* l : world().FindAll<Ladybird>())
            seen.insert(l->gameObject().creationIndex());
        // Returning false keeps Until running to its limit, looking all the while.
        return false;
    };
    // Ten stops, at 19, 17 and so on down to 1 move left.
    for (int left = 19; left >= 1; left -= 2) {
        session().movesCount = left;
        Until(look, 3);
        ASSERT_TRUE(Rest());
    }
    Until(look, 3);
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(Count("ladybird"), 0);
    EXPECT_TRUE(world().FindAll<SUBoosterLadybird>().empty());
}

}  // namespace
}  // namespace cf::test
