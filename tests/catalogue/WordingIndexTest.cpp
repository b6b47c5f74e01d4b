/*
 * Tests looking up texts by wording, which is the text without mnemonic marks and ellipsis but
 * with its letter case, and the fuzzy search on top of it. Sources made by table() go into
 * WordingIndex::Build, which groups their entries by wording; named() turns a wording's number
 * back into applications and keys. FuzzyIndex works on a shared WordingIndex, which has to be
 * built or adopted first. Both are compared with a plain reference over generated texts, and both
 * hand out stored parts that another index can adopt after checking them.
 */
#include "catalogue/search/WordingIndex.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/model/Translations.h"
#include "catalogue/search/FuzzyIndex.h"
#include "catalogue/search/SourceWording.h"

namespace verbarium {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// perKey starts out null, so the table is created here before entries are added. Language and
// context are the same for each source; only application and entries vary.
WordingIndex::Source table(const std::string& app, const Entries& entries) {
    auto t = std::make_shared<Translations>("en", "Localizable");
    t->perKey = std::make_shared<TextTable>();
    for (const auto& [key, value] : entries)
        t->perKey->Add(key, value);
    return {"en", "Localizable", t, app};
}

// Each reference as "application/key".
std::vector<std::string> named(const WordingIndex& index, std::int64_t w) {
    std::vector<std::string> out;
    // A negative number means not found and must be caught before the cast to std::size_t, where
    // -1 would become a huge index.
    if (w < 0)
        return out;
    // A reference holds two positions: source picks the table in Sources(), and entry counts
    // within that table, not across the whole index.
    for (const auto& ref : index.Entries(static_cast<std::size_t>(w))) {
        const auto& s = index.Sources()[ref.source];
        out.push_back(s.app.StringValue() + "/" + std::string(s.table->perKey->KeyAt(ref.entry)));
    }
    return out;
}

// Underscore, ampersand and ellipsis mark the same menu text in three ways, and all reduce to Open
// Recent. CLOSE in Mail stays apart from Close, and the empty value has to drop out.
std::vector<WordingIndex::Source> menus() {
    return {
        table("Editor", {{"open-recent", "Open _Recent"},
                         {"close", "_Close"},
                         {"quit", "Quit"},
                         {"untitled", ""}}),
        table("Mail", {{"abc-12.title", "Open Recent\u2026"}, {"CLOSE", "CLOSE"}}),
        table("Notes", {{"menu.open", "Open &Recent"}, {"close.button", "&Close"}}),
    };
}

TEST(WordingIndexTest, FindsEveryEntryOfAWordingAcrossKeysAndApplications) {
    WordingIndex index;
    index.Build(menus());
    struct Case {
        std::string text;
        std::vector<std::string> entries;
    };
    // Queries are reduced like the values, so a marked query finds entries marked otherwise. close
    // finds nothing although Editor has it as a key: only values are indexed here, and letter case
    // counts.
    const std::vector<Case> cases = {
        {"Open Recent", {"Editor/open-recent", "Mail/abc-12.title", "Notes/menu.open"}},
        {"Open _Recent\u2026", {"Editor/open-recent", "Mail/abc-12.title", "Notes/menu.open"}},
        {"_Close", {"Editor/close", "Notes/close.button"}},
        {"CLOSE", {"Mail/CLOSE"}},
        {"close", {}},
        {"Quit", {"Editor/quit"}},
        {"", {}},
        {"Missing", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(named(index, index.FindText(c.text)), c.entries) << c.text;
    // Open Recent, Close, Quit, CLOSE; the empty value has no wording.
    EXPECT_EQ(index.Count(), 4u);
    EXPECT_EQ(index.Wording(static_cast<std::size_t>(index.FindText("Open &Recent"))),
              "Open Recent");
}

TEST(WordingIndexTest, TheTextOfAnEntryCanBeItsKey) {
    WordingIndex index;
    // The function given to Build replaces the value as the text to index. Editor's untitled has
    // an empty value, so it can be found only through its key.
    index.Build(menus(), [](const WordingIndex::Source& s, std::size_t e) {
        return s.table->perKey->KeyAt(e);
    });
    EXPECT_EQ(named(index, index.FindText("CLOSE")), (std::vector<std::string>{"Mail/CLOSE"}));
    EXPECT_EQ(named(index, index.FindText("untitled")),
              (std::vector<std::string>{"Editor/untitled"}));
}

TEST(WordingIndexTest, NoLongerCurrentOnceATableChanges) {
    auto sources = menus();
    const auto changed = sources[1].table;
    WordingIndex index;
    EXPECT_FALSE(index.Current());
    index.Build(std::move(sources));
    EXPECT_TRUE(index.Current());
    // The number of entries stays the same, so a changed value alone is enough to make the index
    // out of date.
    changed->perKey->Set("CLOSE", "Close");
    EXPECT_FALSE(index.Current());
}

// Random texts over a small vocabulary, so that many entries share a wording under different
// marks, and many wordings differ only slightly.
std::vector<std::string> generated(std::size_t count, std::uint32_t seed) {
    const std::vector<std::string> words = {
        "Save",  "save",   "the",     "document", "documents", "as",     "PDF",     "file",
        "Files", "open",   "Open",    "recent",   "new",       "folder", "Close",   "close",
        "CLOSE", "all",    "changes", "before",   "quitting",  "print",  "preview", "page",
        "setup", "export", "import",  "window",   "tab",       "name",   "rename",  "delete",
        "move",  "to",     "trash",   "copy",     "paste",     "undo",   "redo"};
    const std::vector<std::string> ends = {"", "", "", "\u2026", "...", ".", "?", ":"};
    // The standard fixes what mt19937 yields for a seed, and remainders are used instead of
    // library distributions, whose results differ between implementations, so failures can be
    // repeated.
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string s;
        // One to ten words, so no text is empty and each has a wording; the count check in
        // AgreesWithComparingEveryEntry relies on that, as empty values are left out of the index.
        const std::size_t n = 1 + random() % 10;
        for (std::size_t k = 0; k < n; ++k) {
            s += k == 0 ? "" : (random() % 13 == 0 ? "  " : " ");
            const std::string& w = words[random() % words.size()];
            s += random() % 11 == 0 ? "_" + w : w;
        }
        texts.push_back(s + ends[random() % ends.size()]);
    }
    return texts;
}

std::vector<WordingIndex::Source> tablesOf(const std::vector<std::string>& texts) {
    std::vector<WordingIndex::Source> sources;
    Entries entries;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        entries.emplace_back("k" + std::to_string(i), texts[i]);
        // A table is closed at 700 entries or at the last text: 6000 texts give eight full tables
        // and one of 400. Key numbers run on across tables, so k700 is the first entry of App1.
        if (entries.size() == 700 || i + 1 == texts.size()) {
            sources.push_back(table("App" + std::to_string(sources.size()), entries));
            entries.clear();
        }
    }
    return sources;
}

TEST(WordingIndexTest, AgreesWithComparingEveryEntry) {
    const std::vector<std::string> texts = generated(6000, 1);
    WordingIndex index;
    index.Build(tablesOf(texts));
    // The reference files each key under the reduced form of its text. References come by source
    // and then by entry, which is also the order of i, so the lists can be compared without
    // sorting.
    std::map<std::string, std::vector<std::string>> expected;
    for (std::size_t i = 0; i < texts.size(); ++i)
        expected[SourceWording::Of(texts[i])].push_back("k" + std::to_string(i));
    EXPECT_EQ(index.Count(), expected.size());
    for (const auto& [wording, keys] : expected) {
        const std::int64_t w = index.Find(wording);
        ASSERT_GE(w, 0) << wording;
        std::vector<std::string> got;
        for (const std::string& name : named(index, w))
            got.push_back(name.substr(name.find('/') + 1));
        EXPECT_EQ(got, keys) << wording;
    }
}

TEST(FuzzyIndexTest, AgreesWithScanningEveryWording) {
    const std::vector<std::string> texts = generated(5000, 2);
    auto wordings = std::make_shared<WordingIndex>();
    wordings->Build(tablesOf(texts));
    // Few candidates, so that the choice of them is put to the test. (At thresholds well below the
    // default, short texts have so many near neighbours that the choice does miss some.)
    FuzzyIndex index(200);
    index.Build(wordings);
    const FuzzyScan scan(wordings);

    // Texts of the set with a word inserted, deleted or added, a letter case changed or a letter
    // added, and texts from nowhere.
    std::mt19937 random(3);
    std::vector<std::string> queries = {
        "Save the document as PDF",         "close", "Quit now", "", "zzz qqq",
        "Open recent files before quitting"};
    for (int i = 0; i < 60; ++i) {
        std::string q = texts[random() % texts.size()];
        switch (i % 5) {
            case 0:
                // The word goes in before the first space, or at the end of a one-word text: Save
                // file becomes Save new file.
                q.insert(q.find(' ') == std::string::npos ? q.size() : q.find(' '), " new");
                break;
            case 1:
                // Drops the first word; a text of one word stays whole rather than becoming empty.
                q = q.substr(q.find(' ') == std::string::npos ? 0 : q.find(' ') + 1);
                break;
            case 2:
                q += " folder";
                break;
            case 3:
                // toupper is undefined for negative values, hence the unsigned char. A leading
                // underscore or capital stays as it is.
                q[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(q[0])));
                break;
            default: {
                // A letter more at the end of the first word.
                const std::size_t end =
                    q.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_", 1);
                q.insert(end == std::string::npos ? q.size() : end, "x");
                break;
            }
        }
        queries.push_back(q);
    }
    for (const std::string& q : queries) {
        for (const int minScore : {70, 85}) {
            const auto want = scan.Find(q, minScore);
            const auto got = index.Find(q, minScore);
            EXPECT_EQ(got, want) << "\"" << q << "\" at " << minScore;
        }
    }
}

