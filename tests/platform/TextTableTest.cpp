#include "platform/TextTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dictionary.h"
#include "platform/Exceptions.h"

namespace verbarium {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries entriesOf(const TextTable& t) {
    Entries out;
    for (std::size_t i = 0; i < t.Count(); ++i)
        out.emplace_back(t.KeyAt(i), t.ValueAt(i));
    return out;
}

TEST(TextTableTest, KeysIgnoreLetterCaseAndKeepTheirFirstSpelling) {
    TextTable t;
    EXPECT_TRUE(t.Add("Straße", "Street"));
    EXPECT_FALSE(t.Add("STRASSE", "other"));  // full case folding: one key
    EXPECT_TRUE(t.Add("Open", "Öffnen"));
    t.Set("OPEN", "Öffnen…");
    t.Set("Close", "Schließen");
    EXPECT_EQ(entriesOf(t),
              (Entries{{"Straße", "Street"}, {"Open", "Öffnen…"}, {"Close", "Schließen"}}));
    EXPECT_EQ(t.IndexOf("strasse"), 0u);
    EXPECT_EQ(t.Find("close"), "Schließen");
    EXPECT_EQ(t.Find("Quit"), std::nullopt);
    // Keys outside ASCII that fold to ASCII are one key with their ASCII spelling.
    EXPECT_TRUE(t.Add("k", "small k"));
    EXPECT_FALSE(t.Add("\u212A", "Kelvin sign"));
}

TEST(TextTableTest, ExactKeysKeepEverySpelling) {
    TextTable t(TextTable::KeyCase::Exact);
    EXPECT_TRUE(t.Add("Cancel", "Abbrechen"));
    EXPECT_TRUE(t.Add("cancel", "abbrechen"));
    EXPECT_FALSE(t.Add("Cancel", "x"));
    EXPECT_EQ(t.Find("CANCEL"), std::nullopt);
    EXPECT_EQ(t.Find("cancel"), "abbrechen");
    EXPECT_TRUE(t.Add("", "empty key"));
    EXPECT_EQ(t.Find(""), "empty key");
}

TEST(TextTableTest, TextsTakenFromTheTableItselfSurviveItsGrowth) {
    TextTable t(TextTable::KeyCase::Exact);
    t.Add("first", "a value long enough to be worth copying");
    for (int i = 0; i < 200; ++i) {
        // Each copy reads from the text it is appended to, which grows on the way.
        t.Set(std::to_string(i) + "x", t.ValueAt(0));
        t.Set(t.KeyAt(0), t.ValueAt(t.Count() - 1));
    }
    EXPECT_EQ(t.Count(), 201u);
    for (std::size_t i = 0; i < t.Count(); ++i)
        ASSERT_EQ(t.ValueAt(i), "a value long enough to be worth copying") << i;
}

TEST(TextTableTest, LookupsWithoutTheIndexAnswerAlike) {
    TextTable t;
    t.Reserve(3, 30, false);
    t.AppendNew("One", "1");
    t.AppendNew("Two", "2");
    EXPECT_FALSE(t.LookupsPrepared());
    EXPECT_EQ(t.Find("two"), "2");
    EXPECT_FALSE(t.LookupsPrepared());  // a lookup never writes
    // A write makes the index first, so it still sees the keys appended.
    EXPECT_FALSE(t.Add("TWO", "x"));
    EXPECT_TRUE(t.LookupsPrepared());
    const auto version = t.Version();
    t.Compact();
    EXPECT_FALSE(t.LookupsPrepared());
    EXPECT_EQ(t.Find("one"), "1");
    t.PrepareLookups();
    EXPECT_EQ(t.Find("ONE"), "1");
    EXPECT_EQ(t.Version(), version);  // the entries did not change
    t.Set("Three", "3");
    EXPECT_GT(t.Version(), version);
}

TEST(TextTableTest, ADictionaryBecomesItsTexts) {
    Dictionary d(Dictionary::KeyCase::Exact);
    d.SetValue("Count", 3);
    d.SetValue("count", "three");
    d.SetValue("On", true);
    const auto t = TextTable::FromDictionary(d);
    EXPECT_TRUE(t->ExactKeys());
    EXPECT_EQ(entriesOf(*t), (Entries{{"Count", "3"}, {"count", "three"}, {"On", "True"}}));
    EXPECT_EQ(t->IndexOf("count"), 1u);
}

TEST(TextTableTest, AdoptedTextIsReadInPlaceUntilTheFirstWrite) {
    TextTable source;
    source.Add("Open", "Öffnen");
    source.Add("Close", "Schließen");
    const std::string_view bytes(reinterpret_cast<const char*>(source.Entries().data()),
                                 source.Entries().size_bytes());
    auto text = std::make_shared<std::string>(source.Text());
    std::weak_ptr<std::string> watch = text;

    TextTable t;
    t.Adopt(text, *text, bytes, 2);
    text.reset();
    EXPECT_FALSE(watch.expired());  // the table keeps the text alive
    EXPECT_EQ(entriesOf(t), (Entries{{"Open", "Öffnen"}, {"Close", "Schließen"}}));
    EXPECT_EQ(t.Find("CLOSE"), "Schließen");
    // The first write copies the text, here from views of the adopted text itself.
    t.Set(t.KeyAt(1), t.ValueAt(0));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(entriesOf(t), (Entries{{"Open", "Öffnen"}, {"Close", "Öffnen"}}));

    // Entries that lie outside the text, or bytes that are not whole entries, are refused.
    const TextTable::Entry outside{4, 10, 10};
    const std::string_view one(reinterpret_cast<const char*>(&outside), sizeof outside);
    EXPECT_THROW(t.Adopt(nullptr, "0123456789", one, 1), OutOfBoundsException);
    EXPECT_THROW(t.Adopt(nullptr, "0123456789", one.substr(1), 1), OutOfBoundsException);
    EXPECT_EQ(t.Count(), 2u);  // a refused adoption changes nothing
}

TEST(TextTableTest, NotesFollowTheirEntriesAndCopiesKeepTheirOwn) {
    TextTable t(TextTable::KeyCase::Exact);
    t.Add("a", "A");
    t.Add("b", "B");
    t.Add("c", "C");
    EXPECT_FALSE(t.HasNotes());
    t.SetNote(2, "third");
    t.SetNote(0, "first");
    t.SetNote(0, "first, again");
    EXPECT_EQ(t.NoteAt(0), "first, again");
    EXPECT_EQ(t.NoteAt(1), "");
    EXPECT_EQ(t.NoteAt(2), "third");
    // A note given its own text as the new note survives the text's growth.
    t.SetNote(1, t.NoteAt(2));
    EXPECT_EQ(t.NoteAt(1), "third");
    t.SetNote(1, "");
    EXPECT_EQ(t.NoteAt(1), "");
    EXPECT_THROW(t.SetNote(3, "none"), OutOfBoundsException);

    // A copy shares the notes until either writes one.
    TextTable copy(t);
    copy.SetNote(2, "changed");
    t.SetNote(0, "changed too");
    EXPECT_EQ(copy.NoteAt(2), "changed");
    EXPECT_EQ(copy.NoteAt(0), "first, again");
    EXPECT_EQ(t.NoteAt(2), "third");
    EXPECT_EQ(t.NoteAt(0), "changed too");

    // AddFrom carries the note with the entry, and only when it adds the entry.
    TextTable merged(TextTable::KeyCase::Exact);
    merged.Add("c", "kept");
    for (std::size_t i = 0; i < t.Count(); ++i)
        merged.AddFrom(t, i);
    EXPECT_EQ(entriesOf(merged), (Entries{{"c", "kept"}, {"a", "A"}, {"b", "B"}}));
    EXPECT_EQ(merged.NoteAt(0), "");
    EXPECT_EQ(merged.NoteAt(1), "changed too");
}

TEST(TextTableTest, SharedNotesAreHeldOnceAndAdoptedNotesAreChecked) {
    TextTable en(TextTable::KeyCase::Exact), de(TextTable::KeyCase::Exact);
    en.Add("Open", "Open");
    en.Add("Save", "Save");
    de.Add("Save", "Sichern");
    en.SetNote(0, "menu");
    en.SetNote(1, "panel");
    de.SetNote(0, "panel");
    TextTable* both[] = {&en, &de};
    TextTable::ShareNotes(both);
    EXPECT_EQ(en.NoteText(), "menupanel");
    EXPECT_EQ(en.NoteText().data(), de.NoteText().data());
    EXPECT_EQ(de.NoteAt(0), "panel");
    EXPECT_EQ(en.NoteAt(0), "menu");
    // A shared text is never written: a new note copies it first.
    de.SetNote(0, "dialog");
    EXPECT_EQ(en.NoteAt(1), "panel");

    const auto refs = [](std::vector<TextTable::NoteRef> r) {
        return std::string(reinterpret_cast<const char*>(r.data()), r.size() * sizeof(r[0]));
    };
    TextTable adopted(TextTable::KeyCase::Exact);
    adopted.Add("a", "A");
    adopted.Add("b", "B");
    adopted.AdoptNotes(nullptr, "onetwo", refs({{0, 0, 3}, {1, 3, 3}}), 2);
    EXPECT_EQ(adopted.NoteAt(1), "two");
    const std::pair<const char*, std::vector<TextTable::NoteRef>> bad[] = {
        {"outside the text", {{0, 4, 3}}},
        {"no such entry", {{2, 0, 1}}},
        {"not ascending", {{1, 0, 1}, {0, 1, 1}}},
        {"an entry twice", {{0, 0, 1}, {0, 1, 1}}},
    };
    for (const auto& [name, r] : bad) {
        SCOPED_TRACE(name);
        EXPECT_THROW(adopted.AdoptNotes(nullptr, "onetwo", refs(r), r.size()),
                     OutOfBoundsException);
    }
}

}  // namespace
}  // namespace verbarium
