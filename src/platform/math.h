/*
 * Supplies float arithmetic for points, directions and colours, and free functions that blend,
 * step or turn them. Operators return new values, and the compound assignments go through the
 * binary ones, so each rule is written once. Angles go in and out in degrees and become radians
 * only around the trigonometric calls. There is no shared state, so calls may come in any order.
 */
#pragma once
// Small value types for positions, directions and colours. The board lives in a plane, but
// positions keep a z so that cameras and layers can be placed in depth.

#include <algorithm>
#include <cmath>

namespace cf {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison by component, with no tolerance: results of different calculations may
    // differ by rounding, and a NaN is unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec2 normalized() const {
        float m = magnitude();
        // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing,
        // so the result has length 1 or 0: (3, 4) becomes (0.6, 0.8). A NaN length fails the test
        // too and gives zero.
        return m > 1e-5f ? *this / m : Vec2{};
    }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    // Unsigned angle in degrees between two directions, 0..180.
    static float Angle(Vec2 a, Vec2 b) {
        // The product of both lengths with a single root. For (1, 0) and (0, 2) it is sqrt(1 * 4)
        // = 2, the dot product is 0, and acos(0) gives 90 degrees.
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
        // NaN.
        return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 doesn't turn into a Vec3 unnoticed and lose track of its depth.
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 zero() { return {}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

struct Color {
    // The default is opaque white, which leaves the other colour unchanged in a product; `clear()`
    // has zero alpha and must be asked for.
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Holds `t` to 0..1, so the result stays between the ends: from 10 to 20, a `t` of 1.5 gives 20,
// where LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Color Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Alpha is blended like the other channels, so halfway from white to clear is 0.5 in all four:
    // the colour darkens while it fades.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target itself prevents overshoot and swinging around it: from 0 to 10 in
    // steps of 3 the values are 3, 6, 9, 10. `maxDelta` is a distance per call and should not be
    // negative, which would move away.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float m = d.magnitude();
    // The zero test matters when `maxDelta` is negative: equal points would otherwise reach the
    // division by `m`.
    if (m <= maxDelta || m == 0) return target;
    // Steps along the straight line, not per axis: from the origin towards (3, 4, 0) by 1 gives
    // (0.6, 0.8, 0).
    return current + d / m * maxDelta;
}
// Rotates a point about the view axis by `degrees`, counter-clockwise for positive angles.
inline Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) {
        // Most objects are unrotated. cos is 1 and sin is the angle itself (+0 or -0): the
        // products by it are kept, so zeros keep their signs and NaNs spread as below.
        const float s = degrees;
        return {v.x - v.y * s, v.x * s + v.y};
    }
    // With y pointing up, (1, 0) turned by 90 degrees gives about (0, 1); the cosine is not
    // exactly zero in floats.
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace cf
