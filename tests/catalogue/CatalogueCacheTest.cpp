// The catalogue cache: an import taken from it is the import that reading the files makes, a
// change of the files is noticed, and a damaged cache file is never trusted.
#include "catalogue/store/CatalogueCache.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>

#include "catalogue/imports/LinuxSources.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/store/CacheFileFormat.h"
#include "catalogue/views/LanguageSettings.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"
#include "support/Fixtures.h"
#include "support/FixturesApple.h"
#include "support/FixturesBundle.h"
#include "support/FixturesLinux.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using fixtures::StringEntries;
using fixtures::WriteFile;
using Lines = std::vector<std::string>;

std::shared_ptr<FileItem> item(const fs::path& path) {
    return FileItem::FromPath(path.string());
}

std::string kindAndText(const Value& v) {
    return std::to_string(static_cast<int>(v.GetKind())) + ":" + v.StringValue();
}

// Everything an import leaves in the registry that a search, a lookup or a notice can show:
// catalogues in order with their locations, waiting files, tables in order with their codes,
// contexts, modes, entries in order and the file of each entry; then the files skipped and the
// bundles that failed.
Lines dump(const TranslatedApps& apps) {
    Lines out;
    for (std::int64_t a = 0; a < apps.Count(); ++a) {
        const auto app = apps.App(a);
        out.push_back("app " + app->AppName + " @ " + app->AppLocation->NativePath() +
                      (app->Tolerant ? " tolerant" : ""));
        for (const auto& p : app->Pending)
            out.push_back(" pending " + p.Lang + " " + p.File->NativePath());
        for (std::size_t i = 0; i < app->perLang->Count(); ++i) {
            out.push_back(" lang " + kindAndText(app->perLang->KeyAt(i)));
            const auto tables = app->perLang->ValueAt(i).AsDictionary();
            for (std::size_t j = 0; j < tables->Count(); ++j) {
                const auto t = tables->ValueAt(j).ObjectAs<Translations>();
                out.push_back("  table " + kindAndText(tables->KeyAt(j)) + " " + t->LangCode + "/" +
                              t->Context + (t->Tolerant ? " tolerant" : "") +
                              (!t->perKey               ? " null"
                               : t->perKey->ExactKeys() ? " exact"
                                                        : " ignored"));
                for (std::size_t k = 0; t->perKey && k < t->perKey->Count(); ++k)
                    out.push_back("   " + std::string(t->perKey->KeyAt(k)) + " = " +
                                  std::string(t->perKey->ValueAt(k)) + " from " +
                                  t->FileOf(k).StringValue());
            }
        }
    }
    for (const auto& s : apps.LastSkipped())
        out.push_back("skipped " + s.Path + ":" + std::to_string(s.Line) + ":" +
                      std::to_string(s.Column) + " (" + s.Reason + ") of " + s.Bundle);
    for (const auto& f : apps.LastFailures())
        out.push_back("failed " + f.Bundle + " at " + f.File + ": " + f.Reason);
    return out;
}

// What the searches and lookups answer, tuple by tuple, every element.
Lines answers(const TranslatedApps& apps, const Lines& terms) {
    Lines out;
    for (const char* lang : {"en", "de"}) {
        for (const std::string& term : terms) {
            for (const Tuple& row : apps.Find(lang, term)) {
                std::string line = "find " + std::string(lang) + " " + term + ":";
                for (std::int64_t i = 0; i < row.Count(); ++i)
                    line += " [" + row[i].StringValue() + "]";
                out.push_back(line);
                for (const Tuple& t : apps.GetTranslations(row)) {
                    std::string l = "  ";
                    for (std::int64_t i = 0; i < t.Count(); ++i)
                        l += " [" + t[i].StringValue() + "]";
                    out.push_back(l);
                }
            }
        }
    }
    return out;
}

struct Settings {
    bool Tolerant = true;
    std::shared_ptr<Dictionary> LoadOnly;
};

// One import of root into a new registry; with cache set, through that cache folder.
std::unique_ptr<TranslatedApps> import(const fs::path& root, const fs::path& cache,
                                       const Settings& settings = {}) {
    auto apps = std::make_unique<TranslatedApps>();
    apps->Tolerant = settings.Tolerant;
    apps->LoadOnly = settings.LoadOnly;
    apps->CacheFolder = cache;
    try {
        apps->AddDir(item(root));
    } catch (const RuntimeException&) {
        // LastFailures tells.
    }
    return apps;
}

