// How a setting's value in a scene file becomes a C++ value. Each supported type has a
// SettingCodec<V> with `static V Read(const SceneValue&, const ReferenceResolver&)`, which
// throws SettingError (with the reason) when the value does not fit:
//
//   bool                 true / false
//   int, std::int32_t    a whole number in range
//   float, double        a finite number in range
//   std::string          a string (texts, clip names, fighter names, ...)
//   Color                "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] in 0..1
//   Vec2, Vec3           [x, y] / [x, y, z]
//   TextAlign            "left", "center" or "right"
//   FontStyle            "regular" or "bold"
//   any enumeration E    one of its names, given by specialising EnumNames<E>
//   ObjectRef            a path to an object of the scene ("Panel/MessagePanel") or null
//   BehaviourRef<T>      the same; the object must carry a T
//   std::vector<V>       an array of any of these
//
// A game type can be made a setting by specialising SettingCodec for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneValue.h"

namespace fd {

// A value refused; `line` is the line of the offending part (0: the value's own line).
class SettingError : public std::runtime_error {
  public:
    explicit SettingError(const std::string& why, int line = 0)
        : std::runtime_error(why), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

// Finds the objects that references in a file name.
class ReferenceResolver {
  public:
    virtual ~ReferenceResolver() = default;
    // The object `path` names among the objects the file builds (a path of names, matched
    // against the end of each object's path; it must name exactly one). Throws SettingError
    // when it names none or several. Returns nullptr while the file is only being checked,
    // before anything is built.
    virtual GameObject* Resolve(std::string_view path) const = 0;
};

// For values that hold no references: resolves every path to nullptr.
const ReferenceResolver& NoReferences();

template <class V, class = void>
struct SettingCodec;

template <>
struct SettingCodec<bool> {
    static bool Read(const SceneValue& v, const ReferenceResolver&);
};
template <>
struct SettingCodec<int> {
    static int Read(const SceneValue& v, const ReferenceResolver&);
};
template <>
struct SettingCodec<float> {
    static float Read(const SceneValue& v, const ReferenceResolver&);
};
template <>
struct SettingCodec<double> {
    static double Read(const SceneValue& v, const ReferenceResolver&);
};
template <>
struct SettingCodec<std::string> {
    static std::string Read(const SceneValue& v, const ReferenceResolver&);
};
template <>
struct SettingCodec<Color> {
    static Color Read(const SceneValue& v, const ReferenceResolver&);
};
template <>
struct SettingCodec<Vec2> {
    static Vec2 Read(const SceneValue& v, const ReferenceResolver&);
};
template <>
struct SettingCodec<Vec3> {
    static Vec3 Read(const SceneValue& v, const ReferenceResolver&);
};
// The names of an enumeration's values in scene files, for SettingCodec<E>:
//
//   template <>
//   struct EnumNames<FontStyle> {
//       static constexpr std::pair<std::string_view, FontStyle> names[] = {
//           {"regular", FontStyle::Regular}, {"bold", FontStyle::Bold}};
//   };
template <class E>
struct EnumNames;

template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<std::string_view, TextAlign> names[] = {
        {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
};
template <>
struct EnumNames<FontStyle> {
    static constexpr std::pair<std::string_view, FontStyle> names[] = {
        {"regular", FontStyle::Regular}, {"bold", FontStyle::Bold}};
};

// "\"a\", \"b\" or \"c\"": the names an enumeration's value may take, for messages.
std::string NameChoice(const std::string_view* names, std::size_t count);

template <class E>
requires std::is_enum_v<E> && requires {
    EnumNames<E>::names;
}
struct SettingCodec<E> {
    static E Read(const SceneValue& v, const ReferenceResolver&) {
        std::string_view known[std::size(EnumNames<E>::names)];
        std::size_t n = 0;
        for (const auto& [name, value] : EnumNames<E>::names) {
            if (v.isString() && v.string() == name) return value;
            known[n++] = name;
        }
        const std::string choice = NameChoice(known, n);
        if (!v.isString()) {
            throw SettingError("expected " + choice + ", got " + v.kindName());
        }
        throw SettingError("\"" + std::string(v.string()) + "\" is not " + choice);
    }
};
template <>
struct SettingCodec<ObjectRef> {
    static ObjectRef Read(const SceneValue& v, const ReferenceResolver& refs);
};

template <class T>
struct SettingCodec<BehaviourRef<T>> {
    static BehaviourRef<T> Read(const SceneValue& v, const ReferenceResolver& refs) {
        if (v.isNull()) return {};
        if (!v.isString()) {
            throw SettingError(std::string("expected an object path, got ") + v.kindName());
        }
        GameObject* o = refs.Resolve(v.string());
        if (o == nullptr) return {};
        T* b = o->GetBehaviour<T>();
        if (b == nullptr) {
            throw SettingError("object \"" + std::string(v.string()) +
                               "\" lacks the behaviour this setting refers to");
        }
        return BehaviourRef<T>(o->ref(), b);
    }
};

template <class V>
struct SettingCodec<std::vector<V>> {
    static std::vector<V> Read(const SceneValue& v, const ReferenceResolver& refs) {
        if (!v.isArray()) throw SettingError(std::string("expected an array, got ") + v.kindName());
        std::vector<V> out;
        out.reserve(v.items().size());
        for (const SceneValue& item : v.items()) {
            try {
                out.push_back(SettingCodec<V>::Read(item, refs));
            } catch (const SettingError& e) {
                throw SettingError(e.what(), e.line() != 0 ? e.line() : item.line());
            }
        }
        return out;
    }
};

}  // namespace fd
