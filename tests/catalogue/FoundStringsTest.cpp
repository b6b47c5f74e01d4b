#include "catalogue/model/FoundStrings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/imports/TranslatedApps.h"
#include "platform/FileItem.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

TranslatedApps samples() {
    TranslatedApps apps;
    apps.AddDir(
        FileItem::FromPath((std::filesystem::path(VERBARIUM_SOURCE_DIR) / "samples").string()));
    return apps;
}

// Each result as one line of its six texts, so that a difference shows which one.
std::vector<std::string> lines(const std::vector<Tuple>& rows) {
    return fixtures::RowLines(rows);
}

struct Search {
    std::string lang;
    std::string term;
    SearchOptions options;
};

std::vector<Search> searches() {
    SearchOptions regex, keysOnly, caseCounts, whole;
    regex.Mode = SearchOptions::Match::Regex;
    keysOnly.In = SearchOptions::Scope::KeysOnly;
    caseCounts.CaseSensitive = true;
    whole.Mode = SearchOptions::Match::WholeWord;
    return {
        {"en", "open", {}},
        {"en", "", {}},
        {"de", "Datei", {}},
        {"en", "^Save", regex},
        {"en", "file", keysOnly},
        {"en", "Open", caseCounts},
        {"en", "file", whole},
        // No language: every language's keys, table by table; so is a term holding a zero byte.
        {"", "open", {}},
        {"en", std::string("a\0b", 3), {}},
    };
}

// The references give, element by element, the tuples of the search they came from, and the count
// of applications is that of the tuples' fifth elements.
TEST(FoundStringsTest, ReferencesGiveTheTuplesOfTheSearch) {
    TranslatedApps apps = samples();
    ASSERT_GT(apps.Count(), 1);
    for (bool prepared : {false, true}) {
        if (prepared)
            apps.PrepareSearch("en");
        for (const Search& s : searches()) {
            SCOPED_TRACE("\"" + s.term + "\" in \"" + s.lang + "\"" +
                         (prepared ? ", prepared" : ""));
            const std::vector<Tuple> tuples = apps.Find(s.lang, s.term, s.options);
            const FoundStrings found = apps.FindFound(s.lang, s.term, s.options);
            EXPECT_FALSE(found.Stopped());
            ASSERT_EQ(found.Count(), tuples.size());
            EXPECT_EQ(lines(found.Rows()), lines(tuples));
            std::set<std::string> appNames;
            for (std::size_t i = 0; i < found.Count(); ++i) {
                for (int e = 0; e < 7; ++e)
                    ASSERT_EQ(found.Element(i, e), tuples[i][e].StringValue());
                EXPECT_EQ(found.Element(i, 7), "");
                appNames.insert(tuples[i][4].StringValue());
            }
            EXPECT_EQ(found.AppCount(), appNames.size());
        }
    }
    EXPECT_GT(apps.FindFound("en", "e").AppCount(), 1u);
}

// A search asked to stop says so and returns what it found until then (here: nothing, as the
// flag was up from the start); with the flag down it runs to the end.
TEST(FoundStringsTest, ASearchStopsWhenAsked) {
    TranslatedApps apps = samples();
    apps.PrepareSearch("en");
    std::atomic<bool> stop{true};
    std::atomic<bool> go{false};
    for (const Search& s : searches()) {
        SCOPED_TRACE("\"" + s.term + "\" in \"" + s.lang + "\"");
        const FoundStrings stopped = apps.FindFound(s.lang, s.term, s.options, &stop);
        EXPECT_TRUE(stopped.Stopped());
        EXPECT_EQ(stopped.Count(), 0u);
        const FoundStrings done = apps.FindFound(s.lang, s.term, s.options, &go);
        EXPECT_FALSE(done.Stopped());
        EXPECT_EQ(done.Count(), apps.Find(s.lang, s.term, s.options).size());
    }
}

// Searches, lookups and the other calls of a published snapshot on several threads at once give
// what they give one at a time, on a catalogue prepared for its search language and on one not
// prepared at all (where each call makes what it needs for itself). Built with ThreadSanitizer,
// this also shows that none of them writes.
TEST(FoundStringsTest, ConstCallsRunOnSeveralThreadsAtOnce) {
    for (bool prepared : {true, false}) {
        SCOPED_TRACE(prepared ? "prepared" : "not prepared");
        // The answers come from a registry of their own, so that the threads meet one that nothing
        // has been asked of yet.
        TranslatedApps apps = samples();
        TranslatedApps one = samples();
        auto only = std::make_shared<Dictionary>();
        for (const char* code : {"en", "de", "fr", "ja"})
            only->SetValue(code, true);
        apps.OnlyLangs = only;
        one.OnlyLangs = only;
        if (prepared)
            apps.PrepareSearch("en");

        const std::vector<Search> all = searches();
        std::vector<std::vector<std::string>> want;
        for (const Search& s : all)
            want.push_back(lines(one.Find(s.lang, s.term, s.options)));
        const std::vector<Tuple> rows = one.Find("en", "");
        ASSERT_GT(rows.size(), 10u);
        std::vector<std::vector<std::string>> wantTranslations, wantSimilar, wantOwn;
        for (const Tuple& row : rows) {
            wantTranslations.push_back(lines(one.GetTranslations(row)));
            wantSimilar.push_back(lines(one.GetTranslations(row, true)));
            wantOwn.push_back(lines(one.GetOwnTranslations(row)));
        }
        const std::vector<std::string> languages = one.Languages();
        const std::int64_t count = one.Count();

        constexpr int kThreads = 4;
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        const auto published = apps.Snapshot();
        const CatalogueSnapshot& snapshot = *published;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < 3; ++round) {
                    for (std::size_t i = 0; i < all.size(); ++i) {
                        const std::size_t k = (i + static_cast<std::size_t>(t)) % all.size();
                        const FoundStrings found =
                            snapshot.FindFound(all[k].lang, all[k].term, all[k].options);
                        if (lines(found.Rows()) != want[k])
                            ++failures;
                    }
                    for (std::size_t r = static_cast<std::size_t>(t); r < rows.size();
                         r += kThreads) {
                        if (lines(snapshot.GetTranslations(rows[r])) != wantTranslations[r] ||
                            lines(snapshot.GetTranslations(rows[r], true)) != wantSimilar[r] ||
                            lines(snapshot.GetOwnTranslations(rows[r])) != wantOwn[r])
                            ++failures;
                    }
                    if (snapshot.Languages() != languages || snapshot.Count() != count ||
                        !snapshot.App(0) || !snapshot.TakesPart("de") || snapshot.TakesPart("ru") ||
                        snapshot.HasPendingLanguages())
                        ++failures;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(failures.load(), 0);
    }
}

}  // namespace
}  // namespace verbarium