// Replaces every occurrence of from in a cache file by to (of the same length) and seals the file
// again: a mark that only catalogues taken from the file show. (A change of the imported files
// themselves cannot be hidden from the cache: their change time tells.)
void markCache(const fs::path& file, const std::string& from, const std::string& to) {
    ASSERT_EQ(from.size(), to.size());
    std::string bytes = FileItem(file).ReadAll();
    std::size_t marked = 0;
    for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) {
        bytes.replace(at, from.size(), to);
        ++marked;
    }
    ASSERT_GT(marked, 0u) << from << " is not in " << file;
    CatalogueCache::Reseal(bytes);
    WriteFile(file, bytes);
}

// lines with every from replaced by to.
Lines marked(Lines lines, const std::string& from, const std::string& to) {
    for (std::string& line : lines) {
        for (auto at = line.find(from); at != std::string::npos; at = line.find(from, at))
            line.replace(at, from.size(), to);
    }
    return lines;
}

class CatalogueCacheTest : public ::testing::Test {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }

    // Two applications with the resources an import meets: text, binary and interface strings,
    // a base-language folder, a plural dictionary, a localization table, a legacy language
    // folder, a nested framework, and a file no reader takes (skipped in the tolerant mode, the
    // end of its bundle's import in the strict one).
    void writeBundles(const fs::path& root) {
        const auto editor = fixtures::MakeBundle(root, "Editor.app");
        fixtures::AddResource(editor, "en.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Open", "Open"}, {"Save", "Save"}}));
        fixtures::AddResource(editor, "de.lproj", "Localizable.strings",
                              fixtures::StringsBinary({{"Open", "Öffnen"}, {"Save", "Sichern"}}));
        fixtures::AddResource(editor, "de.lproj", "MainMenu.strings",
                              fixtures::StringsText({{"Ab3.title", "Datei"}}));
        fixtures::AddResource(editor, "Base.lproj", "MainMenu.nib",
                              fixtures::NibArchive({{"Ab3.title", "File"}, {"Cd4.title", "Edit"}}));
        fixtures::AddResource(
            editor, "de.lproj", "Localizable.stringsdict",
            fixtures::StringsDict(
                {{"%d files",
                  fixtures::PluralEntry(
                      "%#@n@", {{"n", {{"one", "%d Datei"}, {"other", "%d Dateien"}}}})}}));
        fixtures::AddTopResource(editor, "Menus.loctable",
                                 fixtures::Loctable({"en", "fr"}, {{"en", {{"Quit", "Quit"}}},
                                                                   {"fr", {{"Quit", "Quitter"}}}}));
        const auto kit = fixtures::MakeBundle(editor / "Contents" / "Frameworks", "Kit.framework");
        fixtures::AddResource(kit, "de.lproj", "Kit.strings",
                              fixtures::StringsText({{"Open File", "Datei öffnen"}}));

        const auto viewer = fixtures::MakeBundle(root, "Viewer.app");
        fixtures::AddResource(viewer, "English.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Open", "Open"}, {"open", "open it"}}));
        fixtures::AddResource(viewer, "German.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Open", "Öffnen"}}));
        // The same table again, with another value: a conflict, logged in the tolerant mode.
        fixtures::AddResource(viewer, "de.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Open", "Aufmachen"}}));
        fixtures::AddResource(viewer, "German.lproj", "Broken.strings", "bplist00 damaged");
        // A syntax error, whose line and column the list of skipped files shows.
        fixtures::AddResource(viewer, "German.lproj", "Unfinished.strings",
                              "\"Open\" = \"Öffnen\";\n\"Quit\" = ;\n");
    }

    fixtures::TempDir mDir;
    const fs::path mRoot = mDir / "apps";
    const fs::path mCache = mDir / "cache";
    const Lines mTerms{"Open", "Datei", "File", "Quit", "Dateien"};
};

