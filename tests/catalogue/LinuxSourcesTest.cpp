// Importing the translations of a Linux system: locale trees, Qt and desktop-entry folders, single
// files, and what the registry makes of them.
#include "catalogue/imports/LinuxSources.h"

#include <gtest/gtest.h>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/views/LanguageSettings.h"
#include "platform/Exceptions.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesLinux.h"

#ifdef VERBARIUM_HAVE_BENCH_CORPUS
#include "CorpusWriter.h"
#endif

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using fixtures::MoFile;
using fixtures::MoHeader;
using fixtures::WriteFile;
using Lines = std::vector<std::string>;

std::shared_ptr<FileItem> item(const fs::path& path) {
    return FileItem::FromPath(path.string());
}

std::string mo(std::vector<fixtures::MoMessage> messages) {
    MoFile f;
    f.Messages = {{"", MoHeader()}};
    for (auto& m : messages)
        f.Messages.push_back(std::move(m));
    return f.Bytes();
}

// "lang app key value" per row.
Lines rows(const std::vector<Tuple>& tuples) {
    Lines out;
    for (const Tuple& t : tuples)
        out.push_back(t[0].StringValue() + " " + t[4].StringValue() + " " + t[2].StringValue() +
                      " " + t[3].StringValue());
    return out;
}

// A locale tree of two domains in three languages, with the pseudo-languages beside them.
void writeTree(const fs::path& root) {
    WriteFile(root / "de/LC_MESSAGES/gtk30.mo",
              mo({{"Cancel", "Abbrechen"}, {"_Open", "_Öffnen"}}));
    WriteFile(root / "fr/LC_MESSAGES/gtk30.mo", mo({{"Cancel", "Annuler"}}));
    WriteFile(root / "de/LC_MESSAGES/nautilus.mo",
              mo({{"Cancel", "Abbrechen"}, {"cancel", "abbrechen"}}));
    WriteFile(root / "sr@latin/LC_MESSAGES/nautilus.mo", mo({{"Cancel", "Otkaži"}}));
    WriteFile(root / "en@quot/LC_MESSAGES/nautilus.mo", mo({{"Cancel", "“Cancel”"}}));
    WriteFile(root / "ja/LC_MESSAGES/gtk30.mo", mo({{"Cancel", "キャンセル"}}));
    // A codeset variant of a language already read: its messages do not replace the first.
    WriteFile(root / "ja.euc-jp/LC_MESSAGES/gtk30.mo", mo({{"Cancel", "取消"}, {"Quit", "終了"}}));
}

TEST(LinuxSourcesTest, ALocaleTreeBecomesOneCatalogueForEachDomainThatLookupsCross) {
    fixtures::TempDir dir;
    writeTree(dir.Path());
    ASSERT_TRUE(LinuxSources::Holds(*item(dir.Path())));
    TranslatedApps apps;
    apps.AddDir(item(dir.Path()));
    ASSERT_EQ(apps.Count(), 2);
    EXPECT_EQ(apps.App(0)->AppName, "gtk30");
    EXPECT_EQ(apps.App(1)->AppName, "nautilus");
    EXPECT_EQ(apps.Languages(), (Lines{"de", "en", "fr", "ja", "sr_Latn"}));

    EXPECT_EQ(rows(apps.Find("de", "Abbrechen")),
              (Lines{"de gtk30 Cancel Abbrechen", "de nautilus Cancel Abbrechen",
                     "de nautilus cancel abbrechen"}));
    // The key is exact: "cancel" is another message; the base language shows the msgid.
    const auto cancel = apps.GetTranslations(apps.Find("de", "Abbrechen").front());
    EXPECT_EQ(rows(cancel), (Lines{"de gtk30 Cancel Abbrechen", "fr gtk30 Cancel Annuler",
                                   "ja gtk30 Cancel キャンセル", "en gtk30 Cancel Cancel",
                                   "de nautilus Cancel Abbrechen", "sr_Latn nautilus Cancel Otkaži",
                                   "en nautilus Cancel Cancel"}));
    EXPECT_EQ(rows(apps.Find("ja", "終了")), (Lines{"ja gtk30 Quit 終了"}));
    // The base language holds every msgid of a domain, also those only a later file has.
    EXPECT_EQ(rows(apps.Find("en", "")),
              (Lines{"en gtk30 Cancel Cancel", "en gtk30 _Open _Open", "en gtk30 Quit Quit",
                     "en nautilus Cancel Cancel", "en nautilus cancel cancel"}));
    // Results name the file each entry came from.
    EXPECT_EQ(cancel.front()[5].StringValue(), "de/LC_MESSAGES/gtk30.mo");
}

