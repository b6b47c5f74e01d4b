/*
 * Turns a command line into lookups and reports over imported catalogues, and into an exit status.
 * RunMain wraps the output descriptor in a CheckedOutput and calls Run, which parses the
 * arguments, refuses options the command does not take and hands over to that command's function.
 * A search or report sets up a registry, imports the paths or the working set, and answers from a
 * snapshot of it. Wrong usage is thrown as UsageError, which Run catches; AnswerSearch leaves it
 * to its caller. Preferences stay read-only until sources lifts that to make a change.
 */
#include "cli/Cli.h"

#include "cli/CheckedOutput.h"
#include "cli/Commands.h"
#include "cli/LogEcho.h"
#include "cli/Serve.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "catalogue/formats/Formats.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/search/SearchOptions.h"
#include "catalogue/search/SearchRanking.h"
#include "catalogue/search/TermMatcher.h"
#include "catalogue/store/CatalogueCache.h"
#include "catalogue/views/AppFilter.h"
#include "catalogue/views/ConsistencyReport.h"
#include "catalogue/views/GlossaryExport.h"
#include "catalogue/views/LanguageSettings.h"
#include "catalogue/views/ReportExport.h"
#include "catalogue/views/ResultsExport.h"
#include "catalogue/views/TranslationMemory.h"
#include "catalogue/views/TranslationVariants.h"
#include "catalogue/views/UntranslatedReport.h"
#include "catalogue/views/WorkingSet.h"
#include "persistence/CFPreferences.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/TextPosition.h"
#include "support/Tuple.h"

