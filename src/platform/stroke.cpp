#include "platform/stroke.h"

#include <cmath>

namespace cf {

namespace {

// Beyond this the inner corner of a bend (1 / cos of half the turn, in widths) is cut short;
// a turn of more than about 165 degrees reaches it.
constexpr float kMaxMitre = 8;
// Turns smaller than this (radians) get one mitred column instead of a round join.
constexpr float kStraightTurn = 2 * kDeg2Rad;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec2 LeftNormal(Vec2 d) {
    return {-d.y, d.x};
}

Vec2 RotateRad(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A cross-section of the line: its centre and the directions its two edges lie in, scaled so
// that c + left × d is the left edge at distance d (longer than 1 at a mitred corner).
struct Column {
    Vec2 centre;
    Vec2 left, right;
    float length;  // along the line to here
};

void BuildColumns(const std::vector<Vec2>& pts, std::vector<Column>& cols) {
    const size_t n = pts.size();
    std::vector<Vec2> dirs(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
        dirs[i] = (pts[i + 1] - pts[i]).normalized();
    float length = 0;
    cols.push_back({pts[0], LeftNormal(dirs[0]), -LeftNormal(dirs[0]), 0});
    for (size_t i = 1; i + 1 < n; ++i) {
        length += Vec2::Distance(pts[i - 1], pts[i]);
        const Vec2 a = dirs[i - 1], b = dirs[i];
        const Vec2 na = LeftNormal(a);
        // Positive: the line turns towards its left side, which is then the inner one.
        const float turn = std::atan2(Cross(a, b), Vec2::Dot(a, b));
        const float mitre = std::min(1 / std::cos(turn / 2), kMaxMitre);
        const Vec2 bisector = RotateRad(na, turn / 2) * mitre;  // on the left
        if (std::fabs(turn) < kStraightTurn) {
            cols.push_back({pts[i], bisector, -bisector, length});
            continue;
        }
        const Vec2 inner = turn > 0 ? bisector : -bisector;
        const int steps = std::max(
            1, static_cast<int>(std::ceil(std::fabs(turn) / (kStrokeJoinStep * kDeg2Rad))));
        for (int j = 0; j <= steps; ++j) {
            const Vec2 normal = RotateRad(na, turn * static_cast<float>(j) / steps);
            if (turn > 0)
                cols.push_back({pts[i], inner, -normal, length});
            else
                cols.push_back({pts[i], normal, inner, length});
        }
    }
    length += Vec2::Distance(pts[n - 2], pts[n - 1]);
    cols.push_back({pts[n - 1], LeftNormal(dirs[n - 2]), -LeftNormal(dirs[n - 2]), length});
}

// The point where segments ab and cd cross, ends included.
bool Crossing(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& at) {
    const Vec2 r = b - a, s = d - c;
    const float den = Cross(r, s);
    if (std::fabs(den) < 1e-12f) return false;
    const float t = Cross(c - a, s) / den, u = Cross(c - a, r) / den;
    constexpr float e = 1e-5f;
    if (t < -e || t > 1 + e || u < -e || u > 1 + e) return false;
    at = a + r * t;
    return true;
}

// Where a bend is tighter than `distance`, the edge at that distance loops back over itself:
// the points of the loop all move to the point where it crosses itself. Only crossings within
// `reach` along the line count, so that a line crossing itself elsewhere keeps both passes.
void CutFolds(std::vector<Vec2>& q, const std::vector<Column>& cols, float reach) {
    const size_t m = q.size();
    for (size_t i = 0; i + 3 < m;) {
        if ((q[i + 1] - q[i]).sqrMagnitude() < 1e-12f) {
            ++i;
            continue;
        }
        size_t last = i + 2;
        while (last + 2 < m && cols[last + 1].length - cols[i + 1].length <= reach)
            ++last;
        size_t found = 0;
        Vec2 at;
        for (size_t j = last; j >= i + 2 && found == 0; --j)
            if (Crossing(q[i], q[i + 1], q[j], q[j + 1], at) &&
                (at - q[i + 1]).sqrMagnitude() + (at - q[j]).sqrMagnitude() > 1e-12f)
                found = j;
        if (found == 0) {
            ++i;
            continue;
        }
        for (size_t k = i + 1; k <= found; ++k)
            q[k] = at;
        i = found;
    }
}

float Area(Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, c - a);
}

}  // namespace

void BuildStroke(const std::vector<Vec2>& line, float halfWidth, float feather, StrokeMesh& out) {
    out.clear();
    if (halfWidth <= 0) return;
    std::vector<Vec2> pts;
    pts.reserve(line.size());
    const float minStep = halfWidth * 2e-3f;
    for (Vec2 p : line)
        if (pts.empty() || Vec2::Distance(pts.back(), p) > minStep) pts.push_back(p);
    if (pts.size() < 2) return;

    std::vector<Column> cols;
    BuildColumns(pts, cols);
    const float total = cols.back().length > 0 ? cols.back().length : 1;

    // Edges across the line, right to left: feather, edge, edge, feather.
    feather = std::max(0.0f, feather);
    struct Edge {
        float distance;
        bool left;
        float coverage;
    };
    std::vector<Edge> edges;
    if (feather > 0) edges.push_back({halfWidth + feather, false, 0});
    edges.push_back({halfWidth, false, 1});
    edges.push_back({halfWidth, true, 1});
    if (feather > 0) edges.push_back({halfWidth + feather, true, 0});

    const size_t m = cols.size();
    std::vector<Vec2> q(m);
    for (const Edge& e : edges) {
        for (size_t k = 0; k < m; ++k)
            q[k] = cols[k].centre + (e.left ? cols[k].left : cols[k].right) * e.distance;
        CutFolds(q, cols, 6.3f * e.distance);
        for (size_t k = 0; k < m; ++k) {
            out.points.push_back(q[k]);
            out.coverage.push_back(e.coverage);
            out.along.push_back(cols[k].length / total);
        }
    }

    // Quads between neighbouring edges and columns, split along the diagonal that keeps both
    // halves wound like the strip; halves with no area are left out.
    const float minArea = halfWidth * halfWidth * 1e-6f;
    auto add = [&](int a, int b, int c) {
        if (Area(out.points[a], out.points[b], out.points[c]) > minArea)
            out.triangles.insert(out.triangles.end(), {a, b, c});
    };
    for (size_t e = 0; e + 1 < edges.size(); ++e)
        for (size_t k = 0; k + 1 < m; ++k) {
            const int a0 = static_cast<int>(e * m + k), a1 = a0 + 1;
            const int b0 = static_cast<int>((e + 1) * m + k), b1 = b0 + 1;
            const Vec2 pa0 = out.points[a0], pa1 = out.points[a1];
            const Vec2 pb0 = out.points[b0], pb1 = out.points[b1];
            if (Area(pa0, pa1, pb0) >= -minArea && Area(pb0, pa1, pb1) >= -minArea) {
                add(a0, a1, b0);
                add(b0, a1, b1);
            } else {
                add(a0, a1, b1);
                add(a0, b1, b0);
            }
        }
}

}  // namespace cf
