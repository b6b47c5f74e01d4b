// verbarium-cli, run in process: its output formats, options and defaults, error reports and exit
// statuses.
#include "CliRun.h"
#include "cli/Cli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "catalogue/store/CatalogueCache.h"
#include "catalogue/views/ResultsExport.h"
#include "persistence/CFPreferences.h"
#include "support/Debugging.h"
#include "support/Fixtures.h"
#include "support/FixturesApple.h"
#include "support/FixturesBundle.h"
#include "support/FixturesLinux.h"
#include "support/FixturesPlist.h"
#include "support/FixturesXml.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using fixtures::PlistNode;
using fixtures::StringEntries;

using Result = fixtures::CliResult;

// Runs the command line in process against two small application bundles and compares whole
// output, error text and exit status. Each test gets its own temporary home and folder, so
// preferences, cache and bundles start fresh. The preferences and the diagnostics log belong to
// the process and not to a run, so they are reset around each test. Inside one test they carry
// over from run to run, which some tests depend on and others undo with another reset.
class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CoreFoundation::CFPreferences::ResetForTesting();
        Debugging::ResetForTesting();
        // Quill: every language of the nine defaults that it has, Dutch (not among them), and a
        // base-language interface.
        mQuill = fixtures::MakeBundle(mDir.Path(), "Quill.app");
        // Folder names mix the two styles a bundle may use: codes such as fr.lproj and English
        // names such as German.lproj, which the output must show as de. "Save As" exists in
        // English and German only, so tests can tell a missing translation from a present one.
        // StringsText puts a comment above the first entry, so "Save" carries a note in JSON
        // output and "Save As" carries none.
        const std::vector<std::pair<std::string, StringEntries>> languages{
            {"en.lproj", {{"Save", "Save"}, {"Save As", "Save As…"}, {"Open", "Open"}}},
            {"German.lproj", {{"Save", "Sichern"}, {"Save As", "Sichern unter …"}}},
            {"fr.lproj", {{"Save", "Enregistrer"}}},
            {"ja.lproj", {{"Save", "保存"}}},
            {"Dutch.lproj", {{"Save", "Bewaren"}}},
        };
        for (const auto& [lproj, entries] : languages) {
            fixtures::AddResource(mQuill, lproj, "Localizable.strings",
                                  fixtures::StringsText(entries));
        }
        // An interface in Base.lproj has no language of its own. Its strings are reported under
        // the base language, en unless a setting or --base says otherwise. Its key "Save.title"
        // also contains "save", so searches that look at keys meet it as well.
        fixtures::AddResource(mQuill, "Base.lproj", "MainMenu.nib",
                              fixtures::NibArchive({{"Save.title", "Save"}}));
        // Tally has German strings only. An English search passes it by even though its key "Save
        // Tape" contains "save", while a German search for "sichern" finds it.
        mTally = fixtures::MakeBundle(mDir.Path(), "Tally.app");
        fixtures::AddResource(mTally, "de.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Save Tape", "Streifen sichern"}}));
    }
    // The reset is repeated here because preferences and log entries taken from this test's home
    // would otherwise still be in memory when a later test in the same process starts.
    void TearDown() override {
        CoreFoundation::CFPreferences::ResetForTesting();
        Debugging::ResetForTesting();
    }

    static Result run(const std::vector<std::string>& args) { return fixtures::RunCli(args); }

    // Stores preferences as the window would have left them, in the domain file.
    static void storePreferences(std::vector<std::pair<std::string, PlistNode>> entries) {
        // The entries given make up the whole dictionary written, so a test that stores
        // preferences twice has to name every key it wants to hold the second time.
        fixtures::WriteFile(CoreFoundation::CFPreferences::DomainFile(),
                            fixtures::XmlPlist(PlistNode::Dict(std::move(entries))));
        // The reset has to follow the write: a run earlier in the same test may already have
        // loaded the preferences, and the next run must take them from the new file.
        CoreFoundation::CFPreferences::ResetForTesting();
    }

    // Members are built in this order before SetUp and destroyed in reverse after TearDown, so the
    // temporary home is in place for both resets and for every run between them.
    fixtures::TempHome mHome;
    fixtures::TempDir mDir;
    fs::path mQuill;
    fs::path mTally;
};

// Covers the plain TSV form: language, application, context, key and value, separated by tabs. No
// --sort is given, so relevance applies, yet the expected lines are also in the order found: both
// values "Save" equal the term and keep their order, with the nib before the strings file, and
// "Save As…" only starts with it.
TEST_F(CliTest, FindPrintsOneTsvLinePerStringInTheOrderFound) {
    const Result r = run({"find", "save", mQuill.string(), mTally.string()});
    EXPECT_EQ(r.out,
              "en\tQuill\tMainMenu\tSave.title\tSave\n"
              "en\tQuill\tLocalizable\tSave\tSave\n"
              "en\tQuill\tLocalizable\tSave As\tSave As…\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);

    // The term is in capitals and the texts are not, so this also shows that letter case is
    // ignored. A folder as PATH brings in both bundles. By relevance "Sichern" is the term,
    // "Sichern unter …" starts with it, and "Streifen sichern" holds it as a word.
    const Result de = run({"find", "--search", "de", "SICHERN", mDir.Path().string()});
    EXPECT_EQ(de.out,
              "de\tQuill\tLocalizable\tSave\tSichern\n"
              "de\tQuill\tLocalizable\tSave As\tSichern unter …\n"
              "de\tTally\tLocalizable\tSave Tape\tStreifen sichern\n");
    EXPECT_EQ(de.status, 0);

    // One bundle however its path is written: one catalogue, named after the bundle.
    const Result once = run({"find", "--json", "Save As", mQuill.string(),
                             (mQuill / "Contents" / "..").string(), mQuill.string() + "/"});
    // A single record proves that the three spellings led to one import, since a second catalogue
    // would repeat it. The file member is relative to the bundle, so it does not depend on which
    // spelling was used.
    EXPECT_EQ(once.out,
              "[{\"lang\":\"en\",\"app\":\"Quill\",\"context\":\"Localizable\","
              "\"key\":\"Save As\",\"value\":\"Save As…\","
              "\"file\":\"Contents/Resources/en.lproj/Localizable.strings\"}]\n");

    // Finding nothing is not an error: both streams stay empty and the status is 1. Status 2 is
    // kept for failures, so a script can tell the two apart.
    const Result none = run({"find", "nowhere", mDir.Path().string()});
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "");
    EXPECT_EQ(none.status, 1);
}

// By default the strings that are the term come first, then those starting with it, then those
// holding it as a word, then the rest, shorter texts first; --sort found keeps the files' order.
TEST_F(CliTest, FindSortsByRelevanceUnlessAskedForTheOrderFound) {
    const fs::path b = fixtures::MakeBundle(mDir.Path(), "Pad.app");
    // The keys a to e fix the order in the file, and that order differs from the relevance order
    // at every rank. "Opens" stands last in the file but has 5 characters against the 11 of "Open
    // Recent", so length has to decide between the two texts that start with the term.
    fixtures::AddResource(b, "en.lproj", "Localizable.strings",
                          fixtures::StringsText({{"a", "Reopen"},
                                                 {"b", "Files to open"},
                                                 {"c", "Open Recent"},
                                                 {"d", "Open"},
                                                 {"e", "Opens"}}));
    // Takes the text after the last tab of each line, which is the value column. This works
    // because a tab inside a value is written as a backslash and a t, so a real tab is always a
    // separator.
    auto values = [](const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.rfind('\t') + 1));
        return lines;
    };
    using Lines = std::vector<std::string>;
    // Traced for the term "open": "Open" equals it, "Opens" and "Open Recent" start with it,
    // "Files to open" holds it as a word, and "Reopen" merely contains it. "Reopen" therefore
    // comes last although it is shorter than "Files to open".
    const Lines relevance{"Open", "Opens", "Open Recent", "Files to open", "Reopen"};
    EXPECT_EQ(values(run({"find", "open", b.string()}).out), relevance);
    EXPECT_EQ(values(run({"find", "--sort", "relevance", "open", b.string()}).out), relevance);
    EXPECT_EQ(values(run({"find", "--sort=found", "open", b.string()}).out),
              (Lines{"Reopen", "Files to open", "Open Recent", "Open", "Opens"}));
    // One order that does not exist, then two commands that do not take the option. The message
    // has to mention --sort, so a status 2 caused by some other usage error would not pass.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"find", "--sort", "size", "open", b.string()},
          {"translations", "--sort", "found", "Localizable", "d", b.string()},
          {"translate", "--sort", "found", "Open", b.string()}}) {
        const Result bad = run(args);
        EXPECT_EQ(bad.status, 2);
        EXPECT_NE(bad.err.find("--sort"), std::string::npos) << bad.err;
    }
}