// With LoadOnly, the files of other languages wait on their catalogue until asked for; the
// answers are then what a full import gives.
TEST(LinuxSourcesTest, LanguagesNotAskedForWaitUntilLoaded) {
    fixtures::TempDir dir;
    writeTree(dir.Path());
    TranslatedApps all;
    all.AddDir(item(dir.Path()));
    TranslatedApps apps;
    apps.LoadOnly = LanguageSettings::TargetSet({"de"});
    apps.AddDir(item(dir.Path()));
    ASSERT_EQ(apps.Count(), 2);
    EXPECT_TRUE(apps.HasPendingLanguages());
    EXPECT_EQ(apps.Languages(), (Lines{"de", "en"}));
    EXPECT_EQ(rows(apps.Find("de", "Abbrechen")), rows(all.Find("de", "Abbrechen")));
    EXPECT_TRUE(apps.Find("fr", "Annuler").empty());

    apps.LoadLanguages(LanguageSettings::TargetSet({"fr", "sr-Latn"}));
    EXPECT_EQ(rows(apps.Find("fr", "Annuler")), Lines{"fr gtk30 Cancel Annuler"});
    EXPECT_EQ(apps.Languages(), (Lines{"de", "en", "fr", "sr_Latn"}));
    EXPECT_TRUE(apps.HasPendingLanguages());
    apps.LoadLanguages(nullptr);
    EXPECT_FALSE(apps.HasPendingLanguages());
    const Tuple cancel = all.Find("de", "Abbrechen").front();
    EXPECT_EQ(rows(apps.GetTranslations(cancel)).size(), rows(all.GetTranslations(cancel)).size());
    EXPECT_EQ(rows(apps.Find("ja", "終了")), rows(all.Find("ja", "終了")));
}

// A stopped import keeps the catalogues read before it; stopped reading of languages leaves the
// rest waiting, to be read at the next call.
TEST(LinuxSourcesTest, StoppingKeepsWhatWasReadAndLeavesTheRestWaiting) {
    fixtures::TempDir dir;
    writeTree(dir.Path());
    TranslatedApps apps;
    apps.LoadOnly = LanguageSettings::TargetSet({"de"});
    int asked = 0;
    apps.Stopping = [&] { return ++asked > 1; };
    apps.AddDir(item(dir.Path()));
    EXPECT_TRUE(apps.LastStopped());
    ASSERT_EQ(apps.Count(), 1);
    EXPECT_EQ(apps.App(0)->AppName, "gtk30");

    apps.Stopping = nullptr;
    apps.AddDir(item(dir.Path()));
    ASSERT_EQ(apps.Count(), 2);
    asked = 0;
    apps.Stopping = [&] { return ++asked > 1; };
    apps.LoadLanguages(nullptr);
    EXPECT_TRUE(apps.LastStopped());
    EXPECT_TRUE(apps.HasPendingLanguages());
    apps.Stopping = nullptr;
    apps.LoadLanguages(nullptr);
    EXPECT_FALSE(apps.LastStopped());
    EXPECT_FALSE(apps.HasPendingLanguages());
}

TEST(LinuxSourcesTest, ADamagedFileEndsItsCatalogueOnlyOrIsSkippedWhenTolerant) {
    fixtures::TempDir dir;
    writeTree(dir.Path());
    WriteFile(dir / "fr/LC_MESSAGES/nautilus.mo", "garbage");
    {
        TranslatedApps apps;
        EXPECT_THROW(apps.AddDir(item(dir.Path())), CustomException);
        ASSERT_EQ(apps.LastFailures().size(), 1u);
        EXPECT_EQ(apps.LastFailures()[0].File, (dir / "fr/LC_MESSAGES/nautilus.mo").string());
        EXPECT_EQ(apps.Count(), 1);
        EXPECT_EQ(apps.App(0)->AppName, "gtk30");
    }
    TranslatedApps apps;
    apps.Tolerant = true;
    apps.AddDir(item(dir.Path()));
    EXPECT_EQ(apps.Count(), 2);
    ASSERT_EQ(apps.LastSkipped().size(), 1u);
    EXPECT_NE(apps.LastSkipped()[0].Reason.find("too short"), std::string::npos);
}

// Catalogues are read side by side on the machine's cores, yet filed as one thread would file
// them: registered in order of name, their failures and skipped files listed in that order, and
// kept by the cache so that the next import gives the same.
TEST(LinuxSourcesTest, ManyDomainsReadSideBySideAreFiledInOrderOfName) {
    fixtures::TempDir dir;
    Lines names, damaged;
    for (int d = 0; d < 40; ++d) {
        const std::string name = "domain" + std::string(d < 10 ? "0" : "") + std::to_string(d);
        names.push_back(name);
        for (const char* lang : {"de", "fr", "ja"})
            WriteFile(dir / lang / "LC_MESSAGES" / (name + ".mo"),
                      mo({{"Cancel", std::string(lang) + " " + name}, {name, lang}}));
        if (d % 9 == 4) {
            WriteFile(dir / "fr/LC_MESSAGES" / (name + ".mo"), "garbage");
            damaged.push_back((dir / "fr/LC_MESSAGES" / (name + ".mo")).string());
        }
    }
    const auto appNames = [](const TranslatedApps& apps) {
        Lines out;
        for (std::int64_t i = 0; i < apps.Count(); ++i)
            out.push_back(apps.App(i)->AppName);
        return out;
    };
    {
        TranslatedApps apps;
        EXPECT_THROW(apps.AddDir(item(dir.Path())), CustomException);
        Lines failed;
        for (const ImportFailure& f : apps.LastFailures())
            failed.push_back(f.File);
        EXPECT_EQ(failed, damaged);
        EXPECT_EQ(apps.Count(), static_cast<std::int64_t>(names.size() - damaged.size()));
    }
    Lines first;
    for (int pass = 0; pass < 2; ++pass) {
        TranslatedApps apps;
        apps.Tolerant = true;
        apps.CacheFolder = (dir / "cache").string();
        apps.AddDir(item(dir.Path()));
        EXPECT_EQ(appNames(apps), names) << "pass " << pass;
        Lines skipped;
        for (const SkippedFile& f : apps.LastSkipped())
            skipped.push_back(f.Path);
        EXPECT_EQ(skipped, damaged) << "pass " << pass;
        const Lines found = rows(apps.Find("en", "Cancel"));
        EXPECT_EQ(found.size(), names.size()) << "pass " << pass;
        if (pass == 0)
            first = found;
        else
            EXPECT_EQ(found, first);
    }
}

