#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace verbarium::fixtures {

// What one run of the command-line front end gave: its exit status and both streams.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

inline CliResult RunCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cli::Run(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace verbarium::fixtures