TEST_F(CatalogueCacheTest, AnImportFromTheCacheIsTheImportOfTheFiles) {
    writeBundles(mRoot);
    for (const bool tolerant : {true, false}) {
        SCOPED_TRACE(tolerant ? "tolerant" : "strict");
        const Settings settings{tolerant, nullptr};
        Debugging::ResetForTesting();
        const auto fresh = import(mRoot, {}, settings);
        const std::vector<std::string> freshLog = Debugging::AllMessages();
        ASSERT_GT(fresh->Count(), 0);
        EXPECT_EQ(tolerant, !fresh->LastSkipped().empty());
        EXPECT_EQ(tolerant, std::any_of(fresh->LastSkipped().begin(), fresh->LastSkipped().end(),
                                        [](const SkippedFile& s) { return s.Line > 0; }));
        EXPECT_EQ(tolerant, fresh->LastFailures().empty());
        const auto writing = import(mRoot, mCache, settings);
        // What the import logged is logged again: the skipped file, the conflicting values.
        Debugging::ResetForTesting();
        const auto cached = import(mRoot, mCache, settings);
        EXPECT_EQ(Debugging::AllMessages(), freshLog);
        EXPECT_EQ(dump(*writing), dump(*fresh));
        EXPECT_EQ(dump(*cached), dump(*fresh));
        EXPECT_EQ(answers(*cached, mTerms), answers(*fresh, mTerms));
    }
    // Both modes' files are kept apart: one file per root, written again when the mode differs.
    EXPECT_EQ(CatalogueCache::Forget(mCache), 1u);
    EXPECT_EQ(CatalogueCache::Forget(mCache), 0u);
}

TEST_F(CatalogueCacheTest, TheCacheIsUsedOnlyWhileNothingItWasMadeOfChanged) {
    writeBundles(mRoot);
    const auto viewerStrings =
        mRoot / "Viewer.app/Contents/Resources/English.lproj/Localizable.strings";
    const fs::path file = CatalogueCache::FileFor(mCache, mRoot.string());
    struct Change {
        const char* name;
        std::function<void(const fs::path& root)> make;
    };
    const std::vector<Change> changes = {
        {"a file rewritten",
         [](const fs::path& root) {
             fixtures::AddResource(root / "Editor.app", "de.lproj", "MainMenu.strings",
                                   fixtures::StringsText({{"Ab3.title", "Ablage"}}));
         }},
        {"a file touched only",
         [](const fs::path& root) {
             const auto f = root / "Editor.app/Contents/Resources/de.lproj/MainMenu.strings";
             fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(5));
         }},
        {"a file written again with its size and time",
         [](const fs::path& root) {
             const auto f = root / "Editor.app/Contents/Resources/de.lproj/MainMenu.strings";
             const auto modified = fs::last_write_time(f);
             std::string bytes = FileItem(f).ReadAll();
             bytes.replace(bytes.find("Datei"), 5, "Ablag");
             WriteFile(f, bytes);
             fs::last_write_time(f, modified);
         }},
        {"a file added",
         [](const fs::path& root) {
             fixtures::AddResource(root / "Editor.app", "de.lproj", "Help.strings",
                                   fixtures::StringsText({{"Help", "Hilfe"}}));
         }},
        {"a file removed",
         [](const fs::path& root) {
             fs::remove(root / "Editor.app/Contents/Resources/de.lproj/MainMenu.strings");
         }},
        {"a language folder added",
         [](const fs::path& root) {
             fixtures::AddResource(root / "Editor.app", "fr.lproj", "Localizable.strings",
                                   fixtures::StringsText({{"Open", "Ouvrir"}}));
         }},
        {"a nested bundle added",
         [](const fs::path& root) {
             const auto b =
                 fixtures::MakeBundle(root / "Editor.app/Contents/PlugIns", "Extra.plugin");
             fixtures::AddResource(b, "de.lproj", "Extra.strings",
                                   fixtures::StringsText({{"Extra", "Zusatz"}}));
         }},
        {"a bundle added",
         [](const fs::path& root) {
             const auto b = fixtures::MakeBundle(root, "Atlas.app");
             fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                                   fixtures::StringsText({{"Open", "Öffnen"}}));
         }},
        {"a bundle removed", [](const fs::path& root) { fs::remove_all(root / "Viewer.app"); }},
        {"a file made unreadable",
         [](const fs::path& root) {
             fs::permissions(root / "Editor.app/Contents/Resources/de.lproj/MainMenu.strings",
                             fs::perms::none);
         }},
        {"a file replaced by a folder",
         [](const fs::path& root) {
             const auto f = root / "Editor.app/Contents/Resources/de.lproj/MainMenu.strings";
             fs::remove(f);
             fs::create_directory(f);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        fs::remove_all(mRoot);
        fs::remove_all(mCache);
        writeBundles(mRoot);
        import(mRoot, mCache);
        // The other application, unchanged, comes from the cache: its mark shows.
        markCache(file, "open it", "open IT");
        change.make(mRoot);
        const auto cached = import(mRoot, mCache);
        const Lines fresh = dump(*import(mRoot, {}));
        EXPECT_EQ(dump(*cached),
                  fs::exists(viewerStrings) ? marked(fresh, "open it", "open IT") : fresh);
        // The file was written again: the next import takes everything from it.
        markCache(file, "Sichern", "Sichert");
        EXPECT_EQ(dump(*import(mRoot, mCache)), marked(dump(*cached), "Sichern", "Sichert"));
        fs::permissions(mRoot, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& e : fs::recursive_directory_iterator(mRoot))
            fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add);
    }
}

