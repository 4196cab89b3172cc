/*
 * Turns a SpriteLook key into straight-alpha ARGB pixels, and hashes such keys for the cache's
 * map. Draw decodes the fixed-point fields, measures a box around the parts that show, then lays
 * down fill, outline and glyph in that order. For each layer the points go through the matrix into
 * points_, Grown or AddStroke adds them to coverage_, and Composite blends that into image_; a
 * last pass converts to bytes. These buffers are members reused from call to call, so one
 * rasteriser can serve only one Draw at a time.
 */
#include "platform/sdl/sprite_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/corner_offsets.h"
#include "platform/sdl/shape_geometry.h"

namespace cf::sdl {

Color LitColor(Color base, float y, float light) {
    const float t = std::clamp(y + 0.5f, 0.0f, 1.0f);
    const float up = light * 0.75f * t * t, down = light * 0.45f * (1 - t);
    auto channel = [&](float v) { return v + (1 - v) * up - v * down; };
    return {channel(base.r), channel(base.g), channel(base.b), base.a};
}

// Equal looks must hash equal. A field left out here would only cost collisions, since the map
// still compares whole looks.
size_t SpriteLookHash::operator()(const SpriteLook& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<uint64_t>(k.shape) | static_cast<uint64_t>(k.glyph) << 8 |
        static_cast<uint64_t>(k.lit) << 16 | static_cast<uint64_t>(k.solid) << 17 |
        static_cast<uint64_t>(k.phaseX) << 24 | static_cast<uint64_t>(k.phaseY) << 32);
    mix(k.fill);
    mix(k.outline);
    mix(k.glyphColor);
    for (int32_t m : k.matrix)
        mix(static_cast<uint32_t>(m));
    mix(static_cast<uint32_t>(k.outlineWidth) | static_cast<uint64_t>(k.glyphSide) << 32);
    mix(static_cast<uint32_t>(k.light));
    return static_cast<size_t>(h);
}

