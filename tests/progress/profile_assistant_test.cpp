/*
 * Checks the life of the player's profile: read from the prefs at the first frame, topped up on a
 * first start, saved on page changes or on request, and rewritten by two debug commands. A test
 * usually seeds the prefs, builds the scene and then runs frames. The seeding has to come before
 * the first frame, because later changes to the prefs would not reach the profile already in
 * memory. What was written is judged by the prefs' values and their count of saves.
 */
#include "progress/profile_assistant.h"

#include <gtest/gtest.h>

#include "../ui/ui_test_panels.h"
#include "progress_fixture.h"

namespace cf {
namespace {

// The links are reached through a static call and hold this, so the constructor points them at its
// own test's counters. The counters then tell how often a level start or a map update was asked
// for.
class ProfileAssistantTest : public test::ProgressTest {
  protected:
    ProfileAssistantTest() {
        ProfileAssistant::links().startFirstLevel = [this] { ++levelStarts; };
        ProfileAssistant::links().updateLevelMap = [this] { ++mapUpdates; };
    }
    int levelStarts = 0;
    int mapUpdates = 0;
};

TEST_F(ProfileAssistantTest, TheProfileIsThereFromTheFirstFrame) {
    // Building alone runs no frame, so the assistant already exists while its profile does not.
    Build(false);
    EXPECT_EQ(ProfileAssistant::main(), profileAssistant);
    EXPECT_FALSE(profileAssistant->local_profile);
    EXPECT_EQ(ProfileAssistant::Profile(), nullptr);
    Frames(1);
    ASSERT_TRUE(profileAssistant->local_profile);
    EXPECT_EQ(profile().current_level, 1);
}

// Until the first win every start gives five lives and 300 seeds and goes straight into
// level 1, once the panels have settled.
TEST_F(ProfileAssistantTest, FirstStartWaitsForThePanelsThenStartsLevelOne) {
    UserProfile earlier;
    earlier["live"] = 1;
    earlier["seed"] = 20;
    // With false the first win has not happened yet, so the saved 1 life and 20 seeds are due to
    // be replaced by the first start's gift.
    SeedProfile(earlier, false);
    // The popup keeps the panels busy. After ten frames the profile has been read, as its 20 seeds
    // show, but neither the gift nor the level start has come.
    CPanel& popup = test::MakePanel(world(), "Popup", nullptr, true);
    popup.SetVisible(true);
    Build(false);
    Frames(10);
    EXPECT_EQ(levelStarts, 0);
    EXPECT_EQ(profile()["seed"], 20);
    RunUntil([] { return CPanel::uiAnimation() == 0; });
    EXPECT_EQ(levelStarts, 0);  // one frame more after the panels settle
    Frames(1);
    EXPECT_EQ(levelStarts, 1);
    EXPECT_EQ(profile()["live"], LiveSystemAssistant::lives_limit);
    EXPECT_EQ(profile()["seed"], 300);
    // Many frames later the count is still one: the start does not repeat while the game runs.
    Frames(60);
    EXPECT_EQ(levelStarts, 1);
}

TEST_F(ProfileAssistantTest, AfterTheFirstWinTheSavedProfileStands) {
    UserProfile earlier;
    earlier["live"] = 1;
    earlier.current_level = 4;
    SeedProfile(earlier, true);
    Build(false);
    Frames(30);
    EXPECT_EQ(levelStarts, 0);
    EXPECT_EQ(profile()["live"], 1);
    EXPECT_EQ(profile().current_level, 4);
}

TEST_F(ProfileAssistantTest, WithoutALevelStartTheFirstStartSaysSo) {
    // This undoes the link set by the fixture. The gift is still given, and only the level start
    // is replaced by a warning in the log.
    ProfileAssistant::links().startFirstLevel = nullptr;
    Build(false);
    Frames(5);
    EXPECT_EQ(profile()["live"], 5);
    EXPECT_TRUE(world().log().Contains("no level start is linked", LogLevel::Warning));
}

TEST_F(ProfileAssistantTest, EveryPageChangeSavesTheProfile) {
    SeedProfile(UserProfile());
    Build(false);
    Frames(1);  // the default page is shown and saved
    EXPECT_EQ(prefs().saves, 1);
    profile()["spoon"] = 2;
    // The clock moves on so that the time stamp checked below can only come from the second save,
    // not from the first.
    calendar().Advance(kMinute);
    ui->ShowPage("Field");
    EXPECT_EQ(prefs().saves, 2);
    EXPECT_EQ(prefs().GetString("Profile_inventory"), "spoon:2");
    EXPECT_EQ(profile().lastSave.ticks, calendar().UtcNow());
    // The page is already showing, so this is no change and nothing is saved.
    ui->ShowPage("Field");
    EXPECT_EQ(prefs().saves, 2);
}

// A page shown before the profile was read must not write an empty profile over the saved one.
TEST_F(ProfileAssistantTest, APageShownBeforeTheProfileIsReadSavesNothing) {
    UserProfile earlier;
    earlier.current_level = 7;
    SeedProfile(earlier);
    // This interface is made before the assistant, so that its default page is shown while no
    // profile has been read. The saved level 7 has to survive that.
    SceneObject& uiObject = world().CreateObject("EarlyUI");
    auto& early = uiObject.AddComponent<UIAssistant>();
    UIAssistant::Page page;
    page.name = "Early";
    page.default_page = true;
    early.pages.push_back(page);
    auto& owner = world().CreateObject("ProfileAssistant").AddComponent<ProfileAssistant>();
    Frames(1);
    EXPECT_EQ(early.GetCurrentPage(), "Early");
    EXPECT_EQ(prefs().saves, 0);
    EXPECT_EQ(prefs().GetInt("Profile_current_level"), 7);
    EXPECT_EQ(owner.local_profile->current_level, 7);
}

TEST_F(ProfileAssistantTest, SaveUserInventoryWritesAtTheNextFrame) {
    SeedProfile(UserProfile());
    Build(false);
    Frames(1);
    // The first page has already caused a save, so the test counts from here. The call itself
    // writes nothing; the next frame does.
    const int saves = prefs().saves;
    profile()["seed"] = 5;
    profileAssistant->SaveUserInventory();
    EXPECT_EQ(prefs().saves, saves);
    Frames(1);
    EXPECT_EQ(prefs().saves, saves + 1);
    EXPECT_EQ(prefs().GetString("Profile_inventory"), "seed:5");
}

TEST_F(ProfileAssistantTest, ClearDataEmptiesTheProfileAndEveryKey) {
    UserProfile earlier;
    earlier.current_level = 9;
    earlier["seed"] = 40;
    SeedProfile(earlier);
    prefs().SetInt("Mute", 1);
    prefs().SetInt("agreePrivacyPolicy", 1);
    Build(false);
    Frames(1);
    SceneObject& o = world().CreateObject("SeedCount");
    // The object stays inactive while its parts are added, so the counter already knows its item
    // when it first wakes.
    o.SetActive(false);
    auto& text = o.AddComponent<TextRenderer>();
    o.AddComponent<ItemCounter>().itemID = "seed";
    o.SetActive(true);
    ASSERT_EQ(text.text(), "40");

    ASSERT_TRUE(world().debug().Run("Clear Data"));
    EXPECT_TRUE(profile().IsEmpty());
    EXPECT_EQ(profile().current_level, 1);
    EXPECT_FALSE(prefs().HasKey("Mute"));
    EXPECT_FALSE(prefs().HasKey("agreePrivacyPolicy"));
    EXPECT_FALSE(prefs().HasKey("FirstPass"));
    EXPECT_EQ(prefs().GetInt("Profile_current_level"), 1);
    // The fallback "x" would come back if the key were missing. So the wipe is followed by a save
    // of the new profile, which puts the profile's own keys back while Mute and the others stay
    // gone.
    EXPECT_EQ(prefs().GetString("Profile_inventory", "x"), "");
    EXPECT_EQ(mapUpdates, 1);
    EXPECT_EQ(text.text(), "0");
}

TEST_F(ProfileAssistantTest, UnlockAllLevelsOpensEveryLevelOfTheSavedProfile) {
    UserProfile earlier;
    earlier["seed"] = 40;
    SeedProfile(earlier);
    Build(false);
    Frames(1);
    profile()["seed"] = 999;  // not saved: the unlock starts from the saved profile
    ASSERT_TRUE(world().debug().Run("Unlock all levels"));
    EXPECT_EQ(profile().current_level, 9999);
    // The 999 in memory is lost and the saved 40 returns, with the new level written at once.
    EXPECT_EQ(profile()["seed"], 40);
    EXPECT_EQ(prefs().GetInt("Profile_current_level"), 9999);
    EXPECT_EQ(mapUpdates, 1);
}

TEST_F(ProfileAssistantTest, TheInventoryIsReportedToTheDebugPanelEveryFrame) {
    UserProfile earlier;
    earlier["live"] = 3;
    SeedProfile(earlier);
    Build(false);
    Frames(2);
    EXPECT_EQ(world().debug().Value("Items", "live"), "3");
    // The item is new to the inventory, and the panel picks it up within a frame without being
    // told of it.
    profile()["shaker"] = 2;
    Frames(1);
    EXPECT_EQ(world().debug().Value("Items", "shaker"), "2");
}

}  // namespace
}  // namespace cf
