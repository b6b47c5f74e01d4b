// verbarium-cli serve as clients meet it: one JSON request per line, one answer per line, over
// the demo bundles; hostile lines, a client that goes away, a working set that changes, and a
// long session whose memory must stay flat.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "ServeProcess.h"
#include "catalogue/views/WorkingSet.h"
#include "persistence/CFPreferences.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The expected wordings, such as "Zuletzt verwendet", come from these bundles, so editing the
// samples can change what the tests below must expect.
const std::string kSamples = std::string(VERBARIUM_SOURCE_DIR) + "/samples";

// One request line and what its answer must hold: a result member that contains the fragment
// given (compact JSON text), or the error code given.
struct Exchange {
    std::string name;
    std::string request;
    // Looked for in the whole answer line, not only inside its result member, so it has to match
    // the server's member order and its compact spacing. Fragments such as "total": rely on this.
    std::string resultHolds;
    // Decides which kind of answer is expected: when empty, the answer must have a result;
    // otherwise it must have an error with this code, and resultHolds is not looked at.
    std::string error;
    // The answer's id, as JSON text.
    std::string id = "1";
};

class ServeTest : public ::testing::Test {
  protected:
    // A member, so that it exists before a test body starts a server and is destroyed only after
    // the ServeProcess local to that body.
    fixtures::TempHome mHome;
};

