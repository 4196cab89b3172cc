// The window loop on SDL's dummy video driver: a frame that shows what the last one showed is
// not drawn again, and one that changes anything is.

#include "platform/sdl/desktop_window.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/render.h"
#include "platform/world.h"

namespace cf {
namespace {

// Moves its object a little every frame.
class Drift : public Component {
  protected:
    void Update() override {
        Vec3 p = gameObject().position();
        p.x += 0.01f;
        gameObject().SetPosition(p);
    }
};

TEST(DesktopWindowTest, DrawsOnlyFramesThatChangeTheScreen) {
    World world(1);
    WorldScope scope(world);
    world.CreateObject("Camera").AddComponent<Camera>();
    SceneObject& chip = world.CreateObject("Chip");
    chip.AddComponent<SpriteRenderer>();

    sdl::WindowOptions options;
    options.width = 120;
    options.height = 200;
    options.renderer = "software";
    sdl::DesktopWindow window(options, &world.log());
    window.Run(world, 30);
    EXPECT_LE(window.drawnFrames(), 2) << "a still scene is drawn once (and again after a resize)";

    chip.AddComponent<Drift>();
    const long long before = window.drawnFrames();
    window.Run(world, 20);
    EXPECT_EQ(window.drawnFrames() - before, 20) << "every frame of a moving scene is drawn";
}

}  // namespace
}  // namespace cf