TEST_F(CatalogueCacheTest, ALinuxTreeIsTakenOnlyForTheLanguagesItWasImportedWith) {
    const auto mo = [](std::vector<fixtures::MoMessage> messages) {
        fixtures::MoFile f;
        f.Messages = {{"", fixtures::MoHeader()}};
        for (auto& m : messages)
            f.Messages.push_back(std::move(m));
        return f.Bytes();
    };
    WriteFile(mRoot / "de/LC_MESSAGES/gtk30.mo",
              mo({{"Cancel", "Abbrechen"}, {"_Open", "_Öffnen"}}));
    WriteFile(mRoot / "fr/LC_MESSAGES/gtk30.mo", mo({{"Cancel", "Annuler"}}));
    WriteFile(mRoot / "ja/LC_MESSAGES/gtk30.mo", mo({{"Cancel", "キャンセル"}}));
    WriteFile(mRoot / "de/LC_MESSAGES/nautilus.mo", mo({{"Cancel", "Abbrechen"}}));
    WriteFile(mRoot / "de/LC_MESSAGES/broken.mo", mo({{"Cancel", "Abbrechen"}}));
    WriteFile(mRoot / "fr/LC_MESSAGES/broken.mo", "not a catalogue");
    const Lines terms{"Cancel", "Abbrechen", "Open"};
    const Settings onlyDe{true, LanguageSettings::TargetSet({"de"})};

    const auto fresh = import(mRoot, {}, onlyDe);
    ASSERT_TRUE(fresh->HasPendingLanguages());
    import(mRoot, mCache, onlyDe);
    const auto cached = import(mRoot, mCache, onlyDe);
    EXPECT_EQ(dump(*cached), dump(*fresh));
    EXPECT_EQ(answers(*cached, terms), answers(*fresh, terms));

    // Languages read later leave the cache as the import made it: an import that wants German
    // alone still takes every catalogue from there (the mark shows), and one that wants French
    // too reads again those that have French (read later, a catalogue's tables are in another
    // order than an import of both languages makes them).
    const auto fr = LanguageSettings::TargetSet({"fr"});
    fresh->LoadLanguages(fr);
    cached->LoadLanguages(fr);
    EXPECT_EQ(dump(*cached), dump(*fresh));
    markCache(CatalogueCache::FileFor(mCache, mRoot.string()), "_Öffnen", "_Öffnet");
    EXPECT_EQ(dump(*import(mRoot, mCache, onlyDe)),
              marked(dump(*import(mRoot, {}, onlyDe)), "_Öffnen", "_Öffnet"));
    const Settings deFr{true, LanguageSettings::TargetSet({"de", "fr"})};
    EXPECT_EQ(dump(*import(mRoot, mCache, deFr)), dump(*import(mRoot, {}, deFr)));

    // A language wanted now that waits in the cache: imported afresh.
    const Settings withJa{true, LanguageSettings::TargetSet({"de", "ja"})};
    EXPECT_EQ(dump(*import(mRoot, mCache, withJa)), dump(*import(mRoot, {}, withJa)));
    // Every language, and a domain changed.
    WriteFile(mRoot / "ja/LC_MESSAGES/nautilus.mo", mo({{"Cancel", "取消"}}));
    EXPECT_EQ(dump(*import(mRoot, mCache)), dump(*import(mRoot, {})));
    EXPECT_EQ(dump(*import(mRoot, mCache)), dump(*import(mRoot, {})));
}