// One process takes the whole table in order, so each row also checks that the rows before it left
// the server able to answer. A new bad line belongs before the last row, which is an ordinary
// search.
TEST_F(ServeTest, AnswersEachLineAndGoesOnAfterEveryKindOfBadOne) {
    // The term alone is 1,048,576 + 16 characters, so the line is over 1 MiB whatever the JSON
    // around it adds.
    const std::string huge =
        "{\"id\":1,\"command\":\"find\",\"term\":\"" + std::string((1 << 20) + 16, 'a') + "\"}";
    // The hundred brackets are all closed, so this is well-formed JSON and can be refused only for
    // its depth.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // The first row waits for the import, so the rows after it search the complete samples. An
    // error keeps the id once the line has been read as an object: a request without a command
    // answers id 1, while [1,2], broken JSON and an overlong line answer null.
    const std::vector<Exchange> table = {
        {"version", R"({"id":1,"command":"version","wait":true})", R"("name":"verbarium-cli")", ""},
        {"find with modes, languages, scope and app filter",
         R"({"id":1,"command":"find","term":"save","word":true,"in":"values","app":["Q*"],"targets":["de"]})",
         R"("app":"Quill","context":"Localizable","key":"Save","value":"Save")", ""},
        {"find leaves out the applications asked",
         R"({"id":1,"command":"find","term":"Save","not-app":"Quill"})", R"("app":"Tally")", ""},
        {"find with translations",
         R"({"id":1,"command":"find","term":"Open Recent","exact":true,"with-translations":true,"targets":["de"]})",
         R"("translations":[{"lang":"en","app":"Quill","value":"Open Recent")", ""},
        {"find in the order found",
         R"({"id":1,"command":"find","term":"save","sort":"found","in":"keys"})", R"("total":)",
         ""},
        {"find in an order it does not know",
         R"({"id":1,"command":"find","term":"save","sort":"name"})", "", "usage"},
        {"limit and offset", R"({"id":1,"command":"find","term":"Save","limit":1,"offset":1})",
         R"("total":)", ""},
        {"translations of one string",
         R"({"id":1,"command":"translations","context":"Localizable","key":"Save","targets":["de","fr"]})",
         R"("lang":"fr","app":"Quill","context":"Localizable","key":"Save","value":"Enregistrer")",
         ""},
        {"translations grouped",
         R"({"id":1,"command":"translations","context":"Localizable","key":"Save","group":true})",
         R"("count":)", ""},
        {"translate, exact wording",
         R"({"id":1,"command":"translate","text":"Open Recent","targets":["de"]})",
         R"({"score":100,"source":"Open Recent","lang":"de","value":"Zuletzt verwendet","count":1,"apps":["Quill"]})",
         ""},
        {"translate, fuzzy",
         R"({"id":1,"command":"translate","text":"Open Recents","fuzzy":true,"targets":["de"]})",
         R"("source":"Open Recent","lang":"de","value":"Zuletzt verwendet")", ""},
        {"languages with counts", R"({"id":1,"command":"languages"})", R"({"lang":"de","strings":)",
         ""},
        {"sources", R"({"id":1,"command":"sources"})", R"("state":"on","missing":false)", ""},
        {"a string id is echoed", R"({"id":"q-7","command":"version"})", R"("version")", "",
         R"("q-7")"},
        {"malformed JSON", R"({"id":1,"command":)", "", "bad-json", "null"},
        {"not an object", R"([1,2])", "", "bad-request", "null"},
        {"no command", R"({"id":1})", "", "bad-request"},
        {"unknown command", R"({"id":1,"command":"read","file":"/etc/passwd"})", "",
         "unknown-command"},
        {"unknown member", R"({"id":1,"command":"find","term":"x","path":"/etc"})", "",
         "bad-request"},
        {"member of another command", R"({"id":1,"command":"find","term":"x","fuzzy":true})", "",
         "bad-request"},
        {"member of the wrong type", R"({"id":1,"command":"find","term":"x","limit":-1})", "",
         "bad-request"},
        {"missing text", R"({"id":1,"command":"translate"})", "", "bad-request"},
        {"a code that is none", R"({"id":1,"command":"find","term":"x","search":"../../etc"})", "",
         "usage"},
        {"two codes in one item", R"({"id":1,"command":"find","term":"x","targets":["de,fr"]})", "",
         "usage"},
        {"invalid regular expression", R"({"id":1,"command":"find","term":"(","regex":true})", "",
         "search-failed"},
        {"a line over 1 MiB", huge, "", "too-long", "null"},
        {"invalid UTF-8", "{\"id\":1,\"command\":\"find\",\"term\":\"\xC3\x28\"}", "", "bad-utf8",
         "null"},
        {"deep nesting", deep, "", "too-deep", "null"},
        {"still answering after all that",
         R"({"id":1,"command":"find","term":"Zuletzt","search":"de"})",
         R"("value":"Zuletzt verwendet")", ""},
    };
    fixtures::ServeProcess serve({"serve", "--no-cache", kSamples});
    for (const Exchange& e : table) {
        SCOPED_TRACE(e.name);
        // Blank lines are no requests: nothing answers them.
        ASSERT_TRUE(serve.Write("\n"));
        // Had the blank line been answered, that answer would be read here in place of the real
        // one, and each later row would be compared with the answer to the row before.
        const auto line = serve.Ask(e.request);
        ASSERT_TRUE(line) << serve.Errors();
        EXPECT_EQ(line->find('\n'), std::string::npos);
        const Json answer = Json::parse(*line);
        // dump() gives JSON text, so a number, a quoted string and null can all be compared in one
        // way: the string id is expected with its quotes.
        EXPECT_EQ(answer["id"].dump(), e.id) << *line;
        if (!e.error.empty()) {
            ASSERT_TRUE(answer.contains("error")) << *line;
            EXPECT_EQ(answer["error"]["code"], e.error) << *line;
            EXPECT_FALSE(answer["error"]["message"].get<std::string>().empty());
        } else {
            ASSERT_TRUE(answer.contains("result")) << *line;
            EXPECT_NE(line->find(e.resultHolds), std::string::npos) << *line;
        }
    }
    // The end of its input is what tells the server to finish. Wait gives -1 if a signal ended it
    // and nullopt if it still runs after the timeout, and neither equals 0.
    serve.CloseInput();
    EXPECT_EQ(serve.Wait(), 0);
}

TEST_F(ServeTest, PagesAndTotalsAgreeWithTheWholeAnswer) {
    fixtures::ServeProcess serve({"serve", "--no-cache", kSamples});
    // The whole answer is fetched first and with wait, so that the import is over and the total
    // cannot grow between this request and the pages compared with it.
    const Json all =
        Json::parse(*serve.Ask(R"({"id":1,"command":"find","term":"e","in":"keys","wait":true})"));
    const std::size_t total = all["total"];
    // Rows 2 and 3 are compared below, so there must be at least four.
    ASSERT_GT(total, 3u);
    ASSERT_EQ(all["result"].size(), total);
    const Json page = Json::parse(
        *serve.Ask(R"({"id":2,"command":"find","term":"e","in":"keys","offset":2,"limit":2})"));
    // The total counts what the search found, not what the page holds: two rows come back, yet the
    // total stays that of the whole answer.
    EXPECT_EQ(page["total"], total);
    ASSERT_EQ(page["result"].size(), 2u);
    EXPECT_EQ(page["result"][0], all["result"][2]);
    EXPECT_EQ(page["result"][1], all["result"][3]);
    // An offset beyond the last row is not an error; it gives an empty result.
    const Json past = Json::parse(
        *serve.Ask(R"({"id":3,"command":"find","term":"e","in":"keys","offset":100000})"));
    EXPECT_EQ(past["result"].size(), 0u);
}

// The command line pages as serve does (one piece of code), and refuses a page where none
// applies.
TEST_F(ServeTest, LimitAndOffsetOnTheCommandLine) {
    const fixtures::CliResult all = fixtures::RunCli({"find", "--no-cache", "Save", kSamples});
    ASSERT_EQ(all.status, 0);
    std::vector<std::string> lines;
    std::istringstream in(all.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The page below is compared with lines[1] and lines[2], so fewer than three lines would read
    // past the end of the vector.
    ASSERT_GE(lines.size(), 3u);
    const fixtures::CliResult page =
        fixtures::RunCli({"find", "--no-cache", "--offset", "1", "--limit", "2", "Save", kSamples});
    EXPECT_EQ(page.status, 0);
    // Offset 1 skips lines[0] and limit 2 takes the next two, in the order of the unpaged run.
    EXPECT_EQ(page.out, lines[1] + "\n" + lines[2] + "\n");
    // Found, though the page is empty: the status says what the search found.
    EXPECT_EQ(fixtures::RunCli({"find", "--no-cache", "--limit", "0", "Save", kSamples}).status, 0);
    // Bad values come first, then commands that take no page, then --mcp outside serve and --json
    // with it. The trace prints the second argument, so a row needs at least two.
    for (const std::vector<std::string>& refused : std::vector<std::vector<std::string>>{
             {"find", "--limit", "-1", "Save", kSamples},
             {"find", "--offset", "x", "Save", kSamples},
             {"translate", "--limit", "1", "Save", kSamples},
             {"sources", "--offset", "1"},
             {"find", "--mcp", "Save", kSamples},
             {"serve", "--json"},
         }) {
        SCOPED_TRACE(refused[1]);
        const fixtures::CliResult got = fixtures::RunCli(refused);
        EXPECT_EQ(got.status, 2);
        EXPECT_NE(got.err.find("Try 'verbarium-cli --help'"), std::string::npos) << got.err;
    }
}

TEST_F(ServeTest, AClientThatClosesItsEndEndsTheServerQuietly) {
    fixtures::ServeProcess serve({"serve", "--no-cache", kSamples});
    // An answer to a request that waits shows that the server is up and its import is over, so the
    // exit checked below is not one from its start.
    ASSERT_TRUE(serve.Ask(R"({"id":1,"command":"version","wait":true})"));
    serve.CloseOutput();
    // The answer to this one has nowhere to go.
    serve.Write(R"({"id":2,"command":"find","term":"e"})"
                "\n");
    // The server's input is still open here, so it cannot have ended because its requests ran out;
    // only the closed output is left as the reason.
    const auto status = serve.Wait();
    ASSERT_TRUE(status) << "the server went on after its output was closed";
    // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default. Wait
    // would report that as -1, so 0 means the server noticed the closed output and left by itself.
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(serve.Errors(), "");
}

TEST_F(ServeTest, FollowsTheWorkingSetBetweenRequests) {
    fixtures::TempDir dir;
    // Each bundle has exactly one string that a search for "Save" finds, "Save" here and "Save
    // Tape" in Tally, so the rows of an answer name each searched application once.
    const fs::path quill = fixtures::MakeBundle(dir.Path(), "Quill.app");
    fixtures::AddResource(quill, "en.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Save", "Save"}}));
    const fs::path tally = fixtures::MakeBundle(dir.Path(), "Tally.app");
    fixtures::AddResource(tally, "en.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Save Tape", "Save Tape"}}));
    using CoreFoundation::CFPreferences;
    CFPreferences::ResetForTesting();
    // The change is made in the test's process while the server runs in another, so it must have
    // been saved before the server can see it.
    ASSERT_TRUE(WorkingSet::Apply(WorkingSet::Change::Add, quill.string()).Saved);
    // Only what was added counts, not the defaults a new preference file gets.
    for (const WorkingSet::Source& s : WorkingSet::List()) {
        if (s.Path != quill.string())
            WorkingSet::Apply(WorkingSet::Change::Remove, s.Path);
    }

    // No path is given, so the sources come from the saved working set and not from the command
    // line as in the other tests.
    fixtures::ServeProcess serve({"serve", "--no-cache"});
    // Returns the application of each row in the order of the answer, without sorting or removing
    // duplicates. The wait member makes the server finish a running import before it answers.
    const auto apps = [&](int id) {
        const Json answer = Json::parse(*serve.Ask(
            R"({"id":)" + std::to_string(id) + R"(,"command":"find","term":"Save","wait":true})"));
        std::vector<std::string> names;
        for (const Json& row : answer["result"])
            names.push_back(row["app"]);
        return names;
    };
    EXPECT_EQ(apps(1), std::vector<std::string>{"Quill"});
    ASSERT_TRUE(WorkingSet::Apply(WorkingSet::Change::Add, tally.string()).Saved);
    // The next request may still be answered from the set as it was; the one after the import
    // has had its turn (wait) holds the new source.
    apps(2);
    // The order is compared as well: Quill, added first, comes before Tally.
    EXPECT_EQ(apps(3), (std::vector<std::string>{"Quill", "Tally"}));
    ASSERT_TRUE(WorkingSet::Apply(WorkingSet::Change::TurnOff, quill.string()).Saved);
    // The same two steps as above: this answer is not checked, because it may still come from the
    // old set, and the next one must show the change.
    apps(4);
    // Turning a source off is enough to take its strings out of the answers; it need not be
    // removed from the set.
    EXPECT_EQ(apps(5), std::vector<std::string>{"Tally"});
    // Leaves no changed working set behind for tests that run later in this process.
    CFPreferences::ResetForTesting();
}

