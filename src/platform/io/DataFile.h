// The game's own data files (scene files, the fighters' stock data, and whatever else ships
// under data/): read whole, and only when they are regular files of a bounded size, so that a
// damaged or edited data folder (a fifo, a link to a device, a huge file) is refused at once
// instead of hanging the start or filling memory.
//
//   const std::string text = ReadDataFile(assets.Data("stages.json").string());
//
// Links are followed: what counts is the file they lead to.
#pragma once

#include <cstddef>
#include <string>

namespace fd {

// The most a data file may hold: far above anything the game ships (its largest file is a few
// tens of kilobytes), low enough that reading and parsing one stays within tens of MiB.
inline constexpr std::size_t kDataFileLimit = std::size_t{4} << 20;

// Throws IoError naming `path` when it cannot be opened or read, is not a regular file (a
// directory, fifo, socket or device, opened without waiting) or holds more than maxBytes.
std::string ReadDataFile(const std::string& path, std::size_t maxBytes = kDataFileLimit);

}  // namespace fd
