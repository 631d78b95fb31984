#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "menu/RegionalDateFormat.h"

namespace fd {
namespace {

// Dates that catch the forms' corners: midnight, noon and the hours around them on a 12-hour
// clock, single-digit days, months and hours, a leap day, the last second of a year, and the
// era changes of the calendars that count years by eras.
const LocalDateTime kDates[] = {
    {2026, 12, 24, 18, 5, 9},  {2026, 1, 5, 0, 0, 0},      {2026, 3, 7, 12, 0, 0},
    {2026, 6, 9, 12, 59, 59},  {2026, 9, 1, 1, 1, 1},      {2026, 10, 31, 23, 59, 59},
    {2024, 2, 29, 11, 59, 59}, {1999, 12, 31, 23, 59, 59}, {2000, 1, 1, 0, 0, 0},
    {2019, 4, 30, 9, 30, 0},   {2019, 5, 1, 21, 30, 0},    {1989, 1, 8, 7, 0, 5},
};

TEST(RegionalDateFormat, ClassicLocaleWritesShortDateAndTimeWithSeconds) {
    const RegionalDateFormat classic = RegionalDateFormat::Classic();
    EXPECT_TRUE(classic.writesRegionalText());
    EXPECT_EQ(classic.Format({2026, 12, 24, 18, 5, 9}), "12/24/26 18:05:09");
    EXPECT_EQ(classic.Format({2024, 2, 29, 0, 0, 0}), "02/29/24 00:00:00");
    for (const LocalDateTime& t : kDates) {
        EXPECT_EQ(classic.Parse(classic.Format(t)), t) << classic.Format(t);
    }
}

TEST(RegionalDateFormat, ADateTheRegionCannotWriteBackTakesTheFixedForm) {
    const RegionalDateFormat classic = RegionalDateFormat::Classic();
    // Two digits of year read as 1969 .. 2068: a later year is written in the fixed form.
    EXPECT_EQ(classic.Format({2100, 3, 1, 8, 0, 0}), "2100-03-01T08:00:00");
    EXPECT_EQ(classic.Parse("2100-03-01T08:00:00"), (LocalDateTime{2100, 3, 1, 8, 0, 0}));
}

TEST(RegionalDateFormat, TextsInAnyOtherFormReadAsNothing) {
    const RegionalDateFormat format = RegionalDateFormat::Classic();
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
             "2026-12-24 18:05:09",      // the fixed form with a space
             "2026-02-30T10:00:00",      // the fixed form of no such day
         }) {
        EXPECT_EQ(format.Parse(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(RegionalDateFormat, AnUnknownRegionCannotBeLoaded) {
    EXPECT_THROW(RegionalDateFormat("xx_NOWHERE.UTF-8"), std::runtime_error);
}

// The locales the C library ships, built by tests/menu/build_locales.sh into LOCPATH; the
// test is skipped where the folder was not given.
std::vector<std::string> ShippedLocales() {
    const char* path = std::getenv("LOCPATH");
    std::vector<std::string> names;
    if (path == nullptr || !std::filesystem::is_directory(path)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (std::filesystem::exists(entry.path() / "LC_TIME"))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShippedLocales, EveryRegionReadsBackWhatItWritesToTheSecond) {
    const std::vector<std::string> names = ShippedLocales();
    if (names.empty()) GTEST_SKIP() << "LOCPATH names no folder of built locales";
    std::vector<std::string> fixed;
    for (const std::string& name : names) {
        const RegionalDateFormat format(name);
        if (!format.writesRegionalText()) fixed.push_back(name);
        for (const LocalDateTime& t : kDates) {
            const std::string text = format.Format(t);
            EXPECT_EQ(format.Parse(text), t) << name << ": \"" << text << "\"";
        }
    }
    std::string list;
    for (const std::string& name : fixed) list += " " + name;
    std::cout << names.size() << " regions, " << names.size() - fixed.size()
              << " write their own text; the fixed form in:" << list << "\n";
}

TEST(ShippedLocales, FormsTheStandardReaderMissedAreWrittenAndReadInTheRegionsOwnText) {
    if (ShippedLocales().empty()) GTEST_SKIP() << "LOCPATH names no folder of built locales";
    // What each region writes for 2026-01-05 07:08:09. The standard reader read none of the
    // first four back, which made the daily reward due at every start there.
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"th_TH.UTF-8", "05/01/2569 07:08:09"},             // Buddhist era year
        {"hi_IN.UTF-8", "5/1/26 07:08:09 पूर्वाह्न "},         // unpadded, local AM, zone
        {"ar_SA.UTF-8", "الإثنين  5 يناير 2026  7:08:09"},  // names, space-padded fields
        {"fa_IR.UTF-8", "۲۶/۰۱/۰۵ ۰۷:۰۸:۰۹"},               // native digits
        {"my_MM.UTF-8", "၂၀၂၆ ဇန် ၀၅ တနင်္လာ ၀၇:၀၈:၀၉ နံနက်"},   // digits, names and AM
        {"am_ET.UTF-8", "05/01/2026  7:08:09 ጡዋት"},
        {"en_PH.UTF-8", "Monday, 05 January, 2026 07:08:09 AM "},
        {"ta_IN.UTF-8", "5/1/26 காலை 07:08:09 "},  // AM before the hour
        {"de_DE.UTF-8", "05.01.2026 07:08:09"},
    };
    const LocalDateTime t{2026, 1, 5, 7, 8, 9};
    for (const auto& c : cases) {
        const RegionalDateFormat format(c.locale);
        EXPECT_TRUE(format.writesRegionalText()) << c.locale;
        EXPECT_EQ(format.Format(t), c.text) << c.locale;
        EXPECT_EQ(format.Parse(c.text), t) << c.locale;
    }
}

}  // namespace
}  // namespace fd
