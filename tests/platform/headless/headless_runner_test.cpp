/*
 * Checks that a headless run ends when its condition holds or its bound of game seconds is used
 * up, and that it reports which it was, with the frames and game time spent.
 */
#include "platform/headless/headless_runner.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

class HeadlessRunnerTest : public WorldTest {};

TEST_F(HeadlessRunnerTest, StopsWhenTheConditionHoldsOrTheBoundRunsOut) {
    HeadlessRunner runner(world());
    int fed = 0;
    runner.beforeFrame = [&](World& w) {
        ++fed;
        if (fed == 10) w.input().PressMouse(0);
    };
    auto run = runner.Run(5, [&] { return world().input().GetMouseButton(0); });
    EXPECT_TRUE(run.reached);
    EXPECT_EQ(run.frames, 10);
    EXPECT_EQ(fed, 10);

    auto idle = runner.Run(2);
    EXPECT_FALSE(idle.reached);
    EXPECT_EQ(idle.frames, 120);
    EXPECT_NEAR(idle.gameSeconds, 2, 1e-4);
}

TEST_F(HeadlessRunnerTest, FrozenAndSlowClocksStillEnd) {
    HeadlessRunner runner(world());
    Time::SetTimeScale(0.5f);
    // At half speed a frame adds 1/120 s of game time, so one game second takes 120 frames instead
    // of 60.
    EXPECT_EQ(runner.Run(1).frames, 120) << "a bound of game time, whatever the time scale";
    Time::SetTimeScale(0);
    auto frozen = runner.Run(1);
    // Stopped game time can never reach the bound, so the run ends after the 60 frames that one
    // second takes at full speed.
    EXPECT_EQ(frozen.frames, 60);
    EXPECT_EQ(frozen.gameSeconds, 0);
    EXPECT_EQ(runner.RunFrames(7).frames, 7);
}

}  // namespace
}  // namespace cf
