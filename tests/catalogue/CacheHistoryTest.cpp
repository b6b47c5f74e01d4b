// The catalogue cache answers as an import without it, whatever came before: each history of
// imports and changes to the imported files is run through a cache folder, and every import's
// answer is compared with that of an import of the same files without the cache.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/views/LanguageSettings.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"
#include "support/FixturesLinux.h"
#include "support/FixturesPermissions.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using fixtures::WriteFile;
using Lines = std::vector<std::string>;

std::string mo(const std::vector<fixtures::MoMessage>& messages) {
    fixtures::MoFile f;
    f.Messages = {{"", fixtures::MoHeader()}};
    f.Messages.insert(f.Messages.end(), messages.begin(), messages.end());
    return f.Bytes();
}

// A locale tree and a folder of bundles, both translating "Cancel". With French alone, nautilus
// (German only) has no source text to find: which languages were read shows in the answer.
void writeSources(const fs::path& dir) {
    WriteFile(dir / "locale/de/LC_MESSAGES/gtk30.mo",
              mo({{"Cancel", "Abbrechen"}, {"_Open", "_Öffnen"}}));
    WriteFile(dir / "locale/fr/LC_MESSAGES/gtk30.mo", mo({{"Cancel", "Annuler"}}));
    WriteFile(dir / "locale/de/LC_MESSAGES/nautilus.mo", mo({{"Cancel", "Abbrechen"}}));
    const auto editor = fixtures::MakeBundle(dir / "apps", "Editor.app");
    fixtures::AddResource(editor, "en.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Cancel", "Cancel"}}));
    fixtures::AddResource(editor, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Cancel", "Abbrechen"}}));
    fixtures::AddResource(editor, "fr.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Cancel", "Annuler"}}));
}

// What `verbarium-cli find --exact --targets TARGETS Cancel locale apps` shows, through cache
// when it is set: the rows found, each with its translations, and the files and folders skipped.
Lines answer(const fs::path& dir, const fs::path& cache, const std::vector<std::string>& targets) {
    TranslatedApps apps;
    apps.Tolerant = true;
    apps.OnlyLangs = LanguageSettings::TargetSet(targets);
    if (apps.OnlyLangs) {
        apps.LoadOnly = std::make_shared<Dictionary>(*apps.OnlyLangs);
        apps.LoadOnly->SetValue("en", true);
    }
    apps.CacheFolder = cache;
    Lines out;
    for (const char* path : {"locale", "apps"}) {
        try {
            apps.AddDir(FileItem::FromPath((dir / path).string()));
        } catch (const RuntimeException& e) {
            out.push_back("error " + e.Message());
        }
        for (const auto& s : apps.LastSkipped())
            out.push_back("skipped " + s.Path + " (" + s.Reason + ")");
    }
    SearchOptions exact;
    exact.Mode = SearchOptions::Match::Exact;
    for (const Tuple& row : apps.Find("en", "Cancel", exact)) {
        const Lines found = fixtures::RowLines({row});
        out.insert(out.end(), found.begin(), found.end());
        for (const std::string& line : fixtures::RowLines(apps.GetTranslations(row)))
            out.push_back("  " + line);
    }
    return out;
}

// Change times are as fine as the kernel's clock: a change right after a read could share its
// tick.
void afterATick() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Sets file's modification time back to when (nanoseconds since the epoch).
void setModified(const fs::path& file, const timespec& when) {
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

timespec modifiedOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    return st.st_mtim;
}

// Replaces from by to (as long) in file's bytes, in place or through another file renamed over
// it, and gives it back its modification time: only its inode or its change time tells.
void rewriteBehindItsTime(const fs::path& file, const std::string& from, const std::string& to,
                          bool inPlace) {
    ASSERT_EQ(from.size(), to.size());
    afterATick();
    const timespec modified = modifiedOf(file);
    std::string bytes = FileItem(file).ReadAll();
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    if (inPlace) {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(at));
        out.write(to.data(), static_cast<std::streamsize>(to.size()));
        ASSERT_TRUE(out.flush());
    } else {
        const fs::path other = WriteFile(file.string() + ".new", bytes);
        setModified(other, modified);
        fs::rename(other, file);
    }
    setModified(file, modified);
}

void setMode(const fs::path& folder, fs::perms mode) {
    afterATick();
    fs::permissions(folder, mode);
}

struct Step {
    const char* what;
    std::vector<std::string> targets;
    // Made to the files before this import.
    std::function<void(const fs::path& dir)> change;
};

struct History {
    const char* name;
    std::vector<Step> steps;
    // Folders made unreadable: run with permissions obeyed, also as root.
    bool permissions = false;
};

const std::vector<std::string> kFr{"fr"};
const std::vector<std::string> kEvery{"*"};

