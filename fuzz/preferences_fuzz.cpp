// libFuzzer target for the preference reader: any file content loads (keeping what it can
// read) without crashing or tripping the sanitizers, and the store it gives writes a file
// that loads back to the same entries, undamaged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"
#include "platform/io/File.h"
#include "platform/io/PreferenceStore.h"

namespace {

std::string Directory() {
    // In memory where there is a file system for it: the store syncs every write to disk.
    static const std::string dir = [] {
        std::string name = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        name += "/fightdeck-preferences-fuzz-XXXXXX";
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        return name;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fd::Log::SetEcho(false);
    fd::Log::Clear();
    const std::string file = Directory() + "/preferences.txt";
    fd::WriteFileDurably(file, std::span<const std::uint8_t>(data, size));
    fd::PreferenceStore store(file);
    // A write of the same entries: the damaged file goes aside, the new one is clean.
    store.SetString("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    const fd::PreferenceStore again(file);
    if (again.loadedDamagedFile() || again.entries() != store.entries()) std::abort();
    for (const char* aside : {".corrupt", ".corrupt.2"}) ::unlink((file + aside).c_str());
    return 0;
}
