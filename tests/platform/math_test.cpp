/*
 * Checks that rotating by zero degrees gives bit for bit what the full sine and cosine formula
 * gives, signed zeros and infinities included.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cf::test {
namespace {

// Rotate as it reads for any angle: unrotated points take a shortcut that must give these bits.
Vec2 RotatedInFull(Vec2 v, float degrees) {
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

TEST(MathTest, AnUnrotatedPointKeepsTheBitsOfTheFullRotation) {
    const float inf = std::numeric_limits<float>::infinity();
    // Returning the point unchanged would not do. (-0, -1) turned by 0 has x = -0 - (-0) = +0, and
    // an infinite x makes y a NaN through infinity times zero.
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-38f, -3.5f, 7.25e12f, inf, -inf};
    for (float degrees : {0.0f, -0.0f})
        for (float x : values)
            for (float y : values) {
                const Vec2 got = Rotate({x, y}, degrees);
                const Vec2 want = RotatedInFull({x, y}, degrees);
                // Compared as bits, since == takes 0 and -0 as equal and a NaN as unequal to
                // itself.
                EXPECT_EQ(std::bit_cast<uint32_t>(got.x), std::bit_cast<uint32_t>(want.x))
                    << x << "," << y << " by " << degrees;
                EXPECT_EQ(std::bit_cast<uint32_t>(got.y), std::bit_cast<uint32_t>(want.y))
                    << x << "," << y << " by " << degrees;
            }
    const Vec2 turned = Rotate({1, 0}, 90);
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
}

}  // namespace
}  // namespace cf::test
