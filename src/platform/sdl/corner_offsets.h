#pragma once
// Offsets of a polyline's corners one pixel across its edges: how the painter's feathers and
// strokes, and the rasteriser's grown outlines, find a shape's edge one pixel further out.
// Works on any point type with `x` and `y` (SDL_FPoint, Vec2).

#include <cmath>
#include <cstddef>
#include <vector>

namespace cf::sdl {

// Offsets of a polyline's points, one pixel across each edge along the normal (dy, -dx) (times
// `side`); mitred, but never longer than three pixels so that sharp points grow no spikes.
template <class P>
void CornerOffsets(const std::vector<P>& pts, bool closed, float side, std::vector<P>& out) {
    const size_t n = pts.size();
    out.assign(n, P{0, 0});
    auto edgeNormal = [&](size_t i, size_t j, float& nx, float& ny) {
        float dx = pts[j].x - pts[i].x, dy = pts[j].y - pts[i].y;
        float len = std::sqrt(dx * dx + dy * dy);
        if (len < 1e-6f) return false;
        nx = side * dy / len;
        ny = -side * dx / len;
        return true;
    };
    for (size_t i = 0; i < n; ++i) {
        float ax = 0, ay = 0, bx = 0, by = 0;
        // Zero-length edges borrow the normal of their neighbours.
        bool hasA = false, hasB = false;
        for (size_t k = 1; k < n && !hasA && (closed || k <= i); ++k)
            hasA = edgeNormal((i + n - k) % n, (i + n - k + 1) % n, ax, ay);
        for (size_t k = 0; k + 1 < n && !hasB && (closed || i + k + 1 < n); ++k)
            hasB = edgeNormal((i + k) % n, (i + k + 1) % n, bx, by);
        if (!hasA && !hasB) continue;
        if (!hasA) ax = bx, ay = by;
        if (!hasB) bx = ax, by = ay;
        float sx = ax + bx, sy = ay + by;
        float len = std::sqrt(sx * sx + sy * sy);
        if (len < 1e-6f) {
            out[i] = P{bx, by};
            continue;
        }
        sx /= len;
        sy /= len;
        float cosHalf = sx * bx + sy * by;
        float m = cosHalf > 0.34f ? 1 / cosHalf : 3.0f;
        out[i] = P{sx * m, sy * m};
    }
}

// +1 when the contour runs so that the normals (dy, -dx) of its edges point outwards.
template <class P>
float OutwardSide(const std::vector<P>& pts) {
    double area = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const P a = pts[i], b = pts[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area > 0 ? 1.0f : -1.0f;
}

}  // namespace cf::sdl
