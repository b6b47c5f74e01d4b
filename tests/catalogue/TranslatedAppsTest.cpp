// The registry: what a drop imports, the language settings, and the two searches.
#include "catalogue/imports/TranslatedApps.h"

#include <gtest/gtest.h>

#include "catalogue/model/AppTranslations.h"
#include "catalogue/search/SearchOptions.h"
#include "catalogue/views/LanguageSettings.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"
#include "support/FixturesLinux.h"
#include "support/FixturesPlist.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using fixtures::StringEntries;
using Lines = std::vector<std::string>;

std::shared_ptr<FileItem> item(const fs::path& path) {
    return FileItem::FromPath(path.string());
}

Lines names(const TranslatedApps& apps) {
    return fixtures::AppNames(apps);
}

// "lang context key value" per tuple, in the order returned.
Lines rows(const std::vector<Tuple>& tuples) {
    Lines out;
    for (const Tuple& t : tuples) {
        EXPECT_EQ(t.Count(), 7);
        out.push_back(t[0].StringValue() + " " + t[1].StringValue() + " " + t[2].StringValue() +
                      " " + t[3].StringValue());
    }
    return out;
}

class TranslatedAppsTest : public ::testing::Test {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }

    // A bundle with one strings file per language, all named MainMenu.
    fs::path app(const fs::path& parent, const std::string& name,
                 const std::vector<std::pair<std::string, StringEntries>>& languages) {
        const auto b = fixtures::MakeBundle(parent, name);
        for (const auto& [lproj, entries] : languages)
            fixtures::AddResource(b, lproj, "MainMenu.strings", fixtures::StringsText(entries));
        return b;
    }
    fs::path app(const std::string& name, const std::string& value = "v") {
        return app(mDir.Path(), name, {{"en.lproj", {{name, value}}}});
    }

    fixtures::TempDir mDir;
};

