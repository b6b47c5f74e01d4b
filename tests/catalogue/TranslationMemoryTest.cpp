#include "catalogue/views/TranslationMemory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/store/CatalogueCache.h"
#include "catalogue/views/MemoryIndexFile.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Four applications saying "Open Recent" under four keys, with their toolkits' marks; one of them
// shouts it, which is another wording.
class TranslationMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto bundle = [&](const std::string& name, const Entries& en, const Entries& de) {
            const auto b = fixtures::MakeBundle(mDir.Path(), name + ".app");
            fixtures::AddResource(b, "en.lproj", "Localizable.strings", fixtures::StringsText(en));
            fixtures::AddResource(b, "de.lproj", "Localizable.strings", fixtures::StringsText(de));
            mApps.AddDir(FileItem::FromPath(b.string()));
        };
        bundle("Editor",
               {{"open-recent", "Open _Recent"}, {"save-pdf", "Save the document as PDF"}},
               {{"open-recent", "Zuletzt geöffnet"}, {"save-pdf", "Dokument als PDF sichern"}});
        bundle("Mail", {{"abc-12.title", "Open Recent\u2026"}},
               {{"abc-12.title", "Zuletzt geöffnet …"}});
        bundle("Notes", {{"menu.open", "Open &Recent"}}, {{"menu.open", "Zuletzt geöffnet"}});
        bundle("Shout", {{"OPEN", "OPEN RECENT"}}, {{"OPEN", "ZULETZT"}});
    }

    // Each group as "lang count value (apps)".
    static std::vector<std::string> shown(const std::vector<TranslationVariant>& groups) {
        std::vector<std::string> out;
        for (const TranslationVariant& g : groups) {
            std::string apps;
            for (const std::string& a : g.Apps)
                apps += (apps.empty() ? "" : ", ") + a;
            out.push_back(g.Lang + " " + std::to_string(g.Apps.size()) + " " + g.Value + " (" +
                          apps + ")");
        }
        return out;
    }

    fixtures::TempDir mDir;
    TranslatedApps mApps;
};

TEST_F(TranslationMemoryTest, TheSameWordingUnderAnyKeyMeetsItsTranslations) {
    const TranslationMemory memory(mApps.Snapshot(), "en");
    using Lines = std::vector<std::string>;
    const Lines openRecent = {"en 1 Open _Recent (Editor)", "en 1 Open Recent\u2026 (Mail)",
                              "en 1 Open &Recent (Notes)", "de 2 Zuletzt geöffnet (Editor, Notes)",
                              "de 1 Zuletzt geöffnet … (Mail)"};
    for (const char* asked : {"Open Recent", "Open _Recent", "Open Recent...", "open  Recent"}) {
        SCOPED_TRACE(asked);
        if (std::string(asked) == "open  Recent")
            EXPECT_TRUE(memory.Exact(asked).empty());  // letter case counts
        else
            EXPECT_EQ(shown(memory.Exact(asked)), openRecent);
    }
    EXPECT_EQ(shown(memory.Exact("OPEN RECENT")),
              (Lines{"en 1 OPEN RECENT (Shout)", "de 1 ZULETZT (Shout)"}));
}

// With targets chosen, the search language still comes first: a lookup keeps the code it is
// filtered by for as long as it looks.
TEST_F(TranslationMemoryTest, TheSearchLanguageComesFirstWhateverTheTargets) {
    mApps.OnlyLangs = std::make_shared<Dictionary>();
    mApps.OnlyLangs->SetValue("de", true);
    const TranslationMemory memory(mApps.Snapshot(), "en");
    EXPECT_EQ(shown(memory.Exact("OPEN RECENT")),
              (std::vector<std::string>{"en 1 OPEN RECENT (Shout)", "de 1 ZULETZT (Shout)"}));
}

TEST_F(TranslationMemoryTest, SimilarWordingsComeWithTheirScoreAndTranslations) {
    const TranslationMemory memory(mApps.Snapshot(), "en");
    const auto matches = memory.Similar("Save the document as PDF file");
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches.front().Source, "Save the document as PDF");
    EXPECT_GE(matches.front().Score, 70);
    EXPECT_LT(matches.front().Score, 100);
    EXPECT_EQ(shown(matches.front().Translations),
              (std::vector<std::string>{"en 1 Save the document as PDF (Editor)",
                                        "de 1 Dokument als PDF sichern (Editor)"}));
    EXPECT_TRUE(memory.Similar("Something else entirely").empty());
    // The same wording is the best match there is.
    EXPECT_EQ(memory.Similar("Open Recent").front().Score, 100);
}

