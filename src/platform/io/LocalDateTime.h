// A local calendar date and time of day, as the player's device shows it, and its text form.
//
// The fixed text form is "YYYY-MM-DDTHH:MM:SS" (24-hour clock, fields zero-padded), e.g.
// "2024-05-01T07:30:05". It is not taken from the process locale, so a stored text always
// reads back the same.
// Arithmetic treats the value as a plain calendar reading without a time zone: a day
// between two readings is 24 hours of their wall-clock difference.
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace fd {

struct LocalDateTime {
    std::int32_t year = 1970;
    std::int32_t month = 1;   // 1..12
    std::int32_t day = 1;     // 1..days of the month
    std::int32_t hour = 0;    // 0..23
    std::int32_t minute = 0;  // 0..59
    std::int32_t second = 0;  // 0..59
    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

// Whether every field is in range (years 1..9999, real calendar days).
bool IsValid(const LocalDateTime& t);

// "YYYY-MM-DDTHH:MM:SS". The value must be valid; an invalid one is formatted as it stands.
std::string FormatLocalDateTime(const LocalDateTime& t);
// Reads the text form back, exactly as written: four digits of year, two of every other
// field. Nothing else may surround it; an unreadable text or an impossible date gives nothing.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);

// The C library's broken-down time of a valid value (weekday and day of the year filled in,
// daylight saving unknown), and back. FromTm reads a leap second as the last second of its
// minute; fields out of any calendar's range saturate, so IsValid tells whether it was one.
std::tm ToTm(const LocalDateTime& t);
LocalDateTime FromTm(const std::tm& tm);

// Seconds since 1970-01-01 00:00:00 of the same calendar, and back.
std::int64_t ToCalendarSeconds(const LocalDateTime& t);
LocalDateTime FromCalendarSeconds(std::int64_t seconds);
LocalDateTime AddSeconds(const LocalDateTime& t, std::int64_t seconds);

// to - from in seconds.
std::int64_t SecondsBetween(const LocalDateTime& from, const LocalDateTime& to);
// Whole days of to - from, truncated towards zero (23:59:59 later gives 0, earlier gives 0).
std::int64_t WholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to);

}  // namespace fd
