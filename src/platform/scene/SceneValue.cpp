#include "platform/scene/SceneValue.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/io/DataFile.h"
#include "platform/io/File.h"

namespace fd {

SceneValue SceneValue::Null(int line) {
    SceneValue v;
    v.line_ = line;
    return v;
}

SceneValue SceneValue::Bool(bool b, int line) {
    SceneValue v = Null(line);
    v.kind_ = Kind::Bool;
    v.bool_ = b;
    return v;
}

SceneValue SceneValue::Number(double d, bool integral, int line) {
    SceneValue v = Null(line);
    v.kind_ = Kind::Number;
    v.number_ = d;
    v.integral_ = integral;
    return v;
}

SceneValue SceneValue::String(std::string s, int line) {
    SceneValue v = Null(line);
    v.kind_ = Kind::String;
    v.string_ = std::move(s);
    return v;
}

SceneValue SceneValue::Array(int line) {
    SceneValue v = Null(line);
    v.kind_ = Kind::Array;
    return v;
}

SceneValue SceneValue::Object(int line) {
    SceneValue v = Null(line);
    v.kind_ = Kind::Object;
    return v;
}

const SceneValue* SceneValue::Find(std::string_view key) const {
    for (const Member& m : members_) {
        if (m.first == key) return &m.second;
    }
    return nullptr;
}

const char* SceneValue::KindName(Kind k) {
    switch (k) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "a value";
}

namespace {

// Where the JSON reader is in the text: the iterator it reads through reports every step.
struct ReadPosition {
    std::string_view text;
    std::size_t offset = 0;
    std::size_t countedTo = 0;
    int countedLines = 1;

    // Line of the character at `at` (clamped to the text). Counts from the last place asked
    // about, forwards or back, so that reading a file counts its lines once.
    int LineAt(std::size_t at) {
        at = std::min(at, text.size());
        const auto from = text.begin() + static_cast<std::ptrdiff_t>(std::min(at, countedTo));
        const auto to = text.begin() + static_cast<std::ptrdiff_t>(std::max(at, countedTo));
        const int lines = static_cast<int>(std::count(from, to, '\n'));
        countedLines += at < countedTo ? -lines : lines;
        countedTo = at;
        return countedLines;
    }
};

class CountingIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator() = default;
    CountingIterator(const char* at, ReadPosition* position) : at_(at), position_(position) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        if (position_ != nullptr) ++position_->offset;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
        return a.at_ == b.at_;
    }

  private:
    const char* at_ = nullptr;
    ReadPosition* position_ = nullptr;
};

class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
  public:
    TreeBuilder(ReadPosition& position, const std::string& file) : pos_(position), file_(file) {}

    SceneValue result;

    bool null() override { return Put(SceneValue::Null(TokenLine(1))); }
    bool boolean(bool val) override { return Put(SceneValue::Bool(val, TokenLine(1))); }
    // A number is known only once the character after it was read.
    bool number_integer(number_integer_t val) override {
        return Put(SceneValue::Number(static_cast<double>(val), true, TokenLine(2)));
    }
    bool number_unsigned(number_unsigned_t val) override {
        return Put(SceneValue::Number(static_cast<double>(val), true, TokenLine(2)));
    }
    bool number_float(number_float_t val, const string_t&) override {
        return Put(SceneValue::Number(val, false, TokenLine(2)));
    }
    bool string(string_t& val) override { return Put(SceneValue::String(val, TokenLine(1))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(SceneValue::Object(TokenLine(1))); }
    bool key(string_t& val) override {
        const int line = TokenLine(1);
        const int first = FirstLineOf(val, line);
        if (first != 0) {
            throw SceneError(
                file_, line,
                "\"" + val + "\" is given twice (first on line " + std::to_string(first) + ")");
        }
        key_ = val;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(SceneValue::Array(TokenLine(1))); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        std::string why = ex.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error
        // while parsing object key - invalid literal; last read: '...'": keep the reason.
        const auto colon = why.find(": ", why.find("parse error"));
        if (colon != std::string::npos) why = why.substr(colon + 2);
        throw SceneError(file_, pos_.LineAt(position == 0 ? 0 : position - 1),
                         "malformed JSON: " + why);
    }

  private:
    int TokenLine(std::size_t back) {
        return pos_.LineAt(pos_.offset >= back ? pos_.offset - back : 0);
    }
    // Every value counts against the file's budget, so that no file makes more of them than
    // the game would ever need; nesting is bounded so that nothing that walks the tree later
    // (checking, building, freeing it) recurses without bound.
    void Count(int line) {
        if (++values_ > kMaxSceneValues) {
            throw SceneError(
                file_, line,
                "more than " + std::to_string(kMaxSceneValues) + " values in one scene file");
        }
    }
    bool Open(SceneValue v) {
        if (stack_.size() >= kMaxSceneDepth) {
            throw SceneError(file_, v.line(),
                             "values nest more than " + std::to_string(kMaxSceneDepth) + " deep");
        }
        Count(v.line());
        stack_.push_back(std::move(v));
        keys_.push_back(std::move(key_));
        seen_.emplace_back();
        return true;
    }
    // 0 when the open object has no member `key` yet, else the line of that member. Short
    // objects are searched; long ones keep an index, so a wide object is read in linear time.
    int FirstLineOf(const std::string& key, int line) {
        const auto& members = stack_.back().members();
        auto& seen = seen_.back();
        if (members.size() < 16) {
            for (const SceneValue::Member& m : members) {
                if (m.first == key) return m.second.line();
            }
            if (members.size() == 15) {
                for (const SceneValue::Member& m : members) seen.emplace(m.first, m.second.line());
                seen.emplace(key, line);
            }
            return 0;
        }
        const auto [at, added] = seen.emplace(key, line);
        return added ? 0 : at->second;
    }
    bool Put(SceneValue v) {
        Count(v.line());
        Place(std::move(v));
        return true;
    }
    bool Close() {
        SceneValue done = std::move(stack_.back());
        stack_.pop_back();
        key_ = std::move(keys_.back());
        keys_.pop_back();
        seen_.pop_back();
        Place(std::move(done));
        return true;
    }
    // A finished value into the open array or object (under key_), or the whole result.
    void Place(SceneValue v) {
        if (stack_.empty()) {
            result = std::move(v);
        } else if (stack_.back().isArray()) {
            stack_.back().items().push_back(std::move(v));
        } else {
            stack_.back().members().emplace_back(key_, std::move(v));
        }
    }

    ReadPosition& pos_;
    const std::string& file_;
    std::vector<SceneValue> stack_;
    std::vector<std::string> keys_;
    // Per open value: the keys of a long object and their lines (empty for short ones).
    std::vector<std::unordered_map<std::string, int>> seen_;
    std::string key_;
    std::size_t values_ = 0;
};

}  // namespace

SceneValue ParseSceneText(std::string_view text, const std::string& file) {
    ReadPosition position{text};
    TreeBuilder builder(position, file);
    const CountingIterator first(text.data(), &position);
    const CountingIterator last(text.data() + text.size(), nullptr);
    nlohmann::json::sax_parse(first, last, &builder);
    return std::move(builder.result);
}

SceneValue ReadSceneFile(const std::string& path, const std::string& file) {
    std::string text;
    try {
        text = ReadDataFile(path);
    } catch (const IoError& e) {
        throw SceneError(file, 0, e.what());
    }
    return ParseSceneText(text, file);
}

}  // namespace fd
