#pragma once
// The log of one world: lines with a level and a category, kept for the debug panel and
// optionally echoed to stderr.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace cf {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string category;
    std::string text;
    long long frame;
};

class Log {
  public:
    void Write(LogLevel level, std::string_view category, std::string_view text);
    void Debug(std::string_view category, std::string_view text) {
        Write(LogLevel::Debug, category, text);
    }
    void Info(std::string_view category, std::string_view text) {
        Write(LogLevel::Info, category, text);
    }
    void Warning(std::string_view category, std::string_view text) {
        Write(LogLevel::Warning, category, text);
    }
    void Error(std::string_view category, std::string_view text) {
        Write(LogLevel::Error, category, text);
    }

    const std::deque<LogLine>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    // True when a kept line of at least `level` contains `text`.
    bool Contains(std::string_view text, LogLevel level = LogLevel::Debug) const;

    // Lines at or above this level go to stderr; the default keeps headless runs quiet.
    LogLevel echoLevel = LogLevel::Error;
    bool echo = false;
    size_t capacity = 2000;
    long long frame = 0;  // set by the world each frame

  private:
    std::deque<LogLine> lines_;
};

}  // namespace cf
