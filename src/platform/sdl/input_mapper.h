#pragma once
// Turns SDL events into the engine's input: mouse buttons, motion and wheel, touches, Escape (and
// the Android back key) as the back key, the quit key, focus and minimise as application pause.
// Positions become drawable pixels with (0, 0) at the bottom-left corner and y up, so a high-DPI
// window reports the same coordinates the renderer draws in.
//
// Events arrive in batches, one per frame. A release that comes in the same batch as the press
// or the last motion of its drag is held back to the next frame: the game reads drags while the
// button is held, so a quick flick would otherwise end before any frame saw it move.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>

namespace cf {
class World;
}

namespace cf::sdl {

class InputMapper {
  public:
    // The window's size in window points and in drawable pixels (they differ on high-DPI
    // screens).
    void SetWindowSize(int windowW, int windowH, int drawableW, int drawableH);
    // Focus loss and minimising pause the game; off, only the system's background pause does.
    bool pauseWhenAway = true;

    // Starts a frame's batch of events: releases held back from the last batch reach the game.
    void BeginFrame(World& world);
    // Feeds one event into the world; returns false for events it does not use.
    bool Handle(const SDL_Event& e, World& world);

  private:
    float PixelX(float windowX) const { return windowX * scaleX_; }
    float PixelY(float windowY) const { return static_cast<float>(drawableH_) - windowY * scaleY_; }
    int FingerIndex(SDL_FingerID id, bool create);
    bool HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type, World& world);

    static constexpr int kButtons = 3;
    float scaleX_ = 1, scaleY_ = 1;
    int drawableW_ = 540, drawableH_ = 960;
    std::map<SDL_FingerID, int> fingers_;
    // This batch: the pointer moved; a button went down; releases and finger lifts held back.
    bool pointerMoved_ = false;
    bool pressed_[kButtons] = {};
    bool heldRelease_[kButtons] = {};
    std::set<int> fingersChanged_;  // touch indexes that began or moved in this batch
    std::set<SDL_FingerID> heldLifts_;
};

}  // namespace cf::sdl
