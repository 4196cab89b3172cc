/*
 * Checks folders, output paths and numeric options before they are used, and splits messages into
 * printable lines. The path checks report by throwing GameError, while the number checks hand
 * CLI11 a string in which empty means accepted. NumberIn and WholeNumberIn share one check, which
 * parses the text as a double and then tests it against the range.
 */
#include "app/commands.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/errors.h"
#include "platform/plain_number.h"

namespace cf::app {

void RequireDataDir(const std::string& dir) {
    std::error_code ec;
    if (dir.empty()) throw GameError("no data folder given");
    // With an error_code, a lookup that fails gives false instead of a filesystem_error, so the
    // caller still gets a GameError naming the folder.
    if (!std::filesystem::exists(dir, ec)) throw GameError("data folder not found: " + dir);
    if (!std::filesystem::is_directory(dir, ec))
        throw GameError("data folder is not a folder: " + dir);
}

void RequireWritableFile(const std::string& path, const std::string& what) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    // Throws and never returns, so each test below can rely on the ones above it having passed.
    auto fail = [&](const std::string& why) { throw GameError(what + " " + path + ": " + why); };
    if (path.empty()) fail("no file named");
    if (fs::is_directory(file, ec)) fail("is a folder");
    if (fs::exists(file, ec)) {
        if (!fs::is_regular_file(file, ec)) fail("is not a regular file");
        if (::access(file.c_str(), W_OK) != 0)
            fail("cannot be written (" + std::string(std::strerror(errno)) + ")");
        return;
    }
    // A bare name such as "shot.png" has an empty parent path, which is no directory; "." makes
    // the tests look at the current folder.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec)) fail("there is no folder " + folder.string());
    if (::access(folder.c_str(), W_OK) != 0)
        fail("the folder " + folder.string() + " cannot be written to (" + std::strerror(errno) +
             ")");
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
    // Text left over after the number is refused, so "5x" fails. from_chars does read "inf" and
    // "nan", which only the isfinite test turns away.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CLI::Validator NumberCheck(double min, double max, bool whole) {
    const std::string kind = whole ? "a whole number" : "a number";
    const std::string range = "from " + PlainNumber(min) + " to " + PlainNumber(max);
    // Captures by value, since the validator runs during the parse, long after this call's locals
    // are gone.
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
    // A double holds whole numbers exactly up to 2^53; a larger bound could be rounded here.
    return NumberCheck(static_cast<double>(min), static_cast<double>(max), true);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    // "a \n\nb" (size 5) moves `from` through 0, 3, 4 and 6: "a" is kept trimmed, the blank line
    // dropped, "b" kept, and 6 ends the loop.
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        if (!line.empty()) out.push_back(std::move(line));
        from = end + 1;
    }
    return out;
}

}  // namespace cf::app
