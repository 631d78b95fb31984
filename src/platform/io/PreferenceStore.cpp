/*
 * Loads a line-based text file into a sorted map at construction and answers reads from that map
 * alone. The setters and DeleteKey hand a small edit to Change, which applies it to a copy,
 * renders and writes the file, and only then replaces the entries in memory. The damage flag ties
 * reading to writing: Load sets it, and PrepareReplace acts on it before the file is replaced. A
 * deletion saved with other files goes through StageDelete, PrepareReplace, the caller's own write
 * of the text, then Accept.
 */
#include "platform/io/PreferenceStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/io/File.h"
#include "platform/io/FileJournal.h"
#include "platform/io/PrintableText.h"

namespace fd {

namespace {

// Bad lines logged one by one; the rest are counted in one line.
constexpr std::size_t kLoggedBadLines = 10;

// Load splits at newlines, strips a final carriage return and ends a key at '=', so none of these
// may appear raw. The key "a=b" is written as "a\=b".
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '=':
                out += "\\=";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Unescapes `text` up to the first unescaped '=' (when `stopAtEquals`) or to its end.
// Returns nothing on a dangling or unknown escape; `consumed` is how far it read.
std::optional<std::string> Unescape(std::string_view text, bool stopAtEquals,
                                    std::size_t& consumed) {
    std::string out;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=' && stopAtEquals) break;
        if (c == '=') return std::nullopt;  // a value's '=' must be escaped
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has none.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case '=':
                out += '=';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    // Index of the '=' that ended the key, or text.size() when there was none, which Load uses to
    // tell a missing '='. Not set on failure.
    consumed = i;
    return out;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" is refused by `ptr != end`,
    // and 2147483648 by its range error.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path, std::string journalPath)
    : path_(std::move(path)), journalPath_(std::move(journalPath)) {
    RemoveStaleTemporaryFiles(path_);
    if (!journalPath_.empty()) CompleteFileJournal(journalPath_);
    Load();
}

PreferenceStore PreferenceStore::InDirectory(const std::string& dataDirectory) {
    return PreferenceStore(dataDirectory + "/" + kFileName,
                           dataDirectory + "/" + kSaveJournalFileName);
}

void PreferenceStore::Load() {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return;  // nothing stored yet
        // Saved first, because building the message may change errno.
        const int code = errno;
        throw IoError(path_ + ": cannot be read: " + std::strerror(code), code);
    }
    // Checked before the file is opened, as opening a fifo for reading can wait for a writer.
    if (!S_ISREG(st.st_mode)) {
        throw IoError(path_ + ": not a regular file (a directory, a device, a fifo or a socket)");
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadRegularFile(path_, kMaxFileBytes);
    } catch (const IoError& e) {
        // A file that cannot be opened holds preferences nobody may lose; a readable one that
        // is too large is damaged, and kept aside.
        if (e.code() != 0) throw;
        Log::Error(
            PrintableText(std::string("preferences unreadable, starting empty: ") + e.what()));
        // The entries stay empty, and the first change that writes moves this file aside.
        damaged_ = true;
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    std::size_t badLines = 0;
    while (pos < text.size()) {
        ++lineNo;
        std::size_t eol = text.find('\n', pos);
        // A last line without a newline runs to the end of the text; `pos` then passes the end and
        // the loop stops.
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Accepts CRLF line ends. A carriage return that belongs to a value is written as an
        // escape, so it is not lost here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        const auto bad = [&](const std::string& why) {
            if (++badLines <= kLoggedBadLines) {
                Log::Error(PrintableText(path_) + ":" + std::to_string(lineNo) + ": " + why +
                           "; line skipped");
            }
            // Set for unlogged bad lines too, since the flag decides whether the file is kept.
            damaged_ = true;
        };
        if (line.size() < 2 || (line[0] != 's' && line[0] != 'i') || line[1] != ':') {
            bad("expected \"s:\" or \"i:\" at the start");
            continue;
        }
        const std::string_view body = line.substr(2);
        std::size_t keyEnd = 0;
        const auto key = Unescape(body, true, keyEnd);
        // A readable key that takes up the whole body has no '=' after it: "s:Foo" gives keyEnd 3,
        // the body's size.
        if (!key || keyEnd == body.size()) {
            bad(key ? "missing '='" : "bad escape in the key");
            continue;
        }
        std::size_t valueEnd = 0;
        // The value starts after the '='. For "s:K=" it is empty, which is a valid string but not
        // a valid integer.
        const auto raw = Unescape(body.substr(keyEnd + 1), false, valueEnd);
        if (!raw) {
            bad("bad escape or unescaped '=' in the value");
            continue;
        }
        // A key is entered only once its value has been read, so after a line with a bad integer a
        // later line for the same key still counts.
        if (entries_.count(*key) != 0) {
            bad("the key \"" + PrintableText(*key) + "\" was given on an earlier line");
            continue;
        }
        if (line[0] == 's') {
            entries_[*key] = *raw;
        } else if (const auto n = ParseInt(*raw)) {
            entries_[*key] = *n;
        } else {
            bad("not a 32-bit integer");
        }
    }
    // With 13 bad lines, 10 are logged singly and this line reports 3 more, 13 in all.
    if (badLines > kLoggedBadLines) {
        Log::Error(PrintableText(path_) + ": " + std::to_string(badLines - kLoggedBadLines) +
                   " more bad lines skipped (" + std::to_string(badLines) + " in all)");
    }
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return entries_.count(key) != 0;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    // get_if gives null when the entry holds the other kind, which leads to the fallback.
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    if (const auto* n = std::get_if<std::int32_t>(&it->second)) return *n;
    return fallback;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Change([&](std::map<std::string, Value>& entries) { entries[key] = value; });
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    Change([&](std::map<std::string, Value>& entries) { entries[key] = value; });
}

void PreferenceStore::DeleteKey(const std::string& key) {
    Change([&](std::map<std::string, Value>& entries) { entries.erase(key); });
}

void PreferenceStore::MoveDamagedFileAside() {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) {
        // Gone meanwhile: nothing left to keep.
        damaged_ = false;
        return;
    }
    movedAside_ = MoveAside(path_);
    Log::Warning(PrintableText(path_ + ": damaged preferences kept as " + movedAside_));
    // Cleared only after the move succeeded. If MoveAside throws, the flag stays set and the next
    // write tries again.
    damaged_ = false;
}

// The map's order makes the text depend on the entries alone. Integers need no escaping, as they
// are only digits and a sign.
std::string PreferenceStore::Render(const std::map<std::string, Value>& entries) {
    std::string text =
        "# fightdeck preferences: s:KEY=string, i:KEY=int32; \\\\ \\= \\n \\r escape\n";
    for (const auto& [key, value] : entries) {
        if (const auto* s = std::get_if<std::string>(&value)) {
            text += "s:" + Escape(key) + "=" + Escape(*s) + "\n";
        } else {
            text += "i:" + Escape(key) + "=" + std::to_string(std::get<std::int32_t>(value)) + "\n";
        }
    }
    return text;
}

void PreferenceStore::Change(const std::function<void(std::map<std::string, Value>&)>& change) {
    if (!journalPath_.empty() && CompleteFileJournal(journalPath_)) {
        // The journal may have written this file: the change applies to what it holds now.
        entries_.clear();
        damaged_ = false;
        Load();
    }
    // The edit is made on a copy, so a failure further down leaves the entries in memory as they
    // were.
    auto entries = entries_;
    change(entries);
    // Setting a key to the value it already holds writes nothing, and a damaged file then stays in
    // place.
    if (entries == entries_) return;
    const std::string text = Render(entries);
    // Checked before anything on disk is touched. Load would take a larger file for damaged;
    // exactly kMaxFileBytes is still allowed.
    if (text.size() > kMaxFileBytes) {
        throw IoError(path_ + ": " + std::to_string(text.size()) + " bytes, more than the " +
                      std::to_string(kMaxFileBytes) + " the preferences may take");
    }
    // The damaged file goes aside before the new one replaces it; if that fails, nothing is
    // written and the damaged file stays where it was.
    PrepareReplace();
    WriteFileDurably(path_, text);
    // Reached only when the write did not throw, so memory never runs ahead of the file.
    entries_ = std::move(entries);
}

// Works from the entries in memory and changes neither them nor the file. Unlike Change, it does
// not complete the journal, and it gives the full text even when the key is missing.
PreferenceStore::Staged PreferenceStore::StageDelete(const std::string& key) const {
    Staged staged{entries_, {}};
    staged.entries.erase(key);
    staged.text = Render(staged.entries);
    return staged;
}

// Does nothing unless damage is pending, so calling it again is harmless.
void PreferenceStore::PrepareReplace() {
    if (damaged_) MoveDamagedFileAside();
}

// Replaces all entries with the staged copy and writes nothing. A change made between StageDelete
// and Accept would vanish from memory, so none may come between them.
void PreferenceStore::Accept(Staged staged) {
    entries_ = std::move(staged.entries);
}

}  // namespace fd