TEST_F(CatalogueCacheTest, ADamagedCacheFileIsIgnoredAndWrittenAgain) {
    const auto b = fixtures::MakeBundle(mRoot, "Tiny.app");
    fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open", "Öffnen"}}));
    import(b, mCache);
    const fs::path file = CatalogueCache::FileFor(mCache, b.string());
    // The entry's text is marked in the cache file, so that a file trusted shows.
    markCache(file, "Öffnen", "Öffnet");
    const std::string sound = FileItem(file).ReadAll();
    ASSERT_GT(sound.size(), 32u);
    ASSERT_TRUE(CatalogueCache::Check(sound));
    const Lines fresh = dump(*import(b, {}));
    ASSERT_EQ(dump(*import(b, mCache)), marked(fresh, "Öffnen", "Öffnet"));
    import(b, mDir / "other-cache");
    const std::string rewritten =
        FileItem(CatalogueCache::FileFor(mDir / "other-cache", b.string())).ReadAll();
    ASSERT_NE(rewritten, sound);

    // Each byte changed in turn, the file cut short at each length, and bytes added: the import
    // reads the files, and the file is made sound again.
    std::vector<std::string> damaged;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        std::string d = sound;
        d[i] = static_cast<char>(d[i] ^ 0x5A);
        damaged.push_back(std::move(d));
    }
    for (std::size_t n = 0; n < sound.size(); n += 7)
        damaged.push_back(sound.substr(0, n));
    damaged.push_back(sound + "x");
    for (const std::string& d : damaged) {
        WriteFile(file, d);
        ASSERT_EQ(dump(*import(b, mCache)), fresh);
        ASSERT_EQ(FileItem(file).ReadAll(), rewritten);
    }

    // A sound file of another root or of other settings is not taken either.
    const auto other = fixtures::MakeBundle(mRoot, "Other.app");
    fixtures::AddResource(other, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open", "Aufmachen"}}));
    fs::copy_file(file, CatalogueCache::FileFor(mCache, other.string()));
    EXPECT_EQ(dump(*import(other, mCache)), dump(*import(other, {})));
    EXPECT_EQ(dump(*import(b, mCache, {false, nullptr})), dump(*import(b, {}, {false, nullptr})));
}

// The file is summed as it is written, in pieces as its units come: any cut gives the sum of the
// whole, and bytes that differ, or only in their length, give another.
TEST(CacheChecksumTest, PiecesSumAsTheWhole) {
    std::string bytes;
    for (int i = 0; i < 150; ++i)
        bytes.push_back(static_cast<char>(i * 37 + 11));
    const std::uint64_t whole = CacheFileFormat::Checksum(bytes);
    for (std::size_t a = 0; a <= bytes.size(); a += 3) {
        for (std::size_t b = a; b <= bytes.size(); b += 7) {
            CacheFileFormat::Summer summer;
            summer.Add(std::string_view(bytes).substr(0, a));
            summer.Add(std::string_view(bytes).substr(a, b - a));
            summer.Add(std::string_view(bytes).substr(b));
            ASSERT_EQ(summer.Sum(), whole) << a << " " << b;
        }
    }
    std::string changed = bytes;
    changed[77] ^= 1;
    EXPECT_NE(CacheFileFormat::Checksum(changed), whole);
    EXPECT_NE(CacheFileFormat::Checksum(bytes + std::string(1, '\0')), whole);
    EXPECT_NE(CacheFileFormat::Checksum(std::string(32, '\0')),
              CacheFileFormat::Checksum(std::string(64, '\0')));
}

TEST_F(CatalogueCacheTest, TheSameRootNamedFromElsewhereGivesItsOwnPaths) {
    writeBundles(mRoot);
    const Lines fresh = dump(*import(mRoot, {}));
    import(mRoot, mCache);
    // The same folder through another spelling of its path: the paths are those given now.
    const fs::path other = mRoot / "Editor.app" / "..";
    const Lines viaOther = dump(*import(other, mCache));
    EXPECT_EQ(viaOther, dump(*import(other, {})));
    EXPECT_NE(viaOther, fresh);
    EXPECT_EQ(dump(*import(mRoot, mCache)), fresh);
}