TEST_F(TranslatedAppsTest, WhatADropImports) {
    struct Case {
        const char* name;
        const char* dropped;  // relative to the temporary folder
        Lines imported;
    };
    // Layout: Apps/{Beta.app, alpha.app, notes.txt, Sub/Gamma.app}, Outer.app/Contents/Resources
    // (with en.lproj and PlugIns/Inner.bundle), Plain/{readme.txt, Sub}.
    const fs::path apps = mDir / "Apps";
    app(apps, "Beta.app", {{"en.lproj", {{"Beta", "b"}}}});
    app(apps, "alpha.app", {{"en.lproj", {{"alpha", "a"}}}});
    fixtures::WriteFile(apps / "notes.txt", "not a bundle");
    app(apps / "Sub", "Gamma.app", {{"en.lproj", {{"Gamma", "g"}}}});
    const auto outer = app(mDir.Path(), "Outer.app", {{"en.lproj", {{"Outer", "o"}}}});
    app(outer / "Contents" / "PlugIns", "Inner.bundle", {{"en.lproj", {{"Inner", "i"}}}});
    fixtures::WriteFile(mDir / "Plain" / "readme.txt", "text");
    fs::create_directories(mDir / "Plain" / "Sub");
    fs::create_directories(mDir / "Framework.framework" / "Resources");
    const Case cases[] = {
        {"a bundle", "Apps/Beta.app", {"Beta"}},
        {"a folder of bundles, in listing order", "Apps", {"Beta", "alpha"}},
        {"a language folder", "Outer.app/Contents/Resources/en.lproj", {"Outer", "Outer › Inner"}},
        {"a strings file",
         "Outer.app/Contents/Resources/en.lproj/MainMenu.strings",
         {"Outer", "Outer › Inner"}},
        {"a bundle's Contents folder", "Outer.app/Contents", {"Outer", "Outer › Inner"}},
        {"a folder holding a bundle inside a bundle", "Outer.app/Contents/PlugIns", {"Inner"}},
        {"a file beside bundles", "Apps/notes.txt", {}},
        {"a folder without bundles", "Plain", {}},
        {"a file without bundles", "Plain/readme.txt", {}},
        {"an empty folder", "Plain/Sub", {}},
        {"a folder that does not exist", "Plain/Missing", {}},
        {"a bundle without Contents", "Framework.framework", {"Framework"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatedApps registry;
        registry.AddDir(item(mDir / c.dropped));
        EXPECT_EQ(names(registry), c.imported);
    }
    EXPECT_TRUE(Debugging::AllMessages().empty());

    TranslatedApps registry;
    EXPECT_THROW(registry.AddDir(nullptr), NilObjectException);
}

TEST_F(TranslatedAppsTest, TheFirstBundleOfANameStays) {
    const auto first = app(mDir / "One", "Quill.app", {{"en.lproj", {{"Save", "first"}}}});
    const auto second = app(mDir / "Two", "quill.bundle", {{"en.lproj", {{"Save", "second"}}}});
    TranslatedApps registry;
    registry.AddDir(item(first));
    const auto kept = registry.App(0);
    registry.AddDir(item(second));
    registry.AddDir(item(first));
    EXPECT_EQ(names(registry), Lines{"Quill"});
    EXPECT_EQ(registry.App(0), kept);
    EXPECT_EQ(rows(registry.Find("en", "save")), Lines{"en MainMenu Save first"});
}

// An error while loading one bundle ends that AddDir: bundles registered before it stay, the rest
// are not looked at, and the next AddDir works as before.
// A bundle that fails is not registered; the bundles after it still are, and the first error
// reaches the caller once every bundle has had its turn, with each failure listed.
TEST_F(TranslatedAppsTest, AnImportErrorEndsOnlyThatBundle) {
    const fs::path apps = mDir / "Apps";
    app(apps, "A.app", {{"en.lproj", {{"A", "a"}}}});
    const auto bad = fixtures::MakeBundle(apps, "B.app");
    const auto badFile = fixtures::AddResource(bad, "en.lproj", "MainMenu.strings", "oops");
    app(apps, "C.app", {{"en.lproj", {{"C", "c"}}}});
    const auto worse = fixtures::MakeBundle(apps, "D.app");
    const auto worseFile =
        fixtures::AddResource(worse, "de.lproj", "Localizable.strings", "\"a\" = \"b\"\n x");
    const auto later = app("E.app");
    TranslatedApps registry;
    try {
        registry.AddDir(item(apps));
        FAIL() << "no exception";
    } catch (const CustomException& e) {
        EXPECT_EQ(e.Message(), "Syntax error at pos 2, line 1, column 1: oops");
        EXPECT_EQ(e.Where, badFile.string());
    }
    EXPECT_EQ(names(registry), (Lines{"A", "C"}));
    const auto& failures = registry.LastFailures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].Bundle, bad.string());
    EXPECT_EQ(failures[0].File, badFile.string());
    EXPECT_EQ(failures[1].Bundle, worse.string());
    EXPECT_EQ(failures[1].File, worseFile.string());
    EXPECT_EQ(failures[1].Reason, "Syntax error at pos 13, line 2, column 2: x");
    try {
        std::rethrow_exception(failures[1].Error);
    } catch (const CustomException& e) {
        EXPECT_EQ(e.Line, 2u);
        EXPECT_EQ(e.Column, 2u);
    }
    registry.AddDir(item(later));
    EXPECT_TRUE(registry.LastFailures().empty());
    EXPECT_EQ(names(registry), (Lines{"A", "C", "E"}));
}

// Base.lproj and en.lproj disagreeing about a string of one context: the conflict ends the import
// and nothing of that bundle is registered.
TEST_F(TranslatedAppsTest, AConflictBetweenBaseAndEnglishRegistersNothing) {
    const auto b = fixtures::MakeBundle(mDir.Path(), "Quill.app");
    fixtures::AddResource(b, "Base.lproj", "MainMenu.nib",
                          fixtures::NibArchive({{"Quit", "Quit"}}));
    fixtures::AddResource(b, "en.lproj", "MainMenu.strings",
                          fixtures::StringsText({{"Quit", "Exit"}}));
    TranslatedApps registry;
    EXPECT_THROW(registry.AddDir(item(b)), InternalError);
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_TRUE(registry.Find("en", "Quit").empty());
}

TEST_F(TranslatedAppsTest, TheBaseLanguageIsReadWhenABundleIsLoaded) {
    const auto b = fixtures::MakeBundle(mDir.Path(), "Quill.app");
    fixtures::AddResource(b, "Base.lproj", "MainMenu.nib",
                          fixtures::NibArchive({{"Quit", "Beenden"}}));
    TranslatedApps registry;
    EXPECT_EQ(registry.BaseLang, "en");
    registry.BaseLang = "de";
    registry.AddDir(item(b));
    registry.BaseLang = "fr";  // later changes do not touch what is loaded
    EXPECT_EQ(rows(registry.Find("de", "quit")), Lines{"de MainMenu Quit Beenden"});
    EXPECT_TRUE(registry.Find("en", "quit").empty());
    EXPECT_TRUE(registry.Find("fr", "quit").empty());
}

