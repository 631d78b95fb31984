/*
 * Tests calendar arithmetic on local date-times and the clocks that shift a reading by an offset
 * in hours. Exact expectations use literal dates or a FixedLocalClock with a given start, so they
 * do not depend on when the test runs. The SystemLocalClock is checked for validity and for a
 * range instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/io/FixedLocalClock.h"
#include "platform/io/LocalDateTime.h"
#include "platform/io/SystemLocalClock.h"

namespace fd {
namespace {

TEST(LocalDateTimeTest, TextFormReadsBack) {
    const LocalDateTime cases[] = {{2024, 5, 1, 7, 30, 5},
                                   {1999, 12, 31, 23, 59, 59},
                                   {2024, 2, 29, 0, 0, 0},
                                   {1, 1, 1, 0, 0, 0}};
    // Parsing must undo formatting; year 1 needs zero padding to four digits, as its exact text
    // below shows.
    for (const LocalDateTime& t : cases) {
        const std::string text = FormatLocalDateTime(t);
        EXPECT_EQ(ParseLocalDateTime(text), t) << text;
    }
    EXPECT_EQ(FormatLocalDateTime({2024, 5, 1, 7, 30, 5}), "2024-05-01T07:30:05");
    EXPECT_EQ(FormatLocalDateTime({1, 1, 1, 0, 0, 0}), "0001-01-01T00:00:00");
}

TEST(LocalDateTimeTest, BrokenDownTimeBothWays) {
    const std::tm tm = ToTm({2024, 5, 1, 7, 30, 5});
    // std::tm counts years from 1900, and months and days of the year from 0. Here 2024 - 1900 =
    // 124, May is 4, and the 31 + 29 + 31 + 30 days before 1 May give 121.
    EXPECT_EQ(tm.tm_year, 124);
    EXPECT_EQ(tm.tm_mon, 4);
    EXPECT_EQ(tm.tm_mday, 1);
    EXPECT_EQ(tm.tm_wday, 3);  // a Wednesday
    EXPECT_EQ(tm.tm_yday, 121);
    EXPECT_EQ(ToTm({1969, 12, 31, 0, 0, 0}).tm_wday, 3);
    EXPECT_EQ(FromTm(tm), (LocalDateTime{2024, 5, 1, 7, 30, 5}));

    std::tm leap = tm;
    // std::tm allows 60 for a leap second, which the conversion brings down to 59.
    leap.tm_sec = 60;
    EXPECT_EQ(FromTm(leap).second, 59);
    std::tm huge = tm;
    // Adding 1900 to the largest int would overflow, so the conversion has to end in an invalid
    // value instead.
    huge.tm_year = std::numeric_limits<int>::max();
    EXPECT_FALSE(IsValid(FromTm(huge)));
}

TEST(LocalDateTimeTest, UnreadableTextGivesNothing) {
    // Covers missing parts, wrong separators, out-of-range fields, impossible dates, missing
    // padding, and text before or after an otherwise good value.
    for (const char* text : {"", "2024-05-01", "2024-05-01T07:30", "2024-05-01 07:30:05",
                             "2024-13-01T07:30:05", "2024-02-30T07:30:05", "2023-02-29T07:30:05",
                             "2024-05-01T24:00:00", "2024-05-01T07:60:00", "24-05-01T07:30:05",
                             " 2024-05-01T07:30:05", "2024-05-01T07:30:05 PM", "2024-5-1T7:30:05",
                             "0000-05-01T07:30:05", "2024-05-01T07:30:-5", "05/01/2024 07:30:05"}) {
        EXPECT_FALSE(ParseLocalDateTime(text).has_value()) << '"' << text << '"';
    }
}

TEST(LocalDateTimeTest, WholeDaysTruncateTowardsZero) {
    const LocalDateTime from{2024, 2, 28, 10, 0, 0};
    struct Case {
        LocalDateTime to;
        std::int64_t days;
    };
    const Case cases[] = {
        {{2024, 2, 29, 9, 59, 59}, 0},   // 23:59:59 later
        {{2024, 2, 29, 10, 0, 0}, 1},    // exactly a day, into a leap day
        {{2024, 3, 1, 10, 0, 0}, 2},     // over the leap day
        {{2024, 2, 27, 10, 0, 1}, 0},    // less than a day earlier
        {{2024, 2, 27, 10, 0, 0}, -1},   // a day earlier
        {{2025, 2, 28, 10, 0, 0}, 366},  // a leap year later
        {{2023, 2, 28, 10, 0, 0}, -365},
    };
    for (const Case& c : cases) {
        // One second short of a day gives 0 whether the date is later or earlier; rounding down
        // would give -1 for the earlier one.
        EXPECT_EQ(WholeDaysBetween(from, c.to), c.days) << FormatLocalDateTime(c.to);
    }
}

TEST(LocalDateTimeTest, AddingSecondsCrossesCalendarBoundaries) {
    EXPECT_EQ(AddSeconds({2023, 12, 31, 23, 59, 59}, 1), (LocalDateTime{2024, 1, 1, 0, 0, 0}));
    EXPECT_EQ(AddSeconds({2024, 3, 1, 0, 0, 0}, -1), (LocalDateTime{2024, 2, 29, 23, 59, 59}));
    EXPECT_EQ(AddSeconds({1970, 1, 1, 0, 0, 0}, -86400), (LocalDateTime{1969, 12, 31, 0, 0, 0}));
    // 2100 is divisible by 100 but not by 400, so it has no 29 February.
    EXPECT_EQ(AddSeconds({2100, 2, 28, 12, 0, 0}, 86400), (LocalDateTime{2100, 3, 1, 12, 0, 0}));
}

TEST(LocalClockTest, OffsetMovesTheReadingByFractionalAndNegativeHours) {
    FixedLocalClock clock({2024, 5, 1, 10, 0, 0});
    clock.MoveOffsetHours(24);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 5, 2, 10, 0, 0}));
    clock.MoveOffsetHours(-0.5);
    // The moves add up: 24 - 0.5 = 23.5 hours after the start.
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 5, 2, 9, 30, 0}));
    clock.MoveOffsetHours(-23.99);  // 36 seconds short of the start
    // 23.5 - 23.99 = -0.49 hours, which is 29 minutes 24 seconds before 10:00:00.
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 5, 1, 9, 30, 36}));
    // Setting replaces the offset instead of adding to it, so the reading is 48 hours before the
    // start, not before the last reading.
    clock.SetOffsetHours(-48);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 4, 29, 10, 0, 0}));
    EXPECT_DOUBLE_EQ(clock.offsetHours(), -48.0);
}

TEST(LocalClockTest, AnImpossibleOffsetIsRefusedAndTheOldOneKept) {
    FixedLocalClock clock;
    clock.SetOffsetHours(5);
    // Comparisons such as "greater than the maximum" are false for NaN, so it needs its own case
    // beside the too-large values.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300,
                       LocalClock::kMaxOffsetHours + 1.0}) {
        EXPECT_THROW(clock.SetOffsetHours(bad), std::invalid_argument) << bad;
        EXPECT_THROW(clock.MoveOffsetHours(bad), std::invalid_argument) << bad;
        EXPECT_DOUBLE_EQ(clock.offsetHours(), 5.0);
    }
    try {
        clock.SetOffsetHours(-1e300);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "clock offset of -1e+300 hours is out of range (at most 1756800 either way)");
    }
}

TEST(LocalClockTest, SystemClockGivesAValidReadingMovedByItsOffset) {
    SystemLocalClock clock;
    const LocalDateTime now = clock.Now();
    EXPECT_TRUE(IsValid(now)) << FormatLocalDateTime(now);
    clock.SetOffsetHours(48);
    const std::int64_t moved = SecondsBetween(now, clock.Now());
    // Two days, give or take a daylight-saving hour and a ticking second.
    EXPECT_GE(moved, 47 * 3600);
    // 48 hours are 172800 seconds; the two bounds accept 169200 to 176402.
    EXPECT_LE(moved, 49 * 3600 + 2);
}

}  // namespace
}  // namespace fd
