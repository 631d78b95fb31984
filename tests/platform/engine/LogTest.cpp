#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"

namespace fd {
namespace {

// Whatever a line quotes, what reaches the terminal acts on nothing; the line kept for the
// game's own checks is the one written.
TEST(LogTest, TheEchoShowsControlCharactersByTheirCode) {
    const bool echo = Log::echo();
    Log::SetEcho(true);
    Log::SetEchoLevel(LogLevel::Debug);
    const std::string text = std::string("a\x1b[2Jb\nforged\r\tc\x7f") + '\0' + "d \\x1b é";
    testing::internal::CaptureStderr();
    Log::Warning(text);
    const std::string shown = testing::internal::GetCapturedStderr();
    Log::SetEcho(echo);
    EXPECT_EQ(shown, "[warning] a\\x1b[2Jb\\nforged\\r\\tc\\x7f\\x00d \\x1b é\n");
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().text, text);
}

}  // namespace
}  // namespace fd
