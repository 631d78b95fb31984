// The text form of a local date and time in the player's regional settings: the short date,
// a space, then the time with seconds, as the locale writes them ("12/24/26 18:05:09" in
// the classic locale, "24.12.2026 18:05:09" in a German one, "12/24/2026 06:05:09 PM" in a
// US one). Texts are read back with the same rules; a text in any other form (written under
// other regional settings, or damaged) reads as nothing.
//
// The daily reward keeps the time it last showed its panel in this form.
#pragma once

#include <locale>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/LocalDateTime.h"

namespace fd {

class RegionalDateFormat {
  public:
    explicit RegionalDateFormat(std::locale locale) : locale_(std::move(locale)) {}
    // The environment's locale (std::locale("")), read once per run; the classic locale
    // where none is set or the one set cannot be loaded (logged once as a warning).
    static RegionalDateFormat FromEnvironment();

    // The value must be valid (see IsValid).
    std::string Format(const LocalDateTime& t) const;
    // Nothing when the text is not exactly what Format writes for some valid date and time.
    std::optional<LocalDateTime> Parse(std::string_view text) const;

    const std::locale& locale() const { return locale_; }

  private:
    std::locale locale_;
};

}  // namespace fd
