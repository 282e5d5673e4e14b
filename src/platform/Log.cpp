/*
 * Keeps log lines in a bounded queue shared by all callers and optionally copies them to standard
 * error. The level shortcuts pass through Write, which appends, trims and echoes in one locked
 * step. Readers take the same lock and return copies or moved entries, so no caller holds a
 * reference into the queue. The mutex is not recursive: code that holds it must not call back into
 * Log.
 */
#include "platform/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace mt {

namespace {

// The window's audio thread may report trouble too, so the capture takes a lock.
struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> lines;
    bool echo = false;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "error";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.lines.push_back({level, std::string(text)});
    // One line comes in per call, so dropping one is enough to hold the bound: the 10,001st line
    // pushes out the oldest.
    if (state.lines.size() > capacity) state.lines.pop_front();
    if (state.echo) {
        // A string_view need not end in a null character, hence the explicit length.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    }
}

void Log::SetEcho(bool toStderr) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = toStderr;
}

std::vector<LogEntry> Log::Take() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Moves the texts out instead of copying them; the emptied entries left behind are then
    // cleared under the same lock.
    std::vector<LogEntry> taken(std::make_move_iterator(state.lines.begin()),
                                std::make_move_iterator(state.lines.end()));
    state.lines.clear();
    return taken;
}

std::vector<LogEntry> Log::Peek() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return {state.lines.begin(), state.lines.end()};
}

bool Log::Contains(LogLevel level, std::string_view text) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return std::any_of(state.lines.begin(), state.lines.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.text.find(text) != std::string::npos;
    });
}

void Log::Clear() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.lines.clear();
}

}  // namespace mt
