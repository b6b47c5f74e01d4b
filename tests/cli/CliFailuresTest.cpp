// verbarium-cli as the process runs it, where things go wrong: output that cannot be written,
// errors of every kind, hostile text and codes, and a preference file it must leave alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "CliRun.h"
#include "cli/Cli.h"
#include "persistence/CFPreferences.h"
#include "platform/FileItem.h"
#include "support/Debugging.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"
#include "support/FixturesXml.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;

using Result = fixtures::CliResult;

// A stream buffer that fails with the exception given, as a library call deep in a run might.
template <typename E>
class ThrowingBuffer : public std::streambuf {
  public:
    explicit ThrowingBuffer(E error) : mError(std::move(error)) {}

  protected:
    int_type overflow(int_type) override { throw mError; }
    std::streamsize xsputn(const char*, std::streamsize) override { throw mError; }

  private:
    E mError;
};

class CliFailuresTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CoreFoundation::CFPreferences::ResetForTesting();
        Debugging::ResetForTesting();
        mQuill = fixtures::MakeBundle(mDir.Path(), "Quill.app");
        fixtures::AddResource(mQuill, "en.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Save", "Save"}, {"Open", "Open"}}));
        fixtures::AddResource(mQuill, "fr.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Save", "Enregistrer"}}));
        mStrings = mQuill / "Contents" / "Resources" / "en.lproj" / "Localizable.strings";
    }
    void TearDown() override {
        CoreFoundation::CFPreferences::ResetForTesting();
        Debugging::ResetForTesting();
    }

    static Result run(const std::vector<std::string>& args) { return fixtures::RunCli(args); }

    // As the program runs: the results go to the file descriptor, which is closed at the end.
    static Result runTo(int fd, const std::vector<std::string>& args) {
        std::ostringstream err;
        const int status = cli::RunMain(args, fd, err);
        return {status, "", err.str()};
    }

    fixtures::TempHome mHome;
    fixtures::TempDir mDir;
    fs::path mQuill;
    fs::path mStrings;
};

// Output that could not be written is never reported as success: one line says why, status 2,
// whatever was asked for and however little it printed.
TEST_F(CliFailuresTest, OutputThatCannotBeWrittenEndsInStatus2AndOneLine) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::string bundle = mQuill.string();
    const std::vector<std::vector<std::string>> commands{
        {"find", "save", bundle},
        {"find", "--format", "json", "save", bundle},
        {"find", "--format", "csv", "--bom", "save", bundle},
        {"find", "--format", "tmx", "--with-translations", "save", bundle},
        {"translations", "Localizable", "Save", bundle},
        {"translations", "--group", "--json", "Localizable", "Save", bundle},
        {"read", mStrings.string()},
        {"read", "--json", mStrings.string()},
        {"--help"},
        {"--version"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front() + " " + args[1 % args.size()]);
        const int fd = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(fd, 0);
        const Result r = runTo(fd, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "verbarium-cli: can't write the output: No space left on device\n");
    }

    // Output larger than any buffer fails as soon as the device does, and is said once.
    const fs::path big = fixtures::MakeBundle(mDir.Path(), "Big.app");
    fixtures::StringEntries many;
    for (int i = 0; i < 5000; ++i)
        many.emplace_back("Key " + std::to_string(i),
                          "A value long enough to fill buffers " + std::to_string(i));
    fixtures::AddResource(big, "en.lproj", "Big.strings", fixtures::StringsText(many));
    const Result large = runTo(::open("/dev/full", O_WRONLY), {"find", "value", big.string()});
    EXPECT_EQ(large.status, 2);
    EXPECT_EQ(large.err, "verbarium-cli: can't write the output: No space left on device\n");
}

// What was written in full keeps the status the run gave; a reader that went away is no error to
// report, but the run did not deliver.
TEST_F(CliFailuresTest, WrittenOutputKeepsItsStatusAndAClosedPipeIsQuiet) {
    const fs::path file = mDir / "out.tsv";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const Result written = runTo(fd, {"find", "save", mQuill.string()});
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.err, "");
    EXPECT_EQ(FileItem(file).ReadAll(), run({"find", "save", mQuill.string()}).out);
    EXPECT_EQ(runTo(::open(file.c_str(), O_WRONLY), {"find", "nowhere", mQuill.string()}).status,
              1);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    // Where SIGPIPE is ignored (as here, so that the test lives), the write fails with EPIPE.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    const Result piped = runTo(ends[1], {"--help"});
    ::sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "");
}

