#include "app/commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/errors.h"
#include "platform/plain_number.h"

namespace cf::app {

void RequireDataDir(const std::string& dir) {
    std::error_code ec;
    if (dir.empty()) throw GameError("no data folder given");
    if (!std::filesystem::exists(dir, ec)) throw GameError("data folder not found: " + dir);
    if (!std::filesystem::is_directory(dir, ec))
        throw GameError("data folder is not a folder: " + dir);
}

int NotBuiltYet(const std::string& command) {
    std::fprintf(stderr, "chipfall %s: not built yet\n", command.c_str());
    return kExitBadInput;
}

namespace {

std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CLI::Validator NumberCheck(double min, double max, bool whole) {
    const std::string kind = whole ? "a whole number" : "a number";
    const std::string range = "from " + PlainNumber(min) + " to " + PlainNumber(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const std::optional<double> value = ParseNumber(text);
            if (!value) return "'" + text + "' is not " + kind + " (expected one " + range + ")";
            if ((whole && *value != std::floor(*value)) || *value < min || *value > max)
                return "expected " + kind + " " + range + ", got " + text;
            return {};
        },
        "");
}

}  // namespace

CLI::Validator NumberIn(double min, double max) {
    return NumberCheck(min, max, false);
}

CLI::Validator WholeNumberIn(long long min, long long max) {
    return NumberCheck(static_cast<double>(min), static_cast<double>(max), true);
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace cf::app