class SearchTest : public TranslatedAppsTest {
  protected:
    void SetUp() override {
        TranslatedAppsTest::SetUp();
        app(mDir.Path(), "Quill.app",
            {{"en.lproj",
              {{"Save", "Save"},
               {"Open", "Open"},
               {"Open Recent", "Open Recent"},
               {"Close", "Quit the window"},
               {"Quit", "Quit Quill"}}},
             {"de.lproj",
              {{"Save", "Sichern"},
               {"Open", "Öffnen"},
               {"Open Recent", "Zuletzt SAVED"},
               {"Close", "Schließen"},
               {"Quit", "Quill beenden"}}},
             {"fr.lproj", {{"Quit", "Quitter Quill"}, {"Reopen", "Rouvrir"}}}});
        const auto tally = app(mDir.Path(), "Tally.app",
                               {{"de.lproj", {{"Quit", "Tally beenden"}, {"Autosave", "Autom."}}}});
        fixtures::AddResource(tally, "de.lproj", "Other.strings",
                              fixtures::StringsText({{"Quit", "Ende"}}));
        registry.AddDir(item(mDir / "Quill.app"));
        registry.AddDir(item(mDir / "Tally.app"));
    }
    TranslatedApps registry;
};

TEST_F(SearchTest, TermSearchFindsKeysAndValuesOfTheSearchLanguageOnly) {
    EXPECT_EQ(rows(registry.Find("de", "save")),
              (Lines{"de MainMenu Save Sichern", "de MainMenu Open Recent Zuletzt SAVED",
                     "de MainMenu Autosave Autom."}));
    EXPECT_EQ(rows(registry.Find("DE", "ende")),
              (Lines{"de MainMenu Quit Quill beenden", "de MainMenu Quit Tally beenden",
                     "de Other Quit Ende"}));
    EXPECT_TRUE(registry.Find("es", "save").empty());
    // Without a language every language takes part, and only keys are searched.
    EXPECT_EQ(rows(registry.Find("", "save")),
              (Lines{"de MainMenu Save Sichern", "en MainMenu Save Save",
                     "de MainMenu Autosave Autom."}));
}

// The target filter decides which other languages take part; the language searched in (and the
// row's own language, for a lookup) always does.
TEST_F(SearchTest, LanguageFiltersApplyToBothSearches) {
    const Tuple quit({"en", "MainMenu", "Quit", "Quit Quill"});
    registry.OnlyLangs = LanguageSettings::ToBoolDict({"DE", "fr"});
    EXPECT_EQ(rows(registry.Find("en", "save")), Lines{"en MainMenu Save Save"});
    EXPECT_EQ(rows(registry.GetTranslations(quit)),
              (Lines{"de MainMenu Quit Quill beenden", "en MainMenu Quit Quit Quill",
                     "fr MainMenu Quit Quitter Quill", "de MainMenu Quit Tally beenden"}));

    registry.IgnoredLangs = LanguageSettings::ToBoolDict({"Fr", "en"});
    EXPECT_EQ(rows(registry.GetTranslations(quit)),
              (Lines{"de MainMenu Quit Quill beenden", "de MainMenu Quit Tally beenden"}));
    EXPECT_TRUE(registry.Find("en", "save").empty());
    registry.IgnoredLangs = nullptr;

    registry.OnlyLangs = MakeDictionary();  // empty: only the language searched in
    EXPECT_EQ(rows(registry.Find("de", "save")),
              (Lines{"de MainMenu Save Sichern", "de MainMenu Open Recent Zuletzt SAVED",
                     "de MainMenu Autosave Autom."}));
    EXPECT_EQ(rows(registry.GetTranslations(quit)), Lines{"en MainMenu Quit Quit Quill"});

    registry.OnlyLangs = nullptr;  // nil: every language does
    EXPECT_EQ(registry.GetTranslations(quit).size(), 4u);
}

TEST_F(SearchTest, TranslationsLookupMatchesKeysOfOneContext) {
    // The row's key itself, never values; the context ignores letter case.
    EXPECT_EQ(rows(registry.GetTranslations(Tuple({"en", "mainmenu", "Quit", "Quit Quill"}))),
              (Lines{"de MainMenu Quit Quill beenden", "en MainMenu Quit Quit Quill",
                     "fr MainMenu Quit Quitter Quill", "de MainMenu Quit Tally beenden"}));
    EXPECT_EQ(rows(registry.GetTranslations(Tuple({"en", "MainMenu", "Open", "Open"}))),
              (Lines{"de MainMenu Open Öffnen", "en MainMenu Open Open"}));
    // Similar: every key that contains the row's key, as the first version listed them.
    EXPECT_EQ(rows(registry.GetTranslations(Tuple({"en", "MainMenu", "open", "Open"}), true)),
              (Lines{"de MainMenu Open Öffnen", "de MainMenu Open Recent Zuletzt SAVED",
                     "en MainMenu Open Open", "en MainMenu Open Recent Open Recent",
                     "fr MainMenu Reopen Rouvrir"}));
    EXPECT_EQ(rows(registry.GetTranslations(Tuple({"de", "Other", "Quit", "Ende"}))),
              Lines{"de Other Quit Ende"});
    EXPECT_TRUE(registry.GetTranslations(Tuple({"en", "Missing", "Quit", ""})).empty());
    EXPECT_THROW(registry.GetTranslations(Tuple({"en", "MainMenu"})), OutOfBoundsException);
}