// The cache reads and writes only files of its own in a folder of the user's own: whatever is
// planted at its file's name is replaced, never written or read through, and a folder that is a
// link, no folder, or another user's is not used (said once), the import going on without it.
TEST_F(CatalogueCacheTest, TheCacheKeepsToItsOwnFiles) {
    const auto b = fixtures::MakeBundle(mRoot, "Tiny.app");
    fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open", "Öffnen"}}));
    const Lines fresh = dump(*import(b, {}));
    // A sound cache file of the bundle, marked, for a link to lead to.
    import(b, mDir / "made");
    const fs::path made = CatalogueCache::FileFor(mDir / "made", b.string());
    markCache(made, "Öffnen", "Öffnet");
    const std::string madeBytes = FileItem(made).ReadAll();
    const fs::path victim = WriteFile(mDir / "victim", "precious");
    const fs::path elsewhere = mDir / "elsewhere";
    fs::create_directories(elsewhere);

    struct Case {
        const char* name;
        std::function<void(const fs::path& cache, const fs::path& file)> plant;
        // Used: the file is written, as a file of its own. Else not used, and said once.
        bool used;
        bool asRootOnly = false;
    };
    const std::vector<Case> cases = {
        {"a link at the file's name to another file",
         [&](const fs::path& cache, const fs::path& file) {
             fs::create_directories(cache);
             fs::create_symlink(victim, file);
         },
         true},
        {"a link at the file's name to a sound cache file",
         [&](const fs::path& cache, const fs::path& file) {
             fs::create_directories(cache);
             fs::create_symlink(made, file);
         },
         true},
        {"the folder a link to another folder",
         [&](const fs::path& cache, const fs::path&) {
             fs::create_directory_symlink(elsewhere, cache);
         },
         false},
        {"the folder a file",
         [&](const fs::path& cache, const fs::path&) { WriteFile(cache, "not a folder"); }, false},
        {"the folder another user's",
         [&](const fs::path& cache, const fs::path&) {
             fs::create_directories(cache);
             ASSERT_EQ(::chown(cache.c_str(), 65534, 65534), 0);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asRootOnly && ::geteuid() != 0)
            continue;
        const fs::path cache = mDir / ("cache-" + std::to_string(&c - cases.data()));
        const fs::path file = CatalogueCache::FileFor(cache, b.string());
        c.plant(cache, file);
        Debugging::ResetForTesting();
        TranslatedApps apps;
        apps.Tolerant = true;
        apps.CacheFolder = cache;
        apps.AddDir(item(b));
        EXPECT_EQ(dump(apps), fresh);
        apps.AddDir(item(b));
        EXPECT_EQ(dump(apps), fresh);
        const Lines log = Debugging::AllMessages();
        const auto said = std::count_if(log.begin(), log.end(), [&](const std::string& entry) {
            return entry.starts_with("The catalogue cache is not used: ") &&
                   entry.find(cache.string()) != std::string::npos;
        });
        EXPECT_EQ(said, c.used ? 0 : 1) << ::testing::PrintToString(log);
        EXPECT_EQ(FileItem(victim).ReadAll(), "precious");
        EXPECT_EQ(FileItem(made).ReadAll(), madeBytes);
        EXPECT_TRUE(fs::is_empty(elsewhere));
        if (c.used) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
            EXPECT_TRUE(CatalogueCache::Check(FileItem(file).ReadAll()));
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
            EXPECT_THROW(CatalogueCache::Forget(cache), IOException);
        }
    }
    Debugging::ResetForTesting();
}

// A writer killed mid-way leaves its temporary file (as large as the cache file): it goes when
// the folder is next used, whichever root is imported, unless its writer still runs.
TEST_F(CatalogueCacheTest, TemporariesOfKilledWritersGoWhenTheFolderIsFirstUsed) {
    const auto b = fixtures::MakeBundle(mRoot, "Tiny.app");
    fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open", "Öffnen"}}));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string other = CatalogueCache::FileFor(mCache, "/elsewhere").filename().string();
    const std::string dead = "." + other + ".tmp-" + std::to_string(child) + "-1";
    const std::string running = "." + other + ".tmp-" + std::to_string(::getpid()) + "-1";
    WriteFile(mCache / dead, std::string(4096, 'x'));
    WriteFile(mCache / running, "x");
    import(b, mCache);
    EXPECT_FALSE(fs::exists(mCache / dead));
    EXPECT_TRUE(fs::exists(mCache / running));
    EXPECT_TRUE(fs::exists(CatalogueCache::FileFor(mCache, b.string())));
}

