#include "FrontEnd.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "AssetLocator.h"

namespace fd {

namespace {

constexpr const char* kModuleName = "fightdeck_frontend.so";

const FrontEnd* current = nullptr;

// Beside the executable first (a build), then where an installation keeps it, relative to
// the executable's folder (bin/ or games/). Only these fixed places: nothing from the
// environment chooses the code that is loaded.
std::vector<std::filesystem::path> Candidates() {
    std::vector<std::filesystem::path> places;
    const std::filesystem::path exe = ExecutablePath();
    if (exe.empty()) return places;
    places.push_back(exe.parent_path() / kModuleName);
#ifdef FD_FRONTEND_INSTALL_DIR
    places.push_back(
        (exe.parent_path() / FD_FRONTEND_INSTALL_DIR / kModuleName).lexically_normal());
#endif
    return places;
}

}  // namespace

const FrontEnd& LoadFrontEnd() {
#ifdef FD_FRONTEND_LINKED_IN
    // A build that cannot load modules (WebAssembly) has the front-end linked in.
    if (current == nullptr) current = fd_front_end();
#endif
    if (current != nullptr) return *current;
    std::string tried;
    for (const std::filesystem::path& place : Candidates()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(place, ec)) {
            tried += (tried.empty() ? "" : ", ") + place.string() + " (missing)";
            continue;
        }
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* why = ::dlerror();
            throw std::runtime_error("cannot load the front-end " + place.string() + ": " +
                                     (why != nullptr ? why : "unknown error"));
        }
        // Kept loaded for the life of the process: its code runs until the end.
        using Entry = const FrontEnd* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(module, "fd_front_end"));
        if (entry == nullptr || entry() == nullptr) {
            throw std::runtime_error("the front-end " + place.string() + " offers nothing");
        }
        current = entry();
        return *current;
    }
    throw std::runtime_error("cannot find the front-end: " + tried);
}

bool FrontEndLoaded() {
    return current != nullptr;
}

void UseFrontEnd(const FrontEnd& frontEnd) {
    current = &frontEnd;
}

}  // namespace fd