// Each result names the catalogue it comes from and the file, relative to the bundle, that held
// the string; "Quit" of three applications is three rows that can be told apart.
TEST_F(SearchTest, ResultsNameTheirApplicationAndFile) {
    std::vector<std::string> got;
    for (const Tuple& t : registry.GetTranslations(Tuple({"en", "MainMenu", "Quit", ""}))) {
        got.push_back(t[0].StringValue() + " " + t[4].StringValue() + " " + t[5].StringValue());
    }
    EXPECT_EQ(got, (Lines{"de Quill Contents/Resources/de.lproj/MainMenu.strings",
                          "en Quill Contents/Resources/en.lproj/MainMenu.strings",
                          "fr Quill Contents/Resources/fr.lproj/MainMenu.strings",
                          "de Tally Contents/Resources/de.lproj/MainMenu.strings"}));
    // A row's own application only: the rows of the full lookup that name it.
    const Tuple tallyQuit = registry.Find("de", "Tally beenden").front();
    std::vector<std::string> own, fromAll;
    for (const Tuple& t : registry.GetOwnTranslations(tallyQuit))
        own.push_back(t[0].StringValue() + " " + t[4].StringValue() + " " + t[3].StringValue());
    for (const Tuple& t : registry.GetTranslations(tallyQuit)) {
        if (t[4].StringValue() == "Tally")
            fromAll.push_back(t[0].StringValue() + " " + t[4].StringValue() + " " +
                              t[3].StringValue());
    }
    EXPECT_EQ(own, fromAll);
    EXPECT_EQ(own, Lines{"de Tally Tally beenden"});
    const auto found = registry.Find("de", "Ende");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[2][4].StringValue(), "Tally");
    EXPECT_EQ(found[2][5].StringValue(), "Contents/Resources/de.lproj/Other.strings");
}

