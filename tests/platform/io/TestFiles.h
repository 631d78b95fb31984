// Small file helpers for the io tests: whole-file text reads and writes, and `dir / "name"`
// for paths inside a test's temporary directory.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

namespace fd::test {

inline std::string operator/(const TempDir& dir, const std::string& name) {
    return dir.path() + "/" + name;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace fd::test
