// Child of the save kill test: the whole game, headless, playing a script, with a fault at
// one of the steps that change its files.
//
//   save_fault_child count|kill|fail STEP DATA_DIR ASSETS SCRIPT
//
// Every file-changing step of the run is counted (see SetFileStepHook). `kill` dies of
// SIGKILL just before step STEP, `fail` makes step STEP fail as a full disk does, `count`
// only counts. Each step is printed as "step N NAME PATH"; at its end the child prints
// "steps N" and exits with the run's status.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Play.h"
#include "platform/io/File.h"

namespace {

enum class Mode { kCount, kKill, kFail };
Mode mode = Mode::kCount;
long faultAt = 0;
long steps = 0;

void OnStep(const char* name, const std::string& path) {
    ++steps;
    std::cout << "step " << steps << ' ' << name << ' ' << path << '\n';
    if (steps != faultAt) return;
    if (mode == Mode::kKill) ::raise(SIGKILL);
    if (mode == Mode::kFail) {
        throw fd::IoError(path + ": cannot write: No space left on device", ENOSPC);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s count|kill|fail STEP DATA_DIR ASSETS SCRIPT\n", argv[0]);
        return 2;
    }
    const std::string m = argv[1];
    mode = m == "kill" ? Mode::kKill : m == "fail" ? Mode::kFail : Mode::kCount;
    faultAt = std::atol(argv[2]);
    fd::PlayOptions options;
    options.headless = true;
    options.dataDir = argv[3];
    options.assets = argv[4];
    options.script = argv[5];
    fd::SetFileStepHook(OnStep);
    const int status = fd::Play(options, std::cout, std::cerr);
    fd::SetFileStepHook(nullptr);
    std::cout << "steps " << steps << std::endl;
    return status;
}