// Questions asked while the import runs are answered from the bundles imported so far, and
// say so; once it is over, from all of them.
TEST_F(ServeTest, AnswersDuringAnImportFromWhatIsImportedSoFar) {
    fixtures::TempDir dir;
    // Each bundle has one "Save", and the exact search does not match "Quit", so the number of
    // rows equals the number of bundles imported so far, up to 300.
    constexpr int kBundles = 300;
    for (int i = 0; i < kBundles; ++i) {
        const fs::path bundle =
            fixtures::MakeBundle(dir.Path(), "App" + std::to_string(i) + ".app");
        fixtures::AddResource(bundle, "en.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Save", "Save"}, {"Quit", "Quit"}}));
    }
    fixtures::ServeProcess serve({"serve", "--no-cache", dir.Path().string()});
    // Starts below zero so that a first answer without rows, given before any bundle is in, still
    // passes the comparison.
    long seen = -1;
    // Has no limit of its own: it ends at the first answer without "importing", or when no line
    // arrives within the timeout of ReadLine. None of these requests has wait, which would hide
    // the partial answers.
    for (int id = 1;; ++id) {
        const auto line = serve.Ask(R"({"id":)" + std::to_string(id) +
                                    R"(,"command":"find","term":"Save","exact":true})");
        ASSERT_TRUE(line) << serve.Errors();
        const Json answer = Json::parse(*line);
        const long rows = static_cast<long>(answer["result"].size());
        // A missing "importing" member marks the end of the import, and from then on all 300
        // bundles must be found. If the import is over before the first question, this is the only
        // check made.
        if (!answer.contains("importing")) {
            EXPECT_EQ(rows, kBundles);
            break;
        }
        // Each answer holds every bundle its catalogue count says, and never fewer than before.
        EXPECT_EQ(rows, answer["catalogues"].get<long>());
        EXPECT_GE(rows, seen);
        seen = rows;
    }
}

