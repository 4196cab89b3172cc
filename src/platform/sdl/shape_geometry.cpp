/*
 * Builds the geometry of each shape and glyph from small point makers and keeps it in two tables,
 * filled on the first GeometryOf call of each kind. Coordinates lie in a box of about -0.5 to 0.5
 * around the origin, y upward, for the caller to scale. A fill is a fan: a centre and a closed
 * outline whose first point is not repeated at the end. Shapes add their outlines as edges, glyphs
 * add strokes with a width in the same units.
 */
#include "platform/sdl/shape_geometry.h"

#include <array>
#include <cmath>

namespace cf::sdl {

namespace {

constexpr float kTau = 2 * kPi;

std::vector<Vec2> Regular(int n, float r, float startDegrees, Vec2 c = {}) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        float a = startDegrees * kDeg2Rad + kTau * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

std::vector<Vec2> Ellipse(Vec2 c, float rx, float ry, int n = 48) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return p;
}

std::vector<Vec2> Rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Tips and notches alternate every 180 / points degrees, from a tip at the top: with five points,
// tips at 90 and 162 and a notch between them at 126.
std::vector<Vec2> StarPoints(int points, float outer, float inner) {
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        float a = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// arm is the reach from the middle, half is half a bar's thickness. The origin sees all twelve
// corners, so a single fan fills the cross.
std::vector<Vec2> PlusPoints(float arm, float half) {
    return {{half, -arm}, {half, -half}, {arm, -half},   {arm, half},
            {half, half}, {half, arm},   {-half, arm},   {-half, half},
            {-arm, half}, {-arm, -half}, {-half, -half}, {-half, -arm}};
}

// A heart filling a box of `scale` with its middle at the origin; the classic curve.
std::vector<Vec2> HeartPoints(float scale) {
    std::vector<Vec2> p;
    const int n = 64;
    for (int i = 0; i < n; ++i) {
        float t = kTau * static_cast<float>(i) / static_cast<float>(n);
        float s = std::sin(t);
        float x = 16 * s * s * s;
        // At t = 0 y is 5, the notch, scaled to 7.5 / 29.5 = 0.25; at t = pi it is -17, the tip,
        // scaled to -0.49. The points run clockwise, unlike Ellipse's.
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // x spans -16..16 and y about -17..12: into -0.5..0.5.
        p.push_back({x / 32 * scale, (y + 2.5f) / 29.5f * scale});
    }
    return p;
}

std::vector<Vec2> Rotated(std::vector<Vec2> p, float degrees) {
    for (auto& v : p)
        v = Rotate(v, degrees);
    return p;
}

// Corners cut off `rounds` times (Chaikin): a polygon's outline softened into a pebble's.
std::vector<Vec2> Softened(std::vector<Vec2> p, int rounds) {
    for (int r = 0; r < rounds; ++r) {
        std::vector<Vec2> out;
        for (size_t i = 0, n = p.size(); i < n; ++i) {
            // Each edge yields points at a quarter and three quarters of its length, doubling the
            // count per round; the modulo closes the outline.
            const Vec2 a = p[i], b = p[(i + 1) % n];
            out.push_back({0.75f * a.x + 0.25f * b.x, 0.75f * a.y + 0.25f * b.y});
            out.push_back({0.25f * a.x + 0.75f * b.x, 0.25f * a.y + 0.75f * b.y});
        }
        p = std::move(out);
    }
    return p;
}

// An arc of the ellipse around `c`, from `from` to `to` degrees.
std::vector<Vec2> Arc(Vec2 c, float rx, float ry, float from, float to, int n = 16) {
    std::vector<Vec2> p;
    // Both ends are included, n + 1 points, as an arc is an open line.
    for (int i = 0; i <= n; ++i) {
        const float a =
            (from + (to - from) * static_cast<float>(i) / static_cast<float>(n)) * kDeg2Rad;
        p.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return p;
}

// The center must see the whole outline in straight lines, or the fan's triangles would spill
// outside it.
Contour Fan(std::vector<Vec2> points, Vec2 center = {}) {
    return {center, std::move(points)};
}

ShapeGeometry Simple(std::vector<Vec2> points, Vec2 center = {}) {
    ShapeGeometry g;
    // Copied first, as the next line gives the points away.
    g.edges.push_back(points);
    g.fills.push_back(Fan(std::move(points), center));
    return g;
}

ShapeGeometry Build(Shape s) {
    switch (s) {
        case Shape::Circle:
            return Simple(Ellipse({}, 0.5f, 0.5f));
        case Shape::Square:
            return Simple(Rect(-0.5f, -0.5f, 0.5f, 0.5f));
        case Shape::RoundedSquare: {
            std::vector<Vec2> p;
            // Arcs of radius 0.18 around points 0.32 from the axes just reach the box at 0.5; the
            // straight sides come from joining one arc's end to the next one's start.
            const float r = 0.18f, e = 0.5f - r;
            const Vec2 corners[] = {{e, -e}, {e, e}, {-e, e}, {-e, -e}};
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i <= 6; ++i) {
                    float a = (-90 + 90 * c + 15 * i) * kDeg2Rad;
                    p.push_back({corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a)});
                }
            return Simple(std::move(p));
        }
        case Shape::Diamond:
            return Simple({{0.5f, 0}, {0, 0.5f}, {-0.5f, 0}, {0, -0.5f}});
        case Shape::Triangle:
            return Simple({{0.5f, -0.43f}, {0, 0.5f}, {-0.5f, -0.43f}}, {0, -0.12f});
        case Shape::Hexagon:
            return Simple(Regular(6, 0.5f, 90));
        case Shape::Pentagon:
            return Simple(Regular(5, 0.5f, 90, {0, -0.04f}), {0, -0.04f});
        case Shape::Star:
            return Simple(StarPoints(5, 0.5f, 0.23f));
        case Shape::Heart:
            return Simple(HeartPoints(1.0f), {0, -0.05f});
        case Shape::Drop: {
            // A round bottom and a point at the top.
            const Vec2 c{0, -0.15f};
            const float r = 0.35f, d = 0.65f;
            // The tip's tangents touch the circle this far to each side of straight up, acos(0.35
            // / 0.65) or about 57 degrees, so the flanks join the arc without a kink.
            const float alpha = std::acos(r / d);
            std::vector<Vec2> p{{0, 0.5f}};
            // The full turn sends the arc the long way under the circle, from about 147 to 393
            // degrees; without it the arc would run over the top.
            const float from = kPi / 2 + alpha, to = kPi / 2 - alpha + kTau;
            for (int i = 0; i <= 40; ++i) {
                float a = from + (to - from) * static_cast<float>(i) / 40;
                p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
            }
            return Simple(std::move(p), c);
        }
        case Shape::Ring: {
            ShapeGeometry g;
            g.fills.push_back(Fan(Ellipse({}, 0.5f, 0.5f)));
            // A fan cannot leave out its middle, so the fill is the whole disc and the hole is
            // kept apart.
            g.hole = Ellipse({}, 0.3f, 0.3f);
            g.edges = {g.fills[0].points, g.hole};
            return g;
        }
        case Shape::Cross:
            return Simple(PlusPoints(0.5f, 0.17f));
        case Shape::Leaf: {
            std::vector<Vec2> p;
            const int n = 24;
            for (int i = 0; i <= n; ++i) {  // right side, upward
                float s = static_cast<float>(i) / n;
                p.push_back({0.4f * std::sin(kPi * s), -0.5f + s});
            }
            // Skips both tips, which the right side already has: 25 + 23 points, none twice.
            for (int i = n - 1; i > 0; --i) {  // left side, downward
                float s = static_cast<float>(i) / n;
                p.push_back({-0.4f * std::sin(kPi * s), -0.5f + s});
            }
            return Simple(Rotated(std::move(p), -20));
        }
        case Shape::Blob: {
            std::vector<Vec2> p;
            for (int i = 0; i < 60; ++i) {
                float a = kTau * static_cast<float>(i) / 60;
                // Three and five whole waves per turn make the outline close without a jump; the
                // radius stays within 0.355 and 0.505.
                float r = 0.43f + 0.05f * std::sin(3 * a + 0.4f) + 0.025f * std::sin(5 * a + 1.3f);
                p.push_back({r * std::cos(a), r * std::sin(a)});
            }
            return Simple(std::move(p));
        }
        case Shape::Bug: {
            // A round body and a small head on top.
            ShapeGeometry g;
            // Head and body overlap between y = 0.13 and 0.35, so no gap shows; each keeps its
            // full ellipse as an edge.
            auto head = Ellipse({0, 0.3f}, 0.2f, 0.17f, 32);
            auto body = Ellipse({0, -0.07f}, 0.45f, 0.42f);
            g.fills.push_back(Fan(head, {0, 0.3f}));
            g.fills.push_back(Fan(body, {0, -0.07f}));
            g.edges = {head, body};
            return g;
        }
        case Shape::Rock: {
            // A boulder: an uneven outline of flat faces with worn corners.
            const float radii[] = {0.47f, 0.42f, 0.49f, 0.44f, 0.40f, 0.46f, 0.43f, 0.48f, 0.41f};
            std::vector<Vec2> p;
            for (int i = 0; i < 9; ++i) {
                const float a = kTau * static_cast<float>(i) / 9 + 0.3f;
                p.push_back({radii[i] * std::cos(a), radii[i] * 0.94f * std::sin(a) - 0.02f});
            }
            // Two rounds turn 9 corners into 36 points, all within the original polygon's hull.
            return Simple(Softened(std::move(p), 2), {0, -0.02f});
        }
    }
    // Reached by a value without a case; leaving out a default lets compilers warn about a Shape
    // not handled above.
    return Simple(Rect(-0.5f, -0.5f, 0.5f, 0.5f));
}

// Uses the shapes' coordinates, so that a glyph fits over a shape at the same scale. None gives
// empty geometry.
GlyphGeometry BuildGlyph(Glyph gl) {
    GlyphGeometry g;
    auto fill = [&](std::vector<Vec2> p, Vec2 c = {}) { g.fills.push_back(Fan(std::move(p), c)); };
    switch (gl) {
        case Glyph::None:
            break;
        case Glyph::HLines:
            for (float y : {-0.17f, 0.0f, 0.17f})
                fill(Rect(-0.3f, y - 0.04f, 0.3f, y + 0.04f), {0, y});
            break;
        case Glyph::VLines:
            for (float x : {-0.17f, 0.0f, 0.17f})
                fill(Rect(x - 0.04f, -0.3f, x + 0.04f, 0.3f), {x, 0});
            break;
        case Glyph::Cross:
            fill(PlusPoints(0.3f, 0.07f));
            break;
        case Glyph::Star:
            fill(StarPoints(5, 0.28f, 0.12f));
            break;
        case Glyph::Ring:
            g.strokes.push_back({Ellipse({}, 0.2f, 0.2f, 40), true, 0.07f});
            break;
        case Glyph::Dot:
            fill(Ellipse({}, 0.12f, 0.12f, 32));
            break;
        case Glyph::Spiral: {
            Stroke s;
            s.width = 0.05f;
            // The 91 points lie 10 degrees apart. The radius grows by 0.25 / 2.5 = 0.1 per turn,
            // which keeps coils of width 0.05 apart.
            const float turns = 2.5f;
            for (int i = 0; i <= 90; ++i) {
                float f = static_cast<float>(i) / 90;
                float a = f * turns * kTau;
                float r = 0.03f + 0.25f * f;
                s.points.push_back({r * std::cos(a), r * std::sin(a)});
            }
            g.strokes.push_back(std::move(s));
            break;
        }
        case Glyph::Heart:
            fill(HeartPoints(0.55f), {0, -0.03f});
            break;
        case Glyph::Bolt:
            // Two convex pieces, overlapping between y = -0.04 and 0.08, make up the zigzag
            // without a seam.
            fill({{-0.2f, -0.04f}, {0.04f, -0.04f}, {0.18f, 0.4f}, {-0.02f, 0.4f}}, {0, 0.18f});
            fill({{-0.14f, -0.42f}, {0.2f, 0.08f}, {-0.04f, 0.08f}}, {0, -0.09f});
            break;
        case Glyph::X:
            fill(Rotated(PlusPoints(0.3f, 0.07f), 45));
            break;
        case Glyph::Arrow:
            fill({{0, 0.36f}, {-0.22f, 0.08f}, {0.22f, 0.08f}}, {0, 0.17f});
            fill(Rect(-0.07f, -0.32f, 0.07f, 0.1f), {0, -0.11f});
            break;
        // The first three cracks start at the impact; the fourth forks off the third's second
        // point, so the two must move together.
        case Glyph::Cracks:
            // Splits running from a point of impact out to the edges.
            for (auto& line : std::vector<std::vector<Vec2>>{
                     {{0.05f, 0.08f}, {-0.08f, 0.2f}, {-0.04f, 0.31f}, {-0.17f, 0.43f}},
                     {{0.05f, 0.08f}, {0.21f, 0.03f}, {0.29f, 0.13f}, {0.43f, 0.09f}},
                     {{0.05f, 0.08f}, {0.0f, -0.12f}, {0.12f, -0.25f}, {0.07f, -0.42f}},
                     {{0.0f, -0.12f}, {-0.16f, -0.19f}, {-0.27f, -0.14f}, {-0.4f, -0.22f}}})
                g.strokes.push_back({line, false, 0.035f});
            break;
        case Glyph::Grain: {
            // Wood grain along the height, with a knot.
            for (float x : {-0.22f, 0.0f, 0.22f}) {
                Stroke s;
                s.width = 0.12f;
                for (int i = 0; i <= 16; ++i) {
                    const float y = -0.42f + 0.84f * static_cast<float>(i) / 16;
                    // The x * 7 term shifts the wave's phase from line to line, so the three are
                    // not copies of each other.
                    s.points.push_back({x + 0.06f * std::sin(y * 9 + x * 7), y});
                }
                g.strokes.push_back(std::move(s));
            }
            g.strokes.push_back({Ellipse({0.08f, 0.18f}, 0.2f, 0.05f, 24), true, 0.1f});
            break;
        }
        case Glyph::Rings:
            // The end of a log: growth rings around a heart that is not quite central.
            for (float r : {0.1f, 0.2f, 0.31f})
                g.strokes.push_back({Ellipse({0.02f, 0.01f}, r, r * 0.95f, 32), true, 0.04f});
            g.strokes.push_back({{{0.04f, 0.03f}, {0.2f, 0.16f}, {0.33f, 0.22f}}, false, 0.035f});
            break;
        case Glyph::Speckles: {
            const Vec2 at[] = {{-0.2f, 0.16f},  {0.14f, 0.24f}, {0.22f, -0.08f}, {-0.06f, -0.2f},
                               {-0.26f, -0.1f}, {0.04f, 0.04f}, {0.16f, -0.28f}};
            // Paired with at by index, so both arrays and the loop's 7 must change together.
            const float r[] = {0.045f, 0.035f, 0.05f, 0.04f, 0.03f, 0.03f, 0.035f};
            for (int i = 0; i < 7; ++i)
                fill(Ellipse(at[i], r[i], r[i] * 0.8f, 12), at[i]);
            break;
        }
        case Glyph::Veins: {
            // A leaf's midrib and side veins, turned as the leaf shape is.
            auto vein = [&](std::vector<Vec2> p, float w) {
                // Laid out upright, then turned by the same -20 degrees as Shape::Leaf; changing
                // one alone would pull the veins off the leaf.
                g.strokes.push_back({Rotated(std::move(p), -20), false, w});
            };
            vein({{0, -0.44f}, {0, 0.38f}}, 0.06f);
            for (float y : {-0.2f, 0.0f, 0.18f}) {
                vein({{0, y}, {0.2f, y + 0.12f}}, 0.04f);
                vein({{0, y}, {-0.2f, y + 0.12f}}, 0.04f);
            }
            break;
        }
        case Glyph::Gloss:
            // A highlight on the upper left, as light catches a wet or shiny top.
            g.strokes.push_back({Arc({0, 0}, 0.32f, 0.32f, 118, 168), false, 0.08f});
            fill(Ellipse({-0.02f, 0.33f}, 0.04f, 0.04f, 12), {-0.02f, 0.33f});
            break;
    }
    return g;
}

}  // namespace

// The table is built once and lives as long as the program, so the reference can be kept. The
// index is not checked, and the cast from 0 upward needs enumerators without gaps.
const ShapeGeometry& GeometryOf(Shape shape) {
    static const auto all = [] {
        std::array<ShapeGeometry, kShapeCount> a;
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = Build(static_cast<Shape>(i));
        return a;
    }();
    return all[static_cast<size_t>(shape)];
}

// Separate from the shapes' table, so the first glyph lookup builds all glyphs at once, None
// included as an empty entry.
const GlyphGeometry& GeometryOf(Glyph glyph) {
    static const auto all = [] {
        std::array<GlyphGeometry, kGlyphCount> a;
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = BuildGlyph(static_cast<Glyph>(i));
        return a;
    }();
    return all[static_cast<size_t>(glyph)];
}

}  // namespace cf::sdl
