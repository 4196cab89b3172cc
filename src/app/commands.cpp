#include "app/commands.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/errors.h"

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

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace cf::app
