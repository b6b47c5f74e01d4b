/*
 * Runs the command line's translate over the sample folder through fixtures::RunCli, one run per
 * table row, and compares exit status and standard output exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"

namespace verbarium {
namespace {

// translate over the samples: the same wording whatever its marks, the similar wordings with
// their score when asked or when nothing has the wording, and its own usage errors.
TEST(TranslateCommandTest, AnswersByWordingThenBySimilarity) {
    const std::string samples = (std::filesystem::path(VERBARIUM_SOURCE_DIR) / "samples").string();
    // Only de is a target, yet the rows found below come in pairs, en first: the search language
    // is answered too.
    const std::vector<std::string> common = {"translate", "--no-cache", "--search",
                                             "en",        "--targets",  "de"};
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // Status 0 comes with rows, 1 with no output when nothing matches, 2 with no output for a
    // usage error. Rows found by similarity start with two more columns, the score and the wording
    // matched, as in 97% for "Save a copy".
    const Case cases[] = {
        {{"Open Recent"}, 0, "en\t1\tOpen Recent\tQuill\nde\t1\tZuletzt verwendet\tQuill\n"},
        {{"Save As..."}, 0, "en\t1\tSave As\u2026\tQuill\nde\t1\tSichern unter \u2026\tQuill\n"},
        {{"Save a copy"},
         0,
         "97%\tSave a Copy\u2026\ten\t1\tSave a Copy\u2026\tLumen\n"
         "97%\tSave a Copy\u2026\tde\t1\tKopie sichern \u2026\tLumen\n"},
        {{"--json", "Open Recent"},
         0,
         "[{\"score\":100,\"source\":\"Open Recent\",\"lang\":\"en\",\"value\":\"Open "
         "Recent\",\"count\":1,\"apps\":[\"Quill\"]},\n {\"score\":100,\"source\":\"Open "
         "Recent\",\"lang\":\"de\",\"value\":\"Zuletzt verwendet\",\"count\":1,\"apps\":["
         "\"Quill\"]}]\n"},
        {{"Nothing like this at all"}, 1, ""},
        {{"--min-score", "101", "x"}, 2, ""},
        {{"--word", "x"}, 2, ""},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's options never reach the next.
        std::vector<std::string> args = common;
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The folder goes last, after the case's options and term.
        args.push_back(samples);
        SCOPED_TRACE(c.args.back());
        const fixtures::CliResult got = fixtures::RunCli(args);
        EXPECT_EQ(got.status, c.status) << got.err;
        EXPECT_EQ(got.out, c.out);
    }
    // --fuzzy belongs to translate.
    EXPECT_EQ(fixtures::RunCli({"find", "--fuzzy", "x", samples}).status, 2);
}

}  // namespace
}  // namespace verbarium
