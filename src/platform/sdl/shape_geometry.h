#pragma once
// The vector shapes and glyphs of sprites as plain geometry, in the unit box [-0.5, 0.5]² of a
// sprite (scaled by its size afterwards). Knows nothing of SDL, so it can be tested and reused
// by any backend.
//
// Every fill is a contour that is star-shaped around its `center`: a triangle fan from the
// centre covers it exactly, which keeps the rasteriser to one simple primitive. Strokes are
// polylines drawn with a width.

#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace cf::sdl {

struct Contour {
    Vec2 center;
    std::vector<Vec2> points;  // counter-clockwise, not closed (the last joins the first)
};

struct Stroke {
    std::vector<Vec2> points;
    bool closed = false;
    float width = 0.06f;  // in units of the sprite's smaller side
};

struct ShapeGeometry {
    std::vector<Contour> fills;
    // The ring's hole: a band between `fills[0]` and this inner contour (same point count).
    std::vector<Vec2> hole;
    // The edges an outline follows.
    std::vector<std::vector<Vec2>> edges;
};

struct GlyphGeometry {
    std::vector<Contour> fills;
    std::vector<Stroke> strokes;
};

// Built once per shape and kept for the run; the references stay valid.
const ShapeGeometry& GeometryOf(Shape shape);
const GlyphGeometry& GeometryOf(Glyph glyph);

}  // namespace cf::sdl