namespace verbarium::cli {

// Read by the destructor of CommandRegistry when a command returns, so it has to be set before
// that moment to have an effect.
bool KeepRegistryToExit = false;

namespace {

// Set while serve runs: its client closing the output is how a session ends, no failure.
bool Serving = false;

// The macro has to be defined by the build; the value is printed by --version and passed to the
// exports as the tool's version.
constexpr const char* kVersion = VERBARIUM_VERSION;

// The adjacent literals join into one string, so a line of the help ends only where a "\n" is
// written. A literal without one, such as the one ending in "(a gettext ", continues on the same
// line of the help.
const char* const kUsage =
    "Usage: verbarium-cli find [--sort relevance|found] [OPTIONS] TERM [PATH...]\n"
    "       verbarium-cli translations [OPTIONS] CONTEXT KEY [PATH...]\n"
    "       verbarium-cli translate [--fuzzy] [--min-score N] [OPTIONS] TEXT [PATH...]\n"
    "       verbarium-cli consistency --lang CODE [--min-apps N] [OPTIONS] [PATH...]\n"
    "       verbarium-cli untranslated --lang CODE [OPTIONS] [PATH...]\n"
    "       verbarium-cli sources [list | add PATH | remove PATH | on PATH | off PATH]\n"
    "       verbarium-cli read [--nib] [--lang CODE] [--strict] [--json] FILE\n"
    "       verbarium-cli forget-cache\n"
    "       verbarium-cli serve [--mcp] [OPTIONS] [PATH...]\n"
    "\n"
    "Looks up user-interface translations in application bundles.\n"
    "\n"
    "  find          strings of the search language whose key or value contains TERM\n"
    "  translations  the string KEY of CONTEXT in every target language, search language first\n"
    "                (the key exactly as written: \"Close\" is not \"CLOSE\"; gettext messages\n"
    "                are CONTEXT messages when they have no msgctxt, else CONTEXT the msgctxt)\n"
    "  translate     how TEXT is translated: every string of the search language with the same\n"
    "                wording (mnemonics, ellipses, quotes and spaces overlooked, letter case\n"
    "                counting), under any key in any application, with its translations\n"
    "                grouped per target language; with --fuzzy, or when no string has that\n"
    "                wording, the most similar wordings with their score\n"
    "  consistency   the wordings of the search language that the applications translate in\n"
    "                more than one way into --lang (mnemonics, ellipses, quotes and spaces\n"
    "                overlooked, in the source texts and the translations), each way with its\n"
    "                applications; most applications first, then the most split\n"
    "  untranslated  per application, the strings left in the search language in --lang:\n"
    "                translated with the source text unchanged (mnemonics and the like\n"
    "                overlooked; texts without letters left out), or missing while another\n"
    "                language of the application has them\n"
    "  read          the entries of one resource file: a .strings file, or with --nib a\n"
    "                compiled interface (.nib, a file or a folder holding the archive)\n"
    "  sources       the working set the window imports at launch, shared with it: list (the\n"
    "                default) prints path TAB kind TAB state per source; add, remove, on and\n"
    "                off change it (a source turned off is kept but not searched)\n"
    "  forget-cache  remove the cached catalogues (see --no-cache)\n"
    "  serve         answer questions from other programs: one JSON request per line on\n"
    "                standard input (find, translations, translate, sources, languages,\n"
    "                version), one JSON answer per line on standard output, over the working\n"
    "                set (followed as it changes) or the PATHs; with --mcp, the same as a Model\n"
    "                Context Protocol server (doc/serve.md)\n"
    "\n"
    "Each PATH is imported like a drop onto the window: a bundle, a folder of bundles, or an item\n"
    "inside a bundle. Without a PATH, find and translations search the working set (the sources\n"
    "that are on), as the window does (so do consistency and untranslated).\n"
    "\n"
    "Output: lang TAB app TAB context TAB key TAB value per string (--group: lang TAB count TAB\n"
    "value TAB apps; translate: lang TAB count TAB value TAB apps, its similar wordings\n"
    "score% TAB source text TAB lang TAB count TAB value TAB apps); read: key TAB value (a gettext "
    "catalogue: msgctxt TAB msgid TAB value); consistency: wording TAB involved TAB translation "
    "TAB count TAB apps per way of saying it; untranslated: app TAB kind TAB context TAB key TAB "
    "source TAB value (kind: unchanged or missing).\n"
    "\n"
    "Options:\n"
    "  --search CODE    search language (default: the stored \"Search code\", else en)\n"
    "  --targets CODES  target languages, comma or space separated; \"*\" means every language\n"
    "                   (default: the stored \"Target codes\", else en de fr it es es_419 pt pt_PT "
    "ja)\n"
    "  --base CODE      language of the base-language folders (default: the stored \"Base code\",\n"
    "                   else en)\n"
    "  --nib            read FILE as a base-language compiled interface (read only)\n"
    "  --lang CODE      read: the language to print of a file that holds several (default:\n"
    "                   the file's own or source language); consistency, untranslated: the\n"
    "                   target language of the report (required)\n"
    "  --strict         read with the strict readers only: a file they reject ends the import of\n"
    "                   its bundle, which is reported (the other bundles are still imported)\n"
    "  --tolerant       the default: also read what the strict readers reject (unquoted keys,\n"
    "                   repeated keys, property lists saved as .strings, ...); a file that still\n"
    "                   cannot be read is skipped and reported as a log line\n"
    "  --app NAME       find, translations, consistency, untranslated: only applications\n"
    "                   matching NAME, a glob pattern (*, ?, [..]; letter case ignored)\n"
    "                   matched against the application's name as results show it; repeatable\n"
    "  --not-app NAME   find, translations, consistency, untranslated: never applications\n"
    "                   matching NAME; repeatable\n"
    "  --similar        translations: every key that contains KEY, not only KEY itself\n"
    "  --group          translations: each distinct value once per language, with the number\n"
    "                   and names of the applications that use it, most used first\n"
    "  --json           print one JSON array of objects instead of tab-separated lines\n"
    "  --format FORMAT  tsv (the default), json, csv (RFC 4180), tmx (TMX 1.4b translation\n"
    "                   memory), tbx (TBX-Basic glossary) or csv-glossary (source term,\n"
    "                   target term); tmx and the glossaries always hold each result's\n"
    "                   own application's translations, as terms: mnemonics and a\n"
    "                   trailing ellipsis dropped, one entry per wording; consistency takes\n"
    "                   tsv, json, csv, tbx and csv-glossary (its wordings and their ways as\n"
    "                   terms), untranslated tsv, json and csv\n"
    "  --with-translations  find: each result's translations in the target languages as well\n"
    "                   (JSON: all of them; CSV: its own application's); tmx and tbx have\n"
    "                   them without it\n"
    "  --show CODES     find: beside the value, a column per language (comma or space\n"
    "                   separated) holding the result's own application's translation, empty\n"
    "                   where it has none (JSON: \"show\", null where none); tbx: only these\n"
    "                   languages; csv-glossary: its one target language (default: the\n"
    "                   language most terms are in)\n"
    "  --bom            csv: begin with a UTF-8 byte-order mark, for spreadsheets\n"
    "  --word, --prefix, --exact, --regex\n"
    "                   find: the term as a whole word, at the start, as the whole text, or as\n"
    "                   a regular expression (PCRE2); default: anywhere; one of them at most\n"
    "  --case-sensitive find: letter case counts\n"
    "  -w, -x, -e PATTERN, -s, -i, -j\n"
    "                   as grep has them: --word, --exact, --regex with PATTERN as the term,\n"
    "                   --case-sensitive, letter case ignored (the default), --json; they may\n"
    "                   be joined (-ws)\n"
    "  --in keys|values|both|notes|all\n"
    "                   find: where to look (default both: keys and values; notes: the\n"
    "                   developers' comments on the strings; all: keys, values and notes)\n"
    "  --limit N        find, translations: at most N results (rows, or groups with --group)\n"
    "  --offset N       find, translations: leave out the first N results\n"
    "  --no-normalise   find: do not overlook mnemonics (&, _, ~), … against ..., typographic\n"
    "                   quotes and runs of white space\n"
    "  --sort relevance|found\n"
    "                   find: the order of the results; relevance (the default): the whole\n"
    "                   text equal to TERM first, then those starting with it, then those\n"
    "                   holding it as a word, then anywhere, shorter texts first, then by\n"
    "                   application; found: application by application, as the files list them\n"
    "  --fuzzy          translate: the most similar wordings as well, best first, with their\n"
    "                   score (0-100, as translation-memory tools score them), at most 20\n"
    "  --min-score N    translate: the lowest score of a similar wording (default 70)\n"
    "  --min-apps N     consistency: only wordings that at least N applications translate\n"
    "                   (default 2; 1 also shows an application disagreeing with itself)\n"
    "  --no-cache       import every PATH afresh, and keep nothing; by default what a PATH\n"
    "                   holds is kept in $XDG_CACHE_HOME/verbarium (~/.cache/verbarium), and\n"
    "                   the next run takes each bundle whose files are unchanged from there\n"
    "  --mcp            serve: speak the Model Context Protocol (JSON-RPC 2.0 over standard\n"
    "                   input and output) to an editor or assistant\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "Exit status: 0 something found, 1 nothing found, 2 usage, import or read error.\n";

// What parse read, before any check of whether the command takes it. The optional members keep
// "not given" apart from a given value, which lets a command refuse an option even when it was
// given its default, and lets stored preferences stand in for the missing ones.
struct Options {
    std::string command;
    std::optional<std::string> search;
    std::optional<std::string> targets;
    std::optional<std::string> base;
    std::optional<std::string> lang;
    bool json = false;
    std::optional<std::string> format;
    bool withTranslations = false;
    std::optional<std::string> show;
    bool bom = false;
    // Compared as a whole with a default SearchOptions by the commands that take no search modes;
    // a new member of SearchOptions is covered by those checks as long as its equality includes
    // it.
    SearchOptions match;
    // find: the results in the order found instead of by relevance.
    std::optional<bool> orderFound;
    bool nib = false;
    bool strict = false;
    bool similar = false;
    bool group = false;
    bool noCache = false;
    bool fuzzy = false;
    std::optional<int> minScore;
    std::optional<std::size_t> minApps;
    std::optional<std::size_t> limit;
    std::optional<std::size_t> offset;
    bool mcp = false;
    AppFilter apps;
    // The arguments after the command's name, in order. For find they are TERM and the PATHs, for
    // translations CONTEXT, KEY and the PATHs. A pattern given with -e is put in front by parse.
    std::vector<std::string> positional;
    // The options that chose the match mode and the letter case, to refuse two that contradict.
    std::string modeOption;
    std::string caseOption;
    std::optional<std::string> pattern;  // -e PATTERN: the term, wherever it stands
};

// Text of the command line or of a file, made safe to print on one line of a terminal.
std::string shown(const std::string& text) {
    return Text::EscapeControls(text);
}

// A code typed on the command line: a language code, or the usage error that names it.
std::string checkedCode(const std::string& option, const std::string& code) {
    if (!LanguageCodes::IsCode(code))
        throw UsageError{option + ": \"" + shown(code) + "\" is not a language code"};
    return code;
}

// The match mode an option chooses; two options that choose different modes contradict.
void chooseMode(Options& o, SearchOptions::Match mode, const std::string& option) {
    // Repeating a mode is accepted, so "-w --word" passes, while "-w -x" is refused with both
    // options named. An empty modeOption means that no mode was chosen yet, so the default mode
    // contradicts nothing.
    if (!o.modeOption.empty() && o.match.Mode != mode)
        throw UsageError{o.modeOption + " and " + option +
                         " ask for different matches: choose one"};
    o.match.Mode = mode;
    o.modeOption = option;
}

// Works as chooseMode does, for letter case. "-i" sets what is the default anyway, but it is
// remembered in caseOption, so that a later "-s" is refused instead of quietly winning.
void chooseCase(Options& o, bool sensitive, const std::string& option) {
    if (!o.caseOption.empty() && o.match.CaseSensitive != sensitive)
        throw UsageError{o.caseOption + " and " + option + " contradict each other: choose one"};
    o.match.CaseSensitive = sensitive;
    o.caseOption = option;
}

// One argument of single-letter options, as grep takes them ("-ws"); -e takes the rest of the
// argument or the next one as its pattern. Returns the index of the last argument used.
std::size_t parseShort(Options& o, const std::vector<std::string>& args, std::size_t i) {
    const std::string& a = args[i];
    // Starts at 1 to pass the dash. In "-ws" the first turn chooses whole words and the second
    // makes letter case count; both letters belong to the one argument, so i is returned
    // unchanged.
    for (std::size_t at = 1; at < a.size(); ++at) {
        const std::string option = std::string("-") + a[at];
        switch (a[at]) {
            case 'h':
                // Help ends the parsing: parse sees this command and returns at once, so the
                // arguments after it are not looked at.
                o.command = "--help";
                return i;
            case 'i':
                chooseCase(o, false, option);
                break;
            case 's':
                chooseCase(o, true, option);
                break;
            case 'w':
                chooseMode(o, SearchOptions::Match::WholeWord, option);
                break;
            case 'x':
                chooseMode(o, SearchOptions::Match::Exact, option);
                break;
            case 'j':
                o.json = true;
                break;
            case 'e': {
                chooseMode(o, SearchOptions::Match::Regex, option);
                // Checked apart from the mode, because a second -e asks for the same mode and
                // chooseMode lets it pass.
                if (o.pattern)
                    throw UsageError{"-e is given twice: one pattern at a time"};
                // The rest of the argument is the pattern, whatever letters it has: "-ews"
                // searches for "ws" and turns on neither w nor s. With "-e" at the end of the
                // argument the next one is taken, and i moves on so that parse does not read it
                // again.
                if (at + 1 < a.size()) {
                    o.pattern = a.substr(at + 1);
                } else if (i + 1 < args.size()) {
                    o.pattern = args[++i];
                } else {
                    throw UsageError{"option -e needs a pattern"};
                }
                return i;
            }
            default:
                // The whole argument is added to the message only when letters were joined: "-q"
                // is named alone, "-wq" gives "unknown option -q in -wq".
                throw UsageError{"unknown option " + shown(option) +
                                 (a.size() > 2 ? " in " + shown(a) : std::string()) +
                                 " (a term that begins with - goes after --)"};
        }
    }
    return i;
}

// Goes through the arguments once, left to right. The first one that is not an option becomes the
// command and the later ones are positional, so options may stand before, between or after them.
// Only the form of the options is checked here; whether the command takes them is decided later by
// Run, checkSearchCommand or runReport.
Options parse(const std::vector<std::string>& args) {
    Options o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" has one character and is therefore a positional argument. Arguments with a
        // second dash go on to the long options below.
        if (!optionsEnded && a.size() >= 2 && a[0] == '-' && a[1] != '-') {
            i = parseShort(o, args, i);
            if (o.command == "--help")
                return o;
            continue;
        }
        if (optionsEnded || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            if (o.command.empty()) {
                o.command = a;
            } else {
                o.positional.push_back(a);
            }
            continue;
        }
        if (a == "--") {
            // From here on each argument is taken as it stands, which is how a term beginning with
            // a dash is given: in "find -- -x" the term is "-x".
            optionsEnded = true;
            continue;
        }
        std::string name = a;
        std::optional<std::string> inlineValue;
        // "--search=de" is split into the name "--search" and the value "de". Only the first
        // equals sign counts, so a value may hold more of them.
        if (auto eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
        }
        // Gives the part after the equals sign, else the next argument whatever it looks like, and
        // moves i past it. It must be called once per option, since a second call would take a
        // further argument.
        auto takeValue = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= args.size())
                throw UsageError{"option " + name + " needs a value"};
            return args[++i];
        };
        if (name == "--search") {
            o.search = takeValue();
        } else if (name == "--targets") {
            o.targets = takeValue();
        } else if (name == "--base") {
            o.base = takeValue();
        } else if (name == "--lang") {
            o.lang = takeValue();
        } else if (name == "--json" && !inlineValue) {
            // The options without a value are matched only when none is attached, so "--json=yes"
            // falls through the whole chain and ends as an unknown option.
            o.json = true;
        } else if (name == "--format") {
            // Kept as text here, because the commands take different formats; outputOptions and
            // runReport turn it into a format and refuse what does not fit.
            o.format = takeValue();
        } else if (name == "--with-translations" && !inlineValue) {
            o.withTranslations = true;
        } else if (name == "--show") {
            o.show = takeValue();
        } else if (name == "--bom" && !inlineValue) {
            o.bom = true;
        } else if (name == "--word" && !inlineValue) {
            chooseMode(o, SearchOptions::Match::WholeWord, name);
        } else if (name == "--prefix" && !inlineValue) {
            chooseMode(o, SearchOptions::Match::StartsWith, name);
        } else if (name == "--exact" && !inlineValue) {
            chooseMode(o, SearchOptions::Match::Exact, name);
        } else if (name == "--regex" && !inlineValue) {
            chooseMode(o, SearchOptions::Match::Regex, name);
        } else if (name == "--case-sensitive" && !inlineValue) {
            chooseCase(o, true, name);
        } else if (name == "--no-normalise" && !inlineValue) {
            o.match.Normalised = false;
        } else if (name == "--in") {
            const std::string scope = takeValue();
            if (scope == "keys")
                o.match.In = SearchOptions::Scope::KeysOnly;
            else if (scope == "values")
                o.match.In = SearchOptions::Scope::ValuesOnly;
            else if (scope == "both")
                o.match.In = SearchOptions::Scope::KeysAndValues;
            else if (scope == "notes")
                o.match.In = SearchOptions::Scope::NotesOnly;
            else if (scope == "all")
                o.match.In = SearchOptions::Scope::All;
            else
                throw UsageError{"--in takes keys, values, both, notes or all"};
        } else if (name == "--sort") {
            const std::string order = takeValue();
            // Both words set orderFound, so that a given "--sort relevance" can be told from no
            // --sort and be refused by commands that do not sort.
            if (order == "relevance")
                o.orderFound = false;
            else if (order == "found")
                o.orderFound = true;
            else
                throw UsageError{"--sort takes relevance or found"};
        } else if (name == "--nib" && !inlineValue) {
            o.nib = true;
        } else if (name == "--tolerant" && !inlineValue) {
            // --strict and --tolerant write the same member and do not contradict each other: the
            // last one given counts.
            o.strict = false;
        } else if (name == "--strict" && !inlineValue) {
            o.strict = true;
        } else if (name == "--app") {
            // Repeated options add up, each giving one more name for the filter that is later
            // applied to the rows or handed to the report.
            o.apps.Shown.push_back(takeValue());
        } else if (name == "--not-app") {
            o.apps.Hidden.push_back(takeValue());
        } else if (name == "--similar" && !inlineValue) {
            o.similar = true;
        } else if (name == "--group" && !inlineValue) {
            o.group = true;
        } else if (name == "--fuzzy" && !inlineValue) {
            o.fuzzy = true;
        } else if (name == "--min-score") {
            const std::string value = takeValue();
            char* end = nullptr;
            const long score = std::strtol(value.c_str(), &end, 10);
            // The end pointer must stand at the end of the text, so "85" is taken and "85%" is
            // refused. The empty text needs its own test, since nothing is left over there either.
            // A number too large for long comes back as the largest or smallest long and fails the
            // range test, so errno is not needed.
            if (value.empty() || *end != '\0' || score < 0 || score > 100)
                throw UsageError{"--min-score takes a number from 0 to 100"};
            o.minScore = static_cast<int>(score);
        } else if (name == "--min-apps") {
            const std::string value = takeValue();
            char* end = nullptr;
            // strtoull sets errno on overflow but does not clear it on success, so a value left
            // from an earlier call would make a good number look too large.
            errno = 0;
            const unsigned long long count = std::strtoull(value.c_str(), &end, 10);
            // strtoull reads "-1" as a huge positive number, so the sign is looked for by hand.
            // Zero is refused by the last test, and a number with text after it, such as "3x", by
            // the end pointer.
            if (value.empty() || value[0] == '-' || *end != '\0' || errno == ERANGE || count < 1)
                throw UsageError{"--min-apps takes a number from 1 on"};
            o.minApps = static_cast<std::size_t>(count);
        } else if (name == "--limit" || name == "--offset") {
            const std::string value = takeValue();
            char* end = nullptr;
            errno = 0;
            const unsigned long long count = std::strtoull(value.c_str(), &end, 10);
            // The same test as for --min-apps except that 0 is allowed: an offset of 0 skips
            // nothing, and a limit of 0 prints no result while the exit status still tells whether
            // there was one.
            if (value.empty() || value[0] == '-' || *end != '\0' || errno == ERANGE)
                throw UsageError{name + " takes a number from 0 on"};
            (name == "--limit" ? o.limit : o.offset) = static_cast<std::size_t>(count);
        } else if (name == "--mcp" && !inlineValue) {
            o.mcp = true;
        } else if (name == "--no-cache" && !inlineValue) {
            o.noCache = true;
        } else if ((name == "--help" || name == "--version") && !inlineValue) {
            // Returns before the step for -e below, so that asking for help never ends in a
            // complaint about a pattern without a command.
            o.command = name;
            return o;
        } else {
            throw UsageError{"unknown option " + shown(a)};
        }
    }
    // -e's pattern is the term: the first argument after the command's name.
    if (o.pattern) {
        if (o.command.empty())
            throw UsageError{"-e " + shown(*o.pattern) + ": no command given"};
        // The pattern goes in front of whatever was positional: "find -e a.c Quill.app" leaves
        // "a.c" and then "Quill.app", as if the pattern had been typed as TERM.
        o.positional.insert(o.positional.begin(), *o.pattern);
    }
    return o;
}

