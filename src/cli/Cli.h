#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace verbarium::cli {

// Runs verbarium-cli with the given arguments (without the program name), writing results to out
// and diagnostics to err. Returns the exit status: 0 something found or printed, 1 nothing found, 2
// a usage error or any import or read error.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Runs verbarium-cli as the program does, its results written to the file descriptor outFd (which
// it closes at the end) and diagnostics to err. Every write of the results and the close are
// checked: when one fails, one line says so on err ("verbarium-cli: can't write the output: No
// space left on device") and the status is 2, whatever Run answered; a reader that went away
// (EPIPE) ends the output quietly, with status 2. Any exception at all ends in status 2 with one
// line on err, never in an abort.
int RunMain(const std::vector<std::string>& args, int outFd, std::ostream& err);

// Set by the program's main, whose process ends right after Run: the registry a search imported is
// then kept, still reachable, to the end of the process instead of being taken apart string by
// string (a third of a second for millions of strings); the exit gives its memory back at once.
extern bool KeepRegistryToExit;

}  // namespace verbarium::cli
