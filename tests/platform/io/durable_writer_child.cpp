// Child of the durable-write crash test: rewrites two files, A then B, over and over with
// whole new contents until it is killed.
//
//   durable_writer_child DIR COPIES
//
// Each content is COPIES lines of one zero-padded counter ("0000000042\n"). The counter
// carries on from the value in DIR/A, so across runs the values only grow, and B only ever
// holds values that A held first. Once it is about to write it prints "ready" on stdout,
// so the test can time its kill from there rather than from a slow start-up.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/io/File.h"

namespace {

std::string Content(unsigned long long value, long copies) {
    char line[32];
    std::snprintf(line, sizeof line, "%010llu\n", value);
    std::string text;
    for (long i = 0; i < copies; ++i) text += line;
    return text;
}

unsigned long long NextValue(const std::string& path) {
    if (!fd::FileExists(path)) return 0;
    const auto bytes = fd::ReadFile(path);
    const std::string text(bytes.begin(), bytes.end());
    return std::strtoull(text.substr(0, 10).c_str(), nullptr, 10) + 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DIR COPIES\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const long copies = std::strtol(argv[2], nullptr, 10);
    try {
        const unsigned long long first = NextValue(dir + "/A");
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (unsigned long long value = first;; ++value) {
            const std::string text = Content(value, copies);
            fd::WriteFileDurably(dir + "/A", std::string_view(text));
            fd::WriteFileDurably(dir + "/B", std::string_view(text));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "durable_writer_child: %s\n", e.what());
        return 1;
    }
}
