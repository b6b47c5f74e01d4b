/*
 * Exercises how Translations collects the keys and values of one language and table, and how Find
 * searches them. Tables and dictionaries are merged one after another into perKey, which is null
 * until the first arrives; letter case is ignored throughout. Debugging keeps its messages and
 * error count in static state that outlives a test, so the fixture resets it before and after each
 * one.
 */
#include "catalogue/model/Translations.h"

#include <gtest/gtest.h>

#include "catalogue/formats/StringsFileReader.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"

namespace verbarium {
namespace {

std::shared_ptr<Dictionary> dict(const std::vector<std::pair<Value, Value>>& entries) {
    auto d = MakeDictionary();
    for (const auto& [k, v] : entries)
        d->SetValue(k, v);
    return d;
}

std::vector<std::string> keysOf(const std::vector<Pair>& found) {
    std::vector<std::string> keys;
    for (const Pair& p : found)
        keys.push_back(p.Left.StringValue());
    return keys;
}

class TranslationsTest : public ::testing::Test {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }
};

TEST_F(TranslationsTest, FirstTableBecomesTheTableItself) {
    Translations t("pt_PT", "Localizable");
    EXPECT_EQ(t.LangCode, "pt_PT");
    EXPECT_EQ(t.Context, "Localizable");
    EXPECT_EQ(t.perKey, nullptr);
    // Null adds nothing and creates no table, and searching without a table gives an empty result.
    t.AddFromDict(nullptr);
    EXPECT_EQ(t.perKey, nullptr);
    EXPECT_TRUE(t.Find("", true, true).empty());

    auto first = std::make_shared<TextTable>();
    first->Set("Count", "3");
    t.AddFromTable(first);
    EXPECT_EQ(t.perKey, first);
    // perKey shares the first table rather than copying it, so a key set through the caller's
    // pointer shows up here, under any letter case.
    first->Set("Later", "added to the table too");
    EXPECT_TRUE(t.perKey->HasKey("later"));

    // A property list's values of other kinds are merged as their texts.
    t.AddFromDict(dict({{"Number", 5}, {"COUNT", "3"}}));
    EXPECT_EQ(t.perKey->Find("Number"), "5");
    t.AddFromDict(nullptr);
    // Count, Later and Number: COUNT brings the value already held, so it adds no fourth entry.
    EXPECT_EQ(t.perKey->Count(), 3u);
    EXPECT_TRUE(Debugging::AllMessages().empty());
}

TEST_F(TranslationsTest, ConflictKeepsTheFirstValueAndStopsTheMerge) {
    Translations t("de", "MainMenu");
    t.AddFromDict(dict({{"Open", "Öffnen"}, {"Save", "Sichern"}}));
    // A value that differs only in letter case is no conflict.
    t.AddFromDict(dict({{"open", "ÖFFNEN"}}));
    EXPECT_EQ(t.perKey->Find("Open"), "Öffnen");
    EXPECT_TRUE(Debugging::AllMessages().empty());

    const std::string expected = "Conflicting values for same key: <Speichern> vs <Sichern>";
    try {
        // SAVE finds the entry Save, and Speichern differs from Sichern in more than letter case,
        // so the merge throws at the second entry.
        t.AddFromDict(dict({{"Close", "Schließen"}, {"SAVE", "Speichern"}, {"Quit", "Beenden"}}));
        FAIL() << "no exception";
    } catch (const InternalError& e) {
        EXPECT_EQ(e.Message(), "Assertion failed: " + expected);
    }
    EXPECT_EQ(t.perKey->Find("Save"), "Sichern");
    EXPECT_TRUE(t.perKey->HasKey("Close"));  // merged before the conflict
    EXPECT_FALSE(t.perKey->HasKey("Quit"));  // after it: not merged
    EXPECT_EQ(Debugging::AllMessages(),
              (std::vector<std::string>{"Internal Error: Assertion failed: " + expected}));
    EXPECT_EQ(Debugging::ErrorsCount(), 1);
}

TEST_F(TranslationsTest, FindIgnoresCaseAndListsEachEntryOnceInKeyOrder) {
    Translations t("de", "MainMenu");
    t.AddFromDict(dict({{"Save As", "Sichern unter"},
                        {"Open", "Öffnen"},
                        {"Open Recent", "Benutzte Dokumente"},
                        {"Save", "Sichern"},
                        {"Number", 42}}));
    // Key order means the order of adding, not the alphabet: Save As comes before Open. The text
    // may match anywhere in a key or value, so 4 finds 42, and empty text matches every key. With
    // both flags off even open finds nothing.
    struct Case {
        const char* text;
        bool inKeys;
        bool inValues;
        std::vector<std::string> keys;
    } const cases[] = {
        {"open", false, false, {}},
        {"SAVE", true, false, {"Save As", "Save"}},
        {"sichern", true, false, {}},
        {"sichern", false, true, {"Save As", "Save"}},
        {"save", true, true, {"Save As", "Save"}},  // key and value both match: listed once
        {"open", true, true, {"Open", "Open Recent"}},
        {"ÖFFNEN", false, true, {"Open"}},
        {"4", false, true, {"Number"}},
        {"", true, false, {"Save As", "Open", "Open Recent", "Save", "Number"}},
        {"nothing", true, true, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keysOf(t.Find(c.text, c.inKeys, c.inValues)), c.keys)
            << c.text << " " << c.inKeys << c.inValues;
    }
    // The number 42 became text when it was merged, so it comes back as a String.
    const auto found = t.Find("number", true, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Right.GetKind(), Value::Kind::String);
    EXPECT_EQ(found[0].Right.StringValue(), "42");
}

TEST_F(TranslationsTest, MergesWhatTheReaderReturns) {
    Translations t("de", "Localizable");
    t.AddFromTable(ParseStringsText("\"Cancel\" = \"Abbrechen\";", nullptr));
    t.AddFromTable(ParseStringsText("\"cancel\" = \"ABBRECHEN\"; \"OK\" = \"OK\";", nullptr));
    // cancel agrees with the first table in all but letter case, so the entry keeps its first
    // spelling and only OK is added.
    EXPECT_EQ(keysOf(t.Find("", true, true)), (std::vector<std::string>{"Cancel", "OK"}));
}

}  // namespace
}  // namespace verbarium
