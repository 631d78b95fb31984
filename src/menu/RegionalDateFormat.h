// The text form of a local date and time in the player's regional settings: the short date,
// a space, then the time, as the C library writes them ("%x %X": "12/24/26 18:05:09" in the
// classic locale, "24.12.2026 18:05:09" in a German one, "12/24/2026 06:05:09 PM" in a US
// one, "24/12/2569 18:05:09" with the Buddhist era in a Thai one).
//
// Texts are read back with the same regional rules. The forms the C library writes are far
// more varied than what std::get_time reads (days padded with a space, hours without a
// leading zero, era years, local words for AM and PM, native digits, time-zone names,
// trailing spaces), so reading follows the region's own date and time patterns conversion by
// conversion: each field is matched against the texts the C library writes for its possible
// values, and the date found must write the very text that was read.
//
// Some regions' form cannot give the same second back (no seconds in the time, a 12-hour clock
// without AM/PM words, a two-digit year outside 1969 .. 2068). There, and for any date whose
// regional text does not read back, the fixed form of LocalDateTime is written instead
// ("2026-12-24T18:05:09"); it has no space, so it is never taken for a regional text, and
// Parse reads it in every region.
//
// The daily reward keeps the time it last showed its panel in this form.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/LocalDateTime.h"

namespace fd {

class RegionalDateFormat {
  public:
    // The regional settings of a locale name: "C" is the classic locale, "" the environment's
    // (LC_ALL, LC_TIME, LANG). Throws std::runtime_error when the locale cannot be loaded.
    explicit RegionalDateFormat(const std::string& localeName);
    static RegionalDateFormat Classic() { return RegionalDateFormat("C"); }
    // The environment's regional settings, loaded once per run; the classic locale where the
    // one set cannot be loaded (logged once as a warning).
    static const RegionalDateFormat& FromEnvironment();

    // The value must be valid (see IsValid).
    std::string Format(const LocalDateTime& t) const;
    // What Format wrote for some valid date and time, in this region or as the fixed form;
    // anything else (another region's text, a damaged one) gives nothing.
    std::optional<LocalDateTime> Parse(std::string_view text) const;

    // The C library's text of `t` in this region ("%x %X"), whether or not it reads back.
    std::string RegionalText(const LocalDateTime& t) const;
    // Whether this region's text is written: false where it cannot be read back to the
    // second, so the fixed form always is.
    bool writesRegionalText() const { return regionalReadsBack_; }

    // A piece of the region's pattern: literal text, or one conversion ("%d", "%-m", "%Ey",
    // "%p") and the field it writes.
    enum class Field {
        Literal,
        Day,
        Month,
        Year,
        Hour24,
        Hour12,
        AmPm,
        Minute,
        Second,
        Weekday,
        Constant
    };
    struct Token {
        Field field = Field::Literal;
        std::string text;
    };

  private:
    struct Reading;
    bool Match(std::size_t token, std::string_view rest, Reading& r) const;
    std::string Write(const char* conversion, const std::tm& tm) const;

    std::optional<LocalDateTime> ParseRegional(std::string_view text) const;

    std::shared_ptr<void> locale_;  // a locale_t holding the region's time category
    std::vector<Token> pattern_;    // "%x %X", expanded into literals and single fields
    bool regionalReadsBack_ = false;
};

}  // namespace fd