// Indexes read back from a file are taken only when they fit their tables and hold together: a
// list outside the entries or a posting past its wordings would be read out of bounds.
TEST(WordingIndexTest, StoredIndexesAreTakenOnlyWhenTheyHoldTogether) {
    auto wordings = std::make_shared<WordingIndex>();
    wordings->Build(menus());
    FuzzyIndex fuzzy;
    fuzzy.Build(wordings);
    const WordingIndex::Stored sound = wordings->Parts();
    const FuzzyIndex::Stored soundFuzzy = fuzzy.Parts();

    WordingIndex again;
    // menus() makes new tables with equal content, so stored parts have to fit what the tables
    // hold, not be tied to the same objects.
    ASSERT_TRUE(again.Adopt(menus(), WordingIndex::ValueOf, sound));
    EXPECT_EQ(named(again, again.FindText("Open Recent")),
              named(*wordings, wordings->FindText("Open Recent")));
    auto shared = std::make_shared<WordingIndex>(again);
    FuzzyIndex fuzzyAgain;
    ASSERT_TRUE(fuzzyAgain.Adopt(shared, soundFuzzy));
    EXPECT_EQ(fuzzyAgain.Find("Open Recent files", 50), fuzzy.Find("Open Recent files", 50));

    struct Case {
        const char* name;
        std::function<void(WordingIndex::Stored&)> spoil;
    };
    // The tables hold eight entries, of which seven are indexed in four wordings, so 1000 lies
    // past every valid position.
    const std::vector<Case> wordingCases = {
        {"an entry past the tables", [](auto& s) { s.Entries.back() = 1000; }},
        {"a table of another size", [](auto& s) { s.FirstEntry[1] += 1; }},
        {"a list past the entries", [](auto& s) { s.Starts.back() += 1; }},
        {"lists out of order", [](auto& s) { std::swap(s.Starts[1], s.Starts[2]); }},
        {"a list running past the entries, the last start right",
         [](auto& s) { s.Starts[1] = 1000; }},
        {"hashes out of order", [](auto& s) { std::swap(s.Hashes.front(), s.Hashes.back()); }},
        {"no tables", [](auto& s) { s.FirstEntry.clear(); }},
    };
    for (const Case& c : wordingCases) {
        SCOPED_TRACE(c.name);
        WordingIndex::Stored spoilt = sound;
        c.spoil(spoilt);
        WordingIndex index;
        EXPECT_FALSE(index.Adopt(menus(), WordingIndex::ValueOf, spoilt));
        EXPECT_EQ(index.Count(), 0u);
    }
    struct FuzzyCase {
        const char* name;
        std::function<void(FuzzyIndex::Stored&)> spoil;
    };
    // The top bit of a varint byte announces another byte, which the very last one cannot have.
    // 0x7F is 127, the largest value in one byte and far past the four wordings.
    const std::vector<FuzzyCase> fuzzyCases = {
        {"a varint running past its list", [](auto& s) { s.Postings.back() |= 0x80; }},
        {"a wording past the count", [](auto& s) { s.Postings.front() = 0x7F; }},
        {"keys out of order", [](auto& s) { std::swap(s.Keys.front(), s.Keys.back()); }},
        {"a list past the postings", [](auto& s) { s.KeyStarts.back() += 1; }},
        {"a list running past the postings, the last start right",
         [](auto& s) { s.KeyStarts[1] = 100000; }},
        {"weights of another count", [](auto& s) { s.Weights.pop_back(); }},
    };
    for (const FuzzyCase& c : fuzzyCases) {
        SCOPED_TRACE(c.name);
        FuzzyIndex::Stored spoilt = soundFuzzy;
        c.spoil(spoilt);
        FuzzyIndex index;
        EXPECT_FALSE(index.Adopt(shared, spoilt));
        EXPECT_TRUE(index.Find("Open Recent", 50).empty());
    }
}

}  // namespace
}  // namespace verbarium
