#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace mt {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogEntry {
    LogLevel level;
    std::string text;
    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

// The game's log. Every line is kept in a bounded capture (the newest 10,000) that tests and the
// automation driver read, and is echoed to standard error when echo is on.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetEcho(bool toStderr);
    // Lines captured since the last Take, oldest first; empties the capture.
    static std::vector<LogEntry> Take();
    // Lines captured since the last Take, without emptying it.
    static std::vector<LogEntry> Peek();
    // A captured line of that level whose text contains `text`.
    static bool Contains(LogLevel level, std::string_view text);
    static void Clear();

    static constexpr std::size_t capacity = 10000;
};

}  // namespace mt
