#include "catalogue/search/SearchIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "platform/SearchText.h"
#include "platform/Text.h"
#include "platform/TextTable.h"
#include "support/Fixtures.h"

#ifdef VERBARIUM_HAVE_BENCH_CORPUS
#include "CorpusWriter.h"
#endif

namespace verbarium {
namespace {

// What a term search must answer: every catalogue in import order, the tables of the language in
// their order, each entry folded and searched on its own. The language searched takes part whatever
// the target filter says.
std::vector<Tuple> reference(const TranslatedApps& apps, const std::string& lang,
                             const std::string& rawTerm, bool normalised) {
    auto form = [&](const std::string& text) {
        return normalised ? SearchText::Normalise(text) : text;
    };
    const std::string term = form(rawTerm);
    std::vector<Tuple> out;
    for (std::int64_t a = 0; a < apps.Count(); ++a) {
        const auto app = apps.App(a);
        for (std::size_t i = 0; i < app->perLang->Count(); ++i) {
            const std::string c = app->perLang->KeyAt(i).StringValue();
            if (!Text::Equals(c, lang) || (apps.IgnoredLangs && apps.IgnoredLangs->HasKey(c)))
                continue;
            const auto tables = app->perLang->ValueAt(i).AsDictionary();
            for (std::size_t j = 0; j < tables->Count(); ++j) {
                const auto table = tables->ValueAt(j).ObjectAs<Translations>();
                if (!table->perKey)
                    continue;
                const TextTable& d = *table->perKey;
                for (std::size_t k = 0; k < d.Count(); ++k) {
                    const std::string key(d.KeyAt(k));
                    const std::string value(d.ValueAt(k));
                    if (Text::Contains(form(key), term) || Text::Contains(form(value), term))
                        out.push_back(
                            Tuple({c, tables->KeyAt(j).StringValue(), key, value, app->AppName,
                                   table->FileOf(k), std::string(table->NoteOf(k))}));
                }
            }
        }
    }
    return out;
}

// Tuples compare without regard to letter case; the search must give the very texts.
void expectSame(const std::vector<Tuple>& got, const std::vector<Tuple>& want,
                const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].Count(), want[i].Count()) << what;
        for (std::int64_t e = 0; e < want[i].Count(); ++e) {
            ASSERT_EQ(got[i][e].StringValue(), want[i][e].StringValue())
                << what << ", result " << i << " element " << e;
        }
    }
}

const std::vector<std::string> kTerms = {"",  "a",    "SAVE",  "open recent", "ss",      "Öffnen",
                                         "é", "\xC3", "zqxjv", "%@",          "\\",      " ",
                                         "…", "ΣΟΦ",  "file",  "Datei",       "ファイル"};

// Before the search is prepared for the language (each search folds the strings for itself) and
// after.
void expectAllTermsAsReference(TranslatedApps& apps, const std::vector<std::string>& langs,
                               const std::string& where) {
    // The prepared copies list their sequences however small they are.
    apps.IndexSequencesFrom = 0;
    SearchOptions literal;
    literal.Normalised = false;
    for (const std::string& lang : langs) {
        for (const char* phase : {"", ", prepared"}) {
            for (const std::string& term : kTerms) {
                expectSame(apps.Find(lang, term), reference(apps, lang, term, true),
                           where + ": \"" + term + "\" in " + lang + phase);
                expectSame(apps.Find(lang, term, literal), reference(apps, lang, term, false),
                           where + ": \"" + term + "\" in " + lang + ", literally" + phase);
            }
            apps.PrepareSearch(lang);
            apps.PrepareSearch(lang, literal);
        }
    }
}

TEST(SearchIndexTest, SamplesAnswerAsTheReferenceDoesWithEveryFilter) {
    TranslatedApps apps;
    apps.AddDir(
        FileItem::FromPath((std::filesystem::path(VERBARIUM_SOURCE_DIR) / "samples").string()));
    ASSERT_GT(apps.Count(), 0);
    // "EN" as well: codes compare without regard to letter case.
    expectAllTermsAsReference(apps, {"en", "de", "fr", "ja", "EN", "xx"}, "bundles");
    auto only = std::make_shared<Dictionary>();
    only->SetValue("DE", true);
    apps.OnlyLangs = only;
    expectAllTermsAsReference(apps, {"en", "de"}, "only de");
    apps.OnlyLangs = nullptr;
    auto ignored = std::make_shared<Dictionary>();
    ignored->SetValue("en", true);
    apps.IgnoredLangs = ignored;
    expectAllTermsAsReference(apps, {"en", "de"}, "en ignored");
}

