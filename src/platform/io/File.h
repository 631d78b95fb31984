// Whole-file reads and durable whole-file replacement.
//
// WriteFileDurably writes to a temporary file beside the target, flushes it to disk, renames
// it over the target and syncs the directory, so a crash or a full disk leaves either the old
// file or the new one, never a torn mix. Failures throw IoError and leave the old file whole.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace fd {

class IoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

bool FileExists(const std::string& path);
// Reads the whole file; throws IoError naming the file when it cannot be opened or read.
std::vector<std::uint8_t> ReadFile(const std::string& path);
void WriteFileDurably(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteFileDurably(const std::string& path, std::string_view text);

}  // namespace fd
