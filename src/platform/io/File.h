// Whole-file reads, durable whole-file replacement, and keeping damaged files aside.
//
// WriteFileDurably writes to a new temporary file beside the target, flushes it to disk,
// renames it over the target and syncs the directory, so a crash or a full disk leaves either
// the old file or the new one, never a torn mix. The temporary file is created exclusively,
// without following symbolic links, under a fresh name "<target>.tmp-XXXXXX", so nothing
// planted beside the target can redirect the write. Failures throw IoError and leave the old
// file whole. A write that was killed leaves its temporary file behind;
// RemoveStaleTemporaryFiles clears those of one target at the next start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

class IoError : public std::runtime_error {
  public:
    explicit IoError(const std::string& message, int code = 0)
        : std::runtime_error(message), code_(code) {}
    // The errno of the failed call, or 0 when the fault is not the system's.
    int code() const { return code_; }

  private:
    int code_;
};

bool FileExists(const std::string& path);
// Reads the whole file; throws IoError naming the file when it cannot be opened or read.
std::vector<std::uint8_t> ReadFile(const std::string& path);
// Reads a regular file of at most maxBytes. Anything else (a directory, a fifo, a device, a
// larger file) is refused before a byte of it is read; throws IoError naming the file.
std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::size_t maxBytes);
void WriteFileDurably(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteFileDurably(const std::string& path, std::string_view text);

// Called with the path once a durable change is in place: a file replaced by
// WriteFileDurably, removed by RemoveFileDurably or moved aside by MoveAside; none by default.
// Where the files are a mirror of other storage (the browser's), the listener copies them out.
using DurableChangeListener = void (*)(const std::string& path);
void SetDurableChangeListener(DurableChangeListener listener);

// Removes what interrupted durable writes of `path` left: its temporary files, named as
// WriteFileDurably names them (and "<path>.tmp", the name older versions used). Nothing else
// is touched; failures are ignored. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& path);

// Removes `path` and syncs its directory, so the removal outlasts a crash. A missing file is
// no error. Throws IoError.
void RemoveFileDurably(const std::string& path);

// Whether something other than a regular file (a directory, a fifo, a device, a link) sits at
// `path`; false when nothing does.
bool IsNonRegularFile(const std::string& path);

// Tests kill a saving process between any two of its steps: the hook runs before every call
// that changes a file (creating, writing, flushing, renaming, removing, syncing a directory).
using FileStepHook = void (*)(const char* step, const std::string& path);
void SetFileStepHook(FileStepHook hook);

// Moves a damaged file out of the way, whole, to "<path>.corrupt" (".corrupt.2", ... when that
// name is taken), never replacing anything, and returns the new name. Throws IoError.
std::string MoveAside(const std::string& path);

}  // namespace fd
