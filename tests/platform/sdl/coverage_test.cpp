/*
 * Checks that polygons added to a coverage buffer come out as the exact area covered in each
 * pixel. The order is reset to a size, add polygons, then resolve, which hands each covered pixel
 * to a callback and empties the buffer. Expected values are areas that can be worked out by hand.
 */
#include "platform/sdl/coverage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cf::sdl {
namespace {

std::vector<Vec2> Box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Turns the winding round, which makes a hole when the polygon lies inside another.
std::vector<Vec2> Reversed(std::vector<Vec2> p) {
    return {p.rbegin(), p.rend()};
}

// Coverage per pixel after the polygons, and the buffer empty again afterwards.
std::map<std::pair<int, int>, float> Cover(const std::vector<std::vector<Vec2>>& polygons,
                                           int size = 8) {
    CoverageBuffer b;
    b.Reset(size, size);
    for (const auto& p : polygons)
        b.AddPolygon(p);
    std::map<std::pair<int, int>, float> out;
    b.Resolve([&](int x, int y, float c) { out[{x, y}] = c; });
    int after = 0;
    // A second pass must report nothing, or one shape would leak into the next one drawn.
    b.Resolve([&](int, int, float) { ++after; });
    EXPECT_EQ(after, 0) << "resolving leaves the buffer empty";
    return out;
}

float Total(const std::map<std::pair<int, int>, float>& c) {
    float sum = 0;
    for (const auto& [at, v] : c)
        sum += v;
    return sum;
}

TEST(CoverageBuffer, CoversEachPixelByTheAreaInsideIt) {
    const auto c = Cover({Box(1.25f, 1.25f, 3.75f, 3.75f)});
    EXPECT_NEAR(Total(c), 2.5f * 2.5f, 1e-4);
    EXPECT_NEAR(c.at({2, 2}), 1, 1e-5);
    // The box covers the last 0.75 of column 1 and of row 1, so this corner pixel gets 0.5625.
    EXPECT_NEAR(c.at({1, 1}), 0.75f * 0.75f, 1e-5);
    EXPECT_NEAR(c.at({3, 2}), 0.75f, 1e-5);
    EXPECT_EQ(c.count({0, 0}), 0u);
    // Either orientation covers the same.
    EXPECT_NEAR(Total(Cover({Reversed(Box(1.25f, 1.25f, 3.75f, 3.75f))})), 6.25f, 1e-4);
    // A slanted edge: half of the pixels it cuts through the middle.
    const auto t = Cover({{{0, 0}, {4, 0}, {0, 4}}});
    EXPECT_NEAR(Total(t), 8, 1e-4);
    // The slanted edge x + y = 4 crosses this pixel from corner to corner.
    EXPECT_NEAR(t.at({1, 2}), 0.5f, 1e-5);
}

TEST(CoverageBuffer, HolesCutOverlapsStayFullAndTheEdgesCutOff) {
    struct Case {
        std::string what;
        std::vector<std::vector<Vec2>> polygons;
        float area;
    };
    // The areas are 36 - 4 for the hole, 16 + 16 - 4 for the overlap, and for the others the part
    // inside the 8 x 8 buffer.
    const std::vector<Case> cases = {
        {"a hole running the other way", {Box(1, 1, 7, 7), Reversed(Box(3, 3, 5, 5))}, 32},
        {"two overlapping boxes", {Box(1, 1, 5, 5), Box(3, 3, 7, 7)}, 28},
        {"a box beyond the left and top edges", {Box(-3, -2.5f, 2, 2)}, 4},
        {"a box beyond the right and bottom edges", {Box(6, 7, 11, 12)}, 2},
        {"a box wholly outside", {Box(-5, -5, -1, -1)}, 0},
    };
    for (const Case& c : cases) {
        const auto got = Cover(c.polygons);
        EXPECT_NEAR(Total(got), c.area, 1e-3) << c.what;
        // The right total alone could hide a pixel counted twice and another one short, so each is
        // also held to at most 1.
        for (const auto& [at, v] : got)
            EXPECT_LE(v, 1.0f) << c.what;
    }
}

TEST(CoverageBuffer, AResetDropsWhatWasNotResolvedWhateverTheSizes) {
    CoverageBuffer b;
    b.Reset(8, 8);
    // This box reaches past the 5 columns and 3 rows of the next size, so leftovers would show up
    // in the smaller buffer.
    b.AddPolygon(Box(1, 1, 7, 7));
    // Reset before resolving, to a narrower buffer over the same memory.
    b.Reset(5, 3);
    b.AddPolygon(Box(0.5f, 0.5f, 2.5f, 1.5f));
    int top = 0, bottom = 0;
    b.Rows(top, bottom);
    EXPECT_EQ(top, 0);
    // Both rows are inclusive: a box from y 0.5 to 1.5 touches rows 0 and 1.
    EXPECT_EQ(bottom, 1);
    float total = 0;
    b.Resolve([&](int x, int y, float c) {
        EXPECT_LT(x, 5);
        EXPECT_LT(y, 3);
        total += c;
    });
    EXPECT_NEAR(total, 2, 1e-4);
    // Resolved, the buffer serves a wider one again with nothing left over.
    b.Reset(8, 8);
    b.Resolve([&](int, int, float) { ADD_FAILURE() << "a left-over area"; });
    b.Rows(top, bottom);
    // A top below the bottom stands for an empty range of rows.
    EXPECT_GT(top, bottom);
}

}  // namespace
}  // namespace cf::sdl
