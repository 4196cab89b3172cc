/*
 * Converts colours between gamma-encoded sRGB and OKLab, and blends two of them there. Both
 * directions pass through linear light: ToOklab undoes the gamma before its matrices and FromOklab
 * puts it back after them. BlendVivid converts both ends, interpolates lightness, chroma and hue
 * angle, and hands the mix to FromOklab, which brings it into the range sRGB can show.
 */
#include "platform/oklab.h"

#include <algorithm>
#include <cmath>

namespace cf {

namespace {

float ToLinear(float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
float ToGamma(float v) {
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
}

struct Linear {
    float r, g, b;
    bool Fits() const {
        // Forgives rounding in the matrices: a white that comes back as 1.00001 still fits and
        // skips the search in FromOklab.
        constexpr float kSlack = 1e-4f;
        return r >= -kSlack && r <= 1 + kSlack && g >= -kSlack && g <= 1 + kSlack && b >= -kSlack &&
               b <= 1 + kSlack;
    }
};

// Björn Ottosson's matrices, from linear sRGB.
Linear LinearOf(Oklab lab) {
    const float l = lab.L + 0.3963377774f * lab.a + 0.2158037573f * lab.b;
    const float m = lab.L - 0.1055613458f * lab.a - 0.0638541728f * lab.b;
    const float s = lab.L - 0.0894841775f * lab.a - 1.2914855480f * lab.b;
    const float l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    return {4.0767416621f * l3 - 3.3077115913f * m3 + 0.2309699292f * s3,
            -1.2684380046f * l3 + 2.6097574011f * m3 - 0.3413193965f * s3,
            -0.0041960863f * l3 - 0.7034186147f * m3 + 1.7076147010f * s3};
}

// Below this chroma a colour reads as grey and its hue means nothing.
constexpr float kGreyChroma = 0.02f;

}  // namespace

Oklab ToOklab(Color c) {
    const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Color FromOklab(Oklab lab, float alpha) {
    Linear rgb = LinearOf(lab);
    if (!rgb.Fits()) {
        // Halve the chroma's step until the colour fits: its lightness and hue stay.
        float lo = 0, hi = 1;
        // Twenty halvings settle the factor to about a millionth. `lo` moves only to factors that
        // were tested and fit, so it is the one used afterwards.
        for (int i = 0; i < 20; ++i) {
            const float k = (lo + hi) / 2;
            if (LinearOf({lab.L, lab.a * k, lab.b * k}).Fits())
                lo = k;
            else
                hi = k;
        }
        rgb = LinearOf({lab.L, lab.a * lo, lab.b * lo});
    }
    auto channel = [](float v) {
        // The inner clamp removes what the slack let through, the outer one any rounding from the
        // power.
        return std::clamp(ToGamma(std::clamp(v, 0.0f, 1.0f)), 0.0f, 1.0f);
    };
    return {channel(rgb.r), channel(rgb.g), channel(rgb.b), alpha};
}

Color BlendVivid(Color from, Color to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const Oklab a = ToOklab(from), b = ToOklab(to);
    const float ca = std::hypot(a.a, a.b), cb = std::hypot(b.a, b.b);
    float ha = std::atan2(a.b, a.a), hb = std::atan2(b.b, b.a);
    // Taking the other's angle makes the turn 0; with two greys both angles end up equal as well.
    if (ca < kGreyChroma) ha = hb;
    if (cb < kGreyChroma) hb = ha;
    float turn = hb - ha;
    // From 170 to -170 degrees the difference is -340; adding a full circle gives the short turn
    // of 20.
    if (turn > kPi) turn -= 2 * kPi;
    if (turn < -kPi) turn += 2 * kPi;
    const float L = a.L + (b.L - a.L) * t;
    const float c = ca + (cb - ca) * t;
    const float h = ha + turn * t;
    return FromOklab({L, c * std::cos(h), c * std::sin(h)}, from.a + (to.a - from.a) * t);
}

}  // namespace cf
