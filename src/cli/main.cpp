#include <unistd.h>

#include <iostream>

#include "cli/Cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    verbarium::cli::KeepRegistryToExit = true;
    // SIGPIPE keeps its default: a reader that goes away ends the program quietly, as for any
    // filter; where it is ignored, the failed write is answered as EPIPE.
    return verbarium::cli::RunMain(args, STDOUT_FILENO, std::cerr);
}