// The preferences are only read here, never set aside or written (the window owns them); a file
// that cannot be read is said once, and the defaults stand in for it.
void reportPreferencesProblem(std::ostream& err) {
    if (const std::string problem = CoreFoundation::CFPreferences::LoadProblem(); !problem.empty())
        err << "verbarium-cli: " << problem << '\n';
}

// Gives the stored text only when it is a string and a valid language code. A value of another
// kind or a damaged code counts as not stored, and no error is raised, unlike for a code typed on
// the command line.
std::string storedText(const char* key, const std::string& fallback) {
    const Value v = CoreFoundation::CFPreferences::VariantValue(key, Value());
    if (v.GetKind() == Value::Kind::String && LanguageCodes::IsCode(v.StringRef()))
        return v.StringRef();
    return fallback;
}

// The codes of a list option (--targets, --show) as typed, each checked; "*" taken where any
// says so.
std::vector<std::string> codeList(const std::string& option, const std::string& text, bool any) {
    // Splitting and trimming come first, so the loop checks single codes. An empty result is
    // refused here, because an empty target list would otherwise reach the callers as if it were a
    // choice.
    const std::vector<std::string> codes = LanguageSettings::CleanupCodes(text);
    // Doubled separators are read past, as people type them; separators alone name nothing.
    if (codes.empty())
        throw UsageError{option + ": \"" + shown(text) + "\" names no language"};
    for (const std::string& code : codes) {
        // The star passes only where the caller allows it: --targets does, --show does not, since
        // a column is needed for each language named.
        if (!(any && code == "*"))
            checkedCode(option, code);
    }
    // Control characters that trimming would have dropped at either end are refused as well.
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7F)
            checkedCode(option, text);
    }
    return codes;
}

// The target set: "*" lifts the filter (nullptr); otherwise the given or stored codes.
std::shared_ptr<Dictionary> targetSet(const Options& o) {
    // Typed codes are checked and a wrong one ends in a usage error. Stored ones go through
    // StoredTargetCodes, and when that leaves nothing the defaults are used, so a damaged
    // preference does not stop a command.
    std::vector<std::string> codes;
    if (o.targets) {
        codes = codeList("--targets", *o.targets, true);
    } else {
        const Value stored =
            CoreFoundation::CFPreferences::VariantValue(LanguageSettings::kTargetCodes, Value());
        codes = LanguageSettings::StoredTargetCodes(stored);
        if (codes.empty())
            codes = LanguageSettings::DefaultTargetCodes();
    }
    // The callers add languages of their own to the set they receive, so each call has to give a
    // set that is not shared with another user. A null result means that every language is a
    // target.
    return LanguageSettings::TargetSet(codes);
}

