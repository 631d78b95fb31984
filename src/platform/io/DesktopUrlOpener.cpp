#include "platform/io/DesktopUrlOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/Log.h"

namespace fd {

bool DesktopUrlOpener::Launch(const std::string& url) {
    // Everything the children use is prepared here: after fork only plain system calls run.
    std::string program = program_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) {
        Log::Error(std::string("cannot open ") + url + ": pipe: " + std::strerror(errno));
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        Log::Error(std::string("cannot open ") + url + ": fork: " + std::strerror(err));
        return false;
    }
    if (child == 0) {
        // The middle child exits at once, so the opener is adopted by init and nobody has to
        // reap it.
        ::close(pipefd[0]);
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            const int err = errno;
            (void)!::write(pipefd[1], &err, sizeof err);
            ::_exit(1);
        }
        if (grandchild == 0) {
            const int devnull = ::open("/dev/null", O_RDONLY);
            if (devnull > STDIN_FILENO) {
                ::dup2(devnull, STDIN_FILENO);
                ::close(devnull);
            }
            ::execvp(argv[0], argv);
            const int err = errno;
            (void)!::write(pipefd[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::close(pipefd[1]);
    int err = 0;
    ssize_t n;
    do {
        n = ::read(pipefd[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(pipefd[0]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof err)) {
        Log::Error("cannot open " + url + ": cannot start " + program_ + ": " + std::strerror(err));
        return false;
    }
    Log::Debug("opening " + url + " with " + program_);
    return true;
}

}  // namespace fd
