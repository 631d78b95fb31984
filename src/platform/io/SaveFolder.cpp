/*
 * Two checks on a data directory: an exclusive lock that does not wait, and a test that the named
 * save files can be opened. The lock lives in an open descriptor owned by DataDirectoryLock, so it
 * lasts as long as the object that holds it. CheckSaveFiles keeps nothing open and needs no lock
 * to run.
 */
#include "platform/io/SaveFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fd {

std::optional<DataDirectoryLock> DataDirectoryLock::TryTake(const std::string& directory,
                                                            bool create) {
    const std::string path = directory + "/" + kFileName;
    // O_NOFOLLOW makes a symbolic link fail with ELOOP. O_CLOEXEC closes the descriptor in a
    // program started by exec, which could otherwise keep the lock alive.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) {
        // This lock holds nothing, yet the optional has a value, so callers can tell it from the
        // empty optional of a taken lock.
        if (!create && errno == ENOENT) return DataDirectoryLock(-1);
        const int code = errno;
        if (code == ELOOP) throw IoError(path + ": a symbolic link, not a regular file", code);
        throw IoError(path + ": cannot open the lock file: " + std::strerror(code), code);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may change errno.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) return std::nullopt;
        throw IoError(path + ": cannot lock: " + std::strerror(code), code);
    }
    return DataDirectoryLock(fd);
}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
    if (this != &other) {
        // Releases the lock held so far before taking over the other. The source is then set to
        // -1, so its destructor does not close the same descriptor.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

void CheckSaveFiles(const std::string& directory, std::span<const char* const> names) {
    for (const char* name : names) {
        const std::string path = directory + "/" + name;
        struct stat st {};
        // lstat describes a link itself, where stat would describe its target and hide the link.
        if (::lstat(path.c_str(), &st) != 0) {
            // A missing file is no error: there is no progress in it to lose.
            if (errno == ENOENT) continue;
            const int code = errno;
            throw IoError(path + ": cannot be read: " + std::strerror(code), code);
        }
        // A save replaces its file by a rename, which would put a plain file in place of a
        // link and leave what it pointed at behind, out of date.
        if (S_ISLNK(st.st_mode)) throw IoError(path + ": a symbolic link, not a regular file");
        if (!S_ISREG(st.st_mode)) {
            throw IoError(path +
                          ": not a regular file (a directory, a device, a fifo or a socket)");
        }
        // Opening is the real test of permission. O_NONBLOCK keeps it from waiting if a fifo has
        // taken the name since the check above.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int code = errno;
            throw IoError(path + ": cannot be opened: " + std::strerror(code), code);
        }
        ::close(fd);
    }
}

}  // namespace fd