// "verbarium-cli: PATH: MESSAGE", the message as raised with its control characters escaped, so
// that it stays one line; when the error knows the file it arose in and neither the path nor the
// message already name it, a second line says which (and where in it, for a syntax error).
void reportError(std::ostream& err, const std::string& path, const RuntimeException& e) {
    // An error without a message is named by its type, so that the line never ends after the
    // colon.
    const std::string message =
        Text::EscapeControls(e.Message().empty() ? e.TypeName() : e.Message());
    err << "verbarium-cli: " << shown(path) << ": " << message << '\n';
    if (const std::string file = e.FilePath();
        !file.empty() && file != path && message.find(file) == std::string::npos) {
        err << "verbarium-cli: " << shown(path) << ": while reading " << shown(file);
        // Most readers say where in their message already; said once is enough.
        if (const auto* custom = dynamic_cast<const CustomException*>(&e); custom && custom->Line) {
            const std::string where = PositionText({custom->Line, custom->Column});
            if (message.find(where) == std::string::npos)
                err << ", " << where;
        }
        err << '\n';
    }
}

// A group's members of a JSON object: "lang", "value", "count" and "apps".
std::string groupMembers(const TranslationVariant& g) {
    // The braces are left to the caller, so that printTranslate can put the score and the source
    // in front of the same members.
    std::string members = "\"lang\":" + ResultsExport::JsonString(g.Lang) +
                          ",\"value\":" + ResultsExport::JsonString(g.Value) +
                          ",\"count\":" + std::to_string(g.Apps.size()) + ",\"apps\":[";
    for (std::size_t a = 0; a < g.Apps.size(); ++a)
        members += (a ? "," : "") + ResultsExport::JsonString(g.Apps[a]);
    return members + "]";
}

// One JSON array of the objects given, one a line.
void printJsonArray(const std::vector<std::string>& objects, std::ostream& out) {
    // The separator is written before each object but the first, so no comma is left at the end,
    // and an empty list gives "[]", which is still valid JSON.
    out << '[';
    for (std::size_t i = 0; i < objects.size(); ++i)
        out << (i ? ",\n " : "") << objects[i];
    out << "]\n";
}

// Writes groups in the order given, as GroupTranslations sorted them. A text line holds language,
// count, value and the applications joined by ", ". Each field goes through TsvField on its own,
// while the tabs and commas between them are written directly.
void printGroups(const std::vector<TranslationVariant>& groups, bool json, std::ostream& out) {
    if (json) {
        std::vector<std::string> objects;
        for (const TranslationVariant& g : groups)
            objects.push_back("{" + groupMembers(g) + "}");
        printJsonArray(objects, out);
        return;
    }
    for (const TranslationVariant& g : groups) {
        out << ResultsExport::TsvField(g.Lang) << '\t' << g.Apps.size() << '\t'
            << ResultsExport::TsvField(g.Value) << '\t';
        for (std::size_t a = 0; a < g.Apps.size(); ++a)
            out << (a ? ", " : "") << ResultsExport::TsvField(g.Apps[a]);
        out << '\n';
    }
}

// The item for a path as typed. A catalogue is named after the last part of its bundle's path, so
// "." or "Quill.app/Contents/.." must first become the folder's own name.
std::shared_ptr<FileItem> itemFor(const std::string& path) {
    // The error code form is used so that a failing working folder does not throw; the path is
    // then used as typed. An empty path also stays as it is, and does not turn into the working
    // folder. The parts are folded by their text alone, without following links on the disk.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec || path.empty())
        full = path;
    return FileItem::FromPath(full.lexically_normal().string());
}

// Imports every path, one AddDir each; an error of one path is reported and the next is imported.
bool importAll(TranslatedApps& apps, const std::vector<std::string>& paths, std::ostream& err) {
    // Becomes false with the first trouble and never true again, while the loop goes on. The
    // callers still answer from whatever was imported and then return status 2, so a partial
    // result is printed but not taken for a complete one.
    bool ok = true;
    for (const std::string& path : paths) {
        try {
            auto item = itemFor(path);
            // A missing path is reported here with its reason and is not handed to AddDir.
            if (!item->Exists()) {
                err << "verbarium-cli: " << shown(path) << ": " << item->WhyMissing() << '\n';
                ok = false;
                continue;
            }
            apps.AddDir(item);
        } catch (const RuntimeException& e) {
            ok = false;
            // Without a list of failed bundles the exception itself is all there is to report.
            // With one, the exception is passed over in favour of its items, since a folder of
            // bundles can fail in several of them.
            if (apps.LastFailures().empty()) {
                reportError(err, path, e);
                continue;
            }
            // One report per bundle that failed, named as typed when it is the path itself.
            const std::string typed = itemFor(path)->NativePath();
            for (const ImportFailure& failure : apps.LastFailures()) {
                try {
                    // Each failure is held as an exception pointer, and rethrowing it is the way
                    // to get back to its type and its message. The handlers here keep one bundle's
                    // error from ending the loop over the others.
                    std::rethrow_exception(failure.Error);
                } catch (const RuntimeException& each) {
                    reportError(err, failure.Bundle == typed ? path : failure.Bundle, each);
                } catch (const std::exception& each) {
                    err << "verbarium-cli: " << shown(failure.Bundle) << ": " << shown(each.what())
                        << '\n';
                }
            }
        } catch (const std::bad_alloc&) {
            // bad_alloc is a std::exception too, so it must be caught before the general handler,
            // which would report it as a fault of this path and go on. Run turns it into its own
            // message.
            throw;
        } catch (const std::exception& e) {
            // A failure of the system's own (a file system error, say) ends this path's import
            // only, as any other failure of one path does.
            ok = false;
            err << "verbarium-cli: " << shown(path) << ": " << shown(e.what()) << '\n';
        }
    }
    return ok;
}

// translate's answer: the exact wording's groups, then (with --fuzzy, or when there are none) the
// similar wordings' groups, each line or object with its score and source text; whether anything
// was printed.
bool printTranslate(const Options& o, const TranslationMemory& memory, std::ostream& out) {
    // Present for certain, since fixedArguments has refused a translate without TEXT before this
    // is called.
    const std::string& text = o.positional[0];
    const std::vector<TranslationVariant> exact = memory.Exact(text);
    std::vector<TranslationMemory::Match> similar;
    // Similar wordings are looked up only when they are asked for or nothing has the exact
    // wording, so a plain hit costs no fuzzy search. A given --min-score has no effect on a plain
    // hit for the same reason.
    if (o.fuzzy || exact.empty())
        similar = memory.Similar(text, o.minScore.value_or(FuzzyIndex::kDefaultMinScore));
    // The exact wording is the best similar one too: listed once, above.
    if (!exact.empty())
        std::erase_if(similar, [](const TranslationMemory::Match& m) { return m.Score == 100; });
    if (!o.json) {
        printGroups(exact, false, out);
        for (const TranslationMemory::Match& m : similar) {
            for (const TranslationVariant& g : m.Translations) {
                // The score and the source text are put in front of the line printGroups writes,
                // and printGroups gets one group at a time so that each line has them: "85%",
                // source, language, count, value, applications.
                out << m.Score << "%\t" << ResultsExport::TsvField(m.Source) << '\t';
                printGroups({g}, false, out);
            }
        }
        return !exact.empty() || !similar.empty();
    }
    std::vector<std::string> objects;
    // Builds one object for exact and similar groups alike, so that a reader of the JSON finds the
    // same members in both. Exact groups are given the score 100 and the text as typed for their
    // source.
    auto add = [&](const TranslationVariant& g, int score, const std::string& source) {
        objects.push_back("{\"score\":" + std::to_string(score) + ",\"source\":" +
                          ResultsExport::JsonString(source) + "," + groupMembers(g) + "}");
    };
    for (const TranslationVariant& g : exact)
        add(g, 100, text);
    for (const TranslationMemory::Match& m : similar) {
        for (const TranslationVariant& g : m.Translations)
            add(g, m.Score, m.Source);
    }
    printJsonArray(objects, out);
    return !objects.empty();
}

// Refuses the options a search command (find, translations, translate) does not take.
void checkSearchCommand(const Options& o) {
    // The checks run before anything is imported, so a misplaced option costs no waiting time.
    // Both the command line and AnswerSearch go through here, which keeps the rules the same for
    // both.
    if (o.mcp)
        throw UsageError{"--mcp applies to serve only"};
    if (o.minApps)
        throw UsageError{"--min-apps applies to consistency only"};
    if (o.command == "translate") {
        if (o.orderFound)
            throw UsageError{"--sort applies to find only"};
        // Everything translate would ignore is refused. The match options are compared with a
        // default SearchOptions, so a changed mode, scope or letter case is noticed without naming
        // each one.
        if (o.nib || o.lang || o.similar || o.group || o.withTranslations || o.show || o.format ||
            o.bom || !(o.match == SearchOptions{}) || !o.apps.Empty() || o.limit || o.offset)
            throw UsageError{
                "translate takes --fuzzy, --min-score, --json and the language, "
                "reading and cache options only"};
        return;
    }
    if (o.nib || o.lang)
        throw UsageError{"--nib and --lang apply to read only"};
    if ((o.similar || o.group) && o.command != "translations")
        throw UsageError{"--similar and --group apply to translations only"};
    // From here the command is find or translations, as translate has returned above. Options that
    // only one of the two takes are refused for the other.
    if (o.command != "find" &&
        (o.withTranslations || !(o.match == SearchOptions{}) || o.orderFound))
        throw UsageError{"search modes, --sort and --with-translations apply to find only"};
    if (o.command != "find" && o.show)
        throw UsageError{"--show applies to find only"};
    if (o.fuzzy || o.minScore)
        throw UsageError{"--fuzzy and --min-score apply to translate only"};
}

