// The fightdeck executable: `fightdeck play ...`, `fightdeck save ...`, `fightdeck --help`.
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Play.h"
#include "SaveTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    fd::CommandLine line;
    try {
        line = fd::ParseCommandLine(args);
    } catch (const fd::UsageError& e) {
        std::cerr << "fightdeck: " << e.what() << "\n\n" << fd::kUsage;
        return fd::kUsageExit;
    }
    switch (line.command) {
        case fd::CommandLine::Command::Help:
            std::cout << fd::kUsage;
            return 0;
        case fd::CommandLine::Command::Version:
            std::cout << fd::VersionLine() << '\n';
            return 0;
        case fd::CommandLine::Command::Save:
            return fd::RunSaveTool(line.saveArgs, std::cout, std::cerr);
        case fd::CommandLine::Command::Play:
            return fd::Play(line.play, std::cout, std::cerr);
    }
    return 0;
}
