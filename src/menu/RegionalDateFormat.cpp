#include "menu/RegionalDateFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <stdexcept>

#include "platform/engine/Log.h"

namespace fd {

namespace {

using Field = RegionalDateFormat::Field;

locale_t Handle(const std::shared_ptr<void>& locale) {
    return static_cast<locale_t>(locale.get());
}

// Years a conversion may stand for, in the order they are tried: a two-digit year reads as
// 1969 .. 2068 first, as the C library's own reader does.
const std::vector<std::int32_t>& YearCandidates() {
    static const std::vector<std::int32_t> years = [] {
        std::vector<std::int32_t> v;
        for (std::int32_t y = 1969; y <= 2199; ++y) v.push_back(y);
        for (std::int32_t y = 1900; y < 1969; ++y) v.push_back(y);
        return v;
    }();
    return years;
}

// Dates whose texts must all read back before a region's form is written at all, so that
// a region does not switch forms with the time of day or the season.
constexpr std::array<LocalDateTime, 6> kProbes{{{2026, 12, 24, 18, 5, 9},
                                                {2000, 1, 1, 0, 0, 0},
                                                {2024, 2, 29, 12, 0, 0},
                                                {2019, 5, 1, 11, 59, 59},
                                                {2031, 7, 15, 23, 59, 59},
                                                {1999, 12, 31, 1, 2, 3}}};

}  // namespace

// What the fields read so far stand for.
struct RegionalDateFormat::Reading {
    std::optional<std::int32_t> year, month, day, hour24, hour12, minute, second, weekday;
    std::optional<bool> pm;