// Takes the part of items that --offset and --limit ask for.
template <typename T>
void takePage(std::vector<T>& items, const Options& o) {
    // With 25 items, --offset 20 and --limit 10, the first 20 are erased and the 5 left are below
    // the limit. An offset beyond the end is cut to the size, which empties the list instead of
    // passing an iterator beyond its end.
    const std::size_t from = std::min(items.size(), o.offset.value_or(0));
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(from));
    // Runs after the offset was applied, so the limit counts from the first item kept.
    if (o.limit && items.size() > *o.limit)
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(*o.limit), items.end());
}

// The search language of a search command: --search, else the stored one.
std::string searchCodeOf(const Options& o) {
    // The code is returned as typed or stored, not normalised; callers that compare it with other
    // codes call Normalise on it themselves.
    return o.search
               ? checkedCode("--search", *o.search)
               : storedText(LanguageSettings::kSearchCode, LanguageSettings::kDefaultSearchCode);
}

// The languages of --show, normalised, each once, in the order given.
std::vector<std::string> shownLanguages(const Options& o) {
    // Codes are compared after Normalise, so two spellings of one language give one column, placed
    // where the first of them stood. Without --show the list is empty, and the callers take that
    // as no extra columns.
    std::vector<std::string> langs;
    if (!o.show)
        return langs;
    for (const std::string& code : codeList("--show", *o.show, false)) {
        const std::string lang = LanguageCodes::Normalise(code);
        if (std::find(langs.begin(), langs.end(), lang) == langs.end())
            langs.push_back(lang);
    }
    return langs;
}

ResultsExport::Options outputOptions(const Options& o, const std::string& searchCode) {
    ResultsExport::Options output;
    output.Kind = o.json ? ResultsExport::Format::Json : ResultsExport::Format::Tsv;
    // ParseFormat writes the format into output.Kind, so a given --format replaces what --json
    // chose in the line before.
    if (o.format && !ResultsExport::ParseFormat(*o.format, output.Kind))
        throw UsageError{"--format takes tsv, json, csv, tmx, tbx or csv-glossary"};
    output.SearchLang = LanguageCodes::Normalise(searchCode);
    output.Bom = o.bom;
    output.ToolVersion = kVersion;
    output.WithTranslations = o.withTranslations;
    // Filled before the two checks below, which count the languages after repeated ones were
    // dropped: "--show fr,fr" is a single language and passes for a CSV glossary.
    output.Show = shownLanguages(o);
    if (!output.Show.empty() && output.Kind == ResultsExport::Format::Tmx)
        throw UsageError{"--show applies to tsv, json, csv, tbx and csv-glossary, not to tmx"};
    if (output.Show.size() > 1 && output.Kind == ResultsExport::Format::CsvGlossary)
        throw UsageError{"--show: a CSV glossary has one target language"};
    return output;
}

// The number of positional arguments a search command needs before its PATHs.
std::size_t fixedArguments(const Options& o) {
    const bool isFind = o.command == "find";
    const bool isTranslate = o.command == "translate";
    // find and translate need one argument, translations two. What follows them are PATHs, and
    // runSearch takes having exactly this many as a request for the working set.
    const std::size_t fixed = isFind || isTranslate ? 1 : 2;
    if (o.positional.size() < fixed) {
        throw UsageError{isFind        ? "find needs TERM"
                         : isTranslate ? "translate needs TEXT"
                                       : "translations needs CONTEXT and KEY"};
    }
    return fixed;
}

// Answers a search command (its options checked) over the catalogue, writing its results.
SearchAnswer answerSearch(const Options& o, const std::string& searchCode,
                          const SearchCatalogue& catalogue, const ResultsExport::Options& output,
                          std::ostream& out) {
    // Runs in four steps: get a view of the catalogue, collect the rows, narrow them by
    // application, then cut out the page and write it. translate leaves after the first step, as
    // it has its own grouping and output. The caller must have checked the number of arguments,
    // because the positional ones are read here without a test.
    const bool isFind = o.command == "find";
    // The match options go along for find only; the other commands pass null, as their lookup does
    // not depend on them.
    const std::shared_ptr<const CatalogueSnapshot> snapshot =
        catalogue.ViewFor(targetSet(o), searchCode, isFind ? &o.match : nullptr);
    SearchAnswer answer;
    if (o.command == "translate") {
        // Kept for the next question on the same catalogue, and its indexes for a newer one with
        // the same tables.
        answer.Found = printTranslate(o, *TranslationMemory::Of(snapshot, output.SearchLang), out);
        return answer;
    }
    std::vector<Tuple> rows;
    if (isFind) {
        FoundStrings found = snapshot->FindFound(searchCode, o.positional[0], o.match);
        // Ranking reorders the found strings themselves, so it has to come before Rows takes them
        // out. Relevance is the default, and an orderFound that is not set counts as false.
        if (!o.orderFound.value_or(false))
            SearchRanking::Rank(found, TermMatcher(o.positional[0], o.match));
        rows = found.Rows();
    } else {
        const std::string code = LanguageCodes::Normalise(searchCode);
        // The tuple has the order of a row's first fields: language, context, key and value, the
        // value being left empty. The last argument widens the lookup to keys that contain KEY.
        rows = snapshot->GetTranslations(Tuple({code, o.positional[0], o.positional[1], ""}),
                                         o.similar);
        LanguageSettings::SortTranslations(rows, code);
    }
    // The application filter comes before counting, grouping and paging, so that hidden
    // applications neither count in the total nor use up places of a page.
    o.apps.Apply(rows);
    // Set before the page is cut: 25 rows with --offset 100 print nothing, yet count as found and
    // give status 0.
    answer.Found = !rows.empty();
    if (o.group) {
        // Grouping needs all rows, as a wording's count is the number of applications using it.
        // The page is cut from the finished groups, so --limit 5 means five groups and not groups
        // made of five rows.
        std::vector<TranslationVariant> groups = GroupTranslations(rows, output.SearchLang);
        answer.Total = groups.size();
        takePage(groups, o);
        printGroups(groups, o.json, out);
    } else {
        // Total is the number before paging, which lets a caller tell that more results exist than
        // it received.
        answer.Total = rows.size();
        takePage(rows, o);
        // Translations are looked up only where the format or the options write them.
        ResultsExport::Write(
            out, rows,
            ResultsExport::TranslationsFrom(snapshot, rows, ResultsExport::LookupFor(output),
                                            output.SearchLang),
            output);
    }
    return answer;
}

// The registry a command imports into: kept to the end of the process when KeepRegistryToExit
// says so, else taken apart when the command returns.
class CommandRegistry {
  public:
    // Creates the registry empty; SetUpRegistry and the command fill in its settings before the
    // first import.
    CommandRegistry() : mRegistry(std::make_unique<TranslatedApps>()) {}
    ~CommandRegistry() {
        if (KeepRegistryToExit) {
            // The vector is allocated once and never deleted, so the registries in it are not
            // taken apart by the static destructors at exit either. Their memory goes back with
            // the process.
            static auto* kept = new std::vector<std::unique_ptr<TranslatedApps>>();
            kept->push_back(std::move(mRegistry));
        }
    }
    CommandRegistry(const CommandRegistry&) = delete;
    CommandRegistry& operator=(const CommandRegistry&) = delete;
    TranslatedApps& operator*() { return *mRegistry; }

  private:
    std::unique_ptr<TranslatedApps> mRegistry;
};

