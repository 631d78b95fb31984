#include "menu/RegionalDateFormat.h"

#include <ctime>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Log.h"

namespace fd {

namespace {

constexpr const char* kPattern = "%x %X";

}  // namespace

RegionalDateFormat RegionalDateFormat::FromEnvironment() {
    // Read once per run: the environment does not change under a running game.
    static const std::locale environment = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error& e) {
            Log::Warning(std::string("the regional settings cannot be loaded (") + e.what() +
                         "); dates are written in the classic form");
            return std::locale::classic();
        }
    }();
    return RegionalDateFormat(environment);
}

std::string RegionalDateFormat::Format(const LocalDateTime& t) const {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    // The weekday and day of the year, for locales whose short date names them.
    const std::int64_t days = ToCalendarSeconds(t) / 86400;
    tm.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    tm.tm_yday = static_cast<int>(days - ToCalendarSeconds({t.year, 1, 1, 0, 0, 0}) / 86400);
    std::ostringstream out;
    out.imbue(locale_);
    out << std::put_time(&tm, kPattern);
    return out.str();
}

std::optional<LocalDateTime> RegionalDateFormat::Parse(std::string_view text) const {
    std::tm tm{};
    tm.tm_mday = 0;  // a read that sets no day leaves an impossible date
    std::istringstream in{std::string(text)};
    in.imbue(locale_);
    in >> std::get_time(&tm, kPattern);
    if (in.fail()) return std::nullopt;
    // Out-of-range fields are refused before the arithmetic below could overflow.
    if (tm.tm_year < 1 - 1900 || tm.tm_year > 9999 - 1900 || tm.tm_mon < 0 || tm.tm_mon > 11) {
        return std::nullopt;
    }
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    if (!IsValid(t)) return std::nullopt;
    // Only the exact form the locale writes counts, so trailing text, a shifted field or a
    // lenient read never passes for a date.
    if (Format(t) != text) return std::nullopt;
    return t;
}

}  // namespace fd
