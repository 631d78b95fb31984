/*
 * Copies the bytes that ReadRegularFile returns, unchanged, into a string; its IoErrors pass
 * through.
 */
#include "platform/io/DataFile.h"

#include "platform/io/File.h"

namespace fd {

std::string ReadDataFile(const std::string& path, std::size_t maxBytes) {
    const std::vector<std::uint8_t> bytes = ReadRegularFile(path, maxBytes);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace fd
