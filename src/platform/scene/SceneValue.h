// A scene file as read: a JSON value tree whose every value remembers the line it starts on,
// so that whatever refuses a value can say `file:line: why`. Objects keep their keys in file
// order; a key given twice in one object is refused when the file is read. The values of a
// file live in one SceneDocument, a few blocks of memory, and are read in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fd {

// Refusal of a scene file: what() is "file:line: why".
class SceneError : public std::runtime_error {
  public:
    SceneError(std::string file, int line, const std::string& why)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + why),
          file_(std::move(file)),
          line_(line),
          why_(why) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& why() const { return why_; }

  private:
    std::string file_;
    int line_;
    std::string why_;
};

class SceneDocument;

// One value of a read file: a small handle into the SceneDocument that holds the file, valid
// for as long as that document is. Strings, items and members stay where the reader put them.
class SceneValue {
  public:
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };
    struct Member;

    SceneValue() : number_(0.0) {}
    static SceneValue Null(int line);
    static SceneValue Bool(bool b, int line);
    // `integral` tells a number written without fraction or exponent.
    static SceneValue Number(double d, bool integral, int line);

    Kind kind() const { return kind_; }
    int line() const { return line_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isIntegral() const { return kind_ == Kind::Number && flag_; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool boolean() const { return kind_ == Kind::Bool && flag_; }
    double number() const { return kind_ == Kind::Number ? number_ : 0.0; }
    // The text of a string (a view of the document); empty for any other value.
    std::string_view string() const {
        return kind_ == Kind::String ? std::string_view(chars_, count_) : std::string_view();
    }
    // The items of an array, the members of an object in file order (empty for others).
    std::span<const SceneValue> items() const;
    std::span<const Member> members() const;
    // The member named `key` of an object, or nullptr.
    const SceneValue* Find(std::string_view key) const;

    // "a number", "a string", ...: for messages.
    static const char* KindName(Kind k);
    const char* kindName() const { return KindName(kind_); }
    // What the game's data files' readers call a value they found: "string", "array",
    // "object", "boolean", "null", "a whole number" or "a number with a fraction".
    const char* foundName() const;

  private:
    friend class SceneDocumentBuilder;
    Kind kind_ = Kind::Null;
    bool flag_ = false;  // a boolean's value; a number's being whole
    std::uint32_t count_ = 0;
    int line_ = 0;
    union {
        double number_;
        const char* chars_;
        const SceneValue* items_;
        const Member* members_;
    };
};

// A member's key is a view of the document that holds it, as a string's text is.
struct SceneValue::Member {
    std::string_view first;
    SceneValue second;
};

inline std::span<const SceneValue> SceneValue::items() const {
    if (kind_ != Kind::Array) return {};
    return {items_, count_};
}

inline std::span<const SceneValue::Member> SceneValue::members() const {
    if (kind_ != Kind::Object) return {};
    return {members_, count_};
}

// A file as read: its text and every value in it, the root first. Moving a document keeps
// every value of it where it is.
class SceneDocument {
  public:
    SceneDocument();
    ~SceneDocument();
    SceneDocument(SceneDocument&&) noexcept;
    SceneDocument& operator=(SceneDocument&&) noexcept;
    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    const SceneValue& root() const { return root_; }

  private:
    friend class SceneDocumentBuilder;
    struct Storage;
    SceneValue root_;
    std::unique_ptr<Storage> storage_;
};

// What one scene file may hold: values nested at most this deep, and at most this many values
// in all (a screen of a hundred thousand objects fits; a file that would take hundreds of MiB
// to hold does not).
inline constexpr std::size_t kMaxSceneDepth = 100;
inline constexpr std::size_t kMaxSceneValues = 500'000;

// Reads JSON text into a document. Throws SceneError naming `file` and the line of the
// fault on malformed text, a key given twice in one object, or a file past the limits above.
SceneDocument ParseSceneText(std::string text, const std::string& file);
// Reads the file at `path` (a regular file within the data-file limit, see DataFile.h);
// `file` is the name used in messages.
SceneDocument ReadSceneFile(const std::string& path, const std::string& file);

}  // namespace fd