// Checks the arguments, sets up the registry, fixes the languages to read, imports and then
// answers. The language sets must be complete before importAll, because they decide what it reads.
int runSearch(const Options& o, std::ostream& out, std::ostream& err) {
    const std::size_t fixed = fixedArguments(o);
    const bool workingSet = o.positional.size() == fixed;
    // The preferences matter only where something is taken from them: a code that was not given,
    // or the working set. With all three codes and a PATH on the command line, a damaged
    // preferences file is not mentioned.
    if (!o.search || !o.targets || !o.base || workingSet)
        reportPreferencesProblem(err);
    const std::string searchCode = searchCodeOf(o);
    CommandRegistry registry;
    TranslatedApps& apps = *registry;
    SetUpRegistry(apps, o.base, o.strict, o.noCache);
    apps.OnlyLangs = targetSet(o);
    // The languages shown beside the results are read whether they are targets or not.
    if (apps.OnlyLangs) {
        // A null set already lets every language through, so there is nothing to add to it.
        for (const std::string& lang : shownLanguages(o))
            apps.OnlyLangs->SetValue(lang, true);
    }
    // Translation folders that keep each language in files of its own are read only for the
    // languages this run can show.
    if (apps.OnlyLangs) {
        // A copy, because the search language has to be read but must not become a target. Adding
        // it to OnlyLangs itself would change the filter that decides what is shown.
        apps.LoadOnly = std::make_shared<Dictionary>(*apps.OnlyLangs);
        apps.LoadOnly->SetValue(LanguageCodes::Normalise(searchCode), true);
    }
    // Built before the import, so that a wrong --format or --show is refused before a long run
    // instead of after it.
    const ResultsExport::Options output = outputOptions(o, searchCode);
    std::vector<std::string> paths(o.positional.begin() + static_cast<long>(fixed),
                                   o.positional.end());
    // The working set, as the window imports it at launch.
    if (workingSet) {
        // Paths typed by the user are checked by importAll and reported when missing; these were
        // already reduced to the ones on disk.
        const std::vector<std::string> searched = WorkingSetPaths();
        paths.insert(paths.end(), searched.begin(), searched.end());
    }
    const bool imported = importAll(apps, paths, err);

    // The registry's filter is this run's target set already.
    SearchCatalogue catalogue;
    // The arguments are ignored because this registry was set up with the same languages, and one
    // run has one question. The lambda holds a reference to apps, which outlives the catalogue as
    // both end with this function.
    catalogue.ViewFor = [&apps](const std::shared_ptr<Dictionary>&, const std::string&,
                                const SearchOptions*) { return apps.Snapshot(); };
    SearchAnswer answer;
    try {
        answer = answerSearch(o, searchCode, catalogue, output, out);
    } catch (const CustomException& e) {
        err << "verbarium-cli: " << shown(e.Message()) << '\n';
        return 2;
    }
    // An import error outranks the result: even when something was found and printed, the status
    // is 2, since the answer may lack what the failed path holds.
    if (!imported)
        return 2;
    return answer.Found ? 0 : 1;
}

// consistency and untranslated: a report over the PATHs (or the working set) for the target
// language --lang.
int runReport(const Options& o, std::ostream& out, std::ostream& err) {
    // Serves both reports, which share the options, the import and the exit status; this flag
    // picks the differences. All usage checks come before the registry is filled.
    const bool consistency = o.command == "consistency";
    if (o.nib || o.similar || o.group || o.withTranslations || !(o.match == SearchOptions{}) ||
        o.fuzzy || o.minScore || o.limit || o.offset || o.orderFound || o.mcp)
        throw UsageError{o.command + " takes --lang, " + (consistency ? "--min-apps, " : "") +
                         "--app, --not-app, --format, --json, --bom and the language, reading and "
                         "cache options only"};
    if (o.minApps && !consistency)
        throw UsageError{"--min-apps applies to consistency only"};
    if (!o.lang)
        throw UsageError{o.command + " needs --lang CODE, the target language"};
    const std::string lang = LanguageCodes::Normalise(checkedCode("--lang", *o.lang));
    ResultsExport::Format format =
        o.json ? ResultsExport::Format::Json : ResultsExport::Format::Tsv;
    using Format = ResultsExport::Format;
    // ParseFormat has to run first, because it fills in the format that the tests after it look
    // at. TMX is refused for both reports, while TBX and the CSV glossary pass for consistency
    // only.
    if (o.format && (!ResultsExport::ParseFormat(*o.format, format) || format == Format::Tmx ||
                     ((format == Format::Tbx || format == Format::CsvGlossary) && !consistency)))
        throw UsageError{consistency
                             ? "--format takes tsv, json, csv, tbx or csv-glossary for consistency"
                             : "--format takes tsv, json or csv for " + o.command};
    const bool workingSet = o.positional.empty();
    if (!o.search || !o.targets || !o.base || workingSet)
        reportPreferencesProblem(err);
    const std::string searchCode = LanguageCodes::Normalise(searchCodeOf(o));
    // UntranslatedReport::Make gives an empty report for this case, which would look like a
    // finished translation, so it is refused with a reason. Both codes are normalised before they
    // are compared.
    if (Text::Equals(lang, searchCode))
        throw UsageError{"--lang " + shown(lang) + " is the search language: choose another"};

    CommandRegistry registry;
    TranslatedApps& apps = *registry;
    SetUpRegistry(apps, o.base, o.strict, o.noCache);
    // The target languages (which tell a missing string from one never meant to be translated),
    // and the report's own language whatever they say.
    apps.OnlyLangs = targetSet(o);
    if (apps.OnlyLangs) {
        // Added even when --targets does not name it; otherwise the filter would hide the very
        // language the report is about.
        apps.OnlyLangs->SetValue(lang, true);
        // Copied after lang was added, so that it is read too. The search language goes into the
        // copy alone and stays out of the targets.
        apps.LoadOnly = std::make_shared<Dictionary>(*apps.OnlyLangs);
        apps.LoadOnly->SetValue(searchCode, true);
    }
    std::vector<std::string> paths = o.positional;
    if (workingSet)
        paths = WorkingSetPaths();
    const bool imported = importAll(apps, paths, err);
    const std::shared_ptr<const CatalogueSnapshot> snapshot = apps.Snapshot();

    bool found = false;
    if (consistency) {
        ConsistencyReport::Query query;
        query.SearchCode = searchCode;
        query.Lang = lang;
        query.Apps = o.apps;
        // Without --min-apps the default of the query itself stays in force, so the number is kept
        // in one place.
        query.MinApps = o.minApps.value_or(query.MinApps);
        const std::vector<ConsistencyReport::Item> items =
            ConsistencyReport::Make(*snapshot, query);
        // The two glossary formats write terms and not report lines, so the items are first turned
        // into a glossary. ReportExport handles the remaining formats.
        if (format == Format::Tbx || format == Format::CsvGlossary) {
            // A glossary of the wordings and their ways, for a CAT tool.
            const GlossaryExport::Glossary terms = GlossaryExport::FromReport(
                ConsistencyReport::AsSplitReport(items, searchCode, lang));
            if (format == Format::Tbx)
                GlossaryExport::WriteTbx(out, terms, {{}, kVersion});
            else
                GlossaryExport::WriteCsv(out, terms, lang, o.bom);
        } else {
            ReportExport::WriteConsistency(out, items, format, o.bom);
        }
        found = !items.empty();
    } else {
        UntranslatedReport::Query query;
        query.SearchCode = searchCode;
        query.Lang = lang;
        query.Apps = o.apps;
        const UntranslatedReport::Report report = UntranslatedReport::Make(*snapshot, query);
        ReportExport::WriteUntranslated(out, report, format, o.bom);
        // Applications without any table of the language do not count as found. If they are all
        // there is to tell, the status is 1 and only the note below is printed.
        found = !report.Apps.empty();
        // Goes to the error stream, so that the report on standard output stays readable for a
        // program in each format.
        if (!report.WithoutLanguage.empty()) {
            const std::size_t n = report.WithoutLanguage.size();
            err << "verbarium-cli: " << n << (n == 1 ? " application has" : " applications have")
                << " no " << shown(lang) << " translation at all";
            // Up to ten names are listed after the count. With eleven or more the line ends after
            // the count, which keeps it short for a large folder of applications.
            if (n <= 10) {
                err << ':';
                for (std::size_t i = 0; i < n; ++i)
                    err << (i ? ", " : " ") << shown(report.WithoutLanguage[i]);
            }
            err << '\n';
        }
    }
    // As in runSearch, an import that failed in part gives 2 whatever the report found.
    if (!imported)
        return 2;
    return found ? 0 : 1;
}

// The tables of a file to print, with the file's name (which tells a gettext catalogue).
struct ReadTables {
    std::vector<Formats::Table> tables;
    std::string fileName;
};

