#pragma once
// Lines for SDL's software renderer: strokes rasterised with exact coverage into a layer the
// size of the target, then copied onto it in one go. A run of lines (the lightnings of a colour
// bomb, a map's road) costs the pixels it covers rather than the bounding boxes of thousands of
// thin triangles.

#include <SDL.h>

#include <vector>

#include "platform/math.h"
#include "platform/sdl/coverage.h"
#include "platform/stroke.h"

namespace cf::sdl {

class LineLayer {
  public:
    explicit LineLayer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~LineLayer();
    LineLayer(const LineLayer&) = delete;
    LineLayer& operator=(const LineLayer&) = delete;

    // Adds a stroke's mesh (stroke.h, pixels, y down; its coverage left aside) in one colour
    // (straight alpha), over the strokes before it.
    void Add(const StrokeMesh& mesh, SDL_Color color, int targetWidth, int targetHeight);
    bool pending() const { return dirty_.w > 0; }
    // Copies what was added onto the target and starts empty.
    void Flush();

  private:
    void Resize(int width, int height);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> image_;  // ARGB, straight alpha, as the texture takes it
    // Per row, the columns drawn since the last flush (first > last: none).
    std::vector<int> first_, last_;
    CoverageBuffer coverage_;
    SDL_Rect dirty_{0, 0, 0, 0};
};

}  // namespace cf::sdl
