#pragma once
// Turns SDL events into the engine's input: mouse buttons, motion and wheel, touches, Escape (and
// the Android back key) as the back key, the quit key, focus and minimise as application pause.
// Positions become drawable pixels with (0, 0) at the bottom-left corner and y up, so a high-DPI
// window reports the same coordinates the renderer draws in.

#include <SDL.h>

#include <cstdint>
#include <map>

namespace cf {
class World;
}

namespace cf::sdl {

class InputMapper {
  public:
    // The window's size in window points and in drawable pixels (they differ on high-DPI
    // screens).
    void SetWindowSize(int windowW, int windowH, int drawableW, int drawableH);
    // Feeds one event into the world; returns false for events it does not use.
    bool Handle(const SDL_Event& e, World& world);

  private:
    float PixelX(float windowX) const { return windowX * scaleX_; }
    float PixelY(float windowY) const { return static_cast<float>(drawableH_) - windowY * scaleY_; }
    int FingerIndex(SDL_FingerID id, bool create);

    float scaleX_ = 1, scaleY_ = 1;
    int drawableW_ = 540, drawableH_ = 960;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace cf::sdl
