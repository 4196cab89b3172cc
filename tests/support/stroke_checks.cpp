/*
 * Checks a stroke mesh in two ways: that no two triangles share area, and that sampled points of
 * the line lie in a fully covered triangle. Both turn clockwise triangles round first, because the
 * clipping and the point test take the left of each side as the inside.
 */
#include "support/stroke_checks.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace cf::test {

namespace {

// Positive when b points to the left of a, negative when it points to the right, 0 when they are
// parallel.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

struct Tri {
    Vec2 p[3];
    // Signed: negative for corners in clockwise order, which is how the checks find the triangles
    // to turn round.
    float area() const { return Cross(p[1] - p[0], p[2] - p[0]) / 2; }
};

Tri TriangleAt(const StrokeMesh& mesh, size_t t) {
    Tri tri;
    for (int k = 0; k < 3; ++k)
        tri.p[k] = mesh.points[static_cast<size_t>(mesh.triangles[3 * t + static_cast<size_t>(k)])];
    return tri;
}

// Sums the cross products of neighbouring corners, the last wrapping round to the first. The unit
// square from the origin gives 0 + 1 + 1 + 0 = 2, halved to 1.
float PolygonArea(const std::vector<Vec2>& poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i)
        a += Cross(poly[i], poly[(i + 1) % poly.size()]);
    return a / 2;
}

// The area two counter-clockwise triangles share: one clipped by the other's three sides.
float SharedArea(const Tri& a, const Tri& b) {
    std::vector<Vec2> poly(a.p, a.p + 3), next;
    // Each side of b cuts away the part of the polygon on its right, and what remains goes on to
    // the next side. The loop stops early once nothing is left.
    for (int e = 0; e < 3 && !poly.empty(); ++e) {
        const Vec2 s = b.p[e], d = b.p[(e + 1) % 3] - s;
        auto inside = [&](Vec2 p) { return Cross(d, p - s) >= 0; };
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
            const bool pin = inside(p), qin = inside(q);
            if (pin) next.push_back(p);
            if (pin != qin) {
                // How far from p to q the side's line is crossed. With p at 3 inside and q at -1
                // outside, t is -3 / -4 = 0.75. The divisor is not 0 here, as p and q lie on
                // different sides.
                const float t = Cross(d, s - p) / Cross(d, q - p);
                next.push_back(p + (q - p) * t);
            }
        }
        poly.swap(next);
    }
    return poly.size() < 3 ? 0 : PolygonArea(poly);
}

// Expects counter-clockwise corners. The small tolerance lets a point on an edge count as held
// despite rounding, so seams between neighbouring triangles leave no gap.
bool Holds(const Tri& t, Vec2 p) {
    for (int e = 0; e < 3; ++e)
        if (Cross(t.p[(e + 1) % 3] - t.p[e], p - t.p[e]) < -1e-4f) return false;
    return true;
}

std::string Describe(Vec2 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

}  // namespace

std::string OverlappingTriangles(const StrokeMesh& mesh) {
    const size_t n = mesh.triangles.size() / 3;
    std::vector<Tri> tris;
    std::vector<Vec2> lo, hi;
    for (size_t t = 0; t < n; ++t) {
        Tri tri = TriangleAt(mesh, t);
        if (tri.area() < 0) std::swap(tri.p[1], tri.p[2]);
        tris.push_back(tri);
        lo.push_back({std::min({tri.p[0].x, tri.p[1].x, tri.p[2].x}),
                      std::min({tri.p[0].y, tri.p[1].y, tri.p[2].y})});
        hi.push_back({std::max({tri.p[0].x, tri.p[1].x, tri.p[2].x}),
                      std::max({tri.p[0].y, tri.p[1].y, tri.p[2].y})});
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Triangles whose bounding boxes are apart or merely touch cannot share area, which
            // spares most pairs of a long line the clipping.
            if (lo[j].x >= hi[i].x || hi[j].x <= lo[i].x || lo[j].y >= hi[i].y ||
                hi[j].y <= lo[i].y)
                continue;
            const float shared = SharedArea(tris[i], tris[j]);
            if (shared > 1e-2f)  // a hundredth of a pixel: rounding
                return "triangles " + std::to_string(i) + " and " + std::to_string(j) +
                       " share an area of " + std::to_string(shared) + " near " +
                       Describe(tris[i].p[0]);
        }
    return "";
}

// The line needs at least two points, as the directions at its ends are taken from its first and
// last segments.
std::string UncoveredPoint(const StrokeMesh& mesh, const std::vector<Vec2>& line, float reach) {
    std::vector<Tri> inside;
    for (size_t t = 0; t * 3 < mesh.triangles.size(); ++t) {
        // One corner at 0.99 or below rules the triangle out, so a point held only by a partly
        // covered edge is reported.
        bool full = true;
        for (int k = 0; k < 3; ++k)
            full = full && mesh.coverage[static_cast<size_t>(mesh.triangles[3 * t + k])] > 0.99f;
        if (full) inside.push_back(TriangleAt(mesh, t));
    }
    for (Tri& t : inside)
        if (t.area() < 0) std::swap(t.p[1], t.p[2]);
    auto covered = [&](Vec2 p) {
        return std::any_of(inside.begin(), inside.end(), [&](const Tri& t) { return Holds(t, p); });
    };
    std::vector<Vec2> samples;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        // n is d turned a quarter to the left: (1, 0) gives (0, 1). Each segment yields nine
        // samples, three along it and three across.
        const Vec2 a = line[i], b = line[i + 1], d = (b - a).normalized(), n{-d.y, d.x};
        for (float f : {0.1f, 0.5f, 0.9f})
            for (float side : {-1.0f, 0.0f, 1.0f})
                samples.push_back(a + (b - a) * f + n * (side * reach));
    }
    // Around the bends, short of the square ends.
    const Vec2 first = line[0], firstDir = (line[1] - line[0]).normalized();
    const Vec2 last = line.back(), lastDir = (last - line[line.size() - 2]).normalized();
    for (size_t i = 1; i + 1 < line.size(); ++i)
        for (int k = 0; k < 16; ++k) {
            // Sixteen steps of 22.5 degrees make a full circle around the bend. Points level with
            // or behind the line's start, or level with or past its end, are dropped, as the
            // stroke does not reach round there.
            const Vec2 p = line[i] + Rotate(Vec2{reach, 0}, static_cast<float>(k) * 22.5f);
            if (Vec2::Dot(p - first, firstDir) > 0 && Vec2::Dot(p - last, lastDir) < 0)
                samples.push_back(p);
        }
    for (Vec2 p : samples)
        if (!covered(p)) return Describe(p) + " lies in the line but no triangle holds it";
    return "";
}

}  // namespace cf::test
