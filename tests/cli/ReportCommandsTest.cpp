/*
 * Runs the consistency and untranslated reports over three small bundles and compares exit status,
 * standard output and parts of standard error with literal expectations. The fixture writes the
 * bundles into a temporary directory before each test, and run() adds the options and the
 * directory that the cases share, so a case lists only what it varies. Row order, quoting and line
 * ends are compared too, so a change to the bundles has to be followed through the expected texts.
 * Status 0 goes with rows, 1 with a report that has none, and 2 with refused arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "persistence/CFPreferences.h"
#include "support/Debugging.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

using Entries = fixtures::StringEntries;

// Three applications: "Save" said two ways (one of them twice, with a mnemonic), "Quit" one way,
// and strings Mail leaves in English.
class ReportCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both resets come first, because state behind static functions would otherwise carry over
        // from a test that ran earlier in the same process.
        CoreFoundation::CFPreferences::ResetForTesting();
        Debugging::ResetForTesting();
        bundle("Editor", {{"save", "Save"}, {"quit", "Quit"}},
               {{"save", "Sichern"}, {"quit", "Beenden"}}, {});
        // "_Save" has to count as "Save" and "_Sichern" as "Sichern", which puts Mail beside
        // Editor in the report. "inbox" reads the same in both languages and is reported as
        // unchanged; "junk" has no German entry and is reported as missing.
        bundle("Mail", {{"save", "_Save"}, {"quit", "Quit"}, {"inbox", "Inbox"}, {"junk", "Junk"}},
               {{"save", "_Sichern"}, {"quit", "Beenden"}, {"inbox", "Inbox"}},
               {{"junk", "Indésirables"}});
        // The ellipsis must not make this a wording of its own: it is the third application under
        // "Save". The comma in the German value is there to need quotes in the CSV.
        bundle("Notes", {{"save", "Save…"}}, {{"save", "Speichern, jetzt"}}, {});
    }

    // An empty French list writes no fr.lproj at all, rather than an empty table; the message that
    // Editor and Notes have no French rests on this.
    void bundle(const std::string& name, const Entries& en, const Entries& de, const Entries& fr) {
        const auto b = fixtures::MakeBundle(mDir.Path(), name + ".app");
        fixtures::AddResource(b, "en.lproj", "Localizable.strings", fixtures::StringsText(en));
        fixtures::AddResource(b, "de.lproj", "Localizable.strings", fixtures::StringsText(de));
        if (!fr.empty())
            fixtures::AddResource(b, "fr.lproj", "Localizable.strings", fixtures::StringsText(fr));
    }

    // Puts the shared options right after the command and the directory last, so args must hold at
    // least the command. {"consistency", "--lang", "de"} runs as consistency --no-cache --search
    // en --targets de,fr --lang de, then the directory.
    fixtures::CliResult run(std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--no-cache", "--search", "en", "--targets", "de,fr"});
        args.push_back(mDir.Path().string());
        return fixtures::RunCli(args);
    }

    fixtures::TempDir mDir;
};

TEST_F(ReportCommandsTest, ConsistencyAndUntranslatedRows) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // Three applications are involved in "Save": two say "Sichern" and one "Speichern, jetzt",
    // hence two rows with counts 2 and 1. "Quit" has one translation and gives no row. Without
    // Notes, "Save" has one translation left, and --min-apps 4 asks for more than the three there
    // are, so both end with status 1. An empty JSON report still prints "[]".
    const Case cases[] = {
        {{"consistency", "--lang", "de"},
         0,
         "Save\t3\tSichern\t2\tEditor, Mail\nSave\t3\tSpeichern, jetzt\t1\tNotes\n"},
        {{"consistency", "--lang", "de", "--format", "csv"},
         0,
         "wording,involved,translation,count,apps\r\nSave,3,Sichern,2,\"Editor, Mail\"\r\n"
         "Save,3,\"Speichern, jetzt\",1,Notes\r\n"},
        {{"consistency", "--lang", "de", "--json"},
         0,
         "[{\"wording\":\"Save\",\"involved\":3,\"translation\":\"Sichern\",\"count\":2,"
         "\"apps\":[\"Editor\",\"Mail\"]},\n {\"wording\":\"Save\",\"involved\":3,"
         "\"translation\":\"Speichern, jetzt\",\"count\":1,\"apps\":[\"Notes\"]}]\n"},
        {{"consistency", "--lang", "de", "--format", "csv-glossary"},
         0,
         "en,de\r\nSave,Sichern\r\nSave,\"Speichern, jetzt\"\r\n"},
        {{"consistency", "--lang", "de", "--not-app", "Notes"}, 1, ""},
        {{"consistency", "--lang", "de", "--min-apps", "4"}, 1, ""},
        {{"untranslated", "--lang", "de"},
         0,
         "Mail\tunchanged\tLocalizable\tinbox\tInbox\tInbox\n"
         "Mail\tmissing\tLocalizable\tjunk\tJunk\t\n"},
        {{"untranslated", "--lang", "de", "--format", "json", "--app", "Editor"}, 1, "[]\n"},
        // Mail's French has "junk" only; the German has the rest. Editor and Notes have no
        // French at all (said on standard error).
        {{"untranslated", "--lang", "fr"},
         0,
         "Mail\tmissing\tLocalizable\tsave\t_Save\t\nMail\tmissing\tLocalizable\tquit\tQuit\t\n"
         "Mail\tmissing\tLocalizable\tinbox\tInbox\t\n"},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& a : c.args)
            name += a + " ";
        SCOPED_TRACE(name);
        const fixtures::CliResult got = run(c.args);
        EXPECT_EQ(got.status, c.status) << got.err;
        EXPECT_EQ(got.out, c.out);
    }
    // The table compares only status and standard output, so the note on standard error needs a
    // run of its own.
    const fixtures::CliResult french = run({"untranslated", "--lang", "fr"});
    EXPECT_NE(french.err.find("2 applications have no fr translation at all: Editor, Notes"),
              std::string::npos)
        << french.err;
}

// The report as a glossary for a CAT tool: an entry per wording, its ways as the target terms.
TEST_F(ReportCommandsTest, ConsistencyAsATbxGlossary) {
    const fixtures::CliResult got = run({"consistency", "--lang", "de", "--format", "tbx"});
    EXPECT_EQ(got.status, 0) << got.err;
    for (const char* part :
         {"<martif type=\"TBX-Basic\"", "<langSet xml:lang=\"de\">", "<term>Save</term>",
          "<term>Sichern</term>", "<term>Speichern, jetzt</term>"})
        EXPECT_NE(got.out.find(part), std::string::npos) << part << "\n" << got.out;
    // The fragments above would also be found if each translation had its own entry; the count
    // shows that both German terms share the one for "Save".
    std::size_t entries = 0;
    for (std::size_t at = got.out.find("<termEntry"); at != std::string::npos;
         at = got.out.find("<termEntry", at + 1))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(ReportCommandsTest, RefusesWhatTheReportsDoNotTake) {
    // The --search and --targets that run() adds must not stand in for a missing --lang, and they
    // make "en" the search language that the second row runs into. Some values are refused by one
    // report only: tbx is a format of consistency, but not of untranslated.
    const std::vector<std::vector<std::string>> refused = {
        {"consistency"},                  // no --lang
        {"consistency", "--lang", "en"},  // the search language
        {"consistency", "--lang", "not a code"},
        {"consistency", "--lang", "de", "--min-apps", "0"},
        {"consistency", "--lang", "de", "--format", "tmx"},
        {"consistency", "--lang", "de", "--fuzzy"},
        {"untranslated", "--lang", "de", "--format", "tbx"},
        {"untranslated", "--lang", "de", "--min-apps", "2"},
        {"untranslated", "--lang", "de", "--limit", "2"},
        {"find", "--min-apps", "2", "Save"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args.front() + " " + args.back());
        const fixtures::CliResult got = run(args);
        // Status 2 with nothing on standard output tells a refusal from a report without rows,
        // which has status 1.
        EXPECT_EQ(got.status, 2);
        EXPECT_EQ(got.out, "");
        EXPECT_NE(got.err.find("Try 'verbarium-cli --help'"), std::string::npos) << got.err;
    }
}

}  // namespace
}  // namespace verbarium