// The cache file changed by another program while a registry restored from it is in use (the
// user clears the cache by hand, a second instance writes it, a copy is put in its place): the
// running registry goes on answering what it restored, no signal ends it, and the next import
// reads the files again unless what it finds is a sound file of its own.
TEST_F(CatalogueCacheTest, ACacheFileChangedUnderARunningProgramLeavesItsAnswersAlone) {
    // With a table large enough that the file spans many pages, so that a cut in its middle
    // leaves texts past the end of the file.
    StringEntries many;
    for (int i = 0; i < 3000; ++i)
        many.emplace_back("Item " + std::to_string(i), "Eintrag Nummer " + std::to_string(i));
    const auto writeAll = [&] {
        fs::remove_all(mRoot);
        writeBundles(mRoot);
        fixtures::AddResource(fixtures::MakeBundle(mRoot, "Ledger.app"), "de.lproj",
                              "Localizable.strings", fixtures::StringsText(many));
    };
    writeAll();
    const fs::path file = CatalogueCache::FileFor(mCache, mRoot.string());
    const auto view = [&](const TranslatedApps& apps) {
        Lines out = dump(apps);
        const Lines found = answers(apps, {"Open", "Datei", "Eintrag", "Item 2999"});
        out.insert(out.end(), found.begin(), found.end());
        return out;
    };
    const auto reportAndExit = [](const char* what, const Lines& got, const Lines& expected) {
        if (got == expected)
            return;
        std::cerr << what << " differs:\n";
        // The first few differences tell enough; a damaged table differs on every line.
        int shown = 0;
        for (std::size_t i = 0; i < std::max(got.size(), expected.size()) && shown < 4; ++i) {
            const std::string g = i < got.size() ? got[i] : "(none)";
            const std::string e = i < expected.size() ? expected[i] : "(none)";
            if (g != e) {
                std::cerr << "  got " << g << "\n  not " << e << "\n";
                ++shown;
            }
        }
        std::exit(1);
    };
    // The cache file is marked: what a registry restored from it shows.
    const Lines now = view(*import(mRoot, {}));
    const Lines asCached = marked(now, "open it", "open IT");
    ASSERT_NE(now, asCached);

    // A sound cache file of another root, to put in this one's place.
    const auto elsewhere = fixtures::MakeBundle(mDir / "elsewhere", "Other.app");
    fixtures::AddResource(elsewhere, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open", "Aufmachen"}}));
    import(elsewhere, mDir / "other-cache");
    const std::string foreign =
        FileItem(CatalogueCache::FileFor(mDir / "other-cache", elsewhere.string())).ReadAll();
    ASSERT_FALSE(foreign.empty());

    const auto cutAt = [](const fs::path& f, const std::string& text) {
        const std::string bytes = FileItem(f).ReadAll();
        const auto at = bytes.find(text);
        if (at == std::string::npos || at < bytes.size() / 4)
            throw std::runtime_error("no text to cut at in the cache file");
        fs::resize_file(f, at + 3);
    };
    const auto overwrite = [](const fs::path& f, const std::string& bytes, bool truncate) {
        std::ofstream out(f, std::ios::binary | std::ios::in | std::ios::out |
                                 (truncate ? std::ios::trunc : std::ios::openmode{}));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot overwrite the cache file");
    };
    struct Change {
        const char* name;
        std::function<void(const fs::path& file)> make;
    };
    const std::vector<Change> changes = {
        {"cut to nothing", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"cut short in the middle of a text", [&](const fs::path& f) { cutAt(f, "Nummer 1500"); }},
        {"overwritten in place with other bytes",
         [&](const fs::path& f) {
             overwrite(f, std::string(static_cast<std::size_t>(fs::file_size(f)), '\x5A'), false);
         }},
        {"copied over in place by a shorter file",
         [&](const fs::path& f) { overwrite(f, foreign, true); }},
        {"replaced by another file renamed over it",
         [&](const fs::path& f) {
             WriteFile(f.string() + ".new", foreign);
             fs::rename(f.string() + ".new", f);
         }},
        {"removed", [](const fs::path& f) { fs::remove(f); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        fs::remove_all(mCache);
        writeAll();
        import(mRoot, mCache);
        ASSERT_TRUE(fs::exists(file));
        // The running registry shows that it came from the cache, and the next import reads the
        // files again.
        markCache(file, "open it", "open IT");
        EXPECT_EXIT(
            {
                const auto running = import(mRoot, mCache);
                reportAndExit("the restored registry", view(*running), asCached);
                change.make(file);
                reportAndExit("the running registry after the change", view(*running), asCached);
                reportAndExit("the next import", view(*import(mRoot, mCache)), now);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace verbarium
