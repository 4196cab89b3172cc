#pragma once
// One sprite's look drawn into an image of its own: the fill (flat, lit from the top as a
// triangle fan from the shape's centre blends it, or a ring's band), the outline and the glyph,
// with edges anti-aliased by exact coverage. The pixels match what the painter's geometry draws
// (its one-pixel feathers are half a pixel of grown outline here), so a cached image can stand
// in for the shape. Knows nothing of SDL.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"
#include "platform/sdl/coverage.h"

namespace cf::sdl {

// The colour of a lit shape at height `y` of its box (-0.5 bottom .. 0.5 top).
Color LitColor(Color base, float y, float light);

// Everything that decides a sprite's pixels, in whole numbers so that equal looks compare
// equal: a cache key. The unit shape maps to pixels (y down) by `matrix` and lands with its
// centre `phase` steps of a pixel right of and below a whole pixel.
struct SpriteLook {
    static constexpr int kMatrixSteps = 256;  // steps of `matrix` per pixel
    static constexpr int kPhaseSteps = 4;     // steps of `phaseX`, `phaseY` per pixel
    static constexpr int kWidthSteps = 16;    // steps of `outlineWidth`, `glyphSide` per pixel
    static constexpr int kLightSteps = 1024;  // steps of `light` per unit

    Shape shape = Shape::Square;
    Glyph glyph = Glyph::None;
    bool lit = false;
    bool solid = false;  // the fills alone, the ring's hole filled too (a shadow)
    uint32_t fill = 0, outline = 0, glyphColor = 0;  // RGBA, 8 bits each from the low end
    int32_t matrix[4] = {};                          // pixel = (m0 x + m1 y, m2 x + m3 y)
    int32_t outlineWidth = 0;                        // none when 0
    int32_t glyphSide = 0;  // the sprite's smaller side, which glyph strokes scale with
    int32_t light = 0;
    uint8_t phaseX = 0, phaseY = 0;

    bool operator==(const SpriteLook&) const = default;
};

struct SpriteLookHash {
    size_t operator()(const SpriteLook& k) const;
};

// A drawn look: ARGB pixels (straight alpha, row by row) whose top-left corner lies `left`,
// `top` pixels from the whole pixel the look's phase counts from.
struct SpriteImage {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint32_t> argb;
};

class SpriteRasterizer {
  public:
    // Looks bigger than this many pixels are left to the painter's geometry.
    static constexpr int kMaxPixels = 1024 * 1024;

    // Nothing when the look is too big for an image; an empty image when it shows nothing.
    std::optional<SpriteImage> Draw(const SpriteLook& look);

  private:
    struct Pixel {
        float r, g, b, a;  // premultiplied
    };
    // The coverage added so far, laid over the image in `color` (straight alpha).
    template <class ColorAt>
    void Composite(ColorAt&& color);
    void Grown(const std::vector<Vec2>& points, float side, float by);
    void AddStroke(const std::vector<Vec2>& points, bool closed, float width);

    int width_ = 0, height_ = 0;
    std::vector<Pixel> image_;
    CoverageBuffer coverage_;
    std::vector<Vec2> points_, offsets_, grown_;
};

}  // namespace cf::sdl
