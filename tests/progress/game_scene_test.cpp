// The progress, page and bridge parts as the game scene builds them from the game's data.

#include <gtest/gtest.h>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "progress/kelo_store_purchaser.h"
#include "progress_fixture.h"

namespace cf {
namespace {

// The constructor only loads the data; the scene is built in SetUp. A derived fixture's
// constructor runs between the two, so it can change the prefs before anything reads them.
class GameSceneTest : public test::WorldTest {
  protected:
    GameSceneTest() {
        NSdkManager::SetJavaBridge(std::make_unique<DesktopJavaBridge>());  // watches videos
        LoadGameData(world(), CHIPFALL_SOURCE_DATA_DIR);
    }
    void SetUp() override {
        // A fixture that has already built the scene in its constructor sets the flag, or the
        // scene would be built a second time here.
        if (!builtByTest) BuildGameScene(world());
    }
    bool builtByTest = false;
    UserProfile& profile() { return *ProfileAssistant::Profile(); }
    // With several objects of one name the last one found is used. The result is null when there
    // is no such object or it carries no purchaser, so a test should check it before the first
    // use.
    KeloStorePurchaser* Offer(const std::string& name) {
        SceneObject* o = nullptr;
        for (SceneObject* s : world().FindAllNamed(name))
            o = s;
        return o ? o->GetComponent<KeloStorePurchaser>() : nullptr;
    }
};

TEST_F(GameSceneTest, AFirstStartShowsTheMapAndFillsTheInventory) {
    Frames(1);
    UIAssistant* ui = UIAssistant::main();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetCurrentPage(), "LevelList");
    EXPECT_TRUE(ui->FindPanel("LevelList")->gameObject().activeSelf());
    EXPECT_TRUE(ui->FindPanel("Items")->gameObject().activeSelf());
    EXPECT_FALSE(ui->FindPanel("Store")->gameObject().activeSelf());
    EXPECT_GE(prefs().saves, 1);
    // The seeds are not there after the first frame: the first start's gift waits until the panels
    // have settled, so the test runs on until they arrive.
    RunUntil([&] { return profile()["seed"] == 300; }, 5);
    EXPECT_EQ(profile()["live"], 4);  // five from the first start, one taken by level 1
    EXPECT_EQ(world().Find("SeedCount")->GetComponent<TextRenderer>()->text(), "300");
    EXPECT_EQ(KeloStoreAssistant::main()->GetItemByID("spoon")->name, "勺子");
}

// The first start's seeds show at once on the map and in the store, whose offers the player
// can pay for keep their buy buttons.
TEST_F(GameSceneTest, CountersAndOffersShowTheFirstStartsInventory) {
    ProfileAssistant::links().startFirstLevel = nullptr;  // stay on the map
    // Profile() is null until the profile has been read, and profile() dereferences it, so the
    // null test has to come first.
    RunUntil([&] { return ProfileAssistant::Profile() && profile()["seed"] == 300; }, 5);
    UIAssistant* ui = UIAssistant::main();
    ASSERT_EQ(ui->GetCurrentPage(), "LevelList");
    EXPECT_EQ(world().Find("SeedCount")->GetComponent<TextRenderer>()->text(), "300");
    ui->ShowPage("Store");
    RunUntil([] { return CPanel::uiAnimation() == 0; }, 5);
    int affordable = 0;
    for (KeloStorePurchaser* offer :
         ui->FindPanel("Store")->gameObject().GetComponentsInChildren<KeloStorePurchaser>()) {
        // Left out are offers paid by watching a video, those dearer than the 300 seeds at hand
        // and those without a button. The count makes sure that the loop checked at least one
        // offer and did not pass by skipping them all.
        if (offer->rewardedVideo || offer->seedsCount > 300 || !offer->purchaseButton) continue;
        ++affordable;
        EXPECT_TRUE(offer->purchaseButton->activeSelf()) << offer->gameObject().name();
    }
    EXPECT_GT(affordable, 0);
}

TEST_F(GameSceneTest, AFirstStartGoesStraightIntoLevelOne) {
    // Two waits, because the level's profile is set first and the field may come later.
    RunUntil([] { return LevelProfile::main() != nullptr; }, 5);
    EXPECT_EQ(LevelProfile::main(), Level::Get(1));
    RunUntil([] { return FieldAssistant::main()->field != nullptr; }, 10);
}

class GameSceneAfterAWin : public GameSceneTest {
  protected:
    GameSceneAfterAWin() {
        // The pref must be set before the scene is built, as it is what marks the first win. With
        // it the start no longer counts as a first one and no level is entered.
        prefs().SetInt("FirstPass", 1);
        builtByTest = true;
        BuildGameScene(world());
    }
};

TEST_F(GameSceneAfterAWin, TheMapStays) {
    // Long enough for a level start to show itself, were one still to come.
    Frames(120);
    EXPECT_EQ(LevelProfile::main(), nullptr);
    EXPECT_EQ(UIAssistant::main()->GetCurrentPage(), "LevelList");
}

TEST_F(GameSceneTest, OffersStandOnTheirPanels) {
    Frames(1);
    UIAssistant* ui = UIAssistant::main();
    ASSERT_NE(Offer("OfferSpoon"), nullptr);
    EXPECT_TRUE(Offer("OfferSpoon")->gameObject().IsChildOf(&ui->FindPanel("Store")->gameObject()));
    EXPECT_TRUE(Offer("RefillLives")
                    ->gameObject()
                    .IsChildOf(&ui->FindPanel("NotEnoughLives")->gameObject()));
    EXPECT_EQ(Offer("OfferSpoon")->price->text(), "");  // a hidden offer refreshes when shown
    RunUntil([] { return CPanel::uiAnimation() == 0; }, 5);
    ui->ShowPage("Store");
    EXPECT_EQ(Offer("OfferSpoon")->price->text(), "120");
    EXPECT_EQ(Offer("VideoSeeds")->panelComment.get(),
              &ui->FindPanel("StoreComment")->gameObject());
}

TEST_F(GameSceneTest, OnTheDesktopAVideoOfferPaysAtOnce) {
    RunUntil([&] { return ProfileAssistant::Profile() && profile()["seed"] == 300; }, 5);
    RunUntil([] { return CPanel::uiAnimation() == 0; }, 5);
    UIAssistant::main()->ShowPage("Store");
    RunUntil([] { return CPanel::uiAnimation() == 0; }, 5);
    // The reward is looked for two frames after the press and brings 300 to 350. The spoon offer
    // needs no frame: its price of 120 is gone at once, leaving 230.
    Offer("VideoSeeds")->Press();
    Frames(2);
    EXPECT_EQ(profile()["seed"], 350);
    Offer("OfferSpoon")->Press();
    EXPECT_EQ(profile()["seed"], 230);
    EXPECT_EQ(profile()["spoon"], 3);
}

TEST_F(GameSceneTest, TheBridgeOutlivesASecondGameScene) {
    Frames(1);
    NSdkManager* first = NSdkManager::instance();
    // The second build must neither replace the bridge nor leave another object with its name, so
    // both the pointer and the number of objects are checked.
    BuildGameScene(world());
    Frames(1);
    EXPECT_EQ(NSdkManager::instance(), first);
    EXPECT_EQ(world().FindAllNamed(NSdkManager::kObjectName).size(), 1u);
}

}  // namespace
}  // namespace cf
