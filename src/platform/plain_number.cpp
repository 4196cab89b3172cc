/*
 * Writes numbers and counted nouns as readable text.
 */
#include "platform/plain_number.h"

#include <cmath>
#include <cstdio>

namespace cf {

std::string PlainNumber(double value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "not a number" : value < 0 ? "-infinity" : "infinity";
    char text[64];
    // The bound keeps whole values to 15 digits, which fit the buffer; larger ones take the short
    // form.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.6g", value);
    std::string out = text;
    // Negative zero counts as whole and prints with its sign.
    return out == "-0" ? "0" : out;
}

std::string CountOf(long long count, const std::string& one, const std::string& many) {
    const std::string& noun = count == 1 ? one : (many.empty() ? one + "s" : many);
    return std::to_string(count) + " " + noun;
}

}  // namespace cf
