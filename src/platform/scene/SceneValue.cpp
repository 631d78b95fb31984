#include "platform/scene/SceneValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>
#include <unordered_map>

#include "platform/io/DataFile.h"
#include "platform/io/File.h"

namespace fd {

// Only the line is set, so a fresh SceneValue has to start out as Kind::Null. The builder also
// starts its strings, arrays and objects from this.
SceneValue SceneValue::Null(int line) {
    SceneValue v;
    v.line_ = line;
    return v;
}

SceneValue SceneValue::Bool(bool b, int line) {
    SceneValue v = Null(line);
    v.kind_ = Kind::Bool;
    v.flag_ = b;
    return v;
}

// `flag_` serves two kinds: it is the truth of a Bool, and for a Number whether it was written
// without fraction or exponent.
SceneValue SceneValue::Number(double d, bool integral, int line) {
    SceneValue v = Null(line);
    v.kind_ = Kind::Number;
    v.number_ = d;
    v.flag_ = integral;
    return v;
}

// A linear search in file order, with nullptr for a missing key. The first match is the only one,
// since ReadKey refuses duplicates.
const SceneValue* SceneValue::Find(std::string_view key) const {
    for (const Member& m : members()) {
        if (m.first == key) return &m.second;
    }
    return nullptr;
}

// The text, and the blocks the values are placed in: each array's items and each object's
// members side by side, so that reading a file allocates a few blocks rather than a vector
// per value (values and members are trivially copied and need no destruction).
struct SceneDocument::Storage {
    // Values and keys point into this text, so it must not change once parsing has begun.
    std::string text;
    // A deque, because adding to its end leaves the earlier strings where they are; in a vector,
    // growth would move short strings and break the views of them.
    std::deque<std::string> strings;
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    // `free` and `left` describe the unused tail of the newest block, `next` the usual size of the
    // block after it.
    std::byte* free = nullptr;
    std::size_t left = 0;
    std::size_t next = 0;

    // Copies `count` values into the current block, or into a new one when they don't fit, and
    // returns their lasting address. The old block's tail then stays unused.
    template <class T>
    T* Place(const T* from, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= alignof(std::max_align_t));
        // An empty array or object takes no space and has a null pointer with a count of 0.
        if (count == 0) return nullptr;
        const std::size_t bytes = count * sizeof(T);
        // For an alignment of 8 and an address 5 past a multiple of 8, this gives 3. The outer
        // remainder turns the 8 of an already aligned address into 0.
        const std::size_t pad =
            (alignof(T) - reinterpret_cast<std::uintptr_t>(free) % alignof(T)) % alignof(T);
        if (free == nullptr || pad + bytes > left) {
            // A list larger than the usual size gets a block of exactly its own size. A new block
            // needs no padding, as new std::byte[] is aligned for every type the assertion above
            // lets through.
            const std::size_t size = std::max(bytes, next);
            // Sizes double up to 1 MiB: after a first block of 64 KiB come 128, 256, 512 and then
            // 1024 KiB.
            next = std::min<std::size_t>(next * 2, std::size_t{1} << 20);
            blocks.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));
            free = blocks.back().get();
            left = size;
        } else {
            free += pad;
            left -= pad;
        }
        T* out = reinterpret_cast<T*>(free);
        std::memcpy(static_cast<void*>(out), from, bytes);
        free += bytes;
        left -= bytes;
        return out;
    }
};

// Defined here, where Storage is a complete type. A move hands over the Storage itself, so the
// pointers held by its values stay good.
SceneDocument::SceneDocument() = default;
SceneDocument::~SceneDocument() = default;
SceneDocument::SceneDocument(SceneDocument&&) noexcept = default;
SceneDocument& SceneDocument::operator=(SceneDocument&&) noexcept = default;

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
    // Reached only by a value outside the enumeration.
    return "a value";
}

