/*
 * Drives a panel through SetVisible and checks its active state, its scale and the shared count of
 * running clips, CPanel::uiAnimation. Showing activates the object first and then plays a clip;
 * hiding plays the clip first and deactivates the object at its end. A clip raises the count when
 * it starts and must lower it however it ends: by finishing, by deactivation or by destruction of
 * the panel. An immediate change, or one without a usable clip, leaves the count at zero.
 */
#include "ui/cpanel.h"

#include <gtest/gtest.h>

#include "support/test_world.h"
#include "ui_test_panels.h"

namespace cf {
namespace {

class CPanelTest : public test::WorldTest {
  protected:
    // The last argument gives the panel its show and hide clips. They move the scale between 0 and
    // 1 in half a second, which is 30 frames here.
    CPanel& panel = test::MakePanel(world(), "Popup", nullptr, true);
    float scale() { return panel.gameObject().localScale().x; }
};

TEST_F(CPanelTest, ShowClipRunsOnUnscaledTimeWhileTheGameIsFrozen) {
    Time::SetTimeScale(0);
    panel.SetVisible(true);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(scale(), 0);  // the first pose, at once
    EXPECT_EQ(CPanel::uiAnimation(), 1);
    // 15 frames are 0.25 seconds, half of the clip, so the scale stands at 0.5.
    Frames(15);
    EXPECT_NEAR(scale(), 0.5f, 0.001f);
    EXPECT_TRUE(panel.isPlaying());
    Frames(15);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(CPanel::uiAnimation(), 0);
    EXPECT_TRUE(panel.currentClip.empty());
    EXPECT_EQ(Time::time(), 0);  // game time stood still all along
}

TEST_F(CPanelTest, HideClipDeactivatesThePanelAtItsEnd) {
    panel.SetVisible(true, true);
    Frames(1);
    panel.SetVisible(false);
    Frames(1);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(CPanel::uiAnimation(), 1);
    Frames(30);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(CPanel::uiAnimation(), 0);
    EXPECT_FLOAT_EQ(scale(), 0);
}

TEST_F(CPanelTest, ImmediateShowEndsAtTheLastPoseAndLeavesTheCounterAsItWas) {
    panel.SetVisible(true, true);
    EXPECT_FLOAT_EQ(scale(), 1);
    Frames(1);
    EXPECT_EQ(CPanel::uiAnimation(), 0);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FALSE(panel.isPlaying());
}

TEST_F(CPanelTest, AskingForTheStateItIsInDoesNothing) {
    panel.SetVisible(false);
    EXPECT_TRUE(panel.currentClip.empty());
    EXPECT_EQ(CPanel::uiAnimation(), 0);
    panel.SetVisible(true, true);
    Frames(1);
    panel.SetVisible(true);
    EXPECT_TRUE(panel.currentClip.empty());
    EXPECT_EQ(CPanel::uiAnimation(), 0);
}

TEST_F(CPanelTest, AStalledFrameCountsForAtMostTheMaximumFrameTime) {
    panel.SetVisible(true);
    // One step of 10 seconds would run far past the clip. The step is cut to maximumDeltaTime, so
    // the scale is that time divided by the clip's 0.5 seconds.
    world().Step(10.0f);
    EXPECT_TRUE(panel.isPlaying());
    EXPECT_NEAR(scale(), Time::maximumDeltaTime() / 0.5f, 0.001f);
}

TEST_F(CPanelTest, APanelWithoutClipsOrWithAnUnknownOneSwitchesAtOnce) {
    CPanel& bare = test::MakePanel(world(), "Bare", nullptr, false);
    bare.SetVisible(true);
    EXPECT_TRUE(bare.gameObject().activeSelf());
    bare.SetVisible(false);
    EXPECT_FALSE(bare.gameObject().activeSelf());

    panel.show = "NoSuchClip";
    panel.SetVisible(true);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(CPanel::uiAnimation(), 0);
}

// A panel that goes away mid-clip must not leave the interface busy for good.
TEST_F(CPanelTest, APanelStoppedMidClipReleasesTheCounter) {
    panel.SetVisible(true);
    CPanel& other = test::MakePanel(world(), "Other", nullptr, true);
    other.SetVisible(true);
    EXPECT_EQ(CPanel::uiAnimation(), 2);
    panel.gameObject().SetActive(false);
    EXPECT_EQ(CPanel::uiAnimation(), 1);
    // Destruction is the second way to lose a running clip; its count is checked after the next
    // frame.
    world().Destroy(&other.gameObject());
    Frames(1);
    EXPECT_EQ(CPanel::uiAnimation(), 0);
}

}  // namespace
}  // namespace cf
