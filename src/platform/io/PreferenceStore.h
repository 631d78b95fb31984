// The engine's persistent key-value preferences: a few strings and integers that outlive the
// program (first-run marker, last daily-reward date, ...).
//
// The store keeps every entry in memory and rewrites its whole file durably on every change,
// so a crash never leaves half a file. The file is plain text, one entry per line:
//
//   # comment
//   s:StringDate=05/01/2024 10:00:00
//   i:MainMenuOnce=0
//
// "s:" marks a string and "i:" a decimal int32. In keys and values a backslash, '=', newline
// and carriage return are written as \\, \=, \n and \r; no other escape exists. Lines are
// kept sorted by key.
//
// A file with unreadable lines keeps its readable entries (of a key given twice, the first); each
// bad line is logged as an error naming the file and line. A file larger than kMaxFileBytes is
// damaged as a whole. Before the first rewrite the damaged file is moved aside to
// "<file>.corrupt" (or ".corrupt.2", ... if that name is taken), so nothing in it is lost. A file
// that is there but cannot be opened (a permission error) or is not a regular file is not
// damage: the store refuses to open rather than start over on it. A failed write throws
// IoError; the old file and the in-memory entries stay as they were.
//
// The store of a data directory shares it with the save files' journal (FileJournal), which
// may hold a new version of this file: it completes a pending journal before it reads the
// file and before every write, so that playing the journal later can never undo a newer write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace fd {

class PreferenceStore {
  public:
    // The file name inside the data directory.
    static constexpr const char* kFileName = "preferences.txt";

    // The largest file read or written: far more than a few keys take.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    // Reads `path` if it exists; a missing file is an empty store. `journalPath`, when given,
    // is the journal completed first. Throws IoError when the file is there but cannot be
    // opened, or the journal cannot be completed.
    explicit PreferenceStore(std::string path, std::string journalPath = {});
    // The store of a data directory (given without a trailing separator), with its journal.
    static PreferenceStore InDirectory(const std::string& dataDirectory);

    bool HasKey(const std::string& key) const;
    // The string under `key`, or `fallback` when the key is missing or holds an integer.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    // The integer under `key`, or `fallback` when the key is missing or holds a string.
    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
    // Each write replaces whatever the key held, whatever its kind. Throws IoError.
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, std::int32_t value);
    // Removing a missing key changes nothing and writes nothing. Throws IoError.
    void DeleteKey(const std::string& key);

    using Value = std::variant<std::string, std::int32_t>;

    // A change saved together with other files (FileJournal): the entries it leaves and the
    // file's text with them. Prepare moves a damaged file aside first, as any rewrite does;
    // Accept takes the change once its text is on disk.
    struct Staged {
        std::map<std::string, Value> entries;
        std::string text;
    };
    Staged StageDelete(const std::string& key) const;
    void PrepareReplace();
    void Accept(Staged staged);

    // Every key and what it holds, in key order.
    const std::map<std::string, Value>& entries() const { return entries_; }

    const std::string& path() const { return path_; }
    // Whether the file read at construction had bad lines or could not be read.
    bool loadedDamagedFile() const { return damaged_; }
    // Where the damaged file was moved; empty until it was.
    const std::string& movedAsidePath() const { return movedAside_; }

  private:
    void Load();
    // Applies the change to the entries as the file holds them and writes them, unless that
    // changes nothing.
    void Change(const std::function<void(std::map<std::string, Value>&)>& change);
    static std::string Render(const std::map<std::string, Value>& entries);
    void MoveDamagedFileAside();

    std::string path_;
    std::string journalPath_;
    std::map<std::string, Value> entries_;
    bool damaged_ = false;
    std::string movedAside_;
};

}  // namespace fd
