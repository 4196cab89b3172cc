// A line's stroke: one mesh whose triangles never overlap (so a translucent line or its
// antialiased edge is blended once everywhere, bends included) and leave no gap inside the line.

#include "platform/stroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "support/param_names.h"
#include "support/stroke_checks.h"

namespace cf {
namespace {

struct StrokeCase {
    std::string name;
    std::vector<Vec2> line;
    float halfWidth;
};

void PrintTo(const StrokeCase& c, std::ostream* os) {
    *os << c.name;
}

// Two straight legs of 100 meeting at `degrees` of turn.
std::vector<Vec2> Bend(float degrees) {
    const Vec2 turned = Rotate(Vec2{0, 100}, -degrees);
    return {{0, -100}, {0, 0}, turned};
}

// A winding road sampled densely, its bends far tighter than the line is wide, as the map's
// road is at its sharpest.
std::vector<Vec2> TightWaves() {
    std::vector<Vec2> out;
    for (int i = 0; i <= 120; ++i) {
        const float y = static_cast<float>(i) * 4;
        out.push_back({60 * std::sin(y / 30), y});
    }
    return out;
}

// A zigzag of short legs: each bend's corner lies beyond the legs on either side.
std::vector<Vec2> Zigzag() {
    std::vector<Vec2> out;
    for (int i = 0; i <= 12; ++i)
        out.push_back({i % 2 ? 8.0f : -8.0f, static_cast<float>(i) * 6});
    return out;
}

class StrokeShapes : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeShapes, HaveNoOverlapsAndNoGaps) {
    const StrokeCase& c = GetParam();
    StrokeMesh mesh;
    BuildStroke(c.line, c.halfWidth, 1, mesh);
    ASSERT_FALSE(mesh.triangles.empty());
    EXPECT_EQ(test::OverlappingTriangles(mesh), "");
    EXPECT_EQ(test::UncoveredPoint(mesh, c.line, c.halfWidth * 0.9f), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, StrokeShapes,
                         ::testing::Values(StrokeCase{"straight", {{0, 0}, {50, 0}, {100, 0}}, 10},
                                           StrokeCase{"right_angle", Bend(90), 12},
                                           StrokeCase{"sharp_bend_150", Bend(150), 12},
                                           StrokeCase{"sharp_bend_160_left", Bend(-160), 8},
                                           StrokeCase{"tight_waves", TightWaves(), 30},
                                           StrokeCase{"zigzag_of_short_legs", Zigzag(), 5}),
                         test::ParamName{});

TEST(Stroke, ItsFeatherFadesFromTheEdgeOutAndItsColourRunsAlongTheLine) {
    StrokeMesh mesh;
    BuildStroke({{0, 0}, {100, 0}}, 10, 1, mesh);
    ASSERT_EQ(mesh.points.size(), 8u);
    for (size_t i = 0; i < mesh.points.size(); ++i) {
        const float off = std::fabs(mesh.points[i].y);
        EXPECT_FLOAT_EQ(mesh.coverage[i], off > 10.5f ? 0 : 1) << i;
        EXPECT_FLOAT_EQ(mesh.along[i], mesh.points[i].x / 100) << i;
    }
}

TEST(Stroke, TooShortOrTooThinLinesGiveNothing) {
    StrokeMesh mesh;
    BuildStroke({{5, 5}}, 3, 1, mesh);
    EXPECT_TRUE(mesh.triangles.empty());
    BuildStroke({{5, 5}, {5, 5}, {5, 5.000001f}}, 3, 1, mesh);
    EXPECT_TRUE(mesh.triangles.empty());
    BuildStroke({{0, 0}, {10, 0}}, 0, 1, mesh);
    EXPECT_TRUE(mesh.triangles.empty());
}

}  // namespace
}  // namespace cf
