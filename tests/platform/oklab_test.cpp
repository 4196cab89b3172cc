/*
 * Checks the conversion between sRGB colours and Oklab, and the vivid blend built for gradients
 * that do not turn grey halfway. Expected values are compared within small tolerances, since the
 * conversions go through rounded float arithmetic.
 */
#include "platform/oklab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace cf {
namespace {

// The distance from the grey axis, whatever the hue: 0 for a grey, larger for a more vivid colour.
float Chroma(Color c) {
    const Oklab lab = ToOklab(c);
    return std::hypot(lab.a, lab.b);
}

// Allows one step of an 8-bit channel, the finest difference such a colour can store.
void ExpectNear(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1.0 / 255) << what;
    EXPECT_NEAR(got.g, want.g, 1.0 / 255) << what;
    EXPECT_NEAR(got.b, want.b, 1.0 / 255) << what;
    EXPECT_NEAR(got.a, want.a, 1.0 / 255) << what;
}

TEST(OklabTest, KnownColoursAndRoundTrips) {
    const Oklab white = ToOklab(Color::white());
    EXPECT_NEAR(white.L, 1, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(white.b, 0, 1e-3);
    const Oklab red = ToOklab({1, 0, 0, 1});  // Ottosson's published value
    EXPECT_NEAR(red.L, 0.628, 1e-3);
    EXPECT_NEAR(red.a, 0.225, 1e-3);
    EXPECT_NEAR(red.b, 0.126, 1e-3);
    for (Color c : {Color{0.53f, 0.79f, 0.44f, 1}, Color{0.95f, 0.66f, 0.78f, 0.5f},
                    Color{0.29f, 0.2f, 0.38f, 1}, Color::black()})
        ExpectNear(FromOklab(ToOklab(c), c.a), c, "round trip");
    // Beyond sRGB: the chroma goes, the lightness stays.
    const Color out = FromOklab({0.7f, 0.4f, 0.0f});
    EXPECT_NEAR(ToOklab(out).L, 0.7, 0.01);
    EXPECT_LE(std::max({out.r, out.g, out.b}), 1.0f);
    EXPECT_GE(std::min({out.r, out.g, out.b}), 0.0f);
}

TEST(OklabTest, AVividBlendKeepsItsMiddleAsColourfulAsItsEnds) {
    const Color meadow{0x86 / 255.0f, 0xc9 / 255.0f, 0x6f / 255.0f, 1};
    const Color blossom{0xf3 / 255.0f, 0xa9 / 255.0f, 0xc8 / 255.0f, 1};
    ExpectNear(BlendVivid(meadow, blossom, 0), meadow, "the start");
    ExpectNear(BlendVivid(meadow, blossom, 1), blossom, "the end");
    // The blend may lose at most 5 percent against the duller of the two ends. The plain blend
    // below loses more than half, because the differing hues partly cancel out.
    const float least = std::min(Chroma(meadow), Chroma(blossom));
    for (float t : {0.25f, 0.5f, 0.75f})
        EXPECT_GE(Chroma(BlendVivid(meadow, blossom, t)), least * 0.95f) << "at " << t;
    EXPECT_LT(Chroma(Lerp(meadow, blossom, 0.5f)), least * 0.5f) << "a plain blend greys";
    // A grey end takes the other end's hue rather than swinging through others.
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    const Oklab red = ToOklab({1, 0, 0, 1});
    const Oklab half = ToOklab(BlendVivid(grey, {1, 0, 0, 1}, 0.5f));
    // A grey has a and b near zero, so its own angle is only rounding noise. Halfway, the hue must
    // already be that of red, within 0.02 radians.
    EXPECT_NEAR(std::atan2(half.b, half.a), std::atan2(red.b, red.a), 0.02);
    EXPECT_NEAR(BlendVivid(grey, Color::clear(), 0.5f).a, 0.5f, 1e-4) << "alpha blends plainly";
}

}  // namespace
}  // namespace cf
