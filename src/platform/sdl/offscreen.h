#pragma once
// Renders a world into memory with SDL's software renderer: no window and no video driver are
// needed, and the pixels are the same on every machine, which screenshots and render tests rely
// on. Pixels are read from the target before anything is presented.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/sdl/painter.h"

namespace cf {
class World;
}

namespace cf::sdl {

class OffscreenTarget {
  public:
    // Throws GameError when the surface or renderer cannot be made.
    OffscreenTarget(int width, int height, const FontSettings& font, Log* log);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Painter& painter() { return *painter_; }

    // Sets the world's screen to the target's size and draws what it shows.
    void Render(World& world);
    // The colour at a pixel, (0, 0) the bottom-left corner as in the game's screen coordinates.
    Color ReadPixel(int x, int y) const;
    // Writes the target as a PNG; false with the reason in `error` when it cannot.
    bool SavePng(const std::string& path, std::string* error) const;

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

// Writes a surface as PNG through SDL_image.
bool SaveSurfacePng(SDL_Surface* surface, const std::string& path, std::string* error);

}  // namespace cf::sdl