    // The broken-down time the C library writes from: the fields read so far, the rest at
    // 2000-01-01 00:00:00.
    std::tm Tm() const {
        const LocalDateTime t{year.value_or(2000), month.value_or(1),  day.value_or(1),
                              Hour().value_or(0),  minute.value_or(0), second.value_or(0)};
        // A day past its month (read before the month) only gives a weekday of no meaning.
        std::tm tm = ToTm(t);
        if (weekday) tm.tm_wday = *weekday;
        return tm;
    }
    std::optional<std::int32_t> Hour() const {
        if (hour24) return hour24;
        if (hour12) return *hour12 % 12 + (pm.value_or(false) ? 12 : 0);
        if (pm) return *pm ? 12 : 0;
        return std::nullopt;
    }
};

namespace {

// The field a single conversion writes; Literal for one the reader does not know.
Field FieldOf(char conversion) {
    static constexpr std::pair<std::string_view, Field> kFields[] = {
        {"de", Field::Day},      {"mbBh", Field::Month}, {"YyCGg", Field::Year},
        {"Hk", Field::Hour24},   {"Il", Field::Hour12},  {"pP", Field::AmPm},
        {"M", Field::Minute},    {"S", Field::Second},   {"aAuw", Field::Weekday},
        {"Zz", Field::Constant},
    };
    for (const auto& [letters, field] : kFields) {
        if (letters.find(conversion) != std::string_view::npos) return field;
    }
    return Field::Literal;
}

// What a composite conversion stands for: the locale's own pattern (E: its era pattern, where
// it has one) or the fixed expansion the C library uses.
std::optional<std::string> CompositeOf(locale_t locale, char conversion, char modifier) {
    const auto langinfo = [locale](nl_item item, nl_item era, const char* otherwise) {
        const char* text = era != 0 ? nl_langinfo_l(era, locale) : nullptr;
        if (text == nullptr || *text == '\0') text = nl_langinfo_l(item, locale);
        return std::string(text != nullptr && *text != '\0' ? text : otherwise);
    };
    const bool e = modifier == 'E';
    switch (conversion) {
        case 'x':
            return langinfo(D_FMT, e ? ERA_D_FMT : 0, "%m/%d/%y");
        case 'X':
            return langinfo(T_FMT, e ? ERA_T_FMT : 0, "%H:%M:%S");
        case 'c':
            return langinfo(D_T_FMT, e ? ERA_D_T_FMT : 0, "%a %b %e %H:%M:%S %Y");
        case 'r':
            return langinfo(T_FMT_AMPM, 0, "%I:%M:%S %p");
        case 'D':
            return "%m/%d/%y";
        case 'F':
            return "%Y-%m-%d";
        case 'T':
            return "%H:%M:%S";
        case 'R':
            return "%H:%M";
        case '%':
            return "%%";
        default:
            return std::nullopt;
    }
}

// Appends the conversions of `format` to `out`, composite ones ("%x", "%T", "%r", ...)
// expanded into their parts. False for a conversion the reader does not know.
bool Expand(locale_t locale, std::string_view format, int depth,
            std::vector<RegionalDateFormat::Token>& out) {
    if (depth > 4) return false;
    const auto literal = [&out](std::string_view text) {
        if (!out.empty() && out.back().field == Field::Literal) {
            out.back().text += text;
        } else {
            out.push_back({Field::Literal, std::string(text)});
        }
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            literal(format.substr(i, 1));
            continue;
        }
        const std::size_t start = i++;
        while (i < format.size() && std::string_view("_-0^#").find(format[i]) != std::string::npos)
            ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        char modifier = 0;
        if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) modifier = format[i++];
        if (i >= format.size()) return false;
        const char conversion = format[i];
        if (conversion == '%' || conversion == 'n' || conversion == 't') {
            literal(conversion == '%' ? "%" : conversion == 'n' ? "\n" : "\t");
        } else if (const std::optional<std::string> composite =
                       CompositeOf(locale, conversion, modifier)) {
            if (!Expand(locale, *composite, depth + 1, out)) return false;
        } else if (const Field field = FieldOf(conversion); field != Field::Literal) {
            out.push_back({field, std::string(format.substr(start, i - start + 1))});
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

RegionalDateFormat::RegionalDateFormat(const std::string& localeName) {
    locale_t locale = newlocale(LC_TIME_MASK, localeName.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        throw std::runtime_error("the regional settings \"" + localeName + "\" cannot be loaded");
    }
    locale_ = std::shared_ptr<void>(locale, [](void* l) { freelocale(static_cast<locale_t>(l)); });
    if (!Expand(locale, "%x %X", 0, pattern_)) pattern_.clear();
    regionalReadsBack_ = !pattern_.empty();
    for (const LocalDateTime& probe : kProbes) {
        if (!regionalReadsBack_) break;
        regionalReadsBack_ = ParseRegional(RegionalText(probe)) == probe;
    }
}

const RegionalDateFormat& RegionalDateFormat::FromEnvironment() {
    // Read once per run: the environment does not change under a running game.
    static const RegionalDateFormat environment = [] {
        try {
            return RegionalDateFormat("");
        } catch (const std::runtime_error& e) {
            Log::Warning(std::string(e.what()) + "; dates are written in the classic form");
            return Classic();
        }
    }();
    return environment;
}

std::string RegionalDateFormat::Write(const char* conversion, const std::tm& tm) const {
    std::array<char, 512> buffer{};
    const std::size_t n =
        strftime_l(buffer.data(), buffer.size(), conversion, &tm, Handle(locale_));
    return std::string(buffer.data(), n);
}

std::string RegionalDateFormat::RegionalText(const LocalDateTime& t) const {
    return Write("%x %X", ToTm(t));
}

std::string RegionalDateFormat::Format(const LocalDateTime& t) const {
    if (regionalReadsBack_) {
        std::string text = RegionalText(t);
        if (ParseRegional(text) == t) return text;
    }
    return FormatLocalDateTime(t);
}

std::optional<LocalDateTime> RegionalDateFormat::Parse(std::string_view text) const {
    if (std::optional<LocalDateTime> t = ParseRegional(text)) return t;
    return ParseLocalDateTime(text);
}

bool RegionalDateFormat::Match(std::size_t token, std::string_view rest, Reading& r) const {
    if (token == pattern_.size()) return rest.empty();
    const Token& t = pattern_[token];
    if (t.field == Field::Literal) {
        return rest.starts_with(t.text) && Match(token + 1, rest.substr(t.text.size()), r);
    }
    // Tries one value of the field: the text the C library writes for it must come next.
    const auto attempt = [&](auto assign) {
        Reading next = r;
        assign(next);
        const std::string written = Write(t.text.c_str(), next.Tm());
        if (!rest.starts_with(written)) return false;
        if (!Match(token + 1, rest.substr(written.size()), next)) return false;
        r = next;
        return true;
    };
    // Tries the values a field may take, in order; only the one read before, where it was.
    const auto values = [&](std::optional<std::int32_t> Reading::*field,
                            const std::vector<std::int32_t>& candidates) {
        if ((r.*field).has_value()) {
            const std::int32_t known = *(r.*field);
            return attempt([&](Reading& n) { n.*field = known; });
        }
        for (const std::int32_t v : candidates) {
            if (attempt([&](Reading& n) { n.*field = v; })) return true;
        }
        return false;
    };
    struct Span {
        Field field;
        std::optional<std::int32_t> Reading::*member;
        std::int32_t first;
        std::int32_t last;
    };
    static constexpr Span kSpans[] = {
        {Field::Day, &Reading::day, 1, 31},        {Field::Month, &Reading::month, 1, 12},
        {Field::Minute, &Reading::minute, 0, 59},  {Field::Second, &Reading::second, 0, 59},
        {Field::Weekday, &Reading::weekday, 0, 6}, {Field::Hour24, &Reading::hour24, 0, 23},
        {Field::Hour12, &Reading::hour12, 1, 12},
    };
    for (const Span& span : kSpans) {
        if (span.field == t.field) {
            std::vector<std::int32_t> candidates;
            for (std::int32_t v = span.first; v <= span.last; ++v) candidates.push_back(v);
            return values(span.member, candidates);
        }
    }
    switch (t.field) {
        case Field::Year:
            return values(&Reading::year, YearCandidates());
        case Field::AmPm:
            for (const bool pm : {false, true}) {
                if (r.pm && *r.pm != pm) continue;
                if (r.hour24 && (*r.hour24 >= 12) != pm) continue;
                if (attempt([pm](Reading& n) { n.pm = pm; })) return true;
            }
            return false;
        case Field::Constant:
            return attempt([](Reading&) {});
        default:  // the literals, and the fields of the spans above
            return false;
    }
}

std::optional<LocalDateTime> RegionalDateFormat::ParseRegional(std::string_view text) const {
    if (pattern_.empty()) return std::nullopt;
    Reading r;
    if (!Match(0, text, r)) return std::nullopt;
    const std::optional<std::int32_t> hour = r.Hour();
    if (!r.year || !r.month || !r.day || !hour || !r.minute || !r.second) return std::nullopt;
    const LocalDateTime t{*r.year, *r.month, *r.day, *hour, *r.minute, *r.second};
    // Only the exact text the region writes for that date counts, so a shifted field, a
    // weekday that does not fit or a lenient read never passes for a date.
    if (!IsValid(t) || RegionalText(t) != text) return std::nullopt;
    return t;
}

}  // namespace fd
