// The fightdeck executable. `fightdeck save ...` runs the save tool.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "SaveTool.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "save") {
        return fd::RunSaveTool(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                               std::cerr);
    }
    return 0;
}
