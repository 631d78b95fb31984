// The fightdeck executable: `fightdeck play ...`, `fightdeck save ...`, `fightdeck check`,
// `fightdeck --help`.
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Play.h"
#include "SaveTool.h"
#include "platform/io/PrintableText.h"

namespace {

// What was printed is the command's result: output that could not be written is a failure.
int Printed(std::ostream& out) {
    // Flushing comes before the test because buffered text may fail only when it is really
    // written, for example to a full disk.
    out.flush();
    if (out) return 0;
    std::cerr << "fightdeck: cannot write the output\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1, since argv[0] is the program's own name and no argument.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    fd::CommandLine line;
    try {
        line = fd::ParseCommandLine(args);
    } catch (const fd::UsageError& e) {
        std::cerr << "fightdeck: " << fd::PrintableText(e.what()) << "\n\n" << fd::kUsage;
        return fd::kUsageExit;
    }
    switch (line.command) {
        case fd::CommandLine::Command::Help:
            std::cout << fd::kUsage;
            return Printed(std::cout);
        case fd::CommandLine::Command::Version:
            std::cout << fd::VersionLine() << '\n';
            return Printed(std::cout);
        case fd::CommandLine::Command::Save:
            // Save and Play take both streams, and what they return becomes the exit status
            // unchanged.
            return fd::RunSaveTool(line.saveArgs, std::cout, std::cerr);
        case fd::CommandLine::Command::Play:
            return fd::Play(line.play, std::cout, std::cerr);
        case fd::CommandLine::Command::Check: {
            const int status = fd::CheckData(line.play.assets, std::cout, std::cerr);
            // A failed check keeps its own status. Only a 0 goes on to Printed, so a check that
            // passes but whose report cannot be written exits with 1.
            return status != 0 ? status : Printed(std::cout);
        }
    }
    // Every case above returns, so only a value without a case gets here.
    return 0;
}
