// Guards a data directory for the one game that plays on it.
//
// DataDirectoryLock takes an exclusive lock (flock) on "<dir>/fightdeck.lock", created when
// missing; the kernel releases it when the process ends, however it ends. A second game on
// the same directory, or `save write` into it, finds it taken and refuses.
//
// CheckSaveFiles refuses a data directory whose save files (the names given) the game cannot
// play on: something that is not a regular file at one of the names (a symbolic link
// included), or a file that exists but cannot be opened (a permission error). Starting over on such
// a file would lose the progress it holds, so the game says which file and why, and does not start.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/io/File.h"

namespace fd {

class DataDirectoryLock {
  public:
    static constexpr const char* kFileName = "fightdeck.lock";

    // Takes the lock, or returns nothing when another process holds it. `create`: make the
    // lock file when it is missing (the game); without it a missing file means no game has
    // played here, and an empty lock is returned (the save tool). Throws IoError.
    static std::optional<DataDirectoryLock> TryTake(const std::string& directory, bool create);

    DataDirectoryLock(DataDirectoryLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock();

  private:
    explicit DataDirectoryLock(int fd) : fd_(fd) {}
    int fd_;
};

// Throws IoError naming the first file that is not a regular file or cannot be opened.
void CheckSaveFiles(const std::string& directory, std::span<const char* const> names);

}  // namespace fd
