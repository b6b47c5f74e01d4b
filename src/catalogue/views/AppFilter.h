#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/Tuple.h"

namespace verbarium {

class FoundStrings;

// Which applications' strings a search shows, by their names as results carry them (the
// Application column: "Quill", "Quill › Sparkle", "coreutils"). Patterns are shell globs (*, ?,
// [set]), matched against the whole name, letter case ignored.
struct AppFilter {
    // Only the applications matching one of these, when there are any.
    std::vector<std::string> Shown;
    // Never the applications matching one of these (this wins over Shown).
    std::vector<std::string> Hidden;

    bool Empty() const { return Shown.empty() && Hidden.empty(); }
    bool Shows(std::string_view app) const;
    // Takes out the rows (results or translations: element 4 names the application) that the
    // filter hides, keeping the order of the rest; returns how many it took out.
    std::size_t Apply(std::vector<Tuple>& rows) const;
    // The results the filter shows, in their order (they refer to the same tables, and hold
    // nothing alive: the caller keeps what rows was answered from); hidden is set to how many it
    // took out. Each table's application is matched once, not once a row.
    FoundStrings Filtered(const FoundStrings& rows, std::size_t& hidden) const;

    // Patterns as a person types them in one line: separated by commas (or line ends), blanks
    // around each dropped, empty ones left out.
    static std::vector<std::string> Split(std::string_view text);
    // The line Split reads back: the patterns joined by ", ".
    static std::string Joined(const std::vector<std::string>& patterns);
    // A pattern matching name alone: the glob characters in it (*, ?, [, ], \) are escaped.
    static std::string Literal(std::string_view name);

    // Whether name matches the glob pattern (the whole name, letter case ignored).
    static bool Matches(const std::string& pattern, std::string_view name);
};

}  // namespace verbarium
