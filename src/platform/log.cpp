/*
 * Keeps written lines in a bounded queue, oldest first, echoes severe ones to stderr on request
 * and searches those still held.
 */
#include "platform/log.h"

#include <cstdio>

namespace cf {

namespace {
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view category, std::string_view text) {
    lines_.push_back({level, std::string(category), std::string(text), frame});
    // A loop, because `capacity` is a public field and may have been lowered since the last write;
    // zero keeps nothing.
    while (lines_.size() > capacity)
        lines_.pop_front();
    if (echo && level >= echoLevel) {
        // A string_view need not end in a null, so each length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level),
                     static_cast<int>(category.size()), category.data(),
                     static_cast<int>(text.size()), text.data());
    }
}

bool Log::Contains(std::string_view text, LogLevel level) const {
    for (auto& l : lines_)
        if (l.level >= level && l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace cf
