/*
 * Reads whole files and makes changes to files that survive a crash. A durable write goes through
 * CreateTemporary, a write loop, a flush, a rename over the target and a sync of the directory, in
 * that order; removing a file and moving one aside end with the same directory sync. Each of the
 * three then reports the path to the change listener. The listener and the step hook are
 * process-wide pointers without a lock, so they should be set before other threads use these
 * functions. Failed system calls that throw do so as IoError carrying the errno.
 */
#include "platform/io/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace fd {

namespace {

DurableChangeListener durableChangeListener = nullptr;

// Called last, after the directory sync, so a listener that copies the file out finds the finished
// state.
void Changed(const std::string& path) {
    if (durableChangeListener != nullptr) durableChangeListener(path);
}

constexpr std::string_view kTempMark = ".tmp-";
// CreateTemporary and IsTemporaryName share these three constants: changing one also changes which
// leftovers are recognised, so files left under the former pattern would stay.
constexpr std::size_t kTempSuffix = 6;
constexpr std::string_view kTempAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string Describe(const std::string& path, const char* what) {
    return path + ": " + what + ": " + std::strerror(errno);
}

// The error of the call that just failed, with its errno.
IoError Failure(const std::string& path, const char* what) {
    const int code = errno;
    return IoError(Describe(path, what), code);
}

// Works on the text alone: "data/a.json" gives "data", "/a.json" gives "/", and a bare "a.json"
// gives ".".
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileStepHook stepHook = nullptr;

void Step(const char* step, const std::string& path) {
    if (stepHook != nullptr) stepHook(step, path);
}

// A rename or removal changes the directory, not the file, so the directory itself has to be
// flushed for the change to outlast a power loss.
void SyncDirectoryOf(const std::string& path) {
    Step("sync-directory", path);
    const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Closes the descriptor and removes the temporary file unless released.
struct TempFile {
    int fd = -1;
    std::string path;
    // Set once the rename has consumed the temporary name; until then every early exit, exceptions
    // included, deletes the file.
    bool keep = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!keep && !path.empty()) ::unlink(path.c_str());
    }
};

// Creates a temporary file beside `path` that did not exist before.
void CreateTemporary(const std::string& path, TempFile& tmp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::array<std::uint8_t, kTempSuffix> random{};
        if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
            throw Failure(path, "cannot name a temporary file");
        }
        std::string name = path;
        name += kTempMark;
        // Each random byte picks one of 62 characters: 200 % 62 is 14, which gives 'O'.
        for (const std::uint8_t r : random) name += kTempAlphabet[r % kTempAlphabet.size()];
        Step("create", path);
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // The descriptor and the name are handed over together, so from here the caller's
            // TempFile closes and deletes.
            tmp.fd = fd;
            tmp.path = std::move(name);
            return;
        }
        // Only a name already taken is worth another try with fresh random bytes; a full disk or a
        // missing directory would fail the same way each time.
        if (errno != EEXIST) break;
    }
    throw Failure(path, "cannot create temporary file");
}

// For the base "a.json" this accepts "a.json.tmp" and names like "a.json.tmp-Ab3dE9". The exact
// length check keeps out the leftovers of other files whose names merely begin alike.
bool IsTemporaryName(std::string_view name, std::string_view base) {
    if (name.size() == base.size() + 4 && name.starts_with(base) && name.ends_with(".tmp")) {
        return true;
    }
    if (name.size() != base.size() + kTempMark.size() + kTempSuffix || !name.starts_with(base) ||
        name.substr(base.size(), kTempMark.size()) != kTempMark) {
        return false;
    }
    for (const char c : name.substr(base.size() + kTempMark.size())) {
        if (kTempAlphabet.find(c) == std::string_view::npos) return false;
    }
    return true;
}

// Renames without replacing an existing target.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL and ENOSYS mean that the file system or kernel lacks the flag. Any other error
    // returns with errno untouched, because MoveAside reads it to tell a taken name from a real
    // failure.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without it: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

// Follows links, so a link to a regular file counts, and false also covers a path that cannot be
// examined.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Failure(path, "cannot open");
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Built before the close, which may overwrite errno.
            const IoError error = Failure(path, "cannot read");
            ::close(fd);
            throw error;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return bytes;
}