// An error that is not the program's own (the system's, the library's, memory) is said in one line
// and ends in status 2, never in an abort.
TEST_F(CliFailuresTest, AnyExceptionEndsInStatus2AndOneLine) {
    auto runWith = [](std::streambuf& buffer) {
        std::ostream out(&buffer);
        out.exceptions(std::ios::badbit);
        std::ostringstream err;
        const int status = cli::Run({"--version"}, out, err);
        return Result{status, "", err.str()};
    };
    ThrowingBuffer<std::filesystem::filesystem_error> fsError(std::filesystem::filesystem_error(
        "cannot stat", "/x\n/y", std::make_error_code(std::errc::permission_denied)));
    ThrowingBuffer<std::bad_alloc> noMemory(std::bad_alloc{});
    ThrowingBuffer<std::runtime_error> library(std::runtime_error("bad \x1B[2J thing\n"));
    const Result fsResult = runWith(fsError);
    EXPECT_EQ(fsResult.status, 2);
    EXPECT_EQ(fsResult.err.rfind("verbarium-cli: filesystem error: cannot stat", 0), 0u)
        << fsResult.err;
    EXPECT_EQ(runWith(noMemory).err, "verbarium-cli: out of memory\n");
    const Result libResult = runWith(library);
    EXPECT_EQ(libResult.status, 2);
    EXPECT_EQ(libResult.err, "verbarium-cli: bad \\u001B[2J thing\\n\n");
}

// A file's text reaches the terminal with nothing it would act on: escapes in TSV and in messages,
// JSON's own escapes, U+FFFD for bytes that are not UTF-8.
TEST_F(CliFailuresTest, HostileTextIsNeutralisedInEveryOutput) {
    const fs::path odd = fixtures::MakeBundle(mDir.Path(), "Odd.app");
    const fs::path file = fixtures::AddResource(odd, "en.lproj", "Odd.strings",
                                                "\"Title\" = \"\x1B]0;pwned\x07\x1B[2J \xC2\x9B"
                                                "31m \xFF end\";\n"
                                                "\"Key\x1B[1m\" = \"plain\";\n");
    const std::vector<std::vector<std::string>> commands{
        {"find", "--targets", "en", "e", odd.string()},
        {"find", "--json", "--targets", "en", "e", odd.string()},
        {"find", "--format", "csv", "--targets", "en", "e", odd.string()},
        {"find", "--format", "tmx", "--targets", "en", "e", odd.string()},
        {"read", file.string()},
        {"read", "--json", file.string()},
        {"read", (mDir / "no\x1B[2Jsuch.strings").string()},
        {"find", "e", (mDir / "gone\x1B]0;x\x07").string()},
    };
    for (const auto& args : commands) {
        const Result r = run(args);
        SCOPED_TRACE(r.out + r.err);
        for (const std::string* text : {&r.out, &r.err}) {
            EXPECT_EQ(text->find_first_of(std::string("\x1B\x07\xFF\x7F", 4)), std::string::npos);
            EXPECT_EQ(text->find("\xC2\x9B"), std::string::npos);
        }
    }
    EXPECT_EQ(run({"read", file.string()}).out,
              "Title\t\\u001B]0;pwned\\u0007\\u001B[2J \\u009B31m \xEF\xBF\xBD end\n"
              "Key\\u001B[1m\tplain\n");
}

// A broken String Catalog's error is one line, its control characters written as escapes.
TEST_F(CliFailuresTest, AJsonErrorStaysOnOneLine) {
    const fs::path catalog = fixtures::WriteFile(mDir / "Broken.xcstrings",
                                                 "{\"sourceLanguage\":\"en\",\"strings\":{\"a\nb");
    const Result r = run({"read", catalog.string()});
    EXPECT_EQ(r.status, 2);
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(catalog.string()), std::string::npos) << r.err;
}