TEST_F(ServeTest, SpeaksTheModelContextProtocol) {
    fixtures::ServeProcess serve({"serve", "--mcp", "--no-cache", kSamples});
    // Dereferences the answer at once, so it fits only requests that get one; the notification
    // below goes through Write instead.
    const auto ask = [&](const std::string& line) { return Json::parse(*serve.Ask(line)); };
    // A client's older revision is answered with that revision; an unknown one with ours.
    Json init = ask(
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26","capabilities":{},"clientInfo":{"name":"t","version":"1"}}})");
    EXPECT_EQ(init["result"]["protocolVersion"], "2025-03-26");
    EXPECT_TRUE(init["result"]["capabilities"].contains("tools"));
    init = ask(
        R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"1999-01-01"}})");
    EXPECT_EQ(init["result"]["protocolVersion"], "2025-06-18");
    // Notifications are not answered: the next line out answers the ping.
    ASSERT_TRUE(serve.Write(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
                            "\n"));
    EXPECT_EQ(ask(R"({"jsonrpc":"2.0","id":"p","method":"ping"})")["result"], Json::object());

    const Json tools = ask(R"({"jsonrpc":"2.0","id":3,"method":"tools/list"})");
    std::vector<std::string> names;
    for (const Json& tool : tools["result"]["tools"]) {
        names.push_back(tool["name"]);
        EXPECT_EQ(tool["inputSchema"]["type"], "object");
    }
    // Compared as a list, so the order in which the tools are offered is fixed too, and a new tool
    // has to be added here.
    EXPECT_EQ(names, (std::vector<std::string>{"find", "translate", "translations", "sources",
                                               "languages"}));

    const Json call = ask(
        R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"translate","arguments":{"text":"Open Recent","targets":["de"],"wait":true}}})");
    // A tool's answer comes in two forms, as text and as structured content, and both must hold
    // the German wording. In the structured form it is expected second, at index 1.
    EXPECT_EQ(call["result"]["isError"], false);
    EXPECT_NE(call["result"]["content"][0]["text"].get<std::string>().find("Zuletzt verwendet"),
              std::string::npos);
    EXPECT_EQ(call["result"]["structuredContent"]["results"][1]["value"], "Zuletzt verwendet");

    struct Failure {
        std::string line;
        int code;
    };
    // The codes are those of JSON-RPC 2.0: -32700 for a line that cannot be parsed, here cut-off
    // JSON and a byte that is not UTF-8, -32600 for a request without a method, -32601 for a
    // method the server does not have, and -32602 for bad parameters, here a tool that is not in
    // the list.
    for (const Failure& f : std::vector<Failure>{
             {R"({"jsonrpc":"2.0","id":5,"method":)", -32700},
             {"{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"ping\",\"x\":\"\xFF\"}", -32700},
             {R"({"jsonrpc":"2.0","id":5})", -32600},
             {R"({"jsonrpc":"2.0","id":5,"method":"resources/list"})", -32601},
             {R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"read"}})", -32602},
         }) {
        SCOPED_TRACE(f.line);
        EXPECT_EQ(ask(f.line)["error"]["code"], f.code);
    }
    // A tool that fails says so in its result, for the assistant to read.
    const Json failed = ask(
        R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"find","arguments":{"term":"(","regex":true}}})");
    // The same broken expression is a "search-failed" error in the plain protocol. Here the call
    // itself succeeds, with a result and no JSON-RPC error, and isError marks the failure.
    EXPECT_EQ(failed["result"]["isError"], true);
    EXPECT_NE(failed["result"]["content"][0]["text"].get<std::string>().find("regular expression"),
              std::string::npos);
}

