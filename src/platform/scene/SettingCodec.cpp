/*
 * Turns values read from a scene file into C++ settings, throwing SettingError with the reason
 * when one does not fit. Each reader checks the value's kind before its range, and only then
 * converts. Vectors go through the float reader for each item, so they share its limits. Readers
 * take a resolver, but among those here only the ObjectRef one consults it.
 */
#include "platform/scene/SettingCodec.h"

#include <cmath>
#include <limits>

namespace fd {

namespace {

// Throws without a line, which leaves it 0 and so stands for the line of the value being read.
// Being noreturn, it lets callers carry on below as if the kind were proven.
[[noreturn]] void Expected(const char* what, const SceneValue& v) {
    throw SettingError(std::string("expected ") + what + ", got " + v.kindName());
}

double FiniteNumber(const SceneValue& v) {
    if (!v.isNumber()) Expected("a number", v);
    if (!std::isfinite(v.number())) throw SettingError("the number is not finite");
    return v.number();
}

// Returns -1 for a character that is no hex digit, so callers must test the result before
// combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float Component(const SceneValue& v) {
    const double d = FiniteNumber(v);
    // The component's own line is passed along because an array may spread over several lines.
    if (d < 0.0 || d > 1.0) throw SettingError("a colour component lies in 0..1", v.line());
    return static_cast<float>(d);
}

}  // namespace

bool SettingCodec<bool>::Read(const SceneValue& v, const ReferenceResolver&) {
    if (!v.isBool()) Expected("true or false", v);
    return v.boolean();
}

int SettingCodec<int>::Read(const SceneValue& v, const ReferenceResolver&) {
    if (!v.isNumber()) Expected("a whole number", v);
    if (!v.isIntegral()) throw SettingError("expected a whole number");
    const double d = v.number();
    // The check must precede the cast, since converting a double outside int's range is undefined.
    // Both limits are exact in a double, so the comparison loses nothing.
    if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
        d > static_cast<double>(std::numeric_limits<int>::max())) {
        throw SettingError("the number is out of range");
    }
    return static_cast<int>(d);
}

float SettingCodec<float>::Read(const SceneValue& v, const ReferenceResolver&) {
    const double d = FiniteNumber(v);
    // Finite doubles such as 1e39 still exceed what a float holds and are refused here.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw SettingError("the number is out of range");
    }
    return static_cast<float>(d);
}

double SettingCodec<double>::Read(const SceneValue& v, const ReferenceResolver&) {
    return FiniteNumber(v);
}

std::string SettingCodec<std::string>::Read(const SceneValue& v, const ReferenceResolver&) {
    if (!v.isString()) Expected("a string", v);
    return std::string(v.string());
}

Color SettingCodec<Color>::Read(const SceneValue& v, const ReferenceResolver&) {
    if (v.isString()) {
        const std::string_view s = v.string();
        // The size is tested first, so an empty string is never indexed. Both lengths are odd,
        // which guarantees that s[i + 1] exists in the loop below.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            throw SettingError("a colour is \"#rrggbb\" or \"#rrggbbaa\"");
        }
        // Alpha starts opaque and is overwritten only by a fourth pair: "#ff8000" gives 1,
        // 128/255, 0 and alpha 1.
        float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = HexDigit(s[i]);
            const int lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0)
                throw SettingError("\"" + std::string(s) + "\" is not a hexadecimal colour");
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (!v.isArray()) Expected("a colour (\"#rrggbb\" or [r, g, b, a])", v);
    const auto& items = v.items();
    if (items.size() != 3 && items.size() != 4) {
        throw SettingError("a colour has 3 or 4 components");
    }
    Color c{Component(items[0]), Component(items[1]), Component(items[2]), 1.0f};
    if (items.size() == 4) c.a = Component(items[3]);
    return c;
}

const ReferenceResolver& NoReferences() {
    static const struct None final : ReferenceResolver {
        GameObject* Resolve(std::string_view) const override { return nullptr; }
    } none;
    return none;
}

namespace {
// Fills `out` from an array of `least` to N numbers. Elements past the array's end keep what the
// caller put there.
template <std::size_t N>
void Components(const SceneValue& v, float (&out)[N], std::size_t least) {
    if (!v.isArray()) Expected("an array of numbers", v);
    const auto& items = v.items();
    if (items.size() < least || items.size() > N) {
        throw SettingError("expected " + std::to_string(least) +
                           (least == N ? "" : " to " + std::to_string(N)) + " numbers");
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        try {
            out[i] = SettingCodec<float>::Read(items[i], NoReferences());
        } catch (const SettingError& e) {
            // Rethrown with the item's line, as the float reader sets none.
            throw SettingError(e.what(), items[i].line());
        }
    }
}
}  // namespace

Vec2 SettingCodec<Vec2>::Read(const SceneValue& v, const ReferenceResolver&) {
    float c[2] = {0.0f, 0.0f};
    Components(v, c, 2);
    return {c[0], c[1]};
}

Vec3 SettingCodec<Vec3>::Read(const SceneValue& v, const ReferenceResolver&) {
    float c[3] = {0.0f, 0.0f, 0.0f};
    // Two numbers suffice; z then stays 0.
    Components(v, c, 2);
    return {c[0], c[1], c[2]};
}

std::string NameChoice(const std::string_view* names, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // For three names, i = 1 adds a comma and i = 2 adds "or".
        if (i > 0) text += i + 1 == count ? " or " : ", ";
        text += "\"" + std::string(names[i]) + "\"";
    }
    return text;
}

ObjectRef SettingCodec<ObjectRef>::Read(const SceneValue& v, const ReferenceResolver& refs) {
    if (v.isNull()) return {};
    if (!v.isString()) Expected("an object path", v);
    GameObject* o = refs.Resolve(v.string());
    // A null from the resolver gives an empty reference, not an error, so a file can be checked
    // before its objects exist.
    return o != nullptr ? o->ref() : ObjectRef{};
}

}  // namespace fd
