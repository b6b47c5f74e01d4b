#include <iostream>

#include "cli/Cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    verbarium::cli::KeepRegistryToExit = true;
    const int status = verbarium::cli::Run(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
