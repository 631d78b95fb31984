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
    const std::tm tm = ToTm(t);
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
    const LocalDateTime t = FromTm(tm);
    if (!IsValid(t)) return std::nullopt;
    // Only the exact form the locale writes counts, so trailing text, a shifted field or a
    // lenient read never passes for a date.
    if (Format(t) != text) return std::nullopt;
    return t;
}

}  // namespace fd