// The cache is on by default, in the user's cache folder; --no-cache neither reads nor writes it,
// and forget-cache empties it.
TEST_F(CliTest, ImportsAreKeptInTheCacheFolderUnlessTurnedOff) {
    const fs::path cache = mHome.Home() / ".cache" / "verbarium";
    const std::vector<std::string> find{"find", "--search", "de", "sichern", mDir.Path().string()};
    // This run has to come first. The check below it that no cache folder exists means something
    // only while no caching run has happened, and its result serves as the uncached reference for
    // the two runs that follow.
    const Result fresh =
        run({"find", "--no-cache", "--search", "de", "sichern", mDir.Path().string()});
    EXPECT_FALSE(fs::exists(cache));
    const Result writing = run(find);
    // The cache file is named after the PATH that was imported, here the whole folder, and not
    // after the bundles inside it. That is why forget-cache later counts one file although two
    // bundles were read.
    EXPECT_TRUE(fs::exists(CatalogueCache::FileFor(cache, mDir.Path().string())));
    const Result cached = run(find);
    // The run that writes the cache and the run after it must both equal the uncached one in
    // output, errors and status. A string lost or reordered on its way through the cache would
    // show here.
    for (const Result* r : {&writing, &cached}) {
        EXPECT_EQ(r->out, fresh.out);
        EXPECT_EQ(r->err, fresh.err);
        EXPECT_EQ(r->status, fresh.status);
    }
    EXPECT_EQ(run({"forget-cache"}).out,
              "Removed 1 cached catalogue file from " + cache.string() + "\n");
    // Emptying removes the files and keeps the folder. is_empty throws for a path that does not
    // exist, so this line also fails if the folder itself was deleted.
    EXPECT_TRUE(fs::is_empty(cache));
    EXPECT_EQ(run({"forget-cache", "x"}).status, 2);
}