// The application filter holds for similar wordings too: a wording only hidden applications have
// is left out, and the others' translations and entries are those of the applications shown.
TEST_F(TranslationMemoryTest, SimilarWordingsKeepToTheApplicationFilter) {
    const TranslationMemory memory(mApps.Snapshot(), "en");
    struct Case {
        std::vector<std::string> hidden;
        std::vector<std::string> translations;  // of "Open Recent" as the best match
        std::size_t entries;
    };
    const std::vector<Case> cases = {
        {{},
         {"en 1 Open _Recent (Editor)", "en 1 Open Recent\u2026 (Mail)",
          "en 1 Open &Recent (Notes)", "de 2 Zuletzt geöffnet (Editor, Notes)",
          "de 1 Zuletzt geöffnet … (Mail)"},
         3},
        {{"Editor", "Notes"},
         {"en 1 Open Recent\u2026 (Mail)", "de 1 Zuletzt geöffnet … (Mail)"},
         1},
        {{"*"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden.empty() ? "no filter" : c.hidden.front());
        AppFilter filter;
        filter.Hidden = c.hidden;
        const auto matches = memory.Similar("Open Recent", 70, 20, filter);
        const auto entries = memory.SimilarEntries("Open Recent", 70, 20, filter);
        if (c.translations.empty()) {
            EXPECT_TRUE(matches.empty());
            EXPECT_TRUE(entries.empty());
            continue;
        }
        ASSERT_FALSE(matches.empty());
        EXPECT_EQ(shown(matches.front().Translations), c.translations);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front().Entries.Count(), c.entries);
    }
    // Asked for the others only, the same answers without the text's own wording, which still
    // takes its place among the limit.
    for (const std::size_t limit : {std::size_t{1}, std::size_t{2}, std::size_t{20}}) {
        SCOPED_TRACE(limit);
        std::vector<std::string> all;
        for (const auto& m : memory.Similar("Open Recent", 50, limit)) {
            if (m.Source != "Open _Recent")  // the text's own wording, as Editor writes it
                all.push_back(std::to_string(m.Score) + " " + m.Source);
        }
        std::vector<std::string> others;
        for (const auto& m : memory.Similar("Open Recent", 50, limit, {}, true))
            others.push_back(std::to_string(m.Score) + " " + m.Source);
        EXPECT_EQ(others, all);
    }
    // Hidden in the filter, the only application with a wording takes it away.
    AppFilter noEditor;
    noEditor.Hidden = {"Editor"};
    EXPECT_TRUE(memory.Similar("Save the document as PDF file", 70, 20, noEditor).empty());
}

// One memory per snapshot and language, made at the first lookup; an import makes the next one,
// which knows the new strings. A string with no source-language text is known by its key.
TEST_F(TranslationMemoryTest, KeptPerSnapshotAndMadeAgainAfterAnImport) {
    const auto first = TranslationMemory::Of(mApps.Snapshot(), "en");
    EXPECT_EQ(TranslationMemory::Of(mApps.Snapshot(), "en"), first);
    EXPECT_NE(TranslationMemory::Of(mApps.Snapshot(), "de"), first);

    const auto b = fixtures::MakeBundle(mDir.Path(), "Keyed.app");
    fixtures::AddResource(b, "en.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open Recent", ""}}));
    fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open Recent", "Zuletzt benutzt"}}));
    mApps.AddDir(FileItem::FromPath(b.string()));
    const auto next = TranslationMemory::Of(mApps.Snapshot(), "en");
    EXPECT_NE(next, first);
    const std::vector<std::string> groups = shown(next->Exact("Open Recent"));
    EXPECT_NE(std::find(groups.begin(), groups.end(), "de 1 Zuletzt benutzt (Keyed)"),
              groups.end());
    EXPECT_TRUE(shown(first->Exact("Open Recent")).size() < groups.size());
}

