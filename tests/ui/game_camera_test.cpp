/*
 * Checks how the board camera picks its size and moves between a parked place and its playing
 * place. The size is worked out from the screen and from a field size supplied through a shared
 * callback, so both must be set before the camera is shown. ShowField sets the size and starts a
 * glide from the parked place; HideField ends play and glides back, overriding a glide still under
 * way. A resize refits the camera at once during play, and otherwise changes just the stored
 * playing place. The easing curves are tested on their own at the end.
 */
#include "ui/game_camera.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "support/test_world.h"
#include "ui/easing_functions.h"

namespace cf {
namespace {

class GameCameraTest : public test::WorldTest {
  protected:
    void Make(int screenW, int screenH, int fieldW, int fieldH) {
        world().screen().width = screenW;
        world().screen().height = screenH;
        // The callback is shared and outlives this call, so it captures the two sizes by value.
        GameCamera::fieldSize() = [fieldW, fieldH] {
            return GameCamera::FieldSize{fieldW, fieldH};
        };
        auto& o = world().CreateObject("BoardCamera");
        gc = &o.AddComponent<GameCamera>();
    }
    Vec3 pos() const { return gc->gameObject().position(); }
    GameCamera* gc = nullptr;
};

TEST_F(GameCameraTest, TargetSizeFitsBoardInPortraitAndLandscape) {
    // The size is the larger of two needs. Columns need 0.37 (portrait) or 0.6 (landscape) each,
    // times height over width; rows need 0.48 or 0.37 each. For 9 x 9 at 1080 x 1920 that is 5.92
    // for the columns against 4.32 for the rows, so the columns win.
    struct Case {
        int W, H, w, h;
        float size;
    } cases[] = {
        {1080, 1920, 9, 9, 9 * 0.37f * 1920 / 1080.0f},   // width decides: about 5.9
        {1080, 1280, 5, 12, 12 * 0.48f},                  // a tall board: its rows decide
        {1920, 1080, 12, 9, 12 * 0.6f * 1080 / 1920.0f},  // landscape, columns decide
        {1920, 1080, 4, 12, 12 * 0.37f},                  // landscape, rows decide
    };
    for (const Case& c : cases) {
        Make(c.W, c.H, c.w, c.h);
        EXPECT_NEAR(gc->GetTargetSize(), c.size, 1e-4)
            << c.W << "x" << c.H << " " << c.w << "x" << c.h;
    }
    Make(1080, 1920, 9, 9);
    EXPECT_NEAR(gc->GetTargetSize(), 5.92f, 0.01f);
}

TEST_F(GameCameraTest, ShowGlidesFromAboveOnceAndEndsFitted) {
    Make(1080, 1920, 9, 9);
    gc->gameObject().SetPosition({3, 3, -10});
    gc->ShowField();
    EXPECT_TRUE(gc->playing);
    EXPECT_EQ(pos(), GameCamera::kParkedPosition) << "the glide starts from the parked place";
    const float size = gc->GetTargetSize();
    EXPECT_FLOAT_EQ(gc->cam->orthographicSize(), size) << "the size is set at once";

    Frames(10);
    const Vec3 midway = pos();
    // A restart would put the camera back at the parked place, and the check below, that it is
    // lower than midway, would fail.
    gc->ShowField();  // a second call while playing starts nothing
    Frames(1);
    EXPECT_LT(pos().y, midway.y);
    EXPECT_EQ(world().liveRoutineCount(), 1u) << "only one glide runs";

    Seconds(2);
    EXPECT_NEAR(pos().x, 0, 1e-5);
    // The playing place is stored in units of the camera size, so its y of -0.034 is multiplied by
    // the size. The depth of -10 is not scaled.
    EXPECT_NEAR(pos().y, -0.034f * size, 1e-5);
    EXPECT_FLOAT_EQ(pos().z, -10);
    EXPECT_EQ(world().liveRoutineCount(), 0u);
}

TEST_F(GameCameraTest, HideParksOnlyWhilePlaying) {
    Make(540, 960, 8, 8);
    gc->gameObject().SetPosition({1, 2, -10});
    gc->HideField();
    Frames(5);
    EXPECT_EQ(pos(), Vec3(1, 2, -10)) << "hiding while not playing does nothing";

    gc->ShowField();
    Seconds(2);
    gc->HideField();
    EXPECT_FALSE(gc->playing);
    Seconds(2);
    EXPECT_EQ(pos(), GameCamera::kParkedPosition);
}

TEST_F(GameCameraTest, HideDuringTheGlideDownWins) {
    Make(540, 960, 8, 8);
    gc->ShowField();
    // Still inside the glide down, so for a moment two movements could compete for the position;
    // the later one must win.
    Frames(20);
    gc->HideField();
    Seconds(2);
    EXPECT_EQ(pos(), GameCamera::kParkedPosition) << "the older glide no longer pulls it down";
}

TEST_F(GameCameraTest, ResizeWhilePlayingRefitsAtOnce) {
    Make(540, 960, 9, 9);
    gc->ShowField();
    Seconds(2);
    world().screen().width = 1600;
    world().screen().height = 900;
    Frames(1);
    EXPECT_EQ(gc->playingPosition, Vec3(-0.375f, 0, -10));
    const float size = 9 * 0.37f;  // rows decide: 9 x 0.6 x 900 / 1600 is less
    EXPECT_NEAR(gc->cam->orthographicSize(), size, 1e-4);
    // Sideways the stored place counts in half widths of the view, size x width / height: -0.375 x
    // 3.33 x 1.78 is about -2.22.
    EXPECT_NEAR(pos().x, -0.375f * size * 1600 / 900.0f, 1e-4);

    gc->HideField();
    Seconds(2);
    // The screen turns back to portrait while the camera is parked. The new playing place waits
    // for the next ShowField.
    world().screen().width = 540;
    world().screen().height = 960;
    Frames(1);
    EXPECT_EQ(gc->playingPosition, Vec3(0, -0.034f, -10));
    EXPECT_EQ(pos(), GameCamera::kParkedPosition) << "not playing: only the playing place changes";
}

TEST(EasingFunctionsTest, CurvesMeetTheirEndsAndMiddles) {
    using namespace EasingFunctions;
    float (*curves[])(float) = {linear,        easeInQuad,     easeOutQuad,    easeInOutQuad,
                                easeInCubic,   easeOutCubic,   easeInOutCubic, easeInQuart,
                                easeOutQuart,  easeInOutQuart, easeInQuint,    easeOutQuint,
                                easeInOutQuint};
    for (auto f : curves) {
        EXPECT_NEAR(f(0), 0, 1e-6);
        EXPECT_NEAR(f(1), 1, 1e-6);
    }
    // Each of these curves is built from two halves, so the middle is where a wrong constant would
    // show as a jump.
    for (auto f : {easeInOutQuad, easeInOutCubic, easeInOutQuart, easeInOutQuint}) {
        EXPECT_NEAR(f(0.5f), 0.5f, 1e-6) << "the in-out curves are continuous in the middle";
        EXPECT_NEAR(f(0.25f) + f(0.75f), 1, 1e-5) << "and symmetric";
    }
    // Worked by hand: 2 x 0.25^2 = 0.125, 1 - 0.5^3 = 0.875 and 1 - 0.5^4 = 0.9375.
    EXPECT_FLOAT_EQ(easeInOutQuad(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(easeOutCubic(0.5f), 0.875f);
    EXPECT_FLOAT_EQ(easeOutQuart(0.5f), 0.9375f);
}

}  // namespace
}  // namespace cf
