// The engine's log: debug, warning and error lines go to stderr and to an in-memory sink
// that tests and the script runner read back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines written so far (at most kKeptLines; the oldest go first).
    static const std::vector<LogLine>& Lines();
    static bool Contains(std::string_view fragment);
    static std::size_t Count(LogLevel level);
    static void Clear();
    // Whether lines also go to stderr (on by default; quiet in benchmarks).
    static void SetEcho(bool echo);
    static bool echo();
    // Lowest level echoed to stderr.
    static void SetEchoLevel(LogLevel level);

    static constexpr std::size_t kKeptLines = 100000;
};

}  // namespace fd