TEST(SearchIndexTest, FollowsNewCataloguesAndChangedTables) {
    fixtures::TempDir dir;
    auto writeApp = [&](const std::string& name, const std::string& text) {
        fixtures::WriteFile(dir / (name + ".app/Contents/Resources/en.lproj/Localizable.strings"),
                            text);
    };
    writeApp("One", "\"Open\" = \"Open\";\n");
    TranslatedApps apps;
    apps.AddDir(FileItem::FromPath((dir / "One.app").string()));
    EXPECT_EQ(apps.Find("en", "close").size(), 0u);

    // A table changed after the first search.
    auto table = apps.App(0)->perLang->Value("en").AsDictionary()->Value("Localizable");
    table.ObjectAs<Translations>()->perKey->Set("Close", "Close");
    expectSame(apps.Find("en", "close"), reference(apps, "en", "close", true), "changed table");
    EXPECT_EQ(apps.Find("en", "close").size(), 1u);

    // A table whose entries were replaced by another table.
    auto replaced = std::make_shared<TextTable>();
    replaced->Set("Close All", "Close All");
    table.ObjectAs<Translations>()->perKey = replaced;
    expectSame(apps.Find("en", "close"), reference(apps, "en", "close", true), "replaced entries");

    // A catalogue imported after the first search, and the search prepared before it is used.
    writeApp("Two", "\"Close Window\" = \"Close Window\";\n");
    apps.AddDir(FileItem::FromPath((dir / "Two.app").string()));
    apps.PrepareSearch("EN");
    const auto found = apps.Find("en", "close");
    expectSame(found, reference(apps, "en", "close", true), "new catalogue");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1][2].StringValue(), "Close Window");

    // After the preparation: a table added to a catalogue, a language added to one (each to a copy
    // that takes the catalogue's place), the searched language ignored, another catalogue filed.
    // The search follows each without being prepared again.
    auto entries = [](const char* key) {
        auto d = std::make_shared<TextTable>();
        d->Set(key, key);
        return d;
    };
    const auto before = apps.Snapshot();
    auto changed = apps.App(0)->CopyForChange();
    changed->AddTable("en", "Alerts", entries("Close Tab"), nullptr);
    ASSERT_TRUE(apps.Update(changed));
    // The snapshot taken before stays as it was.
    EXPECT_EQ(before->Find("en", "close").size(), 2u);
    expectSame(apps.Find("en", "close"), reference(apps, "en", "close", true), "table added");
    EXPECT_EQ(apps.Find("en", "close").size(), 3u);
    apps.PrepareSearch("en");
    changed = apps.App(1)->CopyForChange();
    changed->AddTable("fr", "Menu", entries("Fermer"), nullptr);
    changed->AddTable("en", "Menu", entries("Close Menu"), nullptr);
    ASSERT_TRUE(apps.Update(changed));
    expectSame(apps.Find("en", "close"), reference(apps, "en", "close", true), "language added");
    EXPECT_EQ(apps.Find("en", "close").size(), 4u);
    apps.PrepareSearch("en");
    auto ignored = std::make_shared<Dictionary>();
    apps.IgnoredLangs = ignored;
    ignored->SetValue("EN", true);
    EXPECT_EQ(apps.Find("en", "close").size(), 0u);
    apps.IgnoredLangs = nullptr;
    auto three =
        std::make_shared<AppTranslations>("Three", FileItem::FromPath((dir / "Three").string()));
    three->AddTable("en", "Localizable", entries("Close Three"), nullptr);
    apps.Register(three);
    expectSame(apps.Find("en", "close"), reference(apps, "en", "close", true), "catalogue filed");
    EXPECT_EQ(apps.Find("en", "close").size(), 5u);
}

// Searches of a catalogue that grows between them (an import publishing what it has read) fold
// only the tables added since the search before, and answer as a copy of the whole would: a
// catalogue changed or removed in the middle makes the pieces from there on again, and preparing
// the search lets the pieces go.
TEST(SearchIndexTest, SearchesOfAGrowingCatalogueFoldOnlyWhatIsNew) {
    TranslatedApps apps;
    auto catalogue = [](const std::string& name, const std::string& key) {
        auto app = std::make_shared<AppTranslations>(name, FileItem::FromPath("/nowhere/" + name));
        auto d = std::make_shared<TextTable>();
        d->Set(key, key);
        app->AddTable("en", "Localizable", d, nullptr);
        return app;
    };
    // The pieces the snapshot's searches in English (folded, normalised) stand on now.
    auto pieces = [&] {
        const auto snapshot = apps.Snapshot();
        return snapshot->Held().growing->For(CatalogueSnapshot::IndexName("en", true, true), true,
                                             true, snapshot->SearchSources("en"));
    };
    auto search = [&](const std::string& what, std::size_t count) {
        const auto found = apps.Find("en", "close");
        expectSame(found, reference(apps, "en", "close", true), what);
        EXPECT_EQ(found.size(), count) << what;
    };
    apps.Register(catalogue("One", "Close One"));
    search("one catalogue", 1);
    const auto first = pieces()->at(0);
    apps.Register(catalogue("Two", "Close Two"));
    apps.Register(catalogue("Three", "Open Three"));
    search("three catalogues", 2);
    apps.Register(catalogue("Four", "Close Four"));
    search("four catalogues", 3);
    ASSERT_EQ(pieces()->size(), 3u);
    EXPECT_EQ(pieces()->at(0), first);
    EXPECT_EQ(pieces()->at(1)->SharedSources()->size(), 2u);

    // Two's table changed in place, then Three replaced by a copy with another string: the piece
    // of One stays, the rest is one piece made again.
    apps.App(1)
        ->perLang->Value("en")
        .AsDictionary()
        ->Value("Localizable")
        .ObjectAs<Translations>()
        ->perKey->Set("Close Two Again", "Close Two Again");
    auto three = apps.App(2)->CopyForChange();
    auto d = std::make_shared<TextTable>();
    d->Set("Close Three", "Close Three");
    three->AddTable("en", "Alerts", d, nullptr);
    ASSERT_TRUE(apps.Update(three));
    search("changed in the middle", 5);
    ASSERT_EQ(pieces()->size(), 2u);
    EXPECT_EQ(pieces()->at(0), first);

    // The first catalogue removed: nothing is kept.
    ASSERT_EQ(apps.Remove({"one"}), 1u);
    search("first removed", 4);
    ASSERT_EQ(pieces()->size(), 1u);
    EXPECT_NE(pieces()->at(0), first);

    const auto growing = apps.Snapshot()->Held().growing;
    apps.PrepareSearch("en");
    EXPECT_NE(apps.Snapshot()->Held().growing, growing);
    search("prepared", 4);
}