// Follows awkward characters from a file to both output forms. Each has to come out escaped, so
// that one string stays one TSV line and one valid JSON record.
TEST_F(CliTest, TsvEscapesAndJsonQuotes) {
    const auto b = fixtures::MakeBundle(mDir.Path(), "Odd.app");
    // There are two layers of escapes here. The C++ literal puts a backslash and a t into the
    // file, and the strings reader turns those into a real tab, which the output then has to
    // escape again. The byte 0xFF can never occur in UTF-8 and comes out as U+FFFD, the three
    // bytes EF BF BD.
    fixtures::AddResource(b, "en.lproj", "Odd.strings",
                          "\"Tab\\there\" = \"line\\nbreak \\\\ back\\rslash\";\n"
                          "\"Quote\" = \"say \\\"hi\\\" \xff\";\n");
    // The term "e" is in the first entry's key and value but only in the second entry's key,
    // "Quote". Both lines appear because find looks at keys as well as values when --in is not
    // given. --sort found keeps them in file order.
    const Result tsv = run({"find", "--sort", "found", "--targets", "en", "e", b.string()});
    EXPECT_EQ(tsv.out,
              "en\tOdd\tOdd\tTab\\there\tline\\nbreak \\\\ back\\rslash\n"
              "en\tOdd\tOdd\tQuote\tsay \"hi\" \xEF\xBF\xBD\n");  // the reader's replacement
    EXPECT_EQ(tsv.status, 0);

    const Result json =
        run({"find", "--sort", "found", "--json", "--targets", "en", "e", b.string()});
    // Each record has its own line, and those after the first are indented by one space under the
    // opening bracket. Quotes are escaped here but not in TSV, where they have no special meaning.
    // The entries have no comment in the file, so no note member appears.
    EXPECT_EQ(json.out,
              "[{\"lang\":\"en\",\"app\":\"Odd\",\"context\":\"Odd\",\"key\":\"Tab\\there\","
              "\"value\":\"line\\nbreak \\\\ back\\rslash\","
              "\"file\":\"Contents/Resources/en.lproj/Odd.strings\"},\n"
              " {\"lang\":\"en\",\"app\":\"Odd\",\"context\":\"Odd\",\"key\":\"Quote\","
              "\"value\":\"say \\\"hi\\\" \xEF\xBF\xBD\","
              "\"file\":\"Contents/Resources/en.lproj/Odd.strings\"}]\n");
    EXPECT_EQ(json.status, 0);

    const Result empty = run({"find", "--json", "nowhere", b.string()});
    // With no match, JSON output is still a complete document, an empty array, so a program
    // reading it needs no special case. The status stays 1, as in TSV.
    EXPECT_EQ(empty.out, "[]\n");
    EXPECT_EQ(empty.status, 1);

    EXPECT_EQ(ResultsExport::JsonString(std::string("a\x01\b\f\"", 5)), "\"a\\u0001\\b\\f\\\"\"");
    // JSON is UTF-8, whatever bytes a value holds.
    EXPECT_EQ(ResultsExport::JsonString("\xff\xc3"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

// Covers the lookup by context and key. Rows are grouped by language, with the search language in
// front and the others in ascending order of code, so fr is followed by de, en, ja and nl.
TEST_F(CliTest, TranslationsListTheSearchLanguageFirstThenAscendingCodes) {
    // The context is typed in lower case and still matches Localizable. The key is matched whole,
    // so "Save As" and Tally's "Save Tape" stay out. The target "*" lets Dutch in, which is not
    // among the default targets.
    const Result r = run({"translations", "--search", "fr", "--targets", "*", "localizable", "Save",
                          mQuill.string(), mTally.string()});
    EXPECT_EQ(r.out,
              "fr\tQuill\tLocalizable\tSave\tEnregistrer\n"
              "de\tQuill\tLocalizable\tSave\tSichern\n"
              "en\tQuill\tLocalizable\tSave\tSave\n"
              "ja\tQuill\tLocalizable\tSave\t保存\n"
              "nl\tQuill\tLocalizable\tSave\tBewaren\n");
    EXPECT_EQ(r.status, 0);

    // --similar: every key containing KEY, as the first version listed them.
    const Result similar = run({"translations", "--similar", "--search", "fr", "--targets", "*",
                                "localizable", "Save", mQuill.string(), mTally.string()});
    // Within one language the rows follow the order of the PATHs, so Quill's German lines come
    // before Tally's. "Save.title" contains the key too but belongs to the context MainMenu, so it
    // is not listed.
    EXPECT_EQ(similar.out,
              "fr\tQuill\tLocalizable\tSave\tEnregistrer\n"
              "de\tQuill\tLocalizable\tSave\tSichern\n"
              "de\tQuill\tLocalizable\tSave As\tSichern unter …\n"
              "de\tTally\tLocalizable\tSave Tape\tStreifen sichern\n"
              "en\tQuill\tLocalizable\tSave\tSave\n"
              "en\tQuill\tLocalizable\tSave As\tSave As…\n"
              "ja\tQuill\tLocalizable\tSave\t保存\n"
              "nl\tQuill\tLocalizable\tSave\tBewaren\n");

    // The search language takes part even when the targets leave it out.
    const Result json = run(
        {"translations", "--json", "--targets", "de", "Localizable", "Save As", mQuill.string()});
    // The search language is en by default and leads the list although only de was asked for. The
    // German record shows the code de next to the folder name German.lproj, so the file member
    // keeps the name on disk while lang is normalised.
    EXPECT_EQ(json.out,
              "[{\"lang\":\"en\",\"app\":\"Quill\",\"context\":\"Localizable\","
              "\"key\":\"Save As\",\"value\":\"Save As…\","
              "\"file\":\"Contents/Resources/en.lproj/Localizable.strings\"},\n"
              " {\"lang\":\"de\",\"app\":\"Quill\",\"context\":\"Localizable\","
              "\"key\":\"Save As\",\"value\":\"Sichern unter …\","
              "\"file\":\"Contents/Resources/German.lproj/Localizable.strings\"}]\n");

    // A context that no file has is an empty result with status 1, not a usage error.
    EXPECT_EQ(run({"translations", "Missing", "Save", mQuill.string()}).status, 1);

    // A localization table may name any code, even one that sorts before every letter.
    fixtures::AddTopResource(
        mTally, "Tape.loctable",
        fixtures::Loctable({"de", "", "\tx"}, {{"de", {{"Save", "Sichern"}}},
                                               {"", {{"Save", "(empty code)"}}},
                                               {"\tx", {{"Save", "(tab code)"}}}}));
    // A .loctable keeps its extension in the context column, whereas a .strings file loses it, so
    // the lookup has to name "Tape.loctable" in full.
    const Result odd = run({"translations", "--search", "de", "--targets", "*", "Tape.loctable",
                            "Save", mTally.string()});
    // German leads as the search language. Of the rest, the empty code sorts before the one that
    // begins with a tab. The empty code leaves an empty first column, and the tab is written as an
    // escape so that the line still has five columns.
    EXPECT_EQ(odd.out,
              "de\tTally\tTape.loctable\tSave\tSichern\n"
              "\tTally\tTape.loctable\tSave\t(empty code)\n"
              "\\tx\tTally\tTape.loctable\tSave\t(tab code)\n");
}

// Without options the stored settings hold, and without those the window's defaults.
TEST_F(CliTest, OptionsDefaultToTheStoredSettingsThenToTheDefaults) {
    // Two probes for the settings. The first looks up a string of the Base.lproj interface, so its
    // language column shows which base language is in force. The second looks up a key that all
    // five languages have, so its codes show the search language in front and then the targets
    // that were let through.
    const std::vector<std::string> lookup{"translations", "MainMenu", "Save.title",
                                          mQuill.string()};
    const std::vector<std::string> langs{"translations", "Localizable", "Save", mQuill.string()};
    // Reduces TSV to its language codes, each followed by a space. A code is compared with the
    // previous line's only, which is enough because the rows of one language stand together.
    auto codes = [](const std::string& tsv) {
        std::string out;
        std::string last;
        std::istringstream in(tsv);
        for (std::string line; std::getline(in, line);) {
            const std::string code = line.substr(0, line.find('\t'));
            if (code != last)
                out += code + " ";
            last = code;
        }
        return out;
    };
    // Defaults: search en, the nine target codes (no nl), base en. Each code is listed once.
    EXPECT_EQ(codes(run(lookup).out), "en ");
    EXPECT_EQ(codes(run(langs).out), "en de fr ja ");

    // The targets are stored as nl, fr, de to show that the order in the settings does not matter:
    // German leads because it is the search language, then fr and nl follow in ascending order.
    // English drops out, being neither the search language nor a target.
    storePreferences(
        {{"Search code", PlistNode::String("de")},
         {"Target codes", PlistNode::Array({PlistNode::String("nl"), PlistNode::String("fr"),
                                            PlistNode::String("de")})},
         {"Base code", PlistNode::String("fr")}});
    EXPECT_EQ(codes(run(lookup).out), "fr ");
    EXPECT_EQ(codes(run(langs).out), "de fr nl ");
    // No --search is given, and "sichern" occurs in German texts only, so a match shows that find
    // takes its language from the stored setting too.
    EXPECT_EQ(run({"find", "sichern", mQuill.string()}).status, 0);

    // Options win over what is stored; "*" lifts the language filter.
    auto with = [](std::vector<std::string> args, std::vector<std::string> options) {
        // Puts the options directly behind the command name, so args must hold at least that. It
        // works on a copy, which leaves lookup and langs unchanged for the checks that follow.
        args.insert(args.begin() + 1, options.begin(), options.end());
        return args;
    };
    // With the base language set to ja, the interface string counts as Japanese. The stored search
    // language de still takes part, but no German MainMenu exists, so ja is the only code shown.
    EXPECT_EQ(codes(run(with(lookup, {"--base", "ja", "--targets", "ja"})).out), "ja ");
    // Commas and spaces both separate codes, and empty pieces between them are dropped, so this
    // list means ja, en and fr. The option with an equals sign and the one with a separate value
    // are both accepted in one call.
    EXPECT_EQ(codes(run(with(langs, {"--search=en", "--targets", " ja,, en  fr "})).out),
              "en fr ja ");
    EXPECT_EQ(codes(run(with(langs, {"--targets", "*"})).out), "de en fr ja nl ");

    // A stored empty list, or values of the wrong kind, fall back to the defaults.
    storePreferences({{"Search code", PlistNode::String("")},
                      {"Target codes", PlistNode::Array({})},
                      {"Base code", PlistNode::Int(3)}});
    // An empty string, an empty array and a number where text belongs are each treated as if
    // nothing were stored, so both probes give the same codes as at the start.
    EXPECT_EQ(codes(run(lookup).out), "en ");
    EXPECT_EQ(codes(run(langs).out), "en de fr ja ");

    // The tool only reads the settings.
    const auto stored = fixtures::SnapshotTree(mHome.Home());
    // The same command already ran just before the snapshot, so its cache file exists by then. The
    // snapshot covers the whole home, and a first run after it would add that file and make the
    // comparison fail for a reason unrelated to the settings.
    run(langs);
    EXPECT_EQ(fixtures::SnapshotTree(mHome.Home()), stored);
}

// Each PATH is one import: an error is reported with the path and the message as raised, and the
// next PATH is still imported. Strict reading, so that a damaged file is an error.
TEST_F(CliTest, AnImportErrorIsReportedAndTheNextPathImported) {
    const auto bad = fixtures::MakeBundle(mDir.Path(), "Bad.app");
    const auto badFile =
        fixtures::AddResource(bad, "de.lproj", "Localizable.strings", "\"a\" = \"b\" x");
    // A file that cannot be opened: its message names it already.
    const auto gone = fixtures::MakeBundle(mDir.Path(), "Gone.app");
    const auto goneFile = gone / "Contents/Resources/de.lproj/Localizable.strings";
    // The link points to a target that does not exist. The folder listing shows a
    // Localizable.strings, but opening it fails, so the import gets past the listing and breaks on
    // reading the file.
    fs::create_directories(goneFile.parent_path());
    fs::create_symlink(mDir / "nowhere", goneFile);
    const std::string missing = (mDir / "Missing.app").string();
    // Three failing PATHs come before the one good PATH. Tally's line can only appear if the
    // import goes on after each kind of failure: a syntax error, an unreadable file and a bundle
    // that is not there.
    const Result r = run({"find", "--strict", "--search", "de", "sichern", bad.string(),
                          gone.string(), missing, mTally.string()});
    EXPECT_EQ(r.out, "de\tTally\tLocalizable\tSave Tape\tStreifen sichern\n");
    // The syntax error does not say which file it is in, so a second line names the file being
    // read. The message for the unreadable file names it already and gets no such line. The column
    // counts from 1: in "a" = "b" x the x is the eleventh character.
    EXPECT_EQ(r.err, "verbarium-cli: " + bad.string() +
                         ": Syntax error at pos 12, line 1, column 11: x\n" +
                         "verbarium-cli: " + bad.string() + ": while reading " + badFile.string() +
                         "\n" + "verbarium-cli: " + gone.string() + ": Can't read file: " +
                         goneFile.string() + " (No such file or directory)\n" +
                         "verbarium-cli: " + missing + ": No such file or folder\n");
    // One failed import makes the status 2 even though a match was printed, so a caller learns
    // that the result may be incomplete.
    EXPECT_EQ(r.status, 2);
}

// A folder import in strict mode goes on past a bundle that fails: one report per failed bundle,
// the good bundles searched, exit status 2. A control character quoted from a file stays escaped,
// so each report is one line.
TEST_F(CliTest, StrictFolderImportReportsEveryFailedBundle) {
    // The bundles go into a folder of their own, so that the Quill and Tally bundles made by SetUp
    // are not part of this import.
    const fs::path apps = mDir / "Apps";
    const auto first = fixtures::MakeBundle(apps, "First.app");
    const auto firstFile = fixtures::AddResource(first, "de.lproj", "Localizable.strings",
                                                 std::string("\"a\" = \"b\"\n\0\x1B;", 13));
    // By name, Good.app lies between the two bundles that fail. Finding its string and also a
    // report for Second.app shows that the import continues after a failure in both directions.
    const auto good = fixtures::MakeBundle(apps, "Good.app");
    fixtures::AddResource(good, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Save", "Sichern"}}));
    const auto second = fixtures::MakeBundle(apps, "Second.app");
    const auto secondFile =
        fixtures::AddResource(second, "de.lproj", "Localizable.strings", "\"a\" = \"b\" x");
    const Result r = run({"find", "--strict", "--search", "de", "sichern", apps.string()});
    EXPECT_EQ(r.out, "de\tGood\tLocalizable\tSave\tSichern\n");
    EXPECT_EQ(r.err, "verbarium-cli: " + first.string() +
                         ": Syntax error at pos 12, line 2, column 1: \\0\\u001B;\n" +
                         "verbarium-cli: " + first.string() + ": while reading " +
                         firstFile.string() + "\n" + "verbarium-cli: " + second.string() +
                         ": Syntax error at pos 12, line 1, column 11: x\n" + "verbarium-cli: " +
                         second.string() + ": while reading " + secondFile.string() + "\n");
    EXPECT_EQ(r.status, 2);
    // The default reading skips both files and imports all three bundles.
    const Result tolerant = run({"find", "--search", "de", "sichern", apps.string()});
    // The good bundle gives the same line as in strict mode, so tolerance changes what happens to
    // the damaged files and not what is found. The status drops from 2 to 0 because a skipped file
    // does not count as an error.
    EXPECT_EQ(tolerant.out, r.out);
    EXPECT_EQ(tolerant.status, 0);
}

// Search modes and export formats of find.
TEST_F(CliTest, FindModesAndExportFormats) {
    const std::string quill = mQuill.string();
    // Each case is a set of options and the exact output expected. An empty output stands for "no
    // match" and implies status 1. In the CSV case, only the default targets that Quill really has
    // become columns, namely de, fr and ja, and the interface row leaves all three empty.
    struct Case {
        std::vector<std::string> options;
        std::string out;
    } const cases[] = {
        {{"--exact"},
         "en\tQuill\tMainMenu\tSave.title\tSave\nen\tQuill\tLocalizable\tSave\tSave\n"},
        // By relevance: the key that is the term, then the shorter of those starting with it.
        {{"--prefix", "--in", "keys"},
         "en\tQuill\tLocalizable\tSave\tSave\nen\tQuill\tLocalizable\tSave As\tSave As…\n"
         "en\tQuill\tMainMenu\tSave.title\tSave\n"},
        {{"--word", "--case-sensitive"}, ""},
        {{"--regex", "^save(\\.title)?$", "--in=keys"},
         "en\tQuill\tLocalizable\tSave\tSave\nen\tQuill\tMainMenu\tSave.title\tSave\n"},
        {{"--exact", "--format", "csv", "--with-translations"},
         "lang,app,context,key,value,file,de,fr,ja\r\n"
         "en,Quill,MainMenu,Save.title,Save,Contents/Resources/Base.lproj/MainMenu.nib,,,\r\n"
         "en,Quill,Localizable,Save,Save,Contents/Resources/en.lproj/Localizable.strings,Sichern,"
         "Enregistrer,保存\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"find"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // --regex takes its pattern as its own value, so a case that uses it must not get the term
        // "save" as well: that would be read as a PATH. All other cases need the term added before
        // the bundle.
        if (std::find(c.options.begin(), c.options.end(), "--regex") == c.options.end())
            args.push_back("save");
        args.push_back(quill);
        SCOPED_TRACE(args[1]);
        const Result r = run(args);
        EXPECT_EQ(r.out, c.out);
        // The status follows from the expected text. For --word with --case-sensitive it is 1,
        // because the term "save" is in lower case and Quill's texts have only "Save".
        EXPECT_EQ(r.status, c.out.empty() ? 1 : 0) << r.err;
    }
    const Result tmx =
        run({"find", "--exact", "--format=tmx", "--with-translations", "save", quill});
    EXPECT_NE(tmx.out.find("<tuv xml:lang=\"de\"><seg>Sichern</seg></tuv>"), std::string::npos);
    // The pattern is the value of --regex, so the bundle is the PATH here. The message names no
    // PATH and gives no usage hint, since the fault is in the pattern and not in an import or in
    // the shape of the command.
    const Result bad = run({"find", "--regex", "(", quill});
    EXPECT_EQ(bad.err,
              "verbarium-cli: Invalid regular expression at position 2: missing closing "
              "parenthesis\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(run({"find", "--format", "xlsx", "save", quill}).status, 2);
    // Match modes such as --exact belong to find, so the same option that worked above is refused
    // for translations.
    EXPECT_EQ(run({"translations", "--exact", "Localizable", "Save", quill}).status, 2);
}

// --show puts a column per language beside the value (Dutch, not a target, is read for it);
// TMX and TBX carry the translations without --with-translations, which stays accepted.
TEST_F(CliTest, FindShowsLanguagesBesideTheValueAndExportsMemoriesWithTranslations) {
    const std::string quill = mQuill.string();
    // The start of the interface's CSV row up to its folder, kept apart so that the expected text
    // below stays readable.
    const std::string nib = "en,Quill,MainMenu,Save.title,Save,Contents/Resources/Base.lproj/";
    // In these cases a language without a translation still keeps its place: an empty column in
    // TSV and CSV, null in JSON. The columns follow the order typed, so " ja  de " gives ja before
    // de. With --show, CSV has just the languages named, even when --with-translations is given
    // too.
    struct Case {
        std::vector<std::string> options;
        std::string out;
    } const cases[] = {
        {{"--exact", "--show", "de,nl"},
         "en\tQuill\tMainMenu\tSave.title\tSave\t\t\n"
         "en\tQuill\tLocalizable\tSave\tSave\tSichern\tBewaren\n"},
        {{"--exact", "--show", "fr", "--format", "csv", "--with-translations"},
         "lang,app,context,key,value,file,fr\r\n" + nib +
             "MainMenu.nib,\r\n"
             "en,Quill,Localizable,Save,Save,Contents/Resources/en.lproj/Localizable.strings,"
             "Enregistrer\r\n"},
        {{"--show", " ja  de ", "--json", "--in", "keys", "--prefix", "--sort", "found"},
         "[{\"lang\":\"en\",\"app\":\"Quill\",\"context\":\"MainMenu\",\"key\":\"Save.title\","
         "\"value\":\"Save\",\"file\":\"Contents/Resources/Base.lproj/MainMenu.nib\","
         "\"show\":{\"ja\":null,\"de\":null}},\n"
         " {\"lang\":\"en\",\"app\":\"Quill\",\"context\":\"Localizable\",\"key\":\"Save\","
         "\"value\":\"Save\",\"file\":\"Contents/Resources/en.lproj/Localizable.strings\","
         "\"note\":\"Generated for a test.\",\"show\":{\"ja\":\"保存\",\"de\":\"Sichern\"}},\n"
         " {\"lang\":\"en\",\"app\":\"Quill\",\"context\":\"Localizable\",\"key\":\"Save As\","
         "\"value\":\"Save As…\",\"file\":\"Contents/Resources/en.lproj/Localizable.strings\","
         "\"show\":{\"ja\":null,\"de\":\"Sichern unter …\"}}]\n"},
        {{"--exact", "--format", "csv-glossary", "--show", "fr"}, "en,fr\r\nSave,Enregistrer\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"find"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("save");
        args.push_back(quill);
        // The third option labels the failing case, so every case has to have at least three
        // options. Reading this index in a shorter one would be out of bounds.
        SCOPED_TRACE(c.options[2]);
        const Result r = run(args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // With the flag and without it the memory must hold the same translations. The flag is added
    // behind the PATH, which also shows that options may follow the other arguments.
    for (const bool with : {false, true}) {
        std::vector<std::string> args{"find", "--exact", "--format", "tmx", "save", quill};
        if (with)
            args.push_back("--with-translations");
        const Result tmx = run(args);
        EXPECT_NE(tmx.out.find("<tuv xml:lang=\"de\"><seg>Sichern</seg></tuv>"), std::string::npos)
            << tmx.out;
        EXPECT_NE(tmx.out.find("<tuv xml:lang=\"ja\"><seg>保存</seg></tuv>"), std::string::npos);
    }
    // One entry for the wording: the nib's "Save" and the strings' "Save" are one term; "Save
    // As…" is a term without its ellipsis.
    const Result tbx = run({"find", "--format", "tbx", "save", quill});
    EXPECT_EQ(tbx.status, 0) << tbx.err;
    // An empty optional is taken as "no errors", so this line passes both when the XML checks out
    // and when the helper has no verdict to give.
    EXPECT_EQ(fixtures::XmlLintErrors(tbx.out).value_or(""), "");
    EXPECT_NE(tbx.out.find("<term>Save As</term>"), std::string::npos) << tbx.out;
    EXPECT_NE(tbx.out.find("<term>Sichern unter</term>"), std::string::npos);
    // Three strings match "save" but only two wordings remain after merging, "Save" and "Save As".
    // A third entry would mean that the interface string and the strings-file string were not
    // joined.
    EXPECT_EQ(tbx.out.find("<termEntry id=\"c3\""), std::string::npos);
    const Result german = run({"find", "--format", "tbx", "--show", "de", "save", quill});
    // With --show de the German terms are written and the French ones, present without the option,
    // are gone. For this format --show therefore narrows the languages and does not add columns.
    EXPECT_EQ(german.out.find("xml:lang=\"fr\""), std::string::npos);
    EXPECT_NE(german.out.find("xml:lang=\"de\""), std::string::npos);

    // Each command line must end with status 2 and contain the given piece of message. In "d e!"
    // the space separates two codes, so d passes and only "e!" is reported. A list made up of
    // separators names no language and is refused rather than ignored.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {{"find", "--show", "d e!", "save", quill}, "--show: \"e!\" is not a language code"},
        {{"find", "--show", " , ", "save", quill}, "--show: \" , \" names no language"},
        {{"find", "--show", "de", "--format", "tmx", "save", quill}, "not to tmx"},
        {{"find", "--show", "de,fr", "--format", "csv-glossary", "save", quill},
         "a CSV glossary has one target language"},
        {{"translations", "--show", "de", "Localizable", "Save", quill},
         "--show applies to find only"},
        {{"sources", "--show", "de"}, "--show applies to find only"},
    };
    for (const auto& r : refused) {
        const Result result = run(r.args);
        EXPECT_EQ(result.status, 2) << r.err;
        EXPECT_NE(result.err.find(r.err), std::string::npos) << result.err;
    }
}

// Notes: JSON and TMX carry them, and --in notes (or all) searches them.
TEST_F(CliTest, NotesAreWrittenAndSearched) {
    // A subfolder keeps this bundle apart from Quill and Tally, so that passing the folder
    // searches the noted strings alone.
    const auto noted = fixtures::MakeBundle(mDir / "noted", "Noted.app");
    // Only "Print" has a comment. "Printer" directly below it has none and must not take over its
    // neighbour's, which the JSON check shows by expecting no note member in the second record.
    fixtures::AddResource(noted, "en.lproj", "Localizable.strings",
                          "/* Title of the print panel */\n\"Print\" = \"Print\";\n"
                          "\"Printer\" = \"Printer\";\n");
    fixtures::AddResource(noted, "de.lproj", "Localizable.strings",
                          "/* Title of the print panel */\n\"Print\" = \"Drucken\";\n");
    const std::string path = (mDir / "noted").string();
    const std::string file = "\"file\":\"Contents/Resources/en.lproj/Localizable.strings\"";
    EXPECT_EQ(
        run({"find", "--json", "print", path}).out,
        "[{\"lang\":\"en\",\"app\":\"Noted\",\"context\":\"Localizable\",\"key\":\"Print\","
        "\"value\":\"Print\"," +
            file +
            ",\"note\":\"Title of the print panel\"},\n"
            " {\"lang\":\"en\",\"app\":\"Noted\",\"context\":\"Localizable\",\"key\":\"Printer\","
            "\"value\":\"Printer\"," +
            file + "}]\n");
    // The note shown comes with the German record, from the comment in the German file, so
    // translations carry notes as well as the strings of the search language.
    EXPECT_NE(run({"translations", "--json", "Localizable", "Print", path})
                  .out.find("\"value\":\"Drucken\",\"file\":\"Contents/Resources/de.lproj/"
                            "Localizable.strings\",\"note\":\"Title of the print panel\""),
              std::string::npos);
    EXPECT_NE(run({"find", "--format", "tmx", "print", path})
                  .out.find("<note>Title of the print panel</note>"),
              std::string::npos);
    // TSV keeps its five columns.
    EXPECT_EQ(run({"find", "--in", "notes", "panel", path}).out,
              "en\tNoted\tLocalizable\tPrint\tPrint\n");
    // The word "panel" stands in the comment only. "both" means keys and values and so finds
    // nothing, while "notes" and "all" do look at the comment.
    EXPECT_EQ(run({"find", "--in", "both", "panel", path}).status, 1);
    EXPECT_EQ(run({"find", "--in=all", "panel", path}).status, 0);
    const Result bad = run({"find", "--in", "comments", "panel", path});
    EXPECT_EQ(bad.err,
              "verbarium-cli: --in takes keys, values, both, notes or all\n"
              "Try 'verbarium-cli --help'.\n");
    EXPECT_EQ(bad.status, 2);
}

// --group: each wording once per language, with how many applications use it and which.
TEST_F(CliTest, GroupCountsTheApplicationsOfEachWording) {
    for (const char* name : {"Alpha.app", "Beta.app", "Gamma.app"}) {
        const auto b = fixtures::MakeBundle(mDir.Path(), name);
        fixtures::AddResource(b, "en.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Quit", "Quit"}}));
        // Beta gets a German wording of its own and the other two share one. That gives one
        // English group of three, and German groups of two and one.
        fixtures::AddResource(
            b, "de.lproj", "Localizable.strings",
            fixtures::StringsText({{"Quit", name[0] == 'B' ? "Ende" : "Beenden"}}));
    }
    const Result r = run({"translations", "--group", "--targets", "de", "Localizable", "Quit",
                          (mDir / "Alpha.app").string(), (mDir / "Beta.app").string(),
                          (mDir / "Gamma.app").string()});
    // The columns of a grouped line are language, number of applications, wording and application
    // names. The counts in each language add up to 3, one for each bundle that has the key.
    // English appears without being a target because it is the search language.
    EXPECT_EQ(r.out,
              "en\t3\tQuit\tAlpha, Beta, Gamma\n"
              "de\t2\tBeenden\tAlpha, Gamma\n"
              "de\t1\tEnde\tBeta\n");
    EXPECT_EQ(r.status, 0);
    const Result json = run({"translations", "--group", "--json", "--targets", "de", "Localizable",
                             "Quit", (mDir / "Beta.app").string()});
    EXPECT_EQ(json.out,
              "[{\"lang\":\"en\",\"value\":\"Quit\",\"count\":1,\"apps\":[\"Beta\"]},\n"
              " {\"lang\":\"de\",\"value\":\"Ende\",\"count\":1,\"apps\":[\"Beta\"]}]\n");
    // find has no grouping and refuses the option with status 2, although the term itself would
    // match.
    EXPECT_EQ(run({"find", "--group", "Quit", mDir.Path().string()}).status, 2);
}

// Entries of the diagnostics log are echoed; a conflict is both an entry and an import error.
TEST_F(CliTest, DiagnosticsLogEntriesAreEchoed) {
    // The file begins like a binary property list and then holds junk. In the default reading that
    // is worth a log line but is no import error, so Tally's German string is still found and the
    // status is 0.
    const auto table = fixtures::AddTopResource(mTally, "Broken.loctable", "bplist00 damaged");
    const Result logged = run({"find", "--search", "de", "tape", mTally.string()});
    EXPECT_EQ(logged.out, "de\tTally\tLocalizable\tSave Tape\tStreifen sichern\n");
    EXPECT_EQ(logged.err, "verbarium-cli: log: Can't open [" + table.string() + "]\n");
    EXPECT_EQ(logged.status, 0);

    // This strings file has the same context and key as the interface in Base.lproj, and both
    // count as English. So MainMenu, Save.title gets two values, "Save" from the interface and
    // "Keep" from here.
    const auto conflict = fixtures::AddResource(mQuill, "en.lproj", "MainMenu.strings",
                                                fixtures::StringsText({{"Save.title", "Keep"}}));
    const std::string message =
        "Assertion failed: Conflicting values for same key: <Keep> vs <Save>";
    const Result r = run({"find", "--strict", "save", mQuill.string()});
    // Quill's Localizable has a "Save" that would match, yet nothing is printed: in strict mode
    // the conflict drops the import of the whole bundle, not only the key in question.
    EXPECT_EQ(r.out, "");
    // The conflict gives three lines: the log entry, the import error with the same message, and
    // the file being read. The file named is the strings file, because the interface had been read
    // before it and its value was already in place.
    EXPECT_EQ(r.err, "verbarium-cli: log: Internal Error: " + message + "\n" +
                         "verbarium-cli: " + mQuill.string() + ": " + message + "\n" +
                         "verbarium-cli: " + mQuill.string() + ": while reading " +
                         conflict.string() + "\n");
    EXPECT_EQ(r.status, 2);
}

// Tolerant reading (the default, or --tolerant) reads what the strict readers reject; a file it
// still cannot read is skipped and shows as a log line, and does not make the run fail.
TEST_F(CliTest, TolerantImportsAndReadsWhatStrictRejects) {
    const auto odd = fixtures::MakeBundle(mDir.Path(), "Odd.app");
    const auto bad = fixtures::AddResource(odd, "en.lproj", "Bad.strings", "\"a\" = \"b\" x");
    // The key and the value have no quotes. The tolerant reader accepts that and the strict one
    // does not.
    const auto info =
        fixtures::AddResource(odd, "en.lproj", "InfoPlist.strings", "CFBundleName = Odd;\n");
    // A byte order mark and an empty line stand before the XML. An XML declaration has to be the
    // very start of a document, so a strict parser cannot take this file while the tolerant one
    // can.
    const auto plist = fixtures::AddResource(
        odd, "en.lproj", "Plist.strings",
        "\xEF\xBB\xBF\n" +
            fixtures::XmlPlist(PlistNode::Dict({{"Odd one", PlistNode::String("Odd value")}})));
    const std::string skippedLine =
        "verbarium-cli: log: Syntax error at pos 12, line 1, column 11: x [" + bad.string() + "]\n";

    // Strict reading reports one failure for the bundle, the first file it cannot read, and yields
    // none of the strings in the other two files.
    const Result strict = run({"find", "--strict", "odd", odd.string()});
    EXPECT_EQ(strict.out, "");
    EXPECT_EQ(strict.err, "verbarium-cli: " + odd.string() +
                              ": Syntax error at pos 12, line 1, column 11: x\n" +
                              "verbarium-cli: " + odd.string() + ": while reading " + bad.string() +
                              "\n");
    EXPECT_EQ(strict.status, 2);

    // The second mode only repeats the default language. It takes the place of --tolerant so that
    // both command lines have the same shape, and equal results show that tolerant reading is what
    // happens when nothing is asked for.
    for (const char* mode : {"--tolerant", "--search=en"}) {
        Debugging::ResetForTesting();
        const Result found = run({"find", mode, "odd", odd.string(), mTally.string()});
        EXPECT_EQ(found.out,
                  "en\tOdd\tInfoPlist\tCFBundleName\tOdd\n"
                  "en\tOdd\tPlist\tOdd one\tOdd value\n");
        EXPECT_EQ(found.err, skippedLine);
        EXPECT_EQ(found.status, 0);
    }

    // The log drops an entry equal to the one before it, as a second run in this process would be.
    Debugging::ResetForTesting();
    const Result translations =
        run({"translations", "--tolerant", "--json", "infoplist", "CFBundleName", odd.string()});
    EXPECT_EQ(translations.out,
              "[{\"lang\":\"en\",\"app\":\"Odd\",\"context\":\"InfoPlist\","
              "\"key\":\"CFBundleName\",\"value\":\"Odd\","
              "\"file\":\"Contents/Resources/en.lproj/InfoPlist.strings\"}]\n");
    EXPECT_EQ(translations.err, skippedLine);
    EXPECT_EQ(translations.status, 0);

    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string err;
        int status;
    };
    // A single file is judged differently from a bundle: what an import would skip with a log line
    // ends read with status 2. The strict message for the unquoted key quotes only its first ten
    // characters, "CFBundleNa".
    const Case cases[] = {
        {{"read", "--tolerant", info.string()}, "CFBundleName\tOdd\n", "", 0},
        {{"read", "--tolerant", plist.string()}, "Odd one\tOdd value\n", "", 0},
        {{"read", info.string()}, "CFBundleName\tOdd\n", "", 0},
        {{"read", "--strict", info.string()},
         "",
         "verbarium-cli: " + info.string() +
             ": Syntax error at pos 2, line 1, column 1: CFBundleNa\n",
         2},
        // One file: nothing to go on with, so it is an error as before.
        {{"read", "--tolerant", bad.string()},
         "",
         "verbarium-cli: " + bad.string() + ": Syntax error at pos 12, line 1, column 11: x\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = run(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
    }
    // --tolerant is a plain switch, so giving it a value is a usage error and not a way to turn it
    // on.
    EXPECT_EQ(run({"find", "--tolerant=yes", "odd", odd.string()}).status, 2);
}

// Covers read, which prints the entries of one file without language, application or context
// columns. The status says whether there were entries, none, or a failure: 0, 1 or 2.
TEST_F(CliTest, ReadPrintsOneResourceFile) {
    // B is written before A, and the output must keep that order, so read does not sort. The tab
    // in the key and the line feed in the value test the same escaping as find has.
    const auto text = fixtures::WriteFile(mDir / "Text.strings",
                                          fixtures::StringsText({{"B\tx", "2"}, {"A", "1\n"}}));
    const auto binary =
        fixtures::WriteFile(mDir / "Binary.strings", fixtures::StringsBinary({{"Open", "Öffnen"}}));
    const auto nib =
        fixtures::WriteFile(mDir / "MainMenu.nib", fixtures::NibArchive({{"Quit", "Beenden"}}));
    // A file that starts with these letters yields no strings and no error, with --nib or without
    // it, so the status is 1 and the error stream stays empty.
    const auto nibArc = fixtures::WriteFile(mDir / "Old.nib", "NIBArchive...");
    const auto empty = fixtures::WriteFile(mDir / "Empty.strings", "/* nothing */");
    struct Case {
        std::vector<std::string> args;
        std::string out;
        int status;
    };
    const Case cases[] = {
        {{"read", text.string()}, "B\\tx\t2\nA\t1\\n\n", 0},
        {{"read", "--json", text.string()},
         // The fixture's comment above the first entry is that entry's note.
         "[{\"key\":\"B\\tx\",\"value\":\"2\",\"note\":\"Generated for a test.\"},\n "
         "{\"key\":\"A\",\"value\":\"1\\n\"}]\n",
         0},
        {{"read", binary.string()}, "Open\tÖffnen\n", 0},
        {{"read", "--nib", nib.string()}, "Quit\tBeenden\n", 0},
        {{"read", "--nib", binary.string()}, "", 2},  // an interface needs "$objects"
        {{"read", nibArc.string()}, "", 1},
        {{"read", "--nib", nibArc.string()}, "", 1},
        {{"read", empty.string()}, "", 1},
        {{"read", "--json", empty.string()}, "[]\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = run(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, c.status);
        // One check covers both directions: a status of 2 must come with a message, and a status
        // of 0 or 1 must leave the error stream empty.
        EXPECT_EQ(r.err.empty(), c.status != 2) << r.err;
    }
    const std::string missing = (mDir / "Missing.strings").string();
    const Result r = run({"read", missing});
    // The path appears twice, once as the prefix of the report and once inside the message from
    // the file reader, which names its file itself.
    EXPECT_EQ(r.err, "verbarium-cli: " + missing + ": Can't read file: " + missing +
                         " (No such file or directory)\n");
    EXPECT_EQ(r.status, 2);
}

// Plural dictionaries and String Catalogs are read like any resource file, and their plural forms
// are found and looked up like any string.
TEST_F(CliTest, PluralFormsAreReadFoundAndLookedUp) {
    const fixtures::PluralVariable files{"files", {{"one", "%d Datei"}, {"other", "%d Dateien"}}};
    // The dictionary lies next to Localizable.strings in German.lproj and shares its base name, so
    // its entries are reported in the same context, Localizable.
    const auto dict = fixtures::WriteFile(
        mQuill / "Contents" / "Resources" / "German.lproj" / "Localizable.stringsdict",
        fixtures::StringsDict({{"%d files", fixtures::PluralEntry("%#@files@", {files})}}));
    // "Open" has a German text and no English one. Read in the source language the catalogue gives
    // the key as the value, and --lang de gives "Öffnen".
    const auto catalogue = fixtures::WriteFile(
        mDir / "Tree" / "Localizable.xcstrings",
        fixtures::XcStrings("en",
                            {{"Open", fixtures::XcEntry({{"de", fixtures::XcUnit("Öffnen")}})}}));
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // All plural forms of a key make up one value with a line for each form, such as "one: %d
    // Datei" and "other: %d Dateien". TSV writes the line feed between them as an escape. The
    // catalogue is in a plain folder and no bundle, so the application column shows the folder
    // name, Tree.
    const Case cases[] = {
        {{"read", dict.string()}, "%d files\tone: %d Datei\\nother: %d Dateien\n"},
        {{"read", catalogue.string()}, "Open\tOpen\n"},
        {{"read", "--lang", "de", catalogue.string()}, "Open\tÖffnen\n"},
        {{"find", "--search", "de", "Dateien", mQuill.string()},
         "de\tQuill\tLocalizable\t%d files\tone: %d Datei\\nother: %d Dateien\n"},
        {{"translations", "--targets", "*", "Localizable", "%d files", mQuill.string()},
         "de\tQuill\tLocalizable\t%d files\tone: %d Datei\\nother: %d Dateien\n"},
        {{"find", "--search", "de", "Öffnen", (mDir / "Tree").string()},
         "de\tTree\tLocalizable\tOpen\tÖffnen\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const Result r = run(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// gettext messages on the command line: the msgctxt is the context column, a lookup names it as
// CONTEXT ("messages" for none) and takes the msgid as written, and no control character of the
// catalogue reaches the output.
TEST_F(CliTest, GettextMessagesShowTheirContextAndAreLookedUpByIt) {
    const fs::path root = mDir / "locale";
    const auto mo = fixtures::MoBytes;
    // In a compiled gettext catalogue the context and the message id are stored as one key with
    // the byte 4 between them. The output must split them into two columns and not show that byte.
    const std::string stockCancel = std::string("Stock label") + '\x04' + "_Cancel";
    // The last text is split into two literals because b is a hexadecimal digit: written in one
    // piece, the escape would run on into "brechen" and stand for another character. "_Cancel"
    // occurs twice, with a context and without, so the two must stay separate entries.
    const auto gtk =
        fixtures::WriteFile(root / "de/LC_MESSAGES/gtk30.mo", mo({{"Close", "Schließen"},
                                                                  {stockCancel, "_Abbrechen"},
                                                                  {"_Cancel",
                                                                   "Ab\x18"
                                                                   "brechen"}}));
    // The id differs from the one in gtk30 by letter case alone. The lookups for "Close" and
    // "CLOSE" must each find their own catalogue, so message ids are compared exactly, unlike the
    // contexts of strings files above.
    fixtures::WriteFile(root / "de/LC_MESSAGES/net-tools.mo", mo({{"CLOSE", "GESCHLOSSEN"}}));
    const std::string locale = root.string();
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"find", "--search", "de", "--targets", "de", "Cancel", locale},
         "de\tgtk30\tStock label\t_Cancel\t_Abbrechen\nde\tgtk30\t\t_Cancel\tAb\\u0018brechen\n"},
        {{"translations", "--search", "de", "--targets", "de", "messages", "Close", locale},
         "de\tgtk30\t\tClose\tSchließen\n"},
        {{"translations", "--search", "de", "--targets", "de", "messages", "CLOSE", locale},
         "de\tnet-tools\t\tCLOSE\tGESCHLOSSEN\n"},
        {{"translations", "--search", "de", "--targets", "de", "Stock label", "_Cancel", locale},
         "de\tgtk30\tStock label\t_Cancel\t_Abbrechen\n"},
        {{"read", gtk.string()},
         "\tClose\tSchließen\nStock label\t_Cancel\t_Abbrechen\n\t_Cancel\tAb\\u0018brechen\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The option goes in behind the command name. read is left without it, as it opens the one
        // file directly.
        if (args.front() != "read")
            args.insert(args.begin() + 1, "--no-cache");
        // The second label is the argument before the last. The read case has only two arguments,
        // for which this is the command name, so the index stays in range.
        SCOPED_TRACE(args[1] + " " + args[args.size() - 2]);
        const Result r = run(args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 0) << r.err;
    }
    const Result json = run({"read", "--json", gtk.string()});
    EXPECT_NE(
        json.out.find("{\"context\":\"Stock label\",\"key\":\"_Cancel\",\"value\":\"_Abbrechen\"}"),
        std::string::npos)
        << json.out;
}

// A compiled interface saved as a folder is read through its archive, as an import reads it.
TEST_F(CliTest, ReadTakesACompiledInterfaceFolder) {
    // The archive's name carries a number after keyedobjects, and the folder has to be accepted
    // with that as well as with the plain name. The classes.nib beside it is no archive and must
    // not be read in its place.
    fixtures::WriteFile(mDir / "Window.nib" / "keyedobjects-101300.nib",
                        fixtures::NibArchive({{"Close", "Schließen"}}));
    fixtures::WriteFile(mDir / "Window.nib" / "classes.nib", "{}");
    const Result r = run({"read", "--nib", (mDir / "Window.nib").string()});
    EXPECT_EQ(r.out, "Close\tSchließen\n");
    EXPECT_EQ(r.status, 0);

    fixtures::WriteFile(mDir / "Old.nib" / "classes.nib", "{}");
    const std::string old = (mDir / "Old.nib").string();
    // A folder without an archive is an error with status 2, since nothing in it could be read. A
    // readable file that merely holds no strings gives 1.
    const Result none = run({"read", "--nib", old});
    EXPECT_EQ(none.err, "verbarium-cli: " + old +
                            ": No keyedobjects.nib or keyedobjects-N.nib in this folder\n");
    EXPECT_EQ(none.status, 2);
}

// Checks that help and version go to standard output with status 0, so that they can be piped, and
// that nothing is written to the error stream.
TEST_F(CliTest, HelpAndVersion) {
    // Help wins over the checks on arguments: "find --help" lacks its TERM and "read x --help"
    // names a file that does not exist, yet neither is reported.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"find", "--help"},
                                                 {"read", "x", "--help"},
                                                 {"-h"},
                                                 {"find", "-h"}}) {
        const Result r = run(args);
        // Searching backwards from position 0 can match only at the very start, so this means
        // "begins with" without scanning the whole text.
        EXPECT_EQ(r.out.rfind("Usage: verbarium-cli find [--sort relevance|found] [OPTIONS] TERM "
                              "[PATH...]\n",
                              0),
                  0u);
        EXPECT_NE(r.out.find("--targets CODES"), std::string::npos);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
    const Result v = run({"--version"});
    EXPECT_EQ(v.out, std::string("verbarium-cli ") + VERBARIUM_VERSION + "\n");
    EXPECT_EQ(v.status, 0);
}

// Pins the wording of the usage errors. The error stream is compared as a whole, so each mistake
// must give exactly one line and the hint about --help, with no output and status 2.
TEST_F(CliTest, UsageErrors) {
    const std::string path = mQuill.string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // For a switch that was given a value, the message repeats the whole argument, as in
    // --json=yes. A --search at the end has nothing left to take, and the PATH before it does not
    // count as its value.
    const Case cases[] = {
        {{}, "no command given"},
        {{"search", "x", path}, "unknown command search"},
        {{"find"}, "find needs TERM"},
        {{"translations", "Localizable"}, "translations needs CONTEXT and KEY"},
        {{"sources", "add"}, "sources add needs exactly one PATH"},
        {{"sources", "remove", path, path}, "sources remove needs exactly one PATH"},
        {{"sources", "list", path}, "sources list takes no PATH"},
        {{"sources", "drop", path}, "sources takes list, add, remove, on or off, not \"drop\""},
        {{"sources", "--json"}, "sources takes no options"},
        {{"read", "--app", "Quill", path},
         "--app and --not-app apply to find and translations only"},
        {{"read"}, "read needs exactly one FILE"},
        {{"read", "a", "b"}, "read needs exactly one FILE"},
        {{"find", "save", path, "--search"}, "option --search needs a value"},
        {{"find", "--frob", "save", path}, "unknown option --frob"},
        {{"find", "--json=yes", "save", path}, "unknown option --json=yes"},
        {{"find", "--nib", "save", path}, "--nib and --lang apply to read only"},
        {{"find", "--lang", "de", "save", path}, "--nib and --lang apply to read only"},
        {{"read", "--lang", "de", path}, "--lang applies to files that hold several languages"},
        {{"read", "--base", "de", path}, "read takes no language options"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = run(c.args);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  std::string("verbarium-cli: ") + c.message + "\nTry 'verbarium-cli --help'.\n");
        EXPECT_EQ(r.status, 2);
    }
    // After "--" nothing is an option.
    EXPECT_EQ(run({"find", "--", "--save", path}).status, 1);
}

// The working set shared with the window: sources kept in the preferences file, each on or off;
// find and translations without a PATH import the sources that are on.
TEST_F(CliTest, SourcesAreKeptAndSearchedWithoutAPath) {
    // No imports stored would mean this computer's translation folders: none here.
    storePreferences({{"Imports at launch", PlistNode::Array({})}});
    const std::string quill = mQuill.string();
    const std::string tally = mTally.string();
    const std::vector<std::string> find{"find", "--search", "de", "sichern"};
    // Collects the application names, the text between the first and second tab of each line. The
    // set drops repeats, so the result does not depend on how many strings of an application
    // matched.
    auto apps = [](const Result& r) {
        std::set<std::string> names;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            const auto first = line.find('\t');
            names.insert(line.substr(first + 1, line.find('\t', first + 1) - first - 1));
        }
        return names;
    };
    using Names = std::set<std::string>;
    struct Step {
        std::vector<std::string> args;
        int status;
        const char* listed;  // what `sources` prints afterwards
        Names found;         // the applications `find` without a PATH finds then
    };
    const std::string q = quill + "\tapplication bundle\t";
    const std::string t = tally + "\tapplication bundle\t";
    // The steps build on each other through the preferences file, so their order matters. Removing
    // Tally gives 0 the first time and 1 the second, when it is no longer there. Adding a path
    // that does not exist gives 2. Both refused steps must leave the list and the search result as
    // they were.
    const std::vector<std::pair<Step, std::string>> steps{
        {{{"sources", "add", quill}, 0, "", {"Quill"}}, q + "on\n"},
        // A path as typed is kept absolute and without a trailing slash.
        {{{"sources", "add", tally + "/"}, 0, "", {"Quill", "Tally"}}, q + "on\n" + t + "on\n"},
        {{{"sources", "off", quill}, 0, "", {"Tally"}}, q + "off\n" + t + "on\n"},
        {{{"sources", "on", quill}, 0, "", {"Quill", "Tally"}}, q + "on\n" + t + "on\n"},
        {{{"sources", "remove", tally}, 0, "", {"Quill"}}, q + "on\n"},
        {{{"sources", "remove", tally}, 1, "", {"Quill"}}, q + "on\n"},
        {{{"sources", "add", (mDir.Path() / "nowhere").string()}, 2, "", {"Quill"}}, q + "on\n"},
    };
    for (const auto& [step, listed] : steps) {
        SCOPED_TRACE(step.args[1] + " " + step.args[2]);
        // Each change is followed by two separate runs, one that lists the sources and one that
        // searches them, so a change has to reach the stored settings and also affect what find
        // imports.
        EXPECT_EQ(run(step.args).status, step.status);
        const Result list = run({"sources"});
        EXPECT_EQ(list.status, 0);
        EXPECT_EQ(list.out, listed);
        EXPECT_EQ(apps(run(find)), step.found);
    }
    // A PATH given is searched alone, as before.
    EXPECT_EQ(apps(run({"find", "--search", "de", "sichern", tally})), Names{"Tally"});
    // A source gone from disk is listed as such and passed over by searches.
    fs::remove_all(mQuill);
    // Quill is the last source left, still switched on. Deleting its bundle does not remove the
    // entry: the kind column and the state both report that it is missing.
    EXPECT_EQ(run({"sources"}).out, quill + "\tmissing on disk\ton, missing on disk\n");
    // The missing source causes no import error. With nothing else to search, the result is simply
    // empty, hence 1 and not 2.
    EXPECT_EQ(run(find).status, 1);
}

// --app and --not-app: globs against the Application column, letter case ignored, repeatable;
// hidden wins over shown.
TEST_F(CliTest, AppFiltersTakeGlobPatterns) {
    const std::string quill = mQuill.string();
    const std::string tally = mTally.string();
    struct Case {
        std::vector<std::string> filter;
        const char* apps;
    };
    // Each pattern has to cover the whole name, so "Qui" matches nothing while "q*" does. Several
    // --app patterns add up. "*L*" hides both applications because Quill and Tally each contain an
    // l in some letter case.
    const Case cases[] = {
        {{}, "Quill Tally "},
        {{"--app", "Quill"}, "Quill "},
        {{"--app", "q*"}, "Quill "},
        {{"--app", "Qu?ll", "--app", "T*"}, "Quill Tally "},
        {{"--not-app", "quill"}, "Tally "},
        {{"--not-app", "*L*"}, ""},
        {{"--app", "*", "--not-app", "Tally"}, "Quill "},
        {{"--app", "Qui"}, ""},  // the whole name, not a part of it
    };
    for (const Case& c : cases) {
        // The same filters run through both commands, so that neither can treat them differently
        // from the other.
        for (const bool translations : {false, true}) {
            std::vector<std::string> args =
                translations ? std::vector<std::string>{"translations", "--targets", "de"}
                             : std::vector<std::string>{"find", "--search", "de"};
            args.insert(args.end(), c.filter.begin(), c.filter.end());
            if (translations) {
                args.insert(args.end(), {"Localizable", "Save"});
            } else {
                args.push_back("sichern");
            }
            args.insert(args.end(), {quill, tally});
            const Result r = run(args);
            std::set<std::string> names;
            std::istringstream in(r.out);
            for (std::string line; std::getline(in, line);) {
                const auto first = line.find('\t');
                names.insert(line.substr(first + 1, line.find('\t', first + 1) - first - 1));
            }
            // The set hands out its names in ascending order, so the joined text is always "Quill
            // Tally " whatever order the lines came in.
            std::string apps;
            for (const auto& n : names)
                apps += n + " ";
            // Only Quill has "Save" in Localizable.
            std::string expected = c.apps;
            // Translations looks up the key "Save", so the expected text is cut down to Quill
            // where the filter lets it through. For the filter "--not-app quill", find expects
            // "Tally " and translations expects nothing, with status 1.
            if (translations)
                expected = expected.find("Quill") != std::string::npos ? "Quill " : "";
            EXPECT_EQ(apps, expected) << (translations ? "translations" : "find");
            EXPECT_EQ(r.status, expected.empty() ? 1 : 0);
        }
    }
}

// Single-letter options mean what grep's mean, each the same as its long form; unknown letters
// and options that ask for contradicting matches are refused with one line, before any import.
TEST_F(CliTest, ShortOptionsAreGrepsAndContradictionsAreRefused) {
    const std::string quill = mQuill.string();
    struct Case {
        std::vector<std::string> shortForm;
        std::vector<std::string> longForm;  // empty: refused, with `error` in its message
        const char* error;
    };
    // Accepted short forms are compared with a run of the long form, not with fixed text, so the
    // table needs no output. -i is set against no option at all, because ignoring case is the
    // default. Letters can be joined, as in -ws, and a pattern may follow -e directly. Refusals
    // name the options the way they were typed.
    const Case cases[] = {
        {{"-i", "save"}, {"save"}, ""},
        {{"-s", "save"}, {"--case-sensitive", "save"}, ""},
        {{"-w", "save"}, {"--word", "save"}, ""},
        {{"-x", "Save"}, {"--exact", "Save"}, ""},
        {{"-j", "save"}, {"--json", "save"}, ""},
        {{"-ws", "Save"}, {"--word", "--case-sensitive", "Save"}, ""},
        {{"-e", "^Sa.e$"}, {"--regex", "^Sa.e$"}, ""},
        {{"-e^Sa.e$"}, {"--regex", "^Sa.e$"}, ""},
        {{"--", "-x"}, {"--", "-x"}, ""},  // a term that begins with -
        {{"-q", "save"}, {}, "unknown option -q"},
        {{"-wq", "save"}, {}, "unknown option -q in -wq"},
        {{"--word", "--regex", "save"}, {}, "--word and --regex ask for different matches"},
        {{"-w", "-x", "save"}, {}, "-w and -x ask for different matches"},
        {{"-i", "--case-sensitive", "save"}, {}, "-i and --case-sensitive contradict"},
        {{"-e", "a", "-e", "b"}, {}, "-e is given twice"},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const auto& a : c.shortForm)
            name += a + " ";
        SCOPED_TRACE(name);
        std::vector<std::string> args{"find"};
        args.insert(args.end(), c.shortForm.begin(), c.shortForm.end());
        args.push_back(quill);
        const Result r = run(args);
        if (c.longForm.empty()) {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            // Only the beginning is compared, which leaves room for text after the reason, such as
            // the hint about --help.
            EXPECT_EQ(r.err.rfind(std::string("verbarium-cli: ") + c.error, 0), 0u) << r.err;
            continue;
        }
        std::vector<std::string> longArgs{"find"};
        longArgs.insert(longArgs.end(), c.longForm.begin(), c.longForm.end());
        longArgs.push_back(quill);
        const Result expected = run(longArgs);
        EXPECT_EQ(r.out, expected.out);
        EXPECT_EQ(r.status, expected.status);
    }
    // The same mode twice is no contradiction; -e last has no pattern to take.
    EXPECT_EQ(run({"find", "-w", "--word", "save", quill}).status, 0);
    // Here the bundle path is the first plain argument and -e is the last, so no pattern follows
    // it. The message uses its own wording for -e, a missing pattern and not a missing value.
    const Result noPattern = run({"find", quill, "-e"});
    EXPECT_EQ(noPattern.status, 2);
    EXPECT_EQ(noPattern.err.rfind("verbarium-cli: option -e needs a pattern", 0), 0u);
}

// Every .strings and compiled interface file (and compiled-interface folder) of the real-world
// trees goes through read: each run ends, quickly, with its entries or one line of error.
TEST_F(CliTest, ReadsEveryRealResourceFileWithoutCrashOrHang) {
    const fs::path realData = fixtures::RealDataDir();
    if (realData.empty())
        GTEST_SKIP() << "no real-data folder";
    std::map<std::string, int> statuses;
    std::map<std::string, int> reasons;
    std::vector<std::string> nibStrings;
    const auto options = fs::directory_options::skip_permission_denied;
    // Every tree named here has to be present once the data folder is: the directory iterator
    // throws for a missing path, and the option set above only makes it pass over folders it may
    // not enter.
    for (const char* tree :
         {"adium", "Quicksilver", "transmission", "Sparkle", "SparkleOfficialPrebuilt"}) {
        for (const auto& entry : fs::recursive_directory_iterator(realData / tree, options)) {
            const std::string path = entry.path().string();
            const bool isNib = path.ends_with(".nib");
            // A name ending in .nib is taken whether it is a file or a folder, a name ending in
            // .strings only as a regular file. The walk also goes down into a .nib folder, so an
            // archive inside it is read a second time as a file of its own.
            if (!(isNib || (path.ends_with(".strings") && entry.is_regular_file())))
                continue;
            std::vector<std::string> args{"read"};
            if (isNib)
                args.push_back("--nib");
            args.push_back(path);
            SCOPED_TRACE(path);
            // Clears the log before each file, so that an entry left by one file cannot be echoed
            // in the output checked for the next.
            Debugging::ResetForTesting();
            const auto start = std::chrono::steady_clock::now();
            const Result r = run(args);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
            const std::string kind =
                isNib ? (entry.is_directory() ? "nib folder" : "nib") : "strings";
            statuses[kind + " status " + std::to_string(r.status)]++;
            if (r.status == 2) {
                const std::string prefix = "verbarium-cli: " + path + ": ";
                EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
                // The prefix and a line feed alone would be a report without a reason, so at least
                // one more character is required.
                EXPECT_GT(r.err.size(), prefix.size() + 1);
                const std::string message = r.err.substr(prefix.size());
                // Groups failures by the words before the first colon and space, or before the
                // line end if that comes sooner. "Can't read file: " followed by a path counts
                // under "Can't read file", so paths do not split the groups. A search that finds
                // nothing gives the largest value, and the minimum then picks the other.
                reasons[kind + ": " +
                        message.substr(0, std::min(message.find(": "), message.find('\n')))]++;
            } else {
                // Without a failure, status 0 and printed entries must go together: output with
                // status 1, or status 0 with no output, both fail here.
                EXPECT_EQ(r.status == 0, !r.out.empty());
                EXPECT_EQ(r.err, "");
            }
            if (isNib && r.status == 0)
                nibStrings.push_back(r.out);
        }
    }
    // The figures are printed for a person to read and are not compared, since they depend on the
    // data folder at hand.
    for (const auto& [status, count] : statuses)
        std::cout << "[ figures  ] " << count << " x " << status << "\n";
    for (const auto& [reason, count] : reasons)
        std::cout << "[ reasons  ] " << count << " x " << reason << "\n";
    std::cout << "[ figures  ] compiled interfaces with strings: " << nibStrings.size() << "\n";
    for (std::size_t i = 0; i < nibStrings.size() && i < 5; ++i)
        std::cout << "[ nib      ] " << nibStrings[i].substr(0, 200) << "\n";
    // Looking up a missing key in the map creates it with 0, so this fails if no .strings file
    // gave any entries, which would mean that the walk had tested nothing useful.
    EXPECT_GT(statuses["strings status 0"], 0);
}

}  // namespace
}  // namespace verbarium
