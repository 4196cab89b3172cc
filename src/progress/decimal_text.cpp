/*
 * Parses trimmed decimal text into integers and splits text at a separator. Both parsers share one
 * template, so they differ only in the range they accept, and failure is an empty optional rather
 * than a zero.
 */
#include "progress/decimal_text.h"

#include <charconv>

namespace cf {

namespace {

// Fixed list, independent of the locale; negative char values simply don't match.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

template <class T>
std::optional<T> Parse(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    // from_chars takes a minus but no plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus and then parse as -5.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used: "12a" stops at the "a", and "3000000000" is out of range for 32
    // bits; both give nothing.
    if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
    return Parse<int32_t>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return Parse<int64_t>(text);
}

// The pieces are views into the caller's text and must not outlive it. A trailing separator yields
// a last empty piece: "a;" gives "a" and "".
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace cf
