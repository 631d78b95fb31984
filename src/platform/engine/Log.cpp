#include "platform/engine/Log.h"

#include <cstdio>

namespace fd {

namespace {
struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Debug;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.lines.size() >= kKeptLines)
        s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 2);
    s.lines.push_back({level, std::string(text)});
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()),
                     text.data());
    }
}

const std::vector<LogLine>& Log::Lines() {
    return State().lines;
}

bool Log::Contains(std::string_view fragment) {
    for (const LogLine& line : State().lines) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::size_t Log::Count(LogLevel level) {
    std::size_t n = 0;
    for (const LogLine& line : State().lines) n += line.level == level ? 1U : 0U;
    return n;
}

void Log::Clear() {
    State().lines.clear();
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}
bool Log::echo() {
    return State().echo;
}
void Log::SetEchoLevel(LogLevel level) {
    State().echoLevel = level;
}

}  // namespace fd