// A table a catalogue ships only in translation, keyed by its English text, is known by its keys:
// its strings meet the same wording elsewhere, and their translations come with them.
TEST_F(TranslationMemoryTest, TablesWithoutTheSourceLanguageAreKnownByTheirKeys) {
    const auto b = fixtures::MakeBundle(mDir.Path(), "Viewer.app");
    fixtures::AddResource(b, "en.lproj", "Localizable.strings",
                          fixtures::StringsText({{"close", "Close"}}));
    fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"close", "Schließen"}}));
    fixtures::AddResource(b, "de.lproj", "Menu.strings",
                          fixtures::StringsText({{"Open Recent", "Zuletzt verwendet"}}));
    fixtures::AddResource(b, "fr.lproj", "Menu.strings",
                          fixtures::StringsText({{"Open Recent", "Ouvrir récent"},
                                                 {"Save the document as PDF", "Enregistrer"}}));
    mApps.AddDir(FileItem::FromPath(b.string()));
    const TranslationMemory memory(mApps.Snapshot(), "en");
    const std::vector<std::string> groups = shown(memory.Exact("Open Recent"));
    for (const char* line : {"de 1 Zuletzt verwendet (Viewer)", "fr 1 Ouvrir récent (Viewer)",
                             "de 2 Zuletzt geöffnet (Editor, Notes)"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(std::find(groups.begin(), groups.end(), line), groups.end());
    }
    // The table with a source language is read by its values, not its keys.
    EXPECT_TRUE(memory.Exact("close").empty());
    EXPECT_FALSE(memory.Exact("Close").empty());
}

// The indexes go with the catalogue cache: the next memory of the same tables, in another run,
// reads them instead of making them; a file that is damaged, of other tables or not a file of
// the cache's own is made again, with the same answers.
TEST_F(TranslationMemoryTest, IndexesAreKeptWithTheCatalogueCache) {
    const std::filesystem::path cache = mDir.Path() / "cache";
    const auto answers = [&] {
        TranslatedApps apps;
        apps.CacheFolder = cache;
        for (const char* name : {"Editor", "Mail", "Notes", "Shout"})
            apps.AddDir(FileItem::FromPath((mDir.Path() / (std::string(name) + ".app")).string()));
        const TranslationMemory memory(apps.Snapshot(), "en");
        std::vector<std::string> out = shown(memory.Exact("Open Recent"));
        for (const std::string& line : shown(memory.Exact("Save the document as PDF")))
            out.push_back(line);
        for (const auto& m : memory.Similar("Save the document as PDF file"))
            out.push_back(std::to_string(m.Score) + " " + m.Source);
        return out;
    };
    const std::filesystem::path file = MemoryIndexFile::FileFor(cache, "en");
    const auto inode = [&] {
        struct stat st {};
        return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_ino : 0;
    };
    const std::vector<std::string> expected = answers();
    ASSERT_GE(expected.size(), 8u);
    const ino_t written = inode();
    ASSERT_NE(written, 0u);
    EXPECT_EQ(answers(), expected);
    EXPECT_EQ(inode(), written) << "read again, not made again";

    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::filesystem::path elsewhere = mDir.Path() / "elsewhere";
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const std::vector<Case> cases = {
        {"cut short", [&] { std::filesystem::resize_file(file, bytes.size() / 2); }},
        {"a byte changed",
         [&] {
             std::string changed = bytes;
             changed[changed.size() - 3] ^= 0x5A;
             std::ofstream(file, std::ios::binary) << changed;
         }},
        {"another version",
         [&] {
             std::string changed = bytes;
             changed[8] ^= 0x01;
             std::ofstream(file, std::ios::binary) << changed;
         }},
        {"a link to another file",
         [&] {
             std::ofstream(elsewhere) << "not the cache's";
             std::filesystem::remove(file);
             std::filesystem::create_symlink(elsewhere, file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        EXPECT_EQ(answers(), expected);
        EXPECT_NE(inode(), 0u) << "replaced by a sound file";
        EXPECT_EQ(std::filesystem::file_size(file), bytes.size());
    }
    std::ifstream link(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(link), {}), "not the cache's");

    // Other tables: the file of the old ones is not taken.
    fixtures::AddResource(mDir.Path() / "Mail.app", "en.lproj", "Localizable.strings",
                          fixtures::StringsText({{"abc-12.title", "Open Recent\u2026"},
                                                 {"abc-13.title", "Save the document as PDF"}}));
    const std::vector<std::string> changed = answers();
    EXPECT_NE(
        std::find(changed.begin(), changed.end(), "en 2 Save the document as PDF (Editor, Mail)"),
        changed.end());
    EXPECT_GE(CatalogueCache::Forget(cache), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace verbarium
