/*
 * Checks the folded index against a plain loop that looks for the term in each key and value. Both
 * must return the same entry positions in the same order, for hand-made tables and for strings
 * files read from disk. A further test changes a table between searches, since an index built
 * earlier must not give answers from the old entries.
 */
#include "catalogue/model/FoldedIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Fixtures.h"

namespace verbarium {
namespace {

// What a search must answer: fold each entry and look for the term in it.
std::vector<std::size_t> reference(const TextTable& d, const std::string& term, bool inKeys,
                                   bool inValues) {
    // An entry that matches in both key and value is listed once, and positions rise, so whole
    // lists can be compared.
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < d.Count(); ++i) {
        if ((inKeys && Text::Contains(d.KeyAt(i), term)) ||
            (inValues && Text::Contains(d.ValueAt(i), term))) {
            out.push_back(i);
        }
    }
    return out;
}

// Includes the empty term, terms whose folding changes their letters, and a lone C3, which is only
// the first byte of a UTF-8 character.
const std::vector<std::string> kTerms = {"",        "a",      "SAVE", "open recent", "ss",
                                         "STRASSE", "Öffnen", "é",    "\xC3",        "zqxjv",
                                         "%@",      "\\",     " ",    "…",           "ΣΟΦ"};

void expectSameAsReference(const TextTable& d, const std::string& where) {
    FoldedIndex index;
    for (const std::string& term : kTerms) {
        // Bit 1 stands for keys and bit 2 for values, so 1, 2 and 3 mean keys, values and both.
        // One index serves all of them in turn.
        for (int mode = 1; mode <= 3; ++mode) {
            const bool inKeys = mode & 1, inValues = mode & 2;
            // Matches takes a term that is already folded, while the reference is given it as
            // written.
            EXPECT_EQ(index.Matches(d, Text::Fold(term), inKeys, inValues),
                      reference(d, term, inKeys, inValues))
                << where << " term \"" << term << "\" mode " << mode;
        }
    }
}

TEST(FoldedIndexTest, AnswersAsFoldingEachEntryWould) {
    TextTable d;
    d.Set("Save", "Sichern");
    d.Set("Straße", "STRASSE");
    d.Set("Open Recent", "Zuletzt verwendet");
    // The key holds é as one character, the value as e followed by a combining accent.
    d.Set("caf\xC3\xA9", "cafe\xCC\x81");
    d.Set("", "empty key");
    d.Set("Ends with a", "a");
    d.Set("ΣΟΦΊΑ", "Öffnen …");
    d.Set("12", "2.5");
    d.Set("bad \xFF bytes", "\xC3");
    expectSameAsReference(d, "table");
    expectSameAsReference(TextTable(), "empty table");
}

TEST(FoldedIndexTest, FollowsChangesToTheTable) {
    auto d = std::make_shared<TextTable>();
    d->Set("Open", "Open");
    Translations t("en", "Menu");
    t.AddFromTable(d);
    EXPECT_EQ(t.Find("close", true, true).size(), 0u);
    d->Set("Close", "Close");  // the table holds the entries themselves
    EXPECT_EQ(t.Find("close", true, true).size(), 1u);
    // Replaces the value of an existing key, so "Open" now matches by its value beside "Close".
    d->Set("Open", "Close All");
    EXPECT_EQ(t.Find("close", true, true).size(), 2u);
    // A copy of the keys made ahead of the first search follows changes as well.
    t.PrepareKeySearch();
    d->Set("Close Window", "x");
    // Only keys count here: "Close" and "Close Window" match, "Open" with the value "Close All"
    // doesn't.
    EXPECT_EQ(t.Find("close", true, false).size(), 2u);
}

TEST(FoldedIndexTest, RealTablesAnswerAsTheReferenceDoes) {
    std::vector<std::filesystem::path> roots = {std::filesystem::path(VERBARIUM_SOURCE_DIR) /
                                                "samples"};
    const auto real = fixtures::RealDataDir();
    if (!real.empty())
        roots.push_back(real);
    std::size_t tables = 0;
    for (const auto& root : roots) {
        for (auto it = std::filesystem::recursive_directory_iterator(
                 root, std::filesystem::directory_options::skip_permission_denied);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            if (it->path().extension() != ".strings" || !it->is_regular_file())
                continue;
            Translations t("xx", "ctx");
            t.Tolerant = true;
            try {
                t.LoadFromFile(FileItem::FromPath(it->path().string()), false);
            } catch (const RuntimeException&) {
                // A file that can't be read even tolerantly is passed over, as this test is about
                // searching.
                continue;
            }
            if (!t.perKey)
                continue;
            expectSameAsReference(*t.perKey, it->path().string());
            ++tables;
        }
    }
    // Without this the test would pass even if no table had been compared.
    EXPECT_GT(tables, 0u);
}

}  // namespace
}  // namespace verbarium