// A lookup takes the key as written: a key that differs only in letter case is another string,
// in a table read tolerantly (which keeps both spellings) and in one read strictly (which merges
// them, but is looked up by the spelling it kept); it stays within reach as a similar key.
TEST_F(TranslatedAppsTest, ALookupTakesTheKeyAsWritten) {
    const auto viewer = app(mDir.Path(), "Viewer.app",
                            {{"en.lproj", {{"Preview", "Preview"}, {"preview", "preview"}}},
                             {"it.lproj", {{"Preview", "Anteprima"}, {"preview", "anteprima"}}},
                             {"fr.lproj", {{"PREVIEW", "Aperçu"}}}});
    const auto strict =
        app(mDir.Path(), "Quill.app",
            {{"de.lproj", {{"Close", "Schließen"}}}, {"fr.lproj", {{"CLOSE", "FERMER"}}}});
    for (bool tolerant : {true, false}) {
        SCOPED_TRACE(tolerant ? "tolerant" : "strict");
        TranslatedApps registry;
        registry.Tolerant = tolerant;
        registry.AddDir(item(strict));
        if (tolerant)
            registry.AddDir(item(viewer));
        const struct {
            Tuple row;
            bool similar;
            Lines expected;
        } cases[] = {
            {Tuple({"de", "MainMenu", "Close", ""}), false, {"de MainMenu Close Schließen"}},
            {Tuple({"de", "MainMenu", "CLOSE", ""}), false, {"fr MainMenu CLOSE FERMER"}},
            {Tuple({"de", "MainMenu", "close", ""}), false, {}},
            {Tuple({"de", "MainMenu", "close", ""}),
             true,
             {"de MainMenu Close Schließen", "fr MainMenu CLOSE FERMER"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.row[2].StringValue());
            EXPECT_EQ(rows(registry.GetTranslations(c.row, c.similar)), c.expected);
        }
        if (!tolerant)
            continue;
        EXPECT_EQ(rows(registry.GetTranslations(Tuple({"en", "MainMenu", "Preview", ""}))),
                  (Lines{"en MainMenu Preview Preview", "it MainMenu Preview Anteprima"}));
        EXPECT_EQ(rows(registry.GetTranslations(Tuple({"en", "MainMenu", "preview", ""}))),
                  (Lines{"en MainMenu preview preview", "it MainMenu preview anteprima"}));
        EXPECT_EQ(rows(registry.Find("it", "anteprima")),
                  (Lines{"it MainMenu Preview Anteprima", "it MainMenu preview anteprima"}));
    }
}

// gettext messages: the row shows the msgctxt as its context and the msgid as its key, and a
// lookup finds the message of that msgctxt and msgid only, across text domains, never one whose
// msgid differs in letter case ("Close" and net-tools' "CLOSE", "Quit" and gnupg's "quit").
TEST_F(TranslatedAppsTest, AGettextLookupFindsTheMessageOfItsContextAndKeyOnly) {
    const fs::path root = mDir / "locale";
    const std::string stock = std::string("Stock label") + '\x04';
    const auto mo = fixtures::MoBytes;
    fixtures::WriteFile(root / "de/LC_MESSAGES/gtk30.mo", mo({{"Close", "Schließen"},
                                                              {"Quit", "Beenden"},
                                                              {stock + "_Cancel", "Abbrechen"},
                                                              {"_Cancel", "Verwerfen"}}));
    fixtures::WriteFile(root / "fr/LC_MESSAGES/gtk30.mo",
                        mo({{"Close", "Fermer"}, {stock + "_Cancel", "_Annuler"}}));
    fixtures::WriteFile(root / "de/LC_MESSAGES/net-tools.mo", mo({{"CLOSE", "CLOSE"}}));
    fixtures::WriteFile(root / "de/LC_MESSAGES/gnupg2.mo",
                        mo({{"quit", "quit"}, {"_Cancel", "Abbrechen"}}));
    TranslatedApps registry;
    registry.OnlyLangs = LanguageSettings::ToBoolDict({"de", "fr"});
    registry.AddDir(item(root));

    // "lang app context|key value", so that an empty context shows.
    auto shown = [](const std::vector<Tuple>& tuples) {
        Lines out;
        for (const Tuple& t : tuples)
            out.push_back(t[0].StringValue() + " " + t[4].StringValue() + " " + t[1].StringValue() +
                          "|" + t[2].StringValue() + " " + t[3].StringValue());
        return out;
    };
    const std::vector<Tuple> stockCancel = registry.Find("de", "Abbrechen");
    ASSERT_EQ(shown(stockCancel),
              (Lines{"de gnupg2 |_Cancel Abbrechen", "de gtk30 Stock label|_Cancel Abbrechen"}));
    const struct {
        const char* name;
        Tuple row;
        Lines expected;
    } cases[] = {
        {"a found message",
         registry.Find("de", "Schließen").front(),
         {"de gtk30 |Close Schließen", "fr gtk30 |Close Fermer"}},
        {"typed without a context",
         Tuple({"de", "messages", "Close", ""}),
         {"de gtk30 |Close Schließen", "fr gtk30 |Close Fermer"}},
        {"CLOSE", Tuple({"de", "messages", "CLOSE", ""}), {"de net-tools |CLOSE CLOSE"}},
        {"Quit", Tuple({"de", "messages", "Quit", ""}), {"de gtk30 |Quit Beenden"}},
        {"quit", Tuple({"de", "messages", "quit", ""}), {"de gnupg2 |quit quit"}},
        {"a found message of a context",
         stockCancel[1],
         {"de gtk30 Stock label|_Cancel Abbrechen", "fr gtk30 Stock label|_Cancel _Annuler"}},
        {"a found message without one",
         stockCancel[0],
         {"de gnupg2 |_Cancel Abbrechen", "de gtk30 |_Cancel Verwerfen"}},
        {"typed with a context",
         Tuple({"de", "Stock label", "_Cancel", ""}),
         {"de gtk30 Stock label|_Cancel Abbrechen", "fr gtk30 Stock label|_Cancel _Annuler"}},
        {"another context", Tuple({"de", "Other", "_Cancel", ""}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Tuple> got = registry.GetTranslations(c.row);
        LanguageSettings::SortTranslations(got, "de");
        EXPECT_EQ(shown(got), c.expected);
    }
    // A message's own application only, as exports pair it.
    EXPECT_EQ(
        shown(registry.GetOwnTranslations(stockCancel[1])),
        (Lines{"de gtk30 Stock label|_Cancel Abbrechen", "fr gtk30 Stock label|_Cancel _Annuler"}));
    // Similar keys: the msgid in every msgctxt.
    EXPECT_EQ(registry.GetTranslations(stockCancel[0], true).size(), 4u);
    // A search finds a message by its msgid or its msgctxt, in every mode; no term finds the
    // character that parts them.
    SearchOptions exact;
    exact.Mode = SearchOptions::Match::Exact;
    exact.In = SearchOptions::Scope::KeysOnly;
    EXPECT_EQ(shown(registry.Find("de", "_Cancel", exact)),
              (Lines{"de gnupg2 |_Cancel Abbrechen", "de gtk30 Stock label|_Cancel Abbrechen",
                     "de gtk30 |_Cancel Verwerfen"}));
    EXPECT_EQ(shown(registry.Find("de", "Stock label", exact)),
              (Lines{"de gtk30 Stock label|_Cancel Abbrechen"}));
    EXPECT_TRUE(registry.Find("de", "label\x04_Cancel").empty());
    EXPECT_TRUE(registry.Find("de", "\x04").empty());
}

// Qt messages show their Qt context; a source text that a context repeats with other comments is
// shown as the source text, in the translations and in the source texts alike, never with the
// character that joins the comment to it in the table.
TEST_F(TranslatedAppsTest, QtRowsShowTheirContextAndSourceText) {
    fixtures::QmFile qm;
    qm.Messages = {{"QMenu", "Open", "verb", {"Öffnen"}},
                   {"QMenu", "Open", "adjective", {"Offen"}},
                   {"QDialog", "Cancel", "", {"Abbrechen"}}};
    fixtures::WriteFile(mDir / "qt/qtbase_de.qm", qm.Bytes());
    TranslatedApps registry;
    registry.AddDir(item(mDir / "qt"));
    Lines got;
    for (const char* lang : {"de", "en"}) {
        for (const Tuple& t : registry.Find(lang, ""))
            got.push_back(t[0].StringValue() + " " + t[1].StringValue() + "|" + t[2].StringValue() +
                          " " + t[3].StringValue());
    }
    EXPECT_EQ(got,
              (Lines{"de QMenu|Open Öffnen", "de QMenu|Open Offen", "de QDialog|Cancel Abbrechen",
                     "en QMenu|Open Open", "en QMenu|Open Open", "en QDialog|Cancel Cancel"}));
    EXPECT_EQ(rows(registry.GetTranslations(registry.Find("de", "Abbrechen").front())),
              (Lines{"de QDialog Cancel Abbrechen", "en QDialog Cancel Cancel"}));
}

TEST_F(TranslatedAppsTest, AnEmptyRegistryFindsNothing) {
    TranslatedApps registry;
    EXPECT_TRUE(registry.Find("en", "").empty());
    EXPECT_TRUE(registry.GetTranslations(Tuple({"en", "MainMenu", "Quit", "Quit"})).empty());
    fixtures::MakeBundle(mDir.Path(), "Empty.app");
    registry.AddDir(item(mDir / "Empty.app"));
    EXPECT_EQ(registry.Count(), 1);
    EXPECT_TRUE(registry.Find("en", "").empty());
}

// Importing only reads: a bundle without write permission imports, and no file's bytes or
// modification time change.
TEST_F(TranslatedAppsTest, BundlesAreOnlyRead) {
    const auto b = app(mDir.Path(), "Quill.app",
                       {{"en.lproj", {{"Save", "Save"}}}, {"de.lproj", {{"Save", "Sichern"}}}});
    fixtures::AddResource(b, "Base.lproj", "MainMenu.nib",
                          fixtures::NibArchive({{"Quit", "Quit"}}));
    fixtures::AddResource(b, "Base.lproj", "Window.nib/keyedobjects.nib",
                          fixtures::NibArchive({{"Close", "Close"}}));
    fixtures::AddResource(b, "fr.lproj", "MainMenu.strings",
                          fixtures::StringsBinary({{"Save", "Enregistrer"}}));
    fixtures::AddTopResource(b, "Localizable.loctable",
                             fixtures::Loctable({"it"}, {{"it", {{"Save", "Salva"}}}}));
    fixtures::AddTopResource(b, "Broken.loctable", "damaged");
    const auto before = fixtures::SnapshotTree(b);
    fixtures::SetTreeWritable(b, false);
    TranslatedApps registry;
    registry.AddDir(item(b));
    registry.AddDir(item(b / "Contents/Resources/de.lproj"));
    fixtures::SetTreeWritable(b, true);
    EXPECT_EQ(registry.GetTranslations(Tuple({"en", "MainMenu", "Save", ""})).size(), 3u);
    EXPECT_EQ(registry.Find("it", "salva").size(), 1u);
    EXPECT_EQ(fixtures::SnapshotTree(b), before);
    EXPECT_EQ(before.size(), 8u);
}

// A bundle with one file of every kind that the strict readers reject, beside files they read.
class TolerantImportTest : public TranslatedAppsTest {
  protected:
    void SetUp() override {
        TranslatedAppsTest::SetUp();
        mBundle = fixtures::MakeBundle(mDir / "Apps", "Adium.app");
        const auto& b = mBundle;
        fixtures::AddResource(b, "en.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Open", "Open"}}));
        fixtures::AddResource(b, "en.lproj", "InfoPlist.strings",
                              "CFBundleName = Adium;\nNSHumanReadableCopyright = \"© Adium\";\n");
        fixtures::AddResource(b, "en.lproj", "MainMenu.strings",
                              fixtures::StringsText({{"Quit", "Exit"}, {"Close", "Close"}}));
        fixtures::AddResource(b, "Base.lproj", "MainMenu.nib",
                              fixtures::NibArchive({{"Quit", "Quit"}}));
        mBrokenNib = fixtures::AddResource(b, "Base.lproj", "Broken.nib", "bplist00 damaged");
        mBadText =
            fixtures::AddResource(b, "de.lproj", "Bad.strings", "\"a\" = \"b\" \"c\" = \"d\";");
        fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Open", "Öffnen"}}));
        fixtures::AddResource(b, "fr.lproj", "Localizable.strings",
                              "\xEF\xBB\xBF\n" + fixtures::XmlPlist(fixtures::PlistNode::Dict(
                                                     {{"Open", PlistNode::String("Ouvrir")}})));
        mMissing = b / "Contents/Resources/fr.lproj/Missing.strings";
        fs::create_symlink(mDir / "nowhere", mMissing);
        mBrokenTable = fixtures::AddTopResource(b, "Broken.loctable", "damaged");
        // Its "de" is no dictionary: nothing of it is read, "it" included.
        mHalfTable = fixtures::AddTopResource(
            b, "Half.loctable",
            fixtures::XmlPlist(PlistNode::Dict(
                {{"LocProvenance",
                  PlistNode::Dict({{"it", PlistNode::Int(1)}, {"de", PlistNode::Int(1)}})},
                 {"it", PlistNode::Dict({{"Save", PlistNode::String("Salva")}})},
                 {"de", PlistNode::String("not a table")}})));
        fixtures::AddTopResource(b, "Good.loctable",
                                 fixtures::Loctable({"es"}, {{"es", {{"Save", "Guardar"}}}}));
    }

    using PlistNode = fixtures::PlistNode;
    fs::path mBundle, mBrokenNib, mBadText, mMissing, mBrokenTable, mHalfTable;
};