// Many questions of every kind in one process: memory stays flat.
TEST_F(ServeTest, SoakOfTenThousandMixedRequests) {
    // Two of the ten fail on purpose, the cut-off line with id 8 and the unknown command with id
    // 9, so the memory used for error answers is measured too.
    const std::vector<std::string> mix = {
        R"({"id":1,"command":"find","term":"Save"})",
        R"({"id":2,"command":"find","term":"^Op","regex":true,"targets":["*"]})",
        R"({"id":3,"command":"translate","text":"Open Recent","fuzzy":true})",
        R"({"id":4,"command":"translations","context":"Localizable","key":"Save","group":true})",
        R"({"id":5,"command":"find","term":"e","with-translations":true,"limit":20})",
        R"({"id":6,"command":"languages"})",
        R"({"id":7,"command":"translate","text":"Revert to Saved","targets":["de","fr"]})",
        R"({"id":8,"command":"find","term":)",
        R"({"id":9,"command":"nope"})",
        R"({"id":10,"command":"find","term":"close","word":true,"app":["T*"]})",
    };
    fixtures::ServeProcess serve({"serve", "--no-cache", kSamples});
    // Sends whole batches of 100, so count is rounded up to a multiple of 100. All lines are
    // written before any answer is read; with a much larger kBatch both pipes could fill up,
    // leaving the server and the test waiting for each other.
    const auto batch = [&](int count) {
        constexpr int kBatch = 100;
        for (int done = 0; done < count; done += kBatch) {
            std::string lines;
            // Walks through the mix in turn: with done = 100 and i = 7 the index is 107 % 10 = 7,
            // the line with id 8. Each batch holds every line ten times.
            for (int i = 0; i < kBatch; ++i)
                lines += mix[static_cast<std::size_t>(done + i) % mix.size()] + "\n";
            ASSERT_TRUE(serve.Write(lines));
            for (int i = 0; i < kBatch; ++i)
                ASSERT_TRUE(serve.ReadLine()) << serve.Errors();
        }
    };
    // Waits for the import, so that its memory is already part of the first figure.
    ASSERT_TRUE(serve.Ask(R"({"id":0,"command":"version","wait":true})"));
    // Warm: the copies, indexes and memories made once.
    batch(500);
    const long before = serve.ResidentKiB();
    batch(10000);
    const long after = serve.ResidentKiB();
    std::printf("serve soak: resident set %ld KiB before, %ld KiB after 10,000 requests\n", before,
                after);
    // Under the address checker freed memory waits in its quarantine, so the resident set grows
    // by design there: the figure is printed, and bounded only in a plain build.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kPlainBuild = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // GCC announces the address checker with the macro tested first, Clang through __has_feature.
    // That query has an #if of its own because a preprocessor without __has_feature could not
    // parse it, even behind a defined() on the same line.
    constexpr bool kPlainBuild = false;
#else
    constexpr bool kPlainBuild = true;
#endif
#else
    // Reached where neither way of asking exists; such a build is taken as plain and the bound
    // applies.
    constexpr bool kPlainBuild = true;
#endif
    // ResidentKiB gives 0 where there is no /proc to read, and a bound worked out from 0 would
    // mean nothing.
    if (before > 0 && kPlainBuild) {
        // Allows 5 percent and 512 KiB on top: from 20,000 KiB the set may grow to 20,000 + 1,000
        // + 512 = 21,512 KiB. A leak of 1 KiB per request would add about 10,000 KiB and fail.
        EXPECT_LE(after, before + before / 20 + 512);
    }
    // After the long session the server must still end normally when its input does.
    serve.CloseInput();
    EXPECT_EQ(serve.Wait(), 0);
}

}  // namespace
}  // namespace verbarium