// Prints the entries of every table given, in order, as `key TAB value` lines or one JSON
// array; returns the exit status (1 when there was nothing to print). The key is what a result
// row shows (Translations::Shown); a gettext catalogue's lines begin with the msgctxt, empty for
// a message without one, and its JSON objects carry it as "context". A JSON object carries the
// entry's note, where it has one, as "note".
int printEntries(const ReadTables& read, bool json, std::ostream& out) {
    // Decided once by the file's name, so that either every line has the context column or none
    // has, and a reader can rely on the number of columns.
    const bool gettext = Translations::IsGettextFile(read.fileName);
    std::size_t printed = 0;
    if (json)
        out << '[';
    for (const Formats::Table& table : read.tables) {
        const auto& entries = table.Entries;
        // printed runs on over all the tables while i starts again for each, so the comma between
        // two objects is also right where one table ends and the next begins. A table without
        // entries is passed over.
        for (std::size_t i = 0; entries && i < entries->Count(); ++i, ++printed) {
            const Translations::ShownKey shown =
                Translations::Shown(table.Context, entries->KeyAt(i), read.fileName);
            const std::string key(shown.Key);
            const std::string value(entries->ValueAt(i));
            if (json) {
                out << (printed ? ",\n " : "") << '{';
                if (gettext)
                    out << "\"context\":" << ResultsExport::JsonString(std::string(shown.Context))
                        << ',';
                out << "\"key\":" << ResultsExport::JsonString(key)
                    << ",\"value\":" << ResultsExport::JsonString(value);
                // The note is written in JSON only. The text lines keep their fixed columns and
                // leave it out.
                if (const std::string_view note = entries->NoteAt(i); !note.empty())
                    out << ",\"note\":" << ResultsExport::JsonString(std::string(note));
                out << '}';
            } else {
                if (gettext)
                    out << ResultsExport::TsvField(std::string(shown.Context)) << '\t';
                out << ResultsExport::TsvField(key) << '\t' << ResultsExport::TsvField(value)
                    << '\n';
            }
        }
    }
    if (json)
        out << "]\n";
    // For an empty file JSON still prints "[]", and the status 1 is what tells that there was
    // nothing.
    return printed > 0 ? 0 : 1;
}

// A file of the formats table: the tables of one language, --lang's or else the first table's
// (a reader lists the file's own or source language first).
int readFormat(const Options& o, const std::shared_ptr<FileItem>& file, std::ostream& out,
               std::ostream& err) {
    // Filled inside the try block and used after it, so that only the reading is guarded and an
    // error while printing is not reported as one of the file.
    std::vector<Formats::Table> tables;
    try {
        tables = Formats::ReadFile(file, !o.strict);
    } catch (const RuntimeException& e) {
        reportError(err, o.positional[0], e);
        return 2;
    }
    // Without --lang the first table decides. A file without tables gives an empty code, the loop
    // below then finds nothing, and printEntries returns 1.
    const std::string lang =
        o.lang ? LanguageCodes::Normalise(*o.lang)
               : (tables.empty() ? std::string() : LanguageCodes::Normalise(tables.front().Lang));
    ReadTables chosen{{}, file->Name()};
    for (Formats::Table& t : tables) {
        // All tables of the language are kept, in the file's order, as one file may hold several
        // contexts. Both sides are normalised, so the spelling of the code in the file does not
        // matter. A --lang the file does not have leaves nothing to print.
        if (Text::Equals(LanguageCodes::Normalise(t.Lang), lang))
            chosen.tables.push_back(std::move(t));
    }
    return printEntries(chosen, o.json, out);
}

// Picks one of two readers. A file whose name the formats table knows goes to readFormat; anything
// else, and each file given with --nib, is loaded into a single Translations table. Both ways end
// in printEntries, so their output looks the same.
int runRead(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.positional.size() != 1)
        throw UsageError{"read needs exactly one FILE"};
    if (o.lang)
        checkedCode("--lang", *o.lang);
    const std::string& path = o.positional[0];
    auto file = FileItem::FromPath(path);
    // --nib comes first, so a compiled interface is never handed to a reader that was chosen by
    // the file's name.
    if (!o.nib && Formats::ForFile(file->Name()))
        return readFormat(o, file, out, err);
    // Reached only for files read as one table, where there is no language to choose from;
    // ignoring --lang would hide the mistake.
    if (o.lang)
        throw UsageError{"--lang applies to files that hold several languages"};
    Translations table("", file->Name());
    table.Tolerant = !o.strict;
    // A compiled interface saved as a folder is read through its archive, as an import reads it.
    if (o.nib && file->IsFolder()) {
        // The folder itself cannot be loaded, so file is replaced by the archive found in it. A
        // folder without one ends here with its own message, as LoadFromFile would have nothing to
        // read.
        auto archive = AppTranslations::NibFolderArchive(*file);
        if (!archive) {
            err << "verbarium-cli: " << shown(path)
                << ": No keyedobjects.nib or keyedobjects-N.nib in this folder\n";
            return 2;
        }
        file = archive;
    }
    try {
        table.LoadFromFile(file, o.nib);
    } catch (const RuntimeException& e) {
        reportError(err, path, e);
        return 2;
    }
    // Wraps the single table as a list of one with an empty language, the form printEntries takes.
    // The name comes from the file actually read, so for a folder it is the archive's.
    return printEntries({{{"", table.Context, table.perKey}}, file->Name()}, o.json, out);
}

// Lists the working set (path TAB kind TAB state per source) or changes it.
int runSources(const Options& o, std::ostream& out, std::ostream& err) {
    using CoreFoundation::CFPreferences;
    // "sources" alone means the same as "sources list". The first positional argument is the
    // action here, not a PATH.
    const std::string action = o.positional.empty() ? "list" : o.positional[0];
    if (action == "list") {
        if (o.positional.size() > 1)
            throw UsageError{"sources list takes no PATH"};
        reportPreferencesProblem(err);
        // List gives the stored paths and SourceStates looks each one up on disk, so the output
        // shows the present state. A source that is gone is still listed, with ", missing on disk"
        // after its on or off.
        for (const SourceState& source : SourceStates(WorkingSet::List())) {
            std::string state = source.On ? "on" : "off";
            if (source.Missing)
                state += ", missing on disk";
            out << ResultsExport::TsvField(source.Path) << '\t' << source.Kind << '\t' << state
                << '\n';
        }
        return 0;
    }
    WorkingSet::Change change;
    if (action == "add")
        change = WorkingSet::Change::Add;
    else if (action == "remove")
        change = WorkingSet::Change::Remove;
    else if (action == "on")
        change = WorkingSet::Change::TurnOn;
    else if (action == "off")
        change = WorkingSet::Change::TurnOff;
    else
        throw UsageError{"sources takes list, add, remove, on or off, not \"" + shown(action) +
                         "\""};
    if (o.positional.size() != 2)
        throw UsageError{"sources " + action + " needs exactly one PATH"};
    const std::string& typed = o.positional[1];
    // Made absolute before anything else, so that the path looked at on disk is the one stored,
    // whatever folder the command runs in later.
    const std::string path = WorkingSet::Normalised(typed);
    // Only adding looks at the disk. The other changes work on the list alone, so a source that
    // was deleted can still be removed or turned off.
    if (change == WorkingSet::Change::Add) {
        const ImportedPath what = ImportedPath::Classify(*FileItem::FromPath(path));
        if (what.What == ImportedPath::Kind::Missing) {
            err << "verbarium-cli: " << shown(typed) << ": "
                << FileItem::FromPath(path)->WhyMissing() << '\n';
            return 2;
        }
        if (!what.Importable()) {
            err << "verbarium-cli: " << shown(typed) << ": "
                << (what.What == ImportedPath::Kind::Unreadable
                        ? "cannot be read"
                        : "holds no bundle or translation files to import")
                << '\n';
            return 2;
        }
    }
    // A preferences file that cannot be read is left for the window to set aside, never
    // written over from here.
    if (const std::string problem = CFPreferences::LoadProblem(); !problem.empty()) {
        err << "verbarium-cli: " << problem << '\n'
            << "verbarium-cli: the sources were not changed\n";
        // Leaves before SetReadOnly is lifted, so nothing can be written on this way out.
        return 2;
    }
    // Run made the preferences read-only for every command. This is the one place that lifts it,
    // after all checks have passed, because Apply has to write.
    CFPreferences::SetReadOnly(false);
    const WorkingSet::Outcome done = WorkingSet::Apply(change, path);
    // Looked at before Changed, since a change can be applied in memory and still not reach the
    // file.
    if (!done.Saved) {
        err << "verbarium-cli: the sources could not be saved: " << shown(done.Error) << '\n';
        return 2;
    }
    if (!done.Changed) {
        // Apply turns a listed path on when it is added, so the message holds even if the source
        // was off before. That is the state asked for, hence status 0.
        if (change == WorkingSet::Change::Add) {
            out << shown(path) << " is in the sources already, and on\n";
            return 0;
        }
        // For remove, on and off an unchanged result means that the path is not listed. Turning on
        // a source that is on already counts as changed and ends quietly with 0.
        err << "verbarium-cli: " << shown(typed) << ": not among the sources\n";
        return 1;
    }
    return 0;
}

