// Replacing several files of one directory as one change: after a crash at any instant the
// directory holds either every old file or every new one.
//
// ReplaceFilesTogether first writes a journal beside the files, durably: every new file's
// name and bytes and a checksum of the whole. Once the journal is on disk the change counts
// as made: the files are replaced one by one and the journal is removed. A process killed
// before the journal was renamed into place leaves the old files (and a temporary file that
// the next start removes); one killed after it leaves a journal that CompleteFileJournal,
// run at the next start before anything is read, plays to its end. Playing a journal again is
// harmless: it only writes the bytes it holds.
//
// A write that fails while the process lives is undone at once: the files already replaced
// get their old bytes back and the journal is removed, so the caller may treat the change as
// never made. If even that fails, the journal stays and the change is completed later; the
// error then says so (FileJournalError::completedLater).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/io/File.h"

namespace fd {

// The journal of a data directory: its save files and its preferences are changed through it.
inline constexpr const char* kSaveJournalFileName = "saves.journal";

// The largest journal written or played: two save files and the preferences at their largest,
// with room to spare. A change whose journal would be larger is refused before anything is
// written.
inline constexpr std::size_t kMaxJournalBytes = std::size_t{4} << 20;

struct FileReplacement {
    std::string path;  // inside the journal's directory
    std::vector<std::uint8_t> bytes;
};

class FileJournalError : public IoError {
  public:
    FileJournalError(const IoError& cause, bool completedLater)
        : IoError(cause.what(), cause.code()), completedLater_(completedLater) {}
    // The journal stayed: the change is on disk and will be completed, not undone.
    bool completedLater() const { return completedLater_; }

  private:
    bool completedLater_;
};

// Replaces the files together as described above. A journal left over is completed first.
// Throws FileJournalError; on a plain failure nothing has changed.
void ReplaceFilesTogether(const std::string& journalPath,
                          std::span<const FileReplacement> replacements);

// Plays a journal a killed process left to its end and removes it. Returns whether there was
// one. A damaged journal (a bad checksum, a name outside its directory) is moved aside whole
// and logged, and the files stay as they are. Throws IoError when the journal cannot be read
// or a file cannot be written; the journal then stays for the next attempt.
bool CompleteFileJournal(const std::string& journalPath);

// The journal's bytes, and the replacements they hold (nothing when they are damaged).
std::vector<std::uint8_t> EncodeFileJournal(std::span<const FileReplacement> replacements);
std::optional<std::vector<FileReplacement>> DecodeFileJournal(std::span<const std::uint8_t> bytes,
                                                              const std::string& directory);

}  // namespace fd
