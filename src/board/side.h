#pragma once
// Directions on the board and the small value types the board and its neighbours share.
// Board coordinates: x to the right, y upward, (0, 0) the bottom-left cell.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace cf {

enum class Side : int32_t {
    Null = 0,
    Top = 1,
    Bottom = 2,
    Right = 3,
    Left = 4,
    TopRight = 5,
    TopLeft = 6,
    BottomRight = 7,
    BottomLeft = 8,
};

// Number of Side values, Null included: arrays indexed by side have this size.
constexpr int kSideCount = 9;

constexpr int SideIndex(Side s) {
    return static_cast<int>(s);
}
const char* SideName(Side s);

struct int2 {
    int32_t x = 0;
    int32_t y = 0;
    constexpr bool operator==(const int2&) const = default;
};

// An unordered pair of names: (a, b) equals (b, a). Keys wall edges (two cell keys) and powerup
// mixes (two chip type names); the hash is the sum of both hashes so that it ignores the order.
struct Pair {
    std::string a;
    std::string b;

    Pair() = default;
    Pair(std::string a_, std::string b_) : a(std::move(a_)), b(std::move(b_)) {}

    friend bool operator==(const Pair& p, const Pair& q) {
        return (p.a == q.a && p.b == q.b) || (p.a == q.b && p.b == q.a);
    }
    size_t Hash() const { return std::hash<std::string>{}(a) + std::hash<std::string>{}(b); }
};

}  // namespace cf

template <>
struct std::hash<cf::Pair> {
    size_t operator()(const cf::Pair& p) const noexcept { return p.Hash(); }
};