// Codes on the command line are language codes, or the run stops and names the one that is not;
// every real way of writing a language is still taken.
TEST_F(CliFailuresTest, LanguageCodesAreCheckedAndRealOnesTaken) {
    const std::string bundle = mQuill.string();
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused{
        {{"find", "--targets", "../../etc", "save", bundle}, "--targets: \"../../etc\""},
        {{"find", "--targets", "fr\n", "save", bundle}, "--targets: \"fr\\n\""},
        {{"find", "--targets", "de, fr/x", "save", bundle}, "--targets: \"fr/x\""},
        {{"find", "--targets", "", "save", bundle}, "--targets: \"\" names no language"},
        {{"find", "--targets", " , ,", "save", bundle}, "--targets: \" , ,\" names no language"},
        {{"find", "--search", "../x", "save", bundle}, "--search: \"../x\""},
        {{"translations", "--base", "en\x1B", "L", "Save", bundle}, "--base: \"en\\u001B\""},
        {{"read", "--lang", "<x>", mStrings.string()}, "--lang: \"<x>\""},
    };
    for (const auto& [args, named] : refused) {
        const Result r = run(args);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("verbarium-cli: " + named, 0), 0u);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);  // the error, then --help
    }
    const Result real = run({"find", "--targets",
                             "en, pt-BR pt_BR zh-Hans zh_Hans sr@latin sr_Latn ca@valencia es-419 "
                             "German Base de_DE.UTF-8,,it,",
                             "--search", "en", "--base", "Base", "save", bundle});
    EXPECT_EQ(real.status, 0) << real.err;
    EXPECT_EQ(real.err, "");
    EXPECT_EQ(run({"find", "--targets", "*", "--search", "fr", "enregistrer", bundle}).status, 0);
}

// A folder whose name is no language code is not a language: nothing of its name reaches an
// output, not even an XML attribute.
TEST_F(CliFailuresTest, AFolderNamedLikeNoLanguageIsNoLanguage) {
    fixtures::AddResource(mQuill, "fr\n.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Save", "Injected"}}));
    fixtures::AddResource(mQuill, "de\x1B[2J.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Save", "Injected"}}));
    const Result r = run({"find", "--format", "tmx", "--with-translations", "--targets", "*",
                          "save", mQuill.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Injected"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<tuv xml:lang=\"fr\"><seg>Enregistrer</seg></tuv>"), std::string::npos)
        << r.out;
    EXPECT_EQ(fixtures::XmlLintErrors(r.out).value_or(""), "");
}

// The tool only looks the preferences up: a damaged file is said in one line and left exactly
// where it is, for the window to deal with; the defaults stand in for it.
TEST_F(CliFailuresTest, ADamagedPreferenceFileIsLeftInPlaceAndSaidOnce) {
    const fs::path prefs = CoreFoundation::CFPreferences::DomainFile();
    const std::string damaged = "<plist><dict><key>Search code</key><string>fr";
    fixtures::WriteFile(prefs, damaged);
    const Result r = run({"find", "save", mQuill.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "en\tQuill\tLocalizable\tSave\tSave\n");
    EXPECT_EQ(
        r.err.rfind(
            "verbarium-cli: The preferences file " + prefs.string() + " could not be read (", 0),
        0u)
        << r.err;
    EXPECT_NE(r.err.find("); defaults are used.\n"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(FileItem(prefs).ReadAll(), damaged);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(prefs.parent_path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"preferences.plist"});

    // Options that name every language need nothing from the file, and say nothing of it.
    CoreFoundation::CFPreferences::ResetForTesting();
    const Result given =
        run({"find", "--search", "en", "--targets", "en", "--base", "en", "save", mQuill.string()});
    EXPECT_EQ(given.err, "");
}

// A reason that recurs file after file is echoed for the first few files, then counted in one
// line, so that a hundred thousand empty catalogues do not bury the rest.
TEST_F(CliFailuresTest, RecurringLogReasonsAreSummarised) {
    std::vector<fs::path> tables;
    for (int i = 0; i < 12; ++i) {
        tables.push_back(fixtures::AddTopResource(
            mQuill, "Broken" + std::to_string(i) + ".loctable", "bplist00 damaged"));
    }
    const Result r = run({"find", "save", mQuill.string()});
    EXPECT_EQ(r.status, 0);
    std::size_t echoed = 0;
    for (const auto& t : tables)
        echoed += r.err.find("[" + t.string() + "]") != std::string::npos;
    EXPECT_EQ(echoed, 5u) << r.err;
    EXPECT_NE(r.err.find("verbarium-cli: log: 7 more files with the same reason: Can't open\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace verbarium
