/*
 * Converts a local date and time between its fields, its fixed text, std::tm and a count of
 * seconds since 1970. Arithmetic goes through that count: DaysFromCivil turns the date into a day
 * number and CivilFromDays turns it back, so AddSeconds and the differences need no month or
 * leap-year handling of their own. The functions share no state. Only ParseLocalDateTime checks
 * its result with IsValid; the other conversions leave that to the caller.
 */
#include "platform/io/LocalDateTime.h"

#include <cstdio>

#include "platform/engine/Mathf.h"

namespace fd {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool IsLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `month` must be 1..12, since it indexes the table. February has 28 days in 1900 and 29 in 2000.
std::int32_t DaysInMonth(std::int32_t year, std::int32_t month) {
    static constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeap(year)) return 29;
    return kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, so a leap day comes last and January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0. 1 May gives (153 * 2 + 2) / 5 + 0 = 61, the 31 days of
    // March and 30 of April.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. 719468 is the day number of 1970-01-01 counted from 0000-03-01,
    // so that date gives 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, std::int64_t& m, std::int64_t& d) {
    z += 719468;
    // Division truncates towards zero; the shift makes it round down for negative days, so `doe`
    // stays in 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last day, 146096, gives (146096 - 100 +
    // 4 - 1) / 365 = 399 rather than 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Reads min..max digits at `pos`; advances `pos`.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t minDigits,
                std::size_t maxDigits, std::int32_t& out) {
    std::int32_t value = 0;
    std::size_t n = 0;
    while (pos < text.size() && n < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++n;
    }
    out = value;
    return n >= minDigits;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

bool IsValid(const LocalDateTime& t) {
    // The month is checked before DaysInMonth uses it as an index.
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::string FormatLocalDateTime(const LocalDateTime& t) {
    // Holds even an invalid value: six numbers of up to 11 characters, five separators and the
    // terminator take 72.
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text) {
    LocalDateTime t;
    std::size_t pos = 0;
    // Stops at the first mismatch. Equal minimum and maximum widths refuse "2024-5-01" at the
    // month.
    const bool read = ReadNumber(text, pos, 4, 4, t.year) && Expect(text, pos, '-') &&
                      ReadNumber(text, pos, 2, 2, t.month) && Expect(text, pos, '-') &&
                      ReadNumber(text, pos, 2, 2, t.day) && Expect(text, pos, 'T') &&
                      ReadNumber(text, pos, 2, 2, t.hour) && Expect(text, pos, ':') &&
                      ReadNumber(text, pos, 2, 2, t.minute) && Expect(text, pos, ':') &&
                      ReadNumber(text, pos, 2, 2, t.second);
    if (!read || pos != text.size() || !IsValid(t)) return std::nullopt;
    return t;
}

std::tm ToTm(const LocalDateTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
    // The remainder is -6..6, and adding 11 makes it positive. Day 0 gives 4 (Thursday), day -1
    // gives 3 (Wednesday).
    tm.tm_wday = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    tm.tm_yday = static_cast<int>(days - DaysFromCivil(t.year, 1, 1));
    return tm;
}

LocalDateTime FromTm(const std::tm& tm) {
    LocalDateTime t;
    // Widened before the addition, which could overflow an int for an extreme tm_year.
    t.year = Mathf::SaturateToInt32(static_cast<std::int64_t>(tm.tm_year) + 1900);
    t.month = Mathf::SaturateToInt32(static_cast<std::int64_t>(tm.tm_mon) + 1);
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    return t;
}

std::int64_t ToCalendarSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600LL +
           t.minute * 60LL + t.second;
}

LocalDateTime FromCalendarSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // Before 1970 the remainder is negative and borrows a day: -1 becomes day -1 with 86399
    // seconds, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        days -= 1;
    }
    std::int64_t y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    LocalDateTime t;
    t.year = static_cast<std::int32_t>(y);
    t.month = static_cast<std::int32_t>(m);
    t.day = static_cast<std::int32_t>(d);
    t.hour = static_cast<std::int32_t>(rest / 3600);
    t.minute = static_cast<std::int32_t>(rest % 3600 / 60);
    t.second = static_cast<std::int32_t>(rest % 60);
    return t;
}

LocalDateTime AddSeconds(const LocalDateTime& t, std::int64_t seconds) {
    return FromCalendarSeconds(ToCalendarSeconds(t) + seconds);
}

std::int64_t SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return ToCalendarSeconds(to) - ToCalendarSeconds(from);
}

// Counts full 24-hour spans, not changes of date: from 23:00 to 01:00 the next day is 0.
std::int64_t WholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return SecondsBetween(from, to) / kSecondsPerDay;
}

}  // namespace fd
