/*
 * Feeds strings with control characters and malformed UTF-8 to PrintableText and compares the
 * escaped text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/io/PrintableText.h"

namespace fd {
namespace {

TEST(PrintableTextTest, ControlCharactersAndBadBytesAreShownByTheirCode) {
    // The zero-byte case passes its length, 7, since a plain literal would stop at the zero. The
    // C1 literal is split so that the hex escape does not swallow the following "2".
    const std::pair<std::string, std::string> cases[] = {
        {"plain /path/Data.dat", "plain /path/Data.dat"},
        {"Zahak \xe2\x98\x85 \xc3\xa9", "Zahak \xe2\x98\x85 \xc3\xa9"},  // UTF-8 stays
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"csi\xc2\x9b"
         "2J",
         "csi\\xc2\\x9b2J"},               // a C1 control
        {"cut\xe2\x98", "cut\\xe2\\x98"},  // a sequence cut short
        {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},
        {"\xed\xa0\x80 surrogate", "\\xed\\xa0\\x80 surrogate"},
        {"\xf4\x90\x80\x80 too high", "\\xf4\\x90\\x80\\x80 too high"},
        {"\xff", "\\xff"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PrintableText(in), out) << out;
}

}  // namespace
}  // namespace fd