std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so that opening a fifo does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw Failure(path, "cannot open");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw Failure(path, "cannot read");
    if (!S_ISREG(st.st_mode)) throw IoError(path + ": not a regular file");
    // The size is checked before the buffer is allocated, so a huge file costs no memory.
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > maxBytes) {
        throw IoError(path + ": " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(maxBytes) + " a file may have here");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    // One byte more than the limit tells a file that grew meanwhile.
    std::uint8_t extra = 0;
    for (;;) {
        // While the buffer has room, reads fill it; once it is full, one spare byte is asked for,
        // to learn whether the file really ends there.
        std::uint8_t* into = done < bytes.size() ? bytes.data() + done : &extra;
        const std::size_t want = done < bytes.size() ? bytes.size() - done : 1;
        const ssize_t n = ::read(fd, into, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Failure(path, "cannot read");
        }
        if (n == 0) break;
        if (into == &extra) {
            // With a limit of 10 and a file of 10 bytes, an eleventh byte ends up here and throws.
            // A file that grew from 8 to 9 bytes is still within the limit, so its ninth byte is
            // appended.
            if (bytes.size() >= maxBytes) {
                throw IoError(path + ": more than the " + std::to_string(maxBytes) +
                              " bytes a file may have here");
            }
            bytes.push_back(extra);
            ++done;
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    // A file that shrank after fstat gave fewer bytes than were reserved; the zeros left at the
    // end are cut off.
    bytes.resize(done);
    return bytes;
}

void WriteFileDurably(const std::string& path, std::span<const std::uint8_t> bytes) {
    TempFile tmp;
    CreateTemporary(path, tmp);
    std::size_t done = 0;
    Step("write", path);
    // A write may take only part of the bytes, so the loop goes on from where the last one
    // stopped. Empty input skips it and leaves an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(tmp.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Failure(path, "cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    Step("flush", path);
    // Must come before the rename: otherwise a crash could leave the new name pointing at contents
    // that never reached the disk.
    if (::fsync(tmp.fd) != 0) throw Failure(path, "cannot flush");
    if (::close(tmp.fd) != 0) {
        // Cleared on failure too, so that the destructor does not close the same number again,
        // which another thread may have been given by then.
        tmp.fd = -1;
        throw Failure(path, "cannot close");
    }
    tmp.fd = -1;
    Step("replace", path);
    if (::rename(tmp.path.c_str(), path.c_str()) != 0) throw Failure(path, "cannot replace");
    tmp.keep = true;
    SyncDirectoryOf(path);
    Changed(path);
}

void RemoveFileDurably(const std::string& path) {
    Step("remove", path);
    if (::unlink(path.c_str()) != 0) {
        // Nothing was changed, so there is no directory sync and no call to the listener.
        if (errno == ENOENT) return;
        throw Failure(path, "cannot remove");
    }
    SyncDirectoryOf(path);
    Changed(path);
}

bool IsNonRegularFile(const std::string& path) {
    struct stat st {};
    // Uses lstat, unlike FileExists, so a link is reported as itself even when it leads to a
    // regular file.
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

void SetFileStepHook(FileStepHook hook) {
    stepHook = hook;
}

void SetDurableChangeListener(DurableChangeListener listener) {
    durableChangeListener = listener;
}

void WriteFileDurably(const std::string& path, std::string_view text) {
    WriteFileDurably(path, std::span<const std::uint8_t>(
                               reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Goes by name alone and cannot tell a leftover from the temporary file of a write in progress, so
// it must not run while the same path is being saved.
int RemoveStaleTemporaryFiles(const std::string& path) {
    const std::string dir = DirectoryOf(path);
    const std::string base = BaseOf(path);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (!IsTemporaryName(name, base)) continue;
        const std::string full = dir + "/" + std::string(name);
        struct stat st {};
        // A directory or link that happens to bear a matching name is left alone.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

std::string MoveAside(const std::string& path) {
    std::string target = path + ".corrupt";
    for (int n = 2;; ++n) {
        Step("move-aside", path);
        if (RenameNoReplace(path, target)) {
            SyncDirectoryOf(path);
            Changed(path);
            return target;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) {
            const int code = errno;
            throw IoError(path + ": cannot move the damaged file aside to " + target + ": " +
                              std::strerror(code),
                          code);
        }
        // The names tried run from ".corrupt" through ".corrupt.2" up to ".corrupt.1000"; after
        // that the search gives up instead of looping on.
        if (n > 1000) throw IoError(path + ": cannot find a free name to move the damaged file to");
        target = path + ".corrupt." + std::to_string(n);
    }
}

}  // namespace fd
