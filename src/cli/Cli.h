#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace verbarium::cli {

// Runs verbarium-cli with the given arguments (without the program name), writing results to out
// and diagnostics to err. Returns the exit status: 0 something found or printed, 1 nothing found, 2
// a usage error or any import or read error.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Set by the program's main, whose process ends right after Run: the registry a search imported is
// then kept, still reachable, to the end of the process instead of being taken apart string by
// string (a third of a second for millions of strings); the exit gives its memory back at once.
extern bool KeepRegistryToExit;

}  // namespace verbarium::cli
