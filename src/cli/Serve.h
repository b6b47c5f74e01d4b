#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace verbarium::cli {

// How `verbarium-cli serve` was started.
struct ServeSetup {
    // What to search; none: the working set, followed as it changes.
    std::vector<std::string> Paths;
    // The defaults of the questions (else the stored ones, as for the command line).
    std::optional<std::string> Search;
    std::optional<std::string> Targets;
    // For the imports.
    std::optional<std::string> Base;
    bool Strict = false;
    bool NoCache = false;
    // Speak the Model Context Protocol (JSON-RPC 2.0) instead of plain JSON lines.
    bool Mcp = false;
    // The longest request line taken, in bytes, and the deepest nesting of arrays and objects.
    std::size_t MaxLine = std::size_t{1} << 20;
    int MaxDepth = 32;
};

// Answers one JSON request per line of in with one JSON answer per line on out (doc/serve.md),
// until in ends or out can no longer be written; import problems are said on err. Returns the
// exit status: 0, also when the reader of out went away.
int Serve(const ServeSetup& setup, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace verbarium::cli
