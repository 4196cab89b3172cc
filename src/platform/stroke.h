#pragma once
// A polyline drawn with a width, as one mesh of triangles that never overlap one another: round
// joins on the outer side of each bend, and on the inner side the point where the two edges
// meet; where a bend is tighter than the line is wide, the inner edge's fold is cut off at the
// point where it crosses itself. A feather band of its own width runs outside both edges, from
// full coverage to none, so that an antialiased edge is blended exactly once everywhere.
//
// Units are whatever the points are in (the painter strokes in pixels); ends are cut square.

#include <vector>

#include "platform/math.h"

namespace cf {

struct StrokeMesh {
    std::vector<Vec2> points;
    std::vector<float> coverage;  // per point: 1 inside the line, 0 on the feather's outer edge
    std::vector<float> along;     // per point: 0 at the first point of the line .. 1 at the last
    std::vector<int> triangles;   // three indexes into `points` a triangle, all wound alike

    void clear() {
        points.clear();
        coverage.clear();
        along.clear();
        triangles.clear();
    }
};

// Strokes `line` `halfWidth` to each side with a feather `feather` wide beyond (0: none) into
// `out`. Points closer than a thousandth of the width to the one before are dropped; fewer than
// two points left, or a width of 0, give an empty mesh.
void BuildStroke(const std::vector<Vec2>& line, float halfWidth, float feather, StrokeMesh& out);

// The largest step of a round join, in degrees.
constexpr float kStrokeJoinStep = 15;

}  // namespace cf
