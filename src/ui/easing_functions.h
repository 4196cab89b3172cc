#pragma once
// Easing curves of t in [0, 1]: the one place the game's tweens take their shape from.
// easeInOutQuad drives the shuffle and chip destruction; the rest serve effects and pages.

namespace cf::EasingFunctions {

constexpr float linear(float t) {
    return t;
}

constexpr float easeInQuad(float t) {
    return t * t;
}
constexpr float easeOutQuad(float t) {
    return t * (2 - t);
}
constexpr float easeInOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1;
}

constexpr float easeInCubic(float t) {
    return t * t * t;
}
constexpr float easeOutCubic(float t) {
    return (t - 1) * (t - 1) * (t - 1) + 1;
}
constexpr float easeInOutCubic(float t) {
    return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
}

constexpr float easeInQuart(float t) {
    return t * t * t * t;
}
constexpr float easeOutQuart(float t) {
    return 1 - (t - 1) * (t - 1) * (t - 1) * (t - 1);
}
constexpr float easeInOutQuart(float t) {
    return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * (t - 1) * (t - 1) * (t - 1) * (t - 1);
}

constexpr float easeInQuint(float t) {
    return t * t * t * t * t;
}
constexpr float easeOutQuint(float t) {
    return 1 + (t - 1) * (t - 1) * (t - 1) * (t - 1) * (t - 1);
}
constexpr float easeInOutQuint(float t) {
    return t < 0.5f ? 16 * t * t * t * t * t
                    : 1 + 16 * (t - 1) * (t - 1) * (t - 1) * (t - 1) * (t - 1);
}

}  // namespace cf::EasingFunctions