TEST(CacheHistoryTest, EveryAnswerIsTheAnswerWithoutTheCache) {
    const auto nothing = [](const fs::path&) {};
    const fs::path gtkDe = "locale/de/LC_MESSAGES/gtk30.mo";
    const fs::path editorDe = "apps/Editor.app/Contents/Resources/de.lproj";
    const std::vector<History> histories = {
        {"French, every language, French again",
         {{"French", kFr, nothing},
          {"every language", kEvery, nothing},
          {"French again", kFr, nothing},
          {"every language again", kEvery, nothing}}},
        {"a locale's folder unreadable, then readable",
         {{"locked", kEvery,
           [](const fs::path& d) { setMode(d / "locale/de/LC_MESSAGES", fs::perms::none); }},
          {"still locked", kEvery, nothing},
          {"readable", kEvery,
           [](const fs::path& d) { setMode(d / "locale/de/LC_MESSAGES", fs::perms::owner_all); }}},
         true},
        {"a language folder that cannot be searched, then can",
         {{"locked", kEvery,
           [](const fs::path& d) { setMode(d / "locale/de", fs::perms::owner_read); }},
          {"readable", kEvery,
           [](const fs::path& d) { setMode(d / "locale/de", fs::perms::owner_all); }}},
         true},
        {"a bundle's language folder unreadable, then readable",
         {{"locked", kEvery, [&](const fs::path& d) { setMode(d / editorDe, fs::perms::none); }},
          {"still locked", kEvery, nothing},
          {"readable", kEvery,
           [&](const fs::path& d) { setMode(d / editorDe, fs::perms::owner_all); }}},
         true},
        {"a file replaced by another of the same size and time",
         {{"first", kEvery, nothing},
          {"replaced", kEvery,
           [&](const fs::path& d) {
               rewriteBehindItsTime(d / gtkDe, "Abbrechen", "Verwerfen", false);
               rewriteBehindItsTime(d / editorDe / "Localizable.strings", "Abbrechen", "Verwerfen",
                                    false);
           }}}},
        {"a file written in place, its time given back",
         {{"first", kEvery, nothing},
          {"written", kEvery,
           [&](const fs::path& d) {
               rewriteBehindItsTime(d / gtkDe, "Abbrechen", "Verwerfen", true);
               rewriteBehindItsTime(d / editorDe / "Localizable.strings", "Abbrechen", "Verwerfen",
                                    true);
           }},
          {"French", kFr, nothing}}},
    };
    for (const History& history : histories) {
        SCOPED_TRACE(history.name);
        fixtures::TempDir dir;
        writeSources(dir.Path());
        const fs::path cache = dir / "cache";
        fixtures::ObeyingPermissions obeying;
        if (history.permissions && !obeying.Holds()) {
            std::cerr << "skipped (folders cannot be made unreadable here): " << history.name
                      << '\n';
            continue;
        }
        for (const Step& step : history.steps) {
            SCOPED_TRACE(step.what);
            step.change(dir.Path());
            const Lines cached = answer(dir.Path(), cache, step.targets);
            const Lines fresh = answer(dir.Path(), {}, step.targets);
            EXPECT_EQ(cached, fresh);
            EXPECT_FALSE(fresh.empty());
        }
        // Let the temporary folder go whatever was locked.
        for (const auto& e : fs::recursive_directory_iterator(dir.Path() / "locale"))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(dir.Path() / editorDe, fs::perms::owner_all, fs::perm_options::add);
    }
}

// A folder that cannot be listed is said, once, with the folder and the reason, and the import
// goes on; the same from the cache.
TEST(CacheHistoryTest, AFolderThatCannotBeListedIsSaid) {
    fixtures::TempDir dir;
    writeSources(dir.Path());
    fixtures::ObeyingPermissions obeying;
    if (!obeying.Holds())
        GTEST_SKIP() << "folders cannot be made unreadable here";
    const fs::path locked = dir / "locale/de/LC_MESSAGES";
    const fs::path lproj = dir / "apps/Editor.app/Contents/Resources/de.lproj";
    fs::permissions(locked, fs::perms::none);
    fs::permissions(lproj, fs::perms::none);
    for (const fs::path& cache : {fs::path(), dir / "cache", dir / "cache"}) {
        SCOPED_TRACE(cache.empty() ? "without the cache" : "through the cache");
        Debugging::ResetForTesting();
        const Lines got = answer(dir.Path(), cache, kEvery);
        const Lines said = {
            "skipped " + locked.string() + " (Can't list folder: " + locked.string() +
                " (Permission denied))",
            "skipped " + lproj.string() + " (Can't list folder: " + lproj.string() +
                " (Permission denied))",
        };
        EXPECT_EQ(Lines(got.begin(), got.begin() + 2), said);
        const Lines logged = Debugging::AllMessages();
        for (const fs::path& folder : {locked, lproj}) {
            EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                    [&](const std::string& entry) {
                                        return entry.find("Can't list folder: " +
                                                          folder.string()) != std::string::npos;
                                    }),
                      1);
        }
        // gtk30 still answers from French, the bundle from its other languages.
        EXPECT_GT(got.size(), 2u);
    }
    fs::permissions(locked, fs::perms::owner_all);
    fs::permissions(lproj, fs::perms::owner_all);
    Debugging::ResetForTesting();
}

}  // namespace
}  // namespace verbarium
