#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace verbarium::cli {

// Runs verbarium-cli with the given arguments (without the program name), writing results to out
// and diagnostics to err. Returns the exit status: 0 something found or printed, 1 nothing found, 2
// a usage error or any import or read error.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// TSV field escaping: backslash, tab, line feed and carriage return become \\, \t, \n and \r.
std::string EscapeTsv(const std::string& text);
// A JSON string literal, quotes included; a byte sequence that is not UTF-8 becomes U+FFFD.
std::string JsonString(const std::string& text);

}  // namespace verbarium::cli