TEST_F(TolerantImportTest, UnreadableFilesAreSkippedListedAndLoggedTheRestImports) {
    TranslatedApps registry;
    registry.OnlyLangs = nullptr;
    registry.Tolerant = true;
    registry.AddDir(item(mBundle));
    EXPECT_EQ(names(registry), Lines{"Adium"});

    // In the order met: Resources lists Base.lproj, the tables, then de, en and fr.
    const std::vector<SkippedFile>& skipped = registry.LastSkipped();
    ASSERT_EQ(skipped.size(), 5u);
    const fs::path expectedPaths[] = {mBrokenNib, mBrokenTable, mHalfTable, mBadText, mMissing};
    for (std::size_t i = 0; i < skipped.size(); ++i) {
        EXPECT_EQ(skipped[i].Path, expectedPaths[i].string());
        EXPECT_EQ(skipped[i].Bundle, mBundle.string());
    }
    EXPECT_EQ(skipped[0].Reason.rfind("Binary property list: ", 0), 0u) << skipped[0].Reason;
    EXPECT_EQ(skipped[1].Reason, "Can't open");
    EXPECT_EQ(skipped[2].Reason, "The \"de\" entry is String, not a dictionary");
    EXPECT_EQ(skipped[3].Reason, "Syntax error at pos 12, line 1, column 11: \"c\" = \"d\";");
    EXPECT_EQ(skipped[4].Reason,
              "Can't read file: " + mMissing.string() + " (No such file or directory)");

    // Each skipped file is one log entry "reason [path]"; the conflict between Base.lproj and
    // en.lproj is one more, and the first value stays.
    const auto& log = Debugging::AllMessages();
    ASSERT_EQ(log.size(), 6u);
    const std::size_t order[] = {0, 1, 2, 3, 5};
    for (std::size_t i = 0; i < skipped.size(); ++i) {
        EXPECT_EQ(log[order[i]].rfind(skipped[i].Reason + " [" + skipped[i].Path + "]", 0), 0u)
            << log[order[i]];
    }
    EXPECT_EQ(log[4], "Conflicting values for same key \"Quit\": <Exit> vs <Quit> [" +
                          (mBundle / "Contents/Resources/en.lproj/MainMenu.strings").string() +
                          "]");
    EXPECT_EQ(Debugging::ErrorsCount(), 6);

    EXPECT_EQ(rows(registry.Find("en", "")),
              (Lines{"en MainMenu Quit Quit", "en MainMenu Close Close",
                     "en InfoPlist CFBundleName Adium",
                     "en InfoPlist NSHumanReadableCopyright © Adium", "en Localizable Open Open"}));
    EXPECT_EQ(rows(registry.GetTranslations(Tuple({"en", "Localizable", "Open", ""}))),
              (Lines{"en Localizable Open Open", "de Localizable Open Öffnen",
                     "fr Localizable Open Ouvrir"}));
    EXPECT_EQ(rows(registry.Find("es", "")), Lines{"es Good.loctable Save Guardar"});
    EXPECT_TRUE(registry.Find("it", "").empty());

    // The next import starts a new list.
    registry.AddDir(item(app("Clean.app")));
    EXPECT_TRUE(registry.LastSkipped().empty());
}