// Removes the cached catalogues of the user's cache folder.
int runForgetCache(std::ostream& out, std::ostream& err) {
    const std::filesystem::path folder = CatalogueCache::DefaultFolder();
    try {
        // An empty folder path is not handed to Forget; the count is then 0 and the message leaves
        // out the place, giving "Removed 0 cached catalogue files".
        const std::size_t removed = folder.empty() ? 0 : CatalogueCache::Forget(folder);
        out << "Removed " << removed << " cached catalogue file" << (removed == 1 ? "" : "s")
            << (folder.empty() ? std::string() : " from " + shown(folder.string())) << '\n';
    } catch (const RuntimeException& e) {
        err << "verbarium-cli: " << shown(e.Message()) << '\n';
        return 2;
    }
    return 0;
}

}  // namespace

// Gives the registry its base language, its tolerance and its cache folder, and must run before
// the first import, which uses them. A wrong --base throws UsageError, while a wrong stored code
// falls back to the default.
void SetUpRegistry(TranslatedApps& apps, const std::optional<std::string>& base, bool strict,
                   bool noCache) {
    apps.BaseLang =
        base ? checkedCode("--base", *base)
             : storedText(LanguageSettings::kBaseCode, LanguageSettings::kDefaultBaseCode);
    apps.Tolerant = !strict;
    // With --no-cache the folder keeps the value the registry was created with, and no cache
    // folder is set here.
    if (!noCache)
        apps.CacheFolder = CatalogueCache::DefaultFolder();
}

std::vector<std::string> WorkingSetPaths() {
    // What is no longer on disk is passed over, as the window does at launch.
    std::vector<std::string> paths;
    // importAll treats a missing path as an error that ends in status 2. Leaving such sources out
    // here keeps a removed disk from making every search over the working set fail.
    for (const std::string& path : WorkingSet::SearchedPaths()) {
        if (FileItem::FromPath(path)->Exists())
            paths.push_back(path);
    }
    return paths;
}

// Opens importAll, which is local to this file, to other callers with the same error lines and the
// same meaning of false: at least one path had trouble.
bool ImportPaths(TranslatedApps& apps, const std::vector<std::string>& paths, std::ostream& err) {
    return importAll(apps, paths, err);
}

// Looks at the disk once for each source, in the order given. Missing is returned beside the kind,
// so callers need not compare the words of KindName to find it out.
std::vector<SourceState> SourceStates(const std::vector<WorkingSet::Source>& sources) {
    std::vector<SourceState> states;
    for (const WorkingSet::Source& source : sources) {
        const ImportedPath what = ImportedPath::Classify(*FileItem::FromPath(source.Path));
        states.push_back({source.Path, WorkingSet::KindName(what), source.On,
                          what.What == ImportedPath::Kind::Missing});
    }
    return states;
}

// Answers one search command from arguments in command-line form, over a catalogue the caller
// already holds. Nothing is imported, and UsageError and other exceptions go through to the
// caller, where Run would have turned them into a message and a status.
SearchAnswer AnswerSearch(const std::vector<std::string>& args, const SearchCatalogue& catalogue,
                          std::ostream& out) {
    Options o = parse(args);
    checkSearchCommand(o);
    // Called for its check alone: answerSearch reads the first one or two positional arguments
    // without testing that they are there.
    fixedArguments(o);
    // Has to be set before outputOptions is called, which takes the output format from it, and
    // printTranslate reads it directly.
    o.json = true;
    const std::string searchCode = searchCodeOf(o);
    return answerSearch(o, searchCode, catalogue, outputOptions(o, searchCode), out);
}

// Every error ends in this function as a message and status 2. The handlers go from the special to
// the general: wrong usage also gets the hint about --help, and bad_alloc has to stand before
// std::exception, which it is derived from.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const LogEcho echo(err);

    // Set anew for each run, because a change made by sources lifts it and does not set it back.
    CoreFoundation::CFPreferences::SetReadOnly(true);
    try {
        const Options o = parse(args);
        if (o.command == "--help") {
            out << kUsage;
            return 0;
        }
        if (o.command == "--version") {
            out << "verbarium-cli " << kVersion << '\n';
            return 0;
        }
        if (o.command == "find" || o.command == "translations" || o.command == "translate") {
            // Checked before the search starts, so that wrong usage is answered without importing
            // anything.
            checkSearchCommand(o);
            return runSearch(o, out, err);
        }
        if (o.command == "consistency" || o.command == "untranslated")
            return runReport(o, out, err);
        if (o.command == "serve") {
            // serve reads its questions from its input, so options that shape a single answer have
            // no meaning here and are refused, not ignored.
            if (o.nib || o.lang || o.json || o.format || o.bom || o.similar || o.group ||
                o.withTranslations || o.show || !(o.match == SearchOptions{}) || o.fuzzy ||
                o.minScore || o.minApps || o.limit || o.offset || o.orderFound || !o.apps.Empty())
                throw UsageError{
                    "serve takes --mcp and the language, reading and cache options only"};
            ServeSetup setup;
            setup.Paths = o.positional;
            setup.Search = o.search;
            setup.Targets = o.targets;
            setup.Base = o.base;
            setup.Strict = o.strict;
            setup.NoCache = o.noCache;
            setup.Mcp = o.mcp;
            // The codes are checked now although Serve receives them as text, so that a typing
            // mistake ends the command at once with a usage error and not in the middle of a
            // session.
            if (setup.Search)
                checkedCode("--search", *setup.Search);
            if (setup.Base)
                checkedCode("--base", *setup.Base);
            // Called only for the error it throws on a wrong code; the set it returns is dropped.
            if (setup.Targets)
                targetSet(o);
            // Must be set before Serve runs, as RunMain reads it afterwards to judge a closed
            // output.
            Serving = true;
            return Serve(setup, std::cin, out, err);
        }
        if (o.mcp)
            throw UsageError{"--mcp applies to serve only"};
        if (o.show)
            throw UsageError{"--show applies to find only"};
        if (o.limit || o.offset)
            throw UsageError{"--limit and --offset apply to find and translations only"};
        if (o.fuzzy || o.minScore)
            throw UsageError{"--fuzzy and --min-score apply to translate only"};
        if (o.minApps)
            throw UsageError{"--min-apps applies to consistency only"};
        if (o.orderFound)
            throw UsageError{"--sort applies to find only"};
        if (!o.apps.Empty() && o.command != "find" && o.command != "translations")
            throw UsageError{"--app and --not-app apply to find and translations only"};
        if (o.command == "sources") {
            if (o.search || o.targets || o.base || o.nib || o.lang || o.json || o.format ||
                o.similar || o.group || o.noCache)
                throw UsageError{"sources takes no options"};
            return runSources(o, out, err);
        }
        if (o.command == "read") {
            if (o.search || o.targets || o.base) {
                throw UsageError{"read takes no language options"};
            }
            if (o.similar || o.group)
                throw UsageError{"--similar and --group apply to translations only"};
            return runRead(o, out, err);
        }
        if (o.command == "forget-cache") {
            if (!o.positional.empty())
                throw UsageError{"forget-cache takes no arguments"};
            return runForgetCache(out, err);
        }
        // Also reached when no command was given at all, for example with options alone.
        throw UsageError{o.command.empty() ? "no command given"
                                           : "unknown command " + shown(o.command)};
    } catch (const UsageError& e) {
        err << "verbarium-cli: " << e.message << "\n"
            << "Try 'verbarium-cli --help'.\n";
        return 2;
    } catch (const RuntimeException& e) {
        err << "verbarium-cli: " << shown(e.Message().empty() ? e.TypeName() : e.Message()) << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        err << "verbarium-cli: out of memory\n";
        return 2;
    } catch (const std::exception& e) {
        err << "verbarium-cli: " << shown(e.what()) << '\n';
        return 2;
    }
}

// Runs the command and then settles whether its output arrived. The status of Run counts only if
// Finish reports no failure, since a result that was not delivered is no success.
int RunMain(const std::vector<std::string>& args, int outFd, std::ostream& err) {
    CheckedOutput out(outFd);
    // Begins as a failure, so that a way out which sets nothing does not look like success.
    int status = 2;
    try {
        status = Run(args, out, err);
    } catch (...) {
        // Run answers every error itself; this is the last resort, so that nothing ends the
        // program with an abort.
        err << "verbarium-cli: an unexpected error ended the run\n";
        status = 2;
    }
    // Small outputs may still be in the buffer entirely at this point, so a full disk may show
    // only now. Nothing can be written to out after this call.
    const int error = out.Finish();
    // A reader that went away (head, a closed pager) wants no more: that is no error to report,
    // but what it did not read was not delivered.
    if (error == EPIPE)
        return Serving ? status : 2;
    // Any other failure is reported and replaces the command's status, so a script does not take a
    // cut-off file for a full one.
    if (error != 0) {
        err << "verbarium-cli: can't write the output: " << std::strerror(error) << '\n';
        return 2;
    }
    return status;
}

}  // namespace verbarium::cli
