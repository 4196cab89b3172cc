#pragma once
// Lines for SDL's software renderer: strokes rasterised with exact coverage into a layer the
// size of the target, then copied onto it in one go. A run of lines (the lightnings of a colour
// bomb, a map's road) costs the pixels it covers rather than the bounding boxes of thousands of
// thin triangles. A line's coverage is kept while it is drawn from frame to frame: a lightning
// bends anew only every few frames and flickers in between, a road stands still.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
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

    // Adds the line through `points` (pixels, y down) stroked `halfWidth` to each side without
    // a feather, in one colour (straight alpha), over the lines before it.
    void Add(const std::vector<Vec2>& points, float halfWidth, SDL_Color color, int targetWidth,
             int targetHeight);
    bool pending() const { return dirty_.w > 0; }
    // Copies what was added onto the target and starts empty.
    void Flush();
    // Forgets the lines not drawn in the frame before; called once per frame.
    void EndFrame();
    size_t kept() const { return kept_.size(); }

  private:
    // A row of a line's coverage: columns first..last of target row y, from `offset` on.
    struct Span {
        int y, first, last;
        size_t offset;
    };
    struct Coverage {
        std::vector<Vec2> points;  // the line it is of, to tell lines of one hash apart
        float halfWidth = 0;
        std::vector<Span> spans;
        std::vector<float> values;
        long long lastUsed = 0;
    };
    void Resize(int width, int height);
    const Coverage& CoverageOf(const std::vector<Vec2>& points, float halfWidth);
    void Rasterise(Coverage& out);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> image_;  // ARGB, straight alpha, as the texture takes it
    // Per row, the columns drawn since the last flush (first > last: none).
    std::vector<int> first_, last_;
    SDL_Rect dirty_{0, 0, 0, 0};
    CoverageBuffer coverage_;
    StrokeMesh mesh_;
    std::unordered_map<uint64_t, Coverage> kept_;
    long long frame_ = 0;
};

}  // namespace cf::sdl