const char* SceneValue::foundName() const {
    switch (kind_) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "boolean";
        case Kind::Number:
            return isIntegral() ? "a whole number" : "a number with a fraction";
        case Kind::String:
            return "string";
        case Kind::Array:
            return "array";
        case Kind::Object:
            return "object";
    }
    return "a value";
}

// The bytes a string takes as they stand: all but the quote, the backslash, control
// characters and the bytes of UTF-8 sequences, which are checked.
constexpr auto kPlain = [] {
    // DEL (0x7f) is plain as well, since JSON allows it unescaped.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// A JSON reader made for scene files: one pass over the text without recursion, counting
// lines as it goes, so that every value knows its line; objects keep their members in file
// order and refuse a key given twice; nesting and the number of values are bounded. The
// items and members of the arrays and objects still open wait on two lists, and are placed
// in the document, at their exact number, when their array or object closes.
class SceneDocumentBuilder {
  public:
    SceneDocumentBuilder(std::string text, const std::string& file) : file_(file) {
        doc_.storage_ = std::make_unique<SceneDocument::Storage>();
        storage_ = doc_.storage_.get();
        // A string's length and an array's size are kept in 32 bits.
        if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw SceneError(file, 0, "a scene text is at most 4 GiB");
        }
        storage_->text = std::move(text);
        // The first block follows the length of the text, from 1 KiB for small files to 64 KiB.
        storage_->next = std::clamp<std::size_t>(storage_->text.size(), 1024, 64 * 1024);
        // Taken from the stored text after the move; a view of the parameter would dangle.
        text_ = storage_->text;
    }

    // Each turn skips white space and then handles one token, whose reader returns what may follow
    // it. The finished document is moved out at the end, so a builder can parse only once.
    SceneDocument Parse() {
        Expect expect = Expect::Value;
        for (;;) {
            SkipSpace();
            if (expect == Expect::Done) {
                if (at_ != text_.size()) Malformed("text after the end of the value");
                return std::move(doc_);
            }
            if (at_ == text_.size()) Malformed("the text ends inside a value");
            const char c = text_[at_];
            switch (expect) {
                // Comes only right after '['. After a comma plain Value is expected, so "[]" is
                // accepted and "[1,]" is refused; KeyOrEnd and Key do the same for objects.
                case Expect::ValueOrEnd:
                    if (c == ']') {
                        ++at_;
                        expect = Close();
                        break;
                    }
                    [[fallthrough]];
                case Expect::Value:
                    expect = ReadValue(c);
                    break;
                case Expect::KeyOrEnd:
                    if (c == '}') {
                        ++at_;
                        expect = Close();
                        break;
                    }
                    [[fallthrough]];
                case Expect::Key:
                    if (c != '"') Malformed("expected a key in quotes");
                    ReadKey();
                    expect = Expect::Colon;
                    break;
                case Expect::Colon:
                    if (c != ':') Malformed("expected ':' after a key");
                    ++at_;
                    expect = Expect::Value;
                    break;
                case Expect::CommaOrEnd: {
                    // Read before Close, which takes this entry off the stack.
                    const bool object = stack_.back().object;
                    ++at_;
                    if (c == ',') {
                        expect = object ? Expect::Key : Expect::Value;
                    } else if (c == (object ? '}' : ']')) {
                        expect = Close();
                    } else {
                        --at_;
                        Malformed(object ? "expected ',' or '}'" : "expected ',' or ']'");
                    }
                    break;
                }
                // Handled before the switch; listed so that every state has its case.
                case Expect::Done:
                    break;
            }
        }
    }

  private:
    enum class Expect { Value, ValueOrEnd, Key, KeyOrEnd, Colon, CommaOrEnd, Done };

    // An array or object being read, with the key it goes under in its parent. Its items or
    // members wait on the lists below from `first` on.
    struct Open {
        bool object = false;
        int line = 0;
        // Kept here because keys read inside this array or object overwrite key_; Close puts it
        // back.
        std::string_view key;
        // An index and not a pointer, since the lists move in memory as they grow.
        std::size_t first = 0;
        // The keys of a long object and their lines (none while it is short).
        std::unique_ptr<std::unordered_map<std::string_view, int>> seen;
    };

    [[noreturn]] void Malformed(const std::string& why) const {
        throw SceneError(file_, line_, "malformed JSON: " + why);
    }

    // The one place that counts lines, which is enough because a raw newline inside a string is
    // refused. Only '\n' counts, so "\r\n" is a single line.
    void SkipSpace() {
        const char* p = text_.data() + at_;
        const char* const end = text_.data() + text_.size();
        int lines = 0;
        for (; p != end; ++p) {
            const char c = *p;
            if (c == ' ') continue;
            if (c == '\n') {
                ++lines;
            } else if (c != '\t' && c != '\r') {
                break;
            }
        }
        at_ = static_cast<std::size_t>(p - text_.data());
        line_ += lines;
    }

    // Every value counts against the file's budget; nesting is bounded so that nothing that
    // walks the tree later (checking, building) recurses without bound.
    void Count() {
        // Arrays and objects count along with their contents, keys don't: {"a": [1, 2]} counts as
        // 4. Exactly kMaxSceneValues values are still accepted.
        if (++values_ > kMaxSceneValues) {
            throw SceneError(
                file_, line_,
                "more than " + std::to_string(kMaxSceneValues) + " values in one scene file");
        }
    }

    Expect ReadValue(char c) {
        const int line = line_;
        switch (c) {
            case '{':
            case '[':
                // Tested before the push, so kMaxSceneDepth arrays and objects may be open at
                // once, and one more is refused.
                if (stack_.size() >= kMaxSceneDepth) {
                    throw SceneError(
                        file_, line,
                        "values nest more than " + std::to_string(kMaxSceneDepth) + " deep");
                }
                Count();
                ++at_;
                // The size of the list it will use marks where its own entries begin; those below
                // belong to arrays or objects that are still open.
                stack_.push_back(
                    {c == '{', line, key_, c == '{' ? members_.size() : items_.size(), nullptr});
                return c == '{' ? Expect::KeyOrEnd : Expect::ValueOrEnd;
            case '"': {
                Count();
                SceneValue v = SceneValue::Null(line);
                v.kind_ = SceneValue::Kind::String;
                // Keep has to come before the next string is read, as the view may be of scratch_.
                const std::string_view text = Keep(ReadString());
                v.chars_ = text.data();
                v.count_ = static_cast<std::uint32_t>(text.size());
                return Place(v);
            }
            case 't':
                Count();
                Literal("true");
                return Place(SceneValue::Bool(true, line));
            case 'f':
                Count();
                Literal("false");
                return Place(SceneValue::Bool(false, line));
            case 'n':
                Count();
                Literal("null");
                return Place(SceneValue::Null(line));
            default:
                if (c == '-' || (c >= '0' && c <= '9')) {
                    Count();
                    return Place(ReadNumber(line));
                }
                Malformed(std::string("unexpected ") + Shown(c));
        }
    }

    // Printable ASCII is shown in quotes, any other byte in hexadecimal, such as "byte 0xc3". The
    // unsigned cast matters where char is signed: a negative value would index outside `hex`.
    static std::string Shown(char c) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f) return std::string("'") + c + "'";
        static const char* hex = "0123456789abcdef";
        return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
    }

    // Looks no further than the word itself: in "truex" the "true" is accepted, and Parse then
    // refuses the 'x' as neither a comma nor an end. Text that ends too soon compares unequal.
    void Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) Malformed("invalid literal");
        at_ += word.size();
    }

    // Refuses a repeated key, then leaves the new one in key_ for the value that follows. Short
    // objects are searched directly; longer ones use a map, so that large objects don't take
    // quadratic time.
    void ReadKey() {
        const int line = line_;
        const std::string_view key = Keep(ReadString());
        Open& top = stack_.back();
        const auto begin = members_.begin() + static_cast<std::ptrdiff_t>(top.first);
        const std::size_t count = members_.size() - top.first;
        // 0 stands for "not seen before", which works because lines start at 1.
        int first = 0;
        if (count < 16) {
            for (auto m = begin; m != members_.end(); ++m) {
                if (m->first == key) first = m->second.line();
            }
            // This is the 16th key: the 15 before it and the key itself go into the map, which
            // answers from the 17th on.
            if (first == 0 && count == 15) {
                top.seen = std::make_unique<std::unordered_map<std::string_view, int>>();
                for (auto m = begin; m != members_.end(); ++m) {
                    top.seen->emplace(m->first, m->second.line());
                }
                top.seen->emplace(key, line);
            }
        } else {
            const auto [it, added] = top.seen->emplace(key, line);
            if (!added) first = it->second;
        }
        if (first != 0) {
            throw SceneError(file_, line,
                             "\"" + std::string(key) + "\" is given twice (first on line " +
                                 std::to_string(first) + ")");
        }
        key_ = key;
    }

    // A string read as it stays in the document: a string with escapes decoded, kept; any
    // other is a view of the text.
    std::string_view Keep(std::string_view s) {
        // Told apart by address, as ReadString returns a view of either the text or scratch_. The
        // copy is needed because the next string with an escape overwrites scratch_.
        if (s.data() != scratch_.data()) return s;
        return storage_->strings.emplace_back(s);
    }

    // A string's text, from its opening quote to past its closing one: a view of the text
    // when it has no escapes, else of scratch_, decoded.
    std::string_view ReadString() {
        // Nothing is copied until the first escape. For ab\ncd the text is only scanned up to the
        // backslash, then scratch_ becomes "ab", takes the newline and later "cd".
        ++at_;
        const std::size_t begin = at_;
        bool decoded = false;
        for (;;) {
            const std::size_t start = at_;
            const auto* p = reinterpret_cast<const unsigned char*>(text_.data()) + at_;
            const auto* const end =
                reinterpret_cast<const unsigned char*>(text_.data()) + text_.size();
            while (p != end && kPlain[*p]) ++p;
            at_ =
                static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(text_.data()));
            if (decoded) scratch_.append(text_.data() + start, at_ - start);
            if (at_ == text_.size()) Malformed("the text ends inside a string");
            const auto u = static_cast<unsigned char>(text_[at_]);
            if (u == '"') {
                ++at_;
                // at_ is already past the closing quote, hence the 1: with `begin` at 5 and the
                // quote at 8, at_ is 9 and the length 3.
                if (!decoded) return text_.substr(begin, at_ - 1 - begin);
                return scratch_;
            }
            if (u < 0x20) Malformed("a control character in a string (write it as an escape)");
            if (u >= 0x80) {
                const std::size_t n = Utf8Length(at_);
                if (n == 0) Malformed("a string that is not valid UTF-8");
                if (decoded) scratch_.append(text_.data() + at_, n);
                at_ += n;
                continue;
            }
            if (!decoded) {
                decoded = true;
                // Assigning, not appending, drops what an earlier string left. It takes everything
                // since the opening quote, including UTF-8 sequences already passed.
                scratch_.assign(text_.data() + begin, at_ - begin);
            }
            ReadEscape(scratch_);
        }
    }

    // The length of the valid UTF-8 sequence at `at`, or 0.
    std::size_t Utf8Length(std::size_t at) const {
        const auto byte = [&](std::size_t i) {
            // A byte past the end reads as 0, which no continuation range contains, so a sequence
            // cut off by the end of the text is invalid.
            return at + i < text_.size() ? static_cast<unsigned char>(text_[at + i]) : 0u;
        };
        const unsigned b0 = byte(0);
        const auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xbf) {
            const unsigned b = byte(i);
            return b >= lo && b <= hi;
        };
        // The narrower ranges for a second byte rule out overlong forms (after 0xe0 and 0xf0),
        // surrogates (after 0xed) and code points above 0x10ffff (after 0xf4). Lead bytes 0xc0 and
        // 0xc1 could only start overlong forms and fall through to 0.
        if (b0 >= 0xc2 && b0 <= 0xdf) return cont(1) ? 2 : 0;
        if (b0 == 0xe0) return cont(1, 0xa0) && cont(2) ? 3 : 0;
        if ((b0 >= 0xe1 && b0 <= 0xec) || b0 == 0xee || b0 == 0xef) {
            return cont(1) && cont(2) ? 3 : 0;
        }
        if (b0 == 0xed) return cont(1, 0x80, 0x9f) && cont(2) ? 3 : 0;
        if (b0 == 0xf0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        if (b0 >= 0xf1 && b0 <= 0xf3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
        if (b0 == 0xf4) return cont(1, 0x80, 0x8f) && cont(2) && cont(3) ? 4 : 0;
        return 0;
    }

    // Starts on the backslash and leaves at_ just past the whole escape, both halves of a
    // surrogate pair included.
    void ReadEscape(std::string& out) {
        ++at_;
        if (at_ == text_.size()) Malformed("the text ends inside a string");
        const char c = text_[at_++];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return;
            case 'b':
                out += '\b';
                return;
            case 'f':
                out += '\f';
                return;
            case 'n':
                out += '\n';
                return;
            case 'r':
                out += '\r';
                return;
            case 't':
                out += '\t';
                return;
            case 'u':
                break;
            default:
                Malformed("an unknown escape \\" + std::string(1, c) + " in a string");
        }
        std::uint32_t code = Hex4();
        // A low surrogate is valid only as the second half of a pair, which is read below, so one
        // that comes first is refused.
        if (code >= 0xdc00 && code <= 0xdfff) Malformed("a lone low surrogate in a string");
        if (code >= 0xd800 && code <= 0xdbff) {
            if (text_.substr(at_, 2) != "\\u") Malformed("a lone high surrogate in a string");
            at_ += 2;
            const std::uint32_t low = Hex4();
            if (low < 0xdc00 || low > 0xdfff) Malformed("a lone high surrogate in a string");
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    // Reads exactly four digits and leaves at_ behind them. The end of the text reads as '\0',
    // which is no digit, so a short escape is refused without reading past the text.
    std::uint32_t Hex4() {
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const char c = at_ < text_.size() ? text_[at_] : '\0';
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) Malformed("\\u is followed by four hexadecimal digits");
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        return code;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    SceneValue ReadNumber(int line) {
        // The grammar is checked by hand first, since the conversions below are not relied on to
        // refuse forms such as "01" or "1.".
        const std::size_t start = at_;
        auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ - from;
        };
        if (text_[at_] == '-') ++at_;
        const std::size_t whole = at_;
        if (digits() == 0) Malformed("a number without digits");
        // `whole` lies after the sign, so "-01" is refused like "01", while "0" and "0.5" pass.
        if (text_[whole] == '0' && at_ - whole > 1) Malformed("a number with a leading zero");
        // Goes by the way the number is written, not its value: 2.0 and 2e3 are not integral.
        bool integral = true;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            integral = false;
            if (digits() == 0) Malformed("a number without digits after its '.'");
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            integral = false;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (digits() == 0) Malformed("a number without digits in its exponent");
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        if (const std::optional<double> exact = ShortDecimal(first, last)) {
            return SceneValue::Number(*exact, integral, line);
        }
        double d = 0.0;
        const auto [end, error] = std::from_chars(first, last, d);
        if (error == std::errc::result_out_of_range || end != last) {
            // Too small for a double is 0 (as strtod reads it); too large is refused.
            d = std::strtod(std::string(first, last).c_str(), nullptr);
            if (std::isinf(d)) Malformed("a number too large");
        }
        return SceneValue::Number(d, integral, line);
    }

    // A number of at most 15 digits without exponent ("-12", "0.375"): its digits as a whole
    // number and a power of ten are exact doubles, so their quotient is the double nearest
    // the number, which is what a full reading gives.
    static std::optional<double> ShortDecimal(const char* first, const char* last) {
        // "0.375" gives digits 375 and fraction 3, so 375 / 1000. The limit of 15 digits, leading
        // zeros included, also keeps `fraction` inside this table.
        constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool negative = *first == '-';
        if (negative) ++first;
        std::int64_t digits = 0;
        int count = 0;
        // -1 until a point is seen; from then on it counts the digits behind it.
        int fraction = -1;
        for (const char* p = first; p != last; ++p) {
            if (*p == '.') {
                fraction = 0;
                continue;
            }
            // An exponent's 'e' or a 16th digit ends the short way, and ReadNumber converts the
            // text in full.
            if (*p < '0' || *p > '9' || ++count > 15) return std::nullopt;
            digits = digits * 10 + (*p - '0');
            if (fraction >= 0) ++fraction;
        }
        double d = static_cast<double>(digits);
        if (fraction > 0) d /= kTens[fraction];
        // The sign is applied to the double, so "-0" stays a negative zero, which the integer
        // could not hold.
        return negative ? -d : d;
    }

    // A finished value into the open array or object (under key_), or the whole result.
    Expect Place(const SceneValue& v) {
        // With nothing open, the value is the root and only white space may follow it.
        if (stack_.empty()) {
            doc_.root_ = v;
            return Expect::Done;
        }
        if (stack_.back().object) {
            members_.push_back({key_, v});
        } else {
            items_.push_back(v);
        }
        return Expect::CommaOrEnd;
    }

    // Moves the waiting entries of the innermost array or object into the document and then places
    // it like any other value in its parent. In [1, [2, 3]] the list holds 1, 2, 3 and the inner
    // `first` is 1; closing stores 2 and 3, cuts the list back to 1 and appends the inner array.
    Expect Close() {
        Open& done = stack_.back();
        SceneValue v = SceneValue::Null(done.line);
        if (done.object) {
            v.kind_ = SceneValue::Kind::Object;
            v.count_ = static_cast<std::uint32_t>(members_.size() - done.first);
            // The entries are copied as they are: what their own pointers lead to was placed when
            // they closed.
            v.members_ = storage_->Place(members_.data() + done.first, v.count_);
            members_.resize(done.first);
        } else {
            v.kind_ = SceneValue::Kind::Array;
            v.count_ = static_cast<std::uint32_t>(items_.size() - done.first);
            v.items_ = storage_->Place(items_.data() + done.first, v.count_);
            items_.resize(done.first);
        }
        // Read before pop_back, which destroys the entry that `done` refers to. Place then needs
        // it as the key of this value in its parent.
        key_ = done.key;
        stack_.pop_back();
        return Place(v);
    }

    SceneDocument doc_;
    SceneDocument::Storage* storage_ = nullptr;
    std::string_view text_;
    // A reference, so the name has to outlive the builder; ParseSceneText keeps to this by using a
    // temporary one.
    const std::string& file_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::vector<Open> stack_;
    // Shared by all open arrays, as members_ is by all open objects; the innermost one owns the
    // tail from its `first` on.
    std::vector<SceneValue> items_;
    std::vector<SceneValue::Member> members_;
    std::string_view key_;
    std::string scratch_;
    std::size_t values_ = 0;
};

SceneDocument ParseSceneText(std::string text, const std::string& file) {
    return SceneDocumentBuilder(std::move(text), file).Parse();
}

SceneDocument ReadSceneFile(const std::string& path, const std::string& file) {
    std::string text;
    try {
        text = ReadDataFile(path);
    } catch (const IoError& e) {
        throw SceneError(file, 0, e.what());
    }
    return ParseSceneText(std::move(text), file);
}

}  // namespace fd
