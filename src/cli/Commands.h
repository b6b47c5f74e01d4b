#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/views/WorkingSet.h"

namespace verbarium {
class CatalogueSnapshot;
class Dictionary;
class TranslatedApps;
struct SearchOptions;
}  // namespace verbarium

// The command line's search commands and settings, for the front ends that keep a catalogue
// between questions (serve): one piece of code answers a question however it was asked.
namespace verbarium::cli {

// Arguments the command line refuses: the message, said after "verbarium-cli: ".
struct UsageError {
    std::string message;
};

// The catalogue a search command answers from.
struct SearchCatalogue {
    // The catalogue to search, its language filter the target set given (null: every language),
    // ready for a search in searchCode; findOptions, for a term search, says how it matches.
    std::function<std::shared_ptr<const CatalogueSnapshot>(
        const std::shared_ptr<Dictionary>& targets, const std::string& searchCode,
        const SearchOptions* findOptions)>
        ViewFor;
};

struct SearchAnswer {
    // Whether something was found (before --offset and --limit).
    bool Found = false;
    // find, translations: the rows (with --group, the groups) before --offset and --limit.
    std::size_t Total = 0;
};

// Answers the search command of args (find, translations or translate with their options, as on
// the command line, without a PATH) over catalogue, writing its JSON (as --json writes it) to
// out. Raises UsageError where the command line refuses the arguments, and CustomException for
// a search that fails (an invalid regular expression, one that runs too long).
SearchAnswer AnswerSearch(const std::vector<std::string>& args, const SearchCatalogue& catalogue,
                          std::ostream& out);

// Sets a registry up as the command line's searches do: the base language given (else the
// stored one), tolerant unless strict, and the user's cache unless noCache.
void SetUpRegistry(TranslatedApps& apps, const std::optional<std::string>& base, bool strict,
                   bool noCache);

// The paths of the working set's sources that are on and still on disk.
std::vector<std::string> WorkingSetPaths();

// Imports every path (one AddDir each) into apps; each failure is reported on err in one line
// (two where the file is worth naming) and the next path is imported. False when one failed.
bool ImportPaths(TranslatedApps& apps, const std::vector<std::string>& paths, std::ostream& err);

// A source of the working set as `sources list` describes it.
struct SourceState {
    std::string Path;
    // In words: "bundle", "folder of bundles", "locale tree", …
    std::string Kind;
    bool On = true;
    bool Missing = false;
};
std::vector<SourceState> SourceStates(const std::vector<WorkingSet::Source>& sources);

}  // namespace verbarium::cli
