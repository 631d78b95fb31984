/*
 * Finds the directory for the program's data and makes sure that it exists. Resolving only builds
 * an absolute path from the first usable source and does not look at the target; creating then
 * checks it and makes what is missing. Both report failure by throwing IoError, so a path returned
 * by OpenDataDirectory was a directory when checked or made.
 */
#include "platform/io/DataDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/io/File.h"

namespace fd {

namespace {

// A variable set to an empty text counts as unset, so the next source gets its turn.
std::optional<std::string> NonEmpty(const EnvironmentGetter& environment, const char* name) {
    auto value = environment(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

std::string CurrentDirectory() {
    std::vector<char> buf(4096);
    for (;;) {
        if (::getcwd(buf.data(), buf.size()) != nullptr) return buf.data();
        if (errno != ERANGE) {
            throw IoError(std::string("cannot read the current directory: ") +
                          std::strerror(errno));
        }
        // ERANGE means that the path did not fit: try again with twice the room, 8192 bytes after
        // 4096.
        buf.resize(buf.size() * 2);
    }
}

// `path` must not be empty, which the callers ensure. With /home as the current directory,
// "data//" becomes "/home/data"; a lone "/" is kept, and "." or ".." parts are not resolved.
std::string Normalised(std::string path) {
    if (path.front() != '/') path = CurrentDirectory() + "/" + path;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// 0 when `path` is a directory, else the errno of the failed look-up (ENOTDIR when it is
// something else).
int DirectoryState(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a directory counts as one.
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

std::optional<std::string> SystemEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    // Copied, because a later change to the environment may invalidate the pointer from getenv.
    return std::string(value);
}

std::string ResolveDataDirectory(const std::optional<std::string>& commandLineValue,
                                 const EnvironmentGetter& environment) {
    if (commandLineValue && !commandLineValue->empty()) return Normalised(*commandLineValue);
    if (auto own = NonEmpty(environment, "FIGHTDECK_DATA_DIR")) return Normalised(*own);
    // A relative XDG_DATA_HOME is passed over in favour of HOME, while a relative path from the
    // command line or FIGHTDECK_DATA_DIR is taken from the current directory.
    if (auto xdg = NonEmpty(environment, "XDG_DATA_HOME"); xdg && xdg->front() == '/') {
        return Normalised(*xdg + "/fightdeck");
    }
    if (auto home = NonEmpty(environment, "HOME")) {
        return Normalised(*home + "/.local/share/fightdeck");
    }
    throw IoError(
        "no data directory: give --data-dir, or set FIGHTDECK_DATA_DIR, XDG_DATA_HOME or HOME");
}

void CreateDataDirectory(const std::string& path) {
    const int state = DirectoryState(path);
    if (state == 0) return;
    // Only a missing path is worth creating; any other failure is reported as it is.
    if (state != ENOENT) {
        throw IoError(path + ": cannot use as the data directory: " + std::strerror(state));
    }
    // Create each missing component from the top down.
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips the leading slash: "/a/b" gives "/a", then the whole path
        // once no slash is left, which also ends the loop.
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) == 0) {
            // The umask may have taken bits the owner needs.
            ::chmod(part.c_str(), 0700);
            continue;
        }
        // Saved at once, since the look-up below can overwrite errno.
        const int err = errno;
        // An existing component can also answer EACCES or EROFS; only its kind matters.
        if (DirectoryState(part) == 0) continue;
        std::string message = path;
        message += ": cannot create the data directory (at ";
        message += part;
        message += "): ";
        // EEXIST at this point means that something other than a directory has the name, so the
        // message says that instead of "File exists".
        message += std::strerror(err == EEXIST ? ENOTDIR : err);
        throw IoError(message);
    }
}

std::string OpenDataDirectory(const std::optional<std::string>& commandLineValue,
                              const EnvironmentGetter& environment) {
    std::string path = ResolveDataDirectory(commandLineValue, environment);
    CreateDataDirectory(path);
    return path;
}

}  // namespace fd
