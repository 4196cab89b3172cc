/*
 * Checks a text that shows how many of an item the player's profile holds. A counter writes its
 * text when it is enabled, when the profile first arrives and when RefreshAll is called; changing
 * the inventory alone does not reach it. Without a profile it shows 0.
 */
#include "ui/item_counter.h"

#include <gtest/gtest.h>

#include "platform/render.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile_utils.h"
#include "support/test_world.h"

namespace cf {
namespace {

class ItemCounterTest : public test::WorldTest {
  protected:
    TextRenderer& Counter(const std::string& item) {
        SceneObject& o = world().CreateObject(item + "Count");
        // Inactive until itemID is set, so the first reading is already for the right item. The
        // question mark shows whether the counter has written at all.
        o.SetActive(false);
        auto& text = o.AddComponent<TextRenderer>();
        text.SetText("?");
        o.AddComponent<ItemCounter>().itemID = item;
        o.SetActive(true);
        return text;
    }
};

TEST_F(ItemCounterTest, ShowsZeroUntilTheProfileIsThereThenTheCount) {
    TextRenderer& seeds = Counter("seed");
    EXPECT_EQ(seeds.text(), "0");
    auto& owner = world().CreateObject("ProfileAssistant").AddComponent<ProfileAssistant>();
    prefs().SetInt("FirstPass", 1);
    Frames(1);
    owner.local_profile->inventory["seed"] = 42;
    EXPECT_EQ(seeds.text(), "0");  // until told
    ItemCounter::RefreshAll();
    EXPECT_EQ(seeds.text(), "42");
}

// A counter shown before the profile is read catches up in the frame the profile comes.
TEST_F(ItemCounterTest, ShowsTheSavedCountFromTheProfilesFirstFrame) {
    UserProfile saved;
    saved["seed"] = 120;
    // Saved before the assistant exists, since the assistant loads the profile in its first frame.
    // No RefreshAll follows: the counter must catch up by itself.
    UserProfileUtils::WriteProfileOnDevice(saved);
    prefs().SetInt("FirstPass", 1);
    TextRenderer& seeds = Counter("seed");
    world().CreateObject("ProfileAssistant").AddComponent<ProfileAssistant>();
    Frames(1);
    EXPECT_EQ(seeds.text(), "120");
}

TEST_F(ItemCounterTest, AGoneCounterIsSkippedAndAHiddenOneCatchesUpWhenShown) {
    TextRenderer& gone = Counter("seed");
    TextRenderer& hidden = Counter("live");
    world().Destroy(&gone.gameObject());
    hidden.gameObject().SetActive(false);
    auto& owner = world().CreateObject("ProfileAssistant").AddComponent<ProfileAssistant>();
    prefs().SetInt("FirstPass", 1);
    Frames(1);
    owner.local_profile->inventory["live"] = 4;
    ItemCounter::RefreshAll();
    // Two counters were made and one destroyed. The one left in the list is the hidden counter,
    // which reads its count when shown again.
    EXPECT_EQ(ItemCounter::refresh().size(), 1u);
    hidden.gameObject().SetActive(true);
    EXPECT_EQ(hidden.text(), "4");
}

}  // namespace
}  // namespace cf
