// Helpers for the front-end tests: SDL on its dummy drivers, pixel reads, scratch files.
#pragma once

#include <SDL.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "frontend/SoftwareRenderer.h"

namespace fd::test {

// SDL needs no display or sound card under these drivers.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

using Px = std::array<int, 4>;

inline Px PixelAt(const SoftwareRenderer& r, int x, int y) {
    const SDL_Surface* s = r.surface();
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch) +
                    static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A fresh directory for one test, removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("fd-frontend-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace fd::test
