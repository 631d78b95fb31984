// A scene file as read: a JSON value tree whose every value remembers the line it starts on,
// so that whatever refuses a value can say `file:line: why`. Objects keep their keys in file
// order; a key given twice in one object is refused when the file is read.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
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

class SceneValue {
  public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, SceneValue>;

    SceneValue() = default;
    static SceneValue Null(int line);
    static SceneValue Bool(bool b, int line);
    // `integral` tells a number written without fraction or exponent.
    static SceneValue Number(double d, bool integral, int line);
    static SceneValue String(std::string s, int line);
    static SceneValue Array(int line);
    static SceneValue Object(int line);

    Kind kind() const { return kind_; }
    int line() const { return line_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isIntegral() const { return kind_ == Kind::Number && integral_; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool boolean() const { return bool_; }
    double number() const { return number_; }
    const std::string& string() const { return string_; }
    const std::vector<SceneValue>& items() const { return items_; }
    std::vector<SceneValue>& items() { return items_; }
    const std::vector<Member>& members() const { return members_; }
    std::vector<Member>& members() { return members_; }
    // The member named `key` of an object, or nullptr.
    const SceneValue* Find(std::string_view key) const;

    // "a number", "a string", ...: for messages.
    static const char* KindName(Kind k);
    const char* kindName() const { return KindName(kind_); }

  private:
    Kind kind_ = Kind::Null;
    int line_ = 0;
    bool bool_ = false;
    bool integral_ = false;
    double number_ = 0.0;
    std::string string_;
    std::vector<SceneValue> items_;
    std::vector<Member> members_;
};

// What one scene file may hold: values nested at most this deep, and at most this many values
// in all (a screen of a hundred thousand objects fits; a file that would take hundreds of MiB
// to hold does not).
inline constexpr std::size_t kMaxSceneDepth = 100;
inline constexpr std::size_t kMaxSceneValues = 500'000;

// Reads JSON text into a SceneValue. Throws SceneError naming `file` and the line of the
// fault on malformed text, a key given twice in one object, or a file past the limits above.
SceneValue ParseSceneText(std::string_view text, const std::string& file);
// Reads the file at `path` (a regular file within the data-file limit, see DataFile.h);
// `file` is the name used in messages.
SceneValue ReadSceneFile(const std::string& path, const std::string& file);

}  // namespace fd
