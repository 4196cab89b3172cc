#include "platform/sdl/input_mapper.h"

#include <gtest/gtest.h>

#include "platform/application_events.h"
#include "support/test_world.h"

namespace cf {
namespace {

class InputMapperTest : public test::WorldTest {
  protected:
    InputMapperTest() { mapper.SetWindowSize(270, 480, 540, 960); }  // a 2x high-DPI window

    void Send(SDL_Event e) { mapper.Handle(e, world()); }
    // The window's order: a frame, then the next batch of events.
    void NextBatch() {
        Frames(1);
        mapper.BeginFrame(world());
    }
    static SDL_Event Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(SDL_Keycode sym, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    sdl::InputMapper mapper;
};

TEST_F(InputMapperTest, MouseBecomesDrawablePixelsFromTheBottomLeft) {
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 30));
    const Input& in = world().input();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition(), Vec2(20, 960 - 60));

    NextBatch();
    EXPECT_FALSE(in.GetMouseButtonDown(0)) << "down lasts one frame";
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 30));
    EXPECT_TRUE(in.GetMouseButtonUp(0)) << "a release in a batch of its own comes at once";

    // A flick: press, drag and release in one batch. The game reads a drag while the button
    // is held, so it sees the button held at the end of the drag, and the release a frame on.
    NextBatch();
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 30));
    Send(Motion(100, 470));
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 470));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.mousePosition(), Vec2(200, 20));
    NextBatch();
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // The same for the last motion of a longer drag, and for a double click in one batch.
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 30));
    NextBatch();
    Send(Motion(40, 30));
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 30));
    EXPECT_TRUE(in.GetMouseButton(0));
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 30));
    EXPECT_TRUE(in.GetMouseButtonUp(0)) << "the held release goes before the next press";
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -1.5f;
    Send(wheel);
    EXPECT_FLOAT_EQ(in.wheelDelta(), -1.5f);
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0));
    EXPECT_TRUE(in.GetMouseButton(1));
}

TEST_F(InputMapperTest, TouchesKeepTheirIndexAndPhase) {
    world().input().touchSupported = true;
    Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    const Input& in = world().input();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(270, 720));

    NextBatch();
    Send(Finger(SDL_FINGERDOWN, 99, 0.1f, 0.9f));  // a second finger
    Send(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(0, -240));
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);

    NextBatch();
    Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    NextBatch();
    ASSERT_EQ(in.touchCount(), 1);
    Send(Finger(SDL_FINGERDOWN, 5, 0.2f, 0.2f));
    EXPECT_EQ(in.GetTouch(0).fingerId, 0) << "a new finger takes the free index 0";

    // A finger that moves and lifts in one batch is seen moved at the end, then lifted.
    NextBatch();
    Send(Finger(SDL_FINGERMOTION, 5, 0.2f, 0.4f));
    Send(Finger(SDL_FINGERUP, 5, 0.2f, 0.4f));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(108, 576));
    NextBatch();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    NextBatch();
    ASSERT_EQ(in.touchCount(), 1);
    Send(Finger(SDL_FINGERDOWN, 6, 0.2f, 0.2f));
    EXPECT_EQ(in.GetTouch(0).fingerId, 0) << "the lifted finger's index is free again";

    // Mouse events a touch screen makes up are ignored while the game reads touches.
    SDL_Event fake = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
    fake.button.which = SDL_TOUCH_MOUSEID;
    Send(fake);
    EXPECT_FALSE(in.GetMouseButton(0));
    // An up of a finger never seen going down is dropped.
    Send(Finger(SDL_FINGERUP, 12345, 0.3f, 0.3f));
    EXPECT_EQ(in.touchCount(), 2);
}

TEST_F(InputMapperTest, KeysAndWindowEventsReachTheGame) {
    auto& app = ApplicationEvents::Of(world());
    std::vector<bool> seen;
    auto& listener = world().CreateObject("Listener");
    app.onPause.Subscribe(listener, [&](bool p) { seen.push_back(p); });

    Send(Key(SDLK_ESCAPE));
    EXPECT_TRUE(world().input().backKeyDown());
    EXPECT_FALSE(app.quitRequested());

    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));  // already paused: no second notification
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    world().DestroyImmediate(&listener);
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(seen.size(), 2u) << "a destroyed listener hears nothing";

    Send(Key(SDLK_q));
    EXPECT_FALSE(app.quitRequested()) << "q alone is no quit key";
    Send(Key(SDLK_q, KMOD_LCTRL));
    EXPECT_TRUE(app.quitRequested());
}

}  // namespace
}  // namespace cf