TEST(LinuxSourcesTest, QtDesktopAndSingleFilesAreSourcesToo) {
    fixtures::TempDir dir;
    fixtures::QmFile qm;
    qm.Messages = {{"QDialog", "Cancel", "", {"Abbrechen"}}};
    WriteFile(dir / "qt/qtbase_de.qm", qm.Bytes());
    WriteFile(dir / "qt/qtbase_pt_BR.qm", qm.Bytes());
    WriteFile(dir / "apps/org.gnome.Nautilus.desktop",
              "[Desktop Entry]\nName=Files\nName[de]=Dateien\n");
    WriteFile(dir / "po/de.po", "msgid \"Cancel\"\nmsgstr \"Abbrechen\"\n");
    WriteFile(dir / "de/LC_MESSAGES/kio_qt.qm", qm.Bytes());
    WriteFile(dir / "Bundle.app/Contents/Info.plist", "<plist/>");

    struct Case {
        fs::path path;
        Lines apps;
        Lines languages;
    } const cases[] = {
        {dir / "qt", {"qtbase"}, {"de", "en", "pt_BR"}},
        {dir / "qt/qtbase_de.qm", {"qtbase"}, {"de", "en"}},
        {dir / "apps", {"org.gnome.Nautilus"}, {"de", "en"}},
        {dir / "po/de.po", {dir.Path().filename().string()}, {"de", "en"}},
        {dir / "de/LC_MESSAGES", {"kio_qt"}, {"de", "en"}},
    };
    for (const Case& c : cases) {
        TranslatedApps apps;
        apps.AddDir(item(c.path));
        Lines names;
        for (std::int64_t i = 0; i < apps.Count(); ++i)
            names.push_back(apps.App(i)->AppName);
        EXPECT_EQ(names, c.apps) << c.path;
        EXPECT_EQ(apps.Languages(), c.languages) << c.path;
    }
    // A folder that holds a bundle is a folder of bundles.
    EXPECT_FALSE(LinuxSources::Holds(*item(dir.Path())));
}

#ifdef VERBARIUM_HAVE_BENCH_CORPUS
// The benchmark's generated locale tree (msgfmt's layout from a writer of its own, contexts and
// plural forms among the messages): read strictly without a failure, and the same strings whether
// every language is read at once or de first and the others when asked for.
TEST(LinuxSourcesTest, GeneratedLocaleTreeReadsTheSameAtOnceAndLanguageByLanguage) {
    fixtures::TempDir dir;
    const auto totals = bench::WriteLocaleTree(dir / "locale", 1, 4);
    const auto tree = FileItem::FromPath((dir / "locale").string());

    TranslatedApps all;
    all.AddDir(tree);
    EXPECT_TRUE(all.LastFailures().empty());
    ASSERT_EQ(all.Count(), 4);
    EXPECT_FALSE(all.HasPendingLanguages());
    EXPECT_FALSE(all.Find("de", "Abbrechen").empty());

    TranslatedApps lazy;
    lazy.LoadOnly = LanguageSettings::ToBoolDict({"de"});
    lazy.AddDir(tree);
    ASSERT_EQ(lazy.Count(), 4);
    EXPECT_TRUE(lazy.HasPendingLanguages());
    EXPECT_EQ(lazy.Find("de", "Abbrechen"), all.Find("de", "Abbrechen"));
    EXPECT_TRUE(lazy.Find("fr", "").empty());
    lazy.LoadLanguages(nullptr);
    EXPECT_FALSE(lazy.HasPendingLanguages());
    std::size_t translations = 0;
    for (const std::string& lang : all.Languages()) {
        EXPECT_EQ(lazy.Find(lang, "").size(), all.Find(lang, "").size()) << lang;
        translations += lang == "en" ? 0 : all.Find(lang, "").size();
    }
    // Every message written is held once under its language (no en folder is written: en is the
    // msgids' own language).
    EXPECT_EQ(static_cast<std::int64_t>(translations), totals.strings);
}
#endif

}  // namespace
}  // namespace verbarium
