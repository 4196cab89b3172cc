#pragma once
// Checks of a stroked line's mesh (platform/stroke.h), for the stroke's tests and the map's road.

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/stroke.h"

namespace cf::test {

// The first two triangles whose insides overlap, described; empty when none do.
std::string OverlappingTriangles(const StrokeMesh& mesh);
// The first point within `reach` of the line (sampled beside every segment and around every
// bend) that no fully covered triangle holds, described; empty when there is none.
std::string UncoveredPoint(const StrokeMesh& mesh, const std::vector<Vec2>& line, float reach);

}  // namespace cf::test