namespace {

Color Unpack(uint32_t rgba) {
    auto channel = [rgba](int shift) { return static_cast<float>(rgba >> shift & 0xff) / 255; };
    return {channel(0), channel(8), channel(16), channel(24)};
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The colours of a lit fill as its triangle fan blends them: each triangle from the centre to
// two neighbouring points mixes their colours linearly. Pixels are asked for row by row, so the
// triangle of the last one is where the search starts.
class FanShade {
  public:
    // Keeps a reference to the contour, which must outlive the shade; Draw passes contours from
    // GeometryOf, which are kept for the run. colors_ runs parallel to the points, so i_ indexes
    // both.
    FanShade(const Contour& k, Color base, float light) : k_(k) {
        center_ = LitColor(base, k.center.y + 0.1f, light);
        for (Vec2 p : k.points)
            colors_.push_back(LitColor(base, p.y, light));
    }
    // `q` in the shape's own units.
    Color At(Vec2 q) {
        const size_t n = k_.points.size();
        const Vec2 v = q - k_.center;
        Vec2 e0, e1;
        // Triangle i_ holds v when v is not clockwise of e0 but is clockwise of e1; otherwise the
        // search steps towards v. At the centre v is zero, so i_ goes full circle back to its
        // start, and s = 0 below gives the centre's colour.
        for (size_t tries = 0; tries < n; ++tries) {
            e0 = k_.points[i_] - k_.center;
            e1 = k_.points[(i_ + 1) % n] - k_.center;
            if (Cross(e0, v) < 0)
                i_ = (i_ + n - 1) % n;
            else if (Cross(e1, v) >= 0)
                i_ = (i_ + 1) % n;
            else
                break;
        }
        // Solves v = alpha * e0 + beta * e1. Then s runs from 0 at the centre to 1 on the edge and
        // u is the place along the edge: alpha 0.3 and beta 0.1 give s = 0.4 and u = 0.25, so 60%
        // centre, 30% first point, 10% second.
        const float det = Cross(e0, e1);
        float alpha = 0, beta = 0;
        if (std::fabs(det) > 1e-12f) {
            alpha = std::max(0.0f, Cross(v, e1) / det);
            beta = std::max(0.0f, Cross(e0, v) / det);
        }
        float s = alpha + beta;
        // Past the edge (the grown half pixel) the edge's colour holds.
        const float u = s > 1e-6f ? beta / s : 0;
        s = std::min(s, 1.0f);
        const Color& a = colors_[i_];
        const Color& b = colors_[(i_ + 1) % n];
        auto mix = [&](float c, float pa, float pb) {
            return c * (1 - s) + (pa * (1 - u) + pb * u) * s;
        };
        return {mix(center_.r, a.r, b.r), mix(center_.g, a.g, b.g), mix(center_.b, a.b, b.b),
                center_.a};
    }

  private:
    const Contour& k_;
    Color center_;
    std::vector<Color> colors_;
    size_t i_ = 0;
};

}  // namespace

template <class ColorAt>
void SpriteRasterizer::Composite(ColorAt&& color) {
    // Source-over on premultiplied pixels: opaque red at half coverage on an empty pixel leaves
    // (0.5, 0, 0, 0.5), and opaque blue at half coverage on top of that makes it (0.25, 0, 0.5,
    // 0.75).
    coverage_.Resolve([&](int x, int y, float c) {
        const Color s = color(x, y);
        const float a = s.a * c;
        Pixel& p =
            image_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
        p = {s.r * a + p.r * (1 - a), s.g * a + p.g * (1 - a), s.b * a + p.b * (1 - a),
             a + p.a * (1 - a)};
    });
}

// Adds the contour grown by `by` pixels along its corner offsets (`side` picks outwards or in).
void SpriteRasterizer::Grown(const std::vector<Vec2>& points, float side, float by) {
    // offsets_ and grown_ are written while `points` is still being read, so it may be points_ but
    // neither of those two.
    CornerOffsets(points, true, side, offsets_);
    grown_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        grown_[i] = points[i] + offsets_[i] * by;
    coverage_.AddPolygon(grown_);
}

// A band `width` wide along the points, one quad per segment between mitred corners, grown by
// half a pixel on each side as the painter's feathers are.
void SpriteRasterizer::AddStroke(const std::vector<Vec2>& points, bool closed, float width) {
    const size_t n = points.size();
    if (n < 2) return;
    CornerOffsets(points, closed, 1.0f, offsets_);
    const float half = width * 0.5f + 0.5f;
    for (size_t s = 0, segments = closed ? n : n - 1; s < segments; ++s) {
        // Neighbouring quads share both corners at their joint, which leaves no gap at a bend; in
        // a closed line t wraps to 0 for the last segment.
        const size_t t = (s + 1) % n;
        coverage_.AddQuad(points[s] + offsets_[s] * half, points[t] + offsets_[t] * half,
                          points[t] - offsets_[t] * half, points[s] - offsets_[s] * half);
    }
}

std::optional<SpriteImage> SpriteRasterizer::Draw(const SpriteLook& look) {
    const float ms = SpriteLook::kMatrixSteps, ps = SpriteLook::kPhaseSteps;
    const float m0 = static_cast<float>(look.matrix[0]) / ms;
    const float m1 = static_cast<float>(look.matrix[1]) / ms;
    const float m2 = static_cast<float>(look.matrix[2]) / ms;
    const float m3 = static_cast<float>(look.matrix[3]) / ms;
    const Vec2 phase{static_cast<float>(look.phaseX) / ps, static_cast<float>(look.phaseY) / ps};
    const float outlineWidth = static_cast<float>(look.outlineWidth) / SpriteLook::kWidthSteps;
    const float side = static_cast<float>(look.glyphSide) / SpriteLook::kWidthSteps;
    const ShapeGeometry& g = GeometryOf(look.shape);
    const GlyphGeometry& gg = GeometryOf(look.glyph);
    const bool outlined = !look.solid && look.outlineWidth > 0 && (look.outline >> 24) != 0;
    const bool glyph = !look.solid && look.glyph != Glyph::None && (look.glyphColor >> 24) != 0;

    // The box of everything drawn, with room for the grown edges and the strokes' widths.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    auto reach = [&](const std::vector<Vec2>& pts, float margin) {
        for (Vec2 p : pts) {
            const Vec2 q{m0 * p.x + m1 * p.y, m2 * p.x + m3 * p.y};
            lo = {std::min(lo.x, q.x - margin), std::min(lo.y, q.y - margin)};
            hi = {std::max(hi.x, q.x + margin), std::max(hi.y, q.y + margin)};
        }
    };
    // Corner offsets reach at most three pixels.
    const float feather = 2.0f;
    if ((look.fill >> 24) != 0)
        for (const Contour& k : g.fills)
            reach(k.points, feather);
    if (outlined)
        for (const auto& e : g.edges)
            reach(e, 3 * (outlineWidth * 0.5f + 0.5f) + 1);
    float glyphStroke = 0;
    if (glyph) {
        for (const Contour& k : gg.fills)
            reach(k.points, feather);
        for (const Stroke& s : gg.strokes) {
            // Must match the width the strokes are drawn with below, or they run out of the image.
            // The widest so far sets the margin: 0.06 of a side of 50 is 3 pixels, so 3 * 2 + 1 =
            // 7.
            glyphStroke = std::max(glyphStroke, std::max(1.0f, s.width * side));
            reach(s.points, 3 * (glyphStroke * 0.5f + 0.5f) + 1);
        }
    }
    SpriteImage out;
    // No part reached the box, so it is still inside out: the look shows nothing and the image
    // stays 0 by 0.
    if (lo.x > hi.x) return out;
    // Whole-pixel bounds keep the phase inside the image: -5.2 to 5.2 with a phase of 0.25 gives
    // left -5, right 6 and a width of 11, and origin.x below becomes 5.25.
    const float left = std::floor(lo.x + phase.x), top = std::floor(lo.y + phase.y);
    const float right = std::ceil(hi.x + phase.x), bottom = std::ceil(hi.y + phase.y);
    // Both tests come before the casts to int, which are undefined for values an int cannot hold.
    if (!std::isfinite(left + top + right + bottom)) return std::nullopt;
    if ((right - left) * (bottom - top) > static_cast<float>(kMaxPixels)) return std::nullopt;
    out.left = static_cast<int>(left);
    out.top = static_cast<int>(top);
    width_ = out.width = static_cast<int>(right - left);
    height_ = out.height = static_cast<int>(bottom - top);
    image_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Pixel{0, 0, 0, 0});
    coverage_.Reset(width_, height_);

    const Vec2 origin = phase - Vec2{left, top};
    // Returns points_ itself, which the next call overwrites; a result needed for longer must be
    // copied, as the hole is.
    auto map = [&](const std::vector<Vec2>& in) -> const std::vector<Vec2>& {
        points_.clear();
        for (Vec2 p : in)
            points_.push_back(Vec2{m0 * p.x + m1 * p.y, m2 * p.x + m3 * p.y} + origin);
        return points_;
    };
    auto flat = [](Color c) { return [c](int, int) { return c; }; };

    const Color fill = Unpack(look.fill);
    if (fill.a > 0) {
        if (!g.hole.empty() && !look.solid) {
            map(g.fills[0].points);
            Grown(points_, OutwardSide(points_), 0.5f);
            // The hole runs the other way round, so that it cuts, and shrinks by as much.
            std::vector<Vec2> hole = map(g.hole);
            std::reverse(hole.begin(), hole.end());
            Grown(hole, -OutwardSide(hole), 0.5f);
            Composite(flat(fill));
        } else {
            // From a pixel back to the shape's own units, for the light.
            const float det = m0 * m3 - m1 * m2;
            // A matrix that squashes the shape to a line has no inverse to find the light with, so
            // such a fill stays flat.
            const bool lit = look.lit && std::fabs(det) > 1e-9f;
            for (const Contour& k : g.fills) {
                map(k.points);
                Grown(points_, OutwardSide(points_), 0.5f);
                if (!lit) {
                    Composite(flat(fill));
                    continue;
                }
                FanShade shade(k, fill, static_cast<float>(look.light) / SpriteLook::kLightSteps);
                // Takes the pixel's middle back through the inverse matrix. With a matrix of (20,
                // 0, 0, -20), p = (5, -10) gives det = -400 and the shape's point (0.25, 0.5), at
                // the top of the box.
                Composite([&](int x, int y) {
                    const Vec2 p =
                        Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - origin;
                    return shade.At({(m3 * p.x - m1 * p.y) / det, (m0 * p.y - m2 * p.x) / det});
                });
            }
        }
    }
    if (outlined) {
        for (const auto& e : g.edges)
            AddStroke(map(e), true, std::max(1.0f, outlineWidth));
        Composite(flat(Unpack(look.outline)));
    }
    if (glyph) {
        const Color gc = Unpack(look.glyphColor);
        for (const Contour& k : gg.fills) {
            map(k.points);
            Grown(points_, OutwardSide(points_), 0.5f);
            Composite(flat(gc));
        }
        for (const Stroke& s : gg.strokes) {
            AddStroke(map(s.points), s.closed, std::max(1.0f, s.width * side));
            Composite(flat(gc));
        }
    }

    out.argb.resize(image_.size());
    // Divides alpha back out of the colours: (0.25, 0, 0.5, 0.75) becomes alpha 191, red 85, green
    // 0, blue 170. An alpha that rounds to 0 is written as clear, which also avoids a division by
    // zero.
    for (size_t i = 0; i < image_.size(); ++i) {
        const Pixel& p = image_[i];
        auto byte = [](float v) {
            return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
        };
        const uint32_t a = byte(p.a);
        if (a == 0) {
            out.argb[i] = 0;
            continue;
        }
        out.argb[i] = a << 24 | byte(p.r / p.a) << 16 | byte(p.g / p.a) << 8 | byte(p.b / p.a);
    }
    return out;
}

}  // namespace cf::sdl