// The damaged interface is passed over in silence, the damaged table logged, and the table of the
// wrong shape ends the import.
TEST_F(TolerantImportTest, StrictImportOfTheSameBundleStopsAtTheFirstBadFile) {
    TranslatedApps registry;
    EXPECT_FALSE(registry.Tolerant);
    try {
        registry.AddDir(item(mBundle));
        FAIL() << "no exception";
    } catch (const IllegalCastException& e) {
        EXPECT_EQ(e.Message(), "The \"de\" entry is String, not a dictionary");
        EXPECT_EQ(e.Where, mHalfTable.string());
    }
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_TRUE(registry.LastSkipped().empty());
    EXPECT_EQ(Debugging::AllMessages(), Lines{"Can't open [" + mBrokenTable.string() + "]"});
}

TEST_F(TolerantImportTest, AFolderOfBundlesListsTheSkippedFilesOfEach) {
    const auto other = fixtures::MakeBundle(mDir / "Apps", "Beta.app");
    const auto bad = fixtures::AddResource(other, "de.lproj", "X.strings", "a = b c");
    TranslatedApps registry;
    registry.Tolerant = true;
    registry.AddDir(item(mDir / "Apps"));
    EXPECT_EQ(names(registry), (Lines{"Adium", "Beta"}));
    ASSERT_EQ(registry.LastSkipped().size(), 6u);
    EXPECT_EQ(registry.LastSkipped()[4].Bundle, mBundle.string());
    EXPECT_EQ(registry.LastSkipped()[5].Bundle, other.string());
    EXPECT_EQ(registry.LastSkipped()[5].Path, bad.string());
}

