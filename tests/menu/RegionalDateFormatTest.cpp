#include <gtest/gtest.h>

#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

#include "menu/RegionalDateFormat.h"

namespace fd {
namespace {

std::optional<std::locale> Named(const char* name) {
    try {
        return std::locale(name);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

TEST(RegionalDateFormat, ClassicLocaleWritesShortDateAndTimeWithSeconds) {
    const RegionalDateFormat format(std::locale::classic());
    EXPECT_EQ(format.Format({2026, 12, 24, 18, 5, 9}), "12/24/26 18:05:09");
    EXPECT_EQ(format.Format({2024, 2, 29, 0, 0, 0}), "02/29/24 00:00:00");
}

TEST(RegionalDateFormat, ReadsBackWhatItWrites) {
    const RegionalDateFormat classic(std::locale::classic());
    for (const LocalDateTime t :
         {LocalDateTime{2026, 12, 24, 18, 5, 9}, LocalDateTime{2000, 1, 1, 0, 0, 0},
          LocalDateTime{2024, 2, 29, 23, 59, 59}}) {
        EXPECT_EQ(classic.Parse(classic.Format(t)), t) << classic.Format(t);
    }
    // Named locales are tried where the machine has them.
    for (const char* name : {"de_DE.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8"}) {
        const auto locale = Named(name);
        if (!locale) continue;
        const RegionalDateFormat format(*locale);
        const LocalDateTime t{2026, 12, 24, 18, 5, 9};
        EXPECT_EQ(format.Parse(format.Format(t)), t) << name << ": " << format.Format(t);
    }
}

TEST(RegionalDateFormat, TextsInAnyOtherFormReadAsNothing) {
    const RegionalDateFormat format(std::locale::classic());
    for (const char* text : {
             "", "garbage",
             "24.12.2026 18:05:09",      // another region's form
             "12/24/2026 18:05:09",      // four-digit year where the region writes two
             "12/24/26 18:05",           // no seconds
             "12/24/26 18:05:09 extra",  // trailing text
             " 12/24/26 18:05:09",       // leading space
             "02/30/26 10:00:00",        // no such day
             "13/01/26 10:00:00",        // no such month
             "12/24/26 24:00:00",        // no such hour
             "1/2/26 3:04:05",           // fields not padded as the region writes them
         }) {
        EXPECT_EQ(format.Parse(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(RegionalDateFormat, AnotherRegionsTextIsUnreadable) {
    const auto german = Named("de_DE.UTF-8");
    if (!german) GTEST_SKIP() << "no German locale on this machine";
    const RegionalDateFormat classic(std::locale::classic());
    const RegionalDateFormat de(*german);
    const LocalDateTime t{2026, 12, 24, 18, 5, 9};
    EXPECT_EQ(classic.Parse(de.Format(t)), std::nullopt);
    EXPECT_EQ(de.Parse(classic.Format(t)), std::nullopt);
}

}  // namespace
}  // namespace fd
