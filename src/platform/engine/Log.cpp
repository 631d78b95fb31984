/*
 * Keeps log lines in one process-wide state and optionally echoes them to stderr. Write stores
 * each line first, unescaped and whatever its level; the echo switch and level only decide what is
 * printed. The queries see just the lines still kept.
 */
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
    // Built on first use, so logging also works while other static objects are being initialised.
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

// A line may quote a file, a setting or a script: its control characters go out by their
// code, so no line can move the cursor, recolour the terminal or pass for a line of its own.
void Echo(const char* prefix, std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the `< 0x20` test;
        // the cast lets UTF-8 text through unchanged.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (b < 0x20 || b == 0x7f) {
            // Exactly fits a backslash, x, two hex digits and the terminator, such as \x1b.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", b);
            line += code;
        } else {
            line += c;
        }
    }
    std::fprintf(stderr, "[%s] %s\n", prefix, line.c_str());
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Dropping half at once keeps the costly shift rare: at 100000 lines the oldest 50000 go.
    if (s.lines.size() >= kKeptLines)
        s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 2);
    s.lines.push_back({level, std::string(text)});
    if (s.echo && level >= s.echoLevel) Echo(Prefix(level), text);
}

const std::vector<LogLine>& Log::Lines() {
    // A later Write or Clear can invalidate references into this list.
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