// A front end learns which bundle loads, and is called back while each one loads, so that it can
// keep its window painted.
TEST_F(TranslatedAppsTest, ReportsProgressBundleByBundleAndWhileLoading) {
    app(mDir.Path(), "Alpha", {{"en.lproj", {{"a", "A"}}}, {"de.lproj", {{"a", "Ä"}}}});
    app(mDir.Path(), "Beta", {{"en.lproj", {{"b", "B"}}}});
    TranslatedApps apps;
    Lines events;
    apps.Progress = [&](const FileItem& bundle, int index, int count) {
        events.push_back(bundle.Name() + " " + std::to_string(index) + "/" + std::to_string(count));
    };
    apps.Working = [&] { events.push_back("working"); };
    apps.AddDir(item(mDir.Path()));
    EXPECT_EQ(events, (Lines{"Alpha 1/2", "working", "working", "Beta 2/2", "working"}));
}

// Stopping ends an import between two bundles without an error: what was read stays registered
// and searchable, and the next import starts afresh.
TEST_F(TranslatedAppsTest, AStoppedImportKeepsTheBundlesReadBeforeIt) {
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        app(mDir.Path(), name, {{"en.lproj", {{"Open", std::string("Open ") + name}}}});
    TranslatedApps apps;
    int asked = 0;
    apps.Stopping = [&] { return ++asked > 2; };
    apps.AddDir(item(mDir.Path()));
    EXPECT_TRUE(apps.LastStopped());
    ASSERT_EQ(apps.Count(), 2);
    EXPECT_EQ(apps.Find("en", "open").size(), 2u);
    apps.Stopping = nullptr;
    apps.AddDir(item(mDir.Path()));
    EXPECT_FALSE(apps.LastStopped());
    EXPECT_EQ(apps.Count(), 3);
}

}  // namespace
}  // namespace verbarium