// A prepared search answers a term of two bytes or more from the entries listed under its rarest
// two- or three-byte sequence: in every mode and scope, and for terms whose sequences are rare,
// shared by many entries, split across key and value, or of several bytes per letter, it answers
// what scanning every entry does.
TEST(SearchIndexTest, SequenceListsAnswerAsTheScanInEveryModeAndScope) {
    fixtures::TempDir dir;
    auto app =
        std::make_shared<AppTranslations>("Many", FileItem::FromPath((dir / "Many").string()));
    auto entries = std::make_shared<TextTable>();
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        entries->Set("item." + n, i % 7 == 0 ? "Öffnen " + n + "…" : "Save item " + n);
    }
    entries->Set("close", "Close Window");
    entries->Set("closed", "Window closed");
    entries->Set("zz", "Quit");
    app->AddTable("en", "Localizable", entries, nullptr);
    TranslatedApps apps;
    apps.IndexSequencesFrom = 0;
    apps.Register(app);

    using Match = SearchOptions::Match;
    using Scope = SearchOptions::Scope;
    const char* terms[] = {"zz",     "2999", "item 29", "close", "closed", "Window",
                           "öffnen", "n 7…", "save",    "e.1",   "m.29",   "xq"};
    struct Way {
        Match mode;
        Scope in;
        bool caseSensitive;
    } ways[] = {{Match::Contains, Scope::KeysAndValues, false},
                {Match::Contains, Scope::KeysAndValues, true},
                {Match::Contains, Scope::KeysOnly, false},
                {Match::Contains, Scope::ValuesOnly, false},
                {Match::WholeWord, Scope::KeysAndValues, false},
                {Match::StartsWith, Scope::KeysAndValues, false},
                {Match::Exact, Scope::ValuesOnly, false}};
    // Every way and term, as scanning answers before the search is prepared, then as the
    // prepared search does.
    auto findAll = [&] {
        std::vector<std::vector<Tuple>> all;
        for (const Way& w : ways) {
            for (const char* term : terms) {
                SearchOptions o;
                o.Mode = w.mode;
                o.In = w.in;
                o.CaseSensitive = w.caseSensitive;
                all.push_back(apps.Find("en", term, o));
            }
        }
        return all;
    };
    const auto scanned = findAll();
    for (const Way& w : ways) {
        SearchOptions o;
        o.CaseSensitive = w.caseSensitive;
        apps.PrepareSearch("en", o);
    }
    const auto listed = findAll();
    for (std::size_t i = 0; i < scanned.size(); ++i) {
        const Way& w = ways[i / std::size(terms)];
        expectSame(listed[i], scanned[i],
                   std::string("\"") + terms[i % std::size(terms)] + "\" mode " +
                       std::to_string(int(w.mode)) + " scope " + std::to_string(int(w.in)));
    }
    SearchOptions o;
    EXPECT_EQ(apps.Find("en", "2999", o).size(), 1u);
    EXPECT_EQ(apps.Find("en", "closed", o).size(), 1u);
}

#ifdef VERBARIUM_HAVE_BENCH_CORPUS
// The benchmark's medium corpus: twenty applications, about 270,000 strings in forty languages,
// UTF-16 and binary tables, interfaces and localization tables.
TEST(SearchIndexTest, MediumCorpusAnswersAsTheReferenceDoes) {
    fixtures::TempDir dir;
    bench::WriteCorpus(dir / "medium", "medium", 1);
    TranslatedApps apps;
    apps.AddDir(FileItem::FromPath((dir / "medium").string()));
    ASSERT_EQ(apps.Count(), 20);
    expectAllTermsAsReference(apps, {"en", "de", "ja", "ru"}, "medium corpus");
}
#endif

}  // namespace
}  // namespace verbarium
