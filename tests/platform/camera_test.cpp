/*
 * Checks the mapping between screen, viewport and world of an orthographic camera, and which
 * cameras and layers are drawn in what order. The fixture sets a portrait screen and one camera
 * away from the origin, so that a forgotten offset shows; the tests then change the screen, the
 * camera or the set of cameras and ask again.
 */
#include "platform/camera.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

class CameraTest : public WorldTest {
  protected:
    // The orthographic size is half the visible height. With 4, the view is 8 units high and 8 *
    // 540 / 960 = 4.5 wide, at 960 / 8 = 120 pixels per unit.
    CameraTest() {
        world().screen().width = 540;
        world().screen().height = 960;
        auto& o = world().CreateObject("Camera");
        o.SetPosition({2, 3, -10});
        cam = &o.AddComponent<Camera>();
        cam->SetOrthographicSize(4);
    }
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
    // The centre of the screen is the camera's position; the top edge is size units above it.
    Vec3 c = cam->ScreenToWorldPoint({270, 480});
    EXPECT_NEAR(c.x, 2, 1e-5);
    EXPECT_NEAR(c.y, 3, 1e-5);
    EXPECT_FLOAT_EQ(c.z, -10) << "the ray starts on the camera's plane";
    // Pixel (0, 0) is the lower left corner: x = 2 - 2.25 = -0.25 and y = 3 - 4 = -1.
    Vec3 corner = cam->ScreenToWorldPoint({0, 0});
    EXPECT_NEAR(corner.x, 2 - 4 * 540.0f / 960.0f, 1e-5);
    EXPECT_NEAR(corner.y, -1, 1e-5);
    Vec3 top = cam->ViewportToWorldPoint({1, 1});
    EXPECT_NEAR(top.y, 7, 1e-5);

    Vec2 px = cam->WorldToScreenPoint({2.5f, 1, 0});
    Vec3 back = cam->ScreenToWorldPoint(px);
    EXPECT_NEAR(back.x, 2.5f, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    EXPECT_NEAR(cam->pixelsPerUnit(), 120, 1e-4);

    Rect r = cam->visibleRect();
    EXPECT_NEAR(r.height(), 8, 1e-5);
    EXPECT_NEAR(r.width(), 8 * 540.0f / 960.0f, 1e-5);
    EXPECT_TRUE(r.Contains({2, 3}));
}

TEST_F(CameraTest, FollowsTheScreenAndItsObject) {
    // The screen changes after the camera was set up, and the view has to follow: half the width
    // is now 4 * 1920 / 1080, about 7.11.
    world().screen().width = 1920;
    world().screen().height = 1080;
    cam->gameObject().SetPosition({0, 0, -10});
    EXPECT_NEAR(cam->visibleRect().xMax, 4 * 1920.0f / 1080.0f, 1e-4);
    cam->SetOrthographicSize(2);
    EXPECT_NEAR(cam->ScreenToWorldPoint({960, 1080}).y, 2, 1e-5);
}

TEST_F(CameraTest, CullingLayersAndDrawOrder) {
    EXPECT_TRUE(cam->Draws(0)) << "no list draws every layer";
    cam->SetCullingLayers({"UI"});
    EXPECT_FALSE(cam->Draws(0));
    EXPECT_THROW(cam->SetCullingLayers({"Sky"}), GameError);

    auto& back = world().CreateObject("Back").AddComponent<Camera>();
    // The lower depth is drawn first; the two cameras of equal depth keep the order in which they
    // were created.
    back.SetDepth(-1);
    auto& other = world().CreateObject("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::AllInDrawOrder(world()), (std::vector<Camera*>{&back, cam, &other}));
    // With no object tagged MainCamera, the first camera in draw order is the answer. A tag, set
    // below, takes precedence over that order.
    EXPECT_EQ(Camera::Main(world()), &back);
    other.gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(world()), &other);
    // A disabled camera drops out of the draw list, leaving two of the three.
    other.SetEnabled(false);
    EXPECT_EQ(Camera::AllInDrawOrder(world()).size(), 2u);
}

}  // namespace
}  // namespace cf
