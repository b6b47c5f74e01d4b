#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace verbarium::cli {

// Runs verbarium-cli with the given arguments (without the program name), writing results to out
// and diagnostics to err. Returns the exit status: 0 something found or printed, 1 nothing found, 2
// a usage error or any import or read error.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace verbarium::cli
