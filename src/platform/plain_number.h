#pragma once
// Numbers in messages as a person writes them: "600", "0.5", "1000000000", never "600.000000"
// or "1e+09"; and counts with their noun, "1 thread", "4 threads".

#include <string>

namespace cf {

// Whole values without a point; others with up to six significant digits.
std::string PlainNumber(double value);

// "1 move", "3 moves": `many` defaults to `one` + "s".
std::string CountOf(long long count, const std::string& one, const std::string& many = "");

}  // namespace cf
