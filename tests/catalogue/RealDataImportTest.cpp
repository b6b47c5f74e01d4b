// Imports the language folders of real applications' source and build trees, laid out as bundles:
// every import either registers its bundle or ends with one clear error that names the file; in the
// tolerant mode every bundle registers and each file it skips is listed with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <regex>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;

// The message with its numbers and quoted parts taken out, so that failures of one kind group.
std::string reasonOf(const std::string& message) {
    // Without a ": " find returns npos and substr keeps the whole message. "Unknown message field
    // 99" becomes "Unknown message field N", so it groups with the same message about any other
    // number.
    std::string reason = message.substr(0, message.find(": "));
    reason = std::regex_replace(reason, std::regex("[0-9]+"), "N");
    return reason;
}

TEST(RealDataImportTest, EveryBundleImportsOrFailsWithOneMessageNamingTheFile) {
    const fs::path realData = fixtures::RealDataDir();
    // Skipping leaves the test here, so machines without the data do not report a failure.
    if (realData.empty())
        GTEST_SKIP() << "no real-data folder";
    // The log is shared by the whole process; it is cleared here and again at the end so that
    // messages do not carry over between tests.
    Debugging::ResetForTesting();
    fixtures::TempDir dir;
    std::map<std::string, int> reasons;
    int totalImported = 0;
    for (const std::string& tree : fixtures::RealDataTrees()) {
        if (!fs::is_directory(realData / tree)) {
            ADD_FAILURE() << "missing tree " << tree;
            // A missing tree fails the test, but the other trees are still imported.
            continue;
        }
        int imported = 0, failed = 0, index = 0;
        std::size_t strings = 0;
        for (const fs::path& bundle : fixtures::LayOutRealBundles(realData / tree, dir / tree)) {
            ++index;
            SCOPED_TRACE(bundle.string());
            // A new registry for each bundle: the count has to be 1 after a success and 0 after a
            // failure, which would mean nothing if earlier bundles were still in it.
            TranslatedApps registry;
            registry.OnlyLangs = nullptr;
            const auto start = std::chrono::steady_clock::now();
            try {
                registry.AddDir(FileItem::FromPath(bundle.string()));
                ++imported;
                EXPECT_EQ(registry.Count(), 1);
                strings += registry.Find("", "").size();
            } catch (const RuntimeException& e) {
                ++failed;
                std::string where = e.Where;
                // The exception's File, where it has one, takes the place of Where as the location
                // to check.
                if (const auto* custom = dynamic_cast<const CustomException*>(&e)) {
                    if (custom->File)
                        where = custom->File->NativePath();
                }
                EXPECT_FALSE(e.Message().empty()) << e.TypeName();
                EXPECT_EQ(e.Message().find('\n'), std::string::npos) << e.Message();
                EXPECT_FALSE(where.empty()) << e.Message();
                // rfind from position 0 can match only at the start, so this tests that the
                // location begins with the bundle's path.
                EXPECT_EQ(where.rfind(bundle.string(), 0), 0u) << where;
                EXPECT_EQ(registry.Count(), 0);
                reasons[std::string(e.TypeName()) + ": " + reasonOf(e.Message())]++;
                // canonical resolves symbolic links on both sides before the relative path is
                // taken. It throws for a path that does not exist, so the location must be a real
                // file or folder.
                std::cout << "[ failure  ] " << tree << ": " << e.Message() << " ["
                          << fs::relative(fs::canonical(where), fs::canonical(realData)).string()
                          << "]\n";
            }
            const auto took = std::chrono::steady_clock::now() - start;
            // The limit is for one bundle, whether it imported or failed.
            EXPECT_LT(took, std::chrono::seconds(30));
        }
        std::cout << "[ figures  ] " << tree << ": " << index << " bundles, " << imported
                  << " imported (" << strings << " strings), " << failed << " failed\n";
        // A bundle would count on both sides if Find threw after the import had been counted, and
        // this sum would then be too high.
        EXPECT_EQ(imported + failed, index);
        totalImported += imported;
    }
    std::vector<std::pair<int, std::string>> byCount;
    for (const auto& [reason, count] : reasons)
        byCount.emplace_back(count, reason);
    // Sorting through reverse iterators puts the largest count first; the count leads each pair so
    // that it decides the order before the reason does.
    std::sort(byCount.rbegin(), byCount.rend());
    for (const auto& [count, reason] : byCount)
        std::cout << "[ reasons  ] " << count << " x " << reason << "\n";
    // Without this, trees that yield no bundles would pass with nothing imported.
    EXPECT_GT(totalImported, 0);
    Debugging::ResetForTesting();
}

// The same trees imported tolerantly: every bundle is registered; each file it could not read is
// listed with its reason and logged as "reason [path]"; conflicts keep the first value and are
// logged.
TEST(RealDataImportTest, TolerantImportRegistersEveryBundleAndListsWhatItSkipped) {
    const fs::path realData = fixtures::RealDataDir();
    if (realData.empty())
        GTEST_SKIP() << "no real-data folder";
    Debugging::ResetForTesting();
    fixtures::TempDir dir;
    std::map<std::string, int> reasons;
    int conflicts = 0;
    for (const std::string& tree : fixtures::RealDataTrees()) {
        int imported = 0, index = 0, skippedFiles = 0;
        std::size_t strings = 0;
        for (const fs::path& bundle : fixtures::LayOutRealBundles(realData / tree, dir / tree)) {
            ++index;
            SCOPED_TRACE(bundle.string());
            TranslatedApps registry;
            registry.OnlyLangs = nullptr;
            registry.Tolerant = true;
            // Cleared for each bundle, as the log is searched and its conflicts counted below.
            // Messages left from an earlier bundle would be counted again and could stand in for
            // an entry this import failed to log.
            Debugging::ResetForTesting();
            const auto start = std::chrono::steady_clock::now();
            try {
                registry.AddDir(FileItem::FromPath(bundle.string()));
            } catch (const RuntimeException& e) {
                ADD_FAILURE() << e.TypeName() << ": " << e.Message() << " [" << e.Where << "]";
                // The bundle is already in index but not in imported, so the comparison at the end
                // of the tree fails as well.
                continue;
            }
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
            EXPECT_EQ(registry.Count(), 1);
            imported += static_cast<int>(registry.Count());
            strings += registry.Find("", "").size();
            const auto& log = Debugging::AllMessages();
            for (const SkippedFile& s : registry.LastSkipped()) {
                ++skippedFiles;
                EXPECT_EQ(s.Bundle, bundle.string());
                // The added "/" demands a path inside the bundle; the bundle's own path, or a
                // sibling whose name merely starts the same, does not match.
                EXPECT_EQ(s.Path.rfind(bundle.string() + "/", 0), 0u) << s.Path;
                EXPECT_FALSE(s.Reason.empty());
                EXPECT_EQ(s.Reason.find('\n'), std::string::npos) << s.Reason;
                const std::string entry = s.Reason + " [" + s.Path + "]";
                // Only the start of a log entry is compared, so it may go on after the path.
                EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& e) {
                    return e.starts_with(entry);
                })) << entry;
                reasons[reasonOf(s.Reason)]++;
                std::cout << "[ skipped  ] " << tree << ": " << s.Reason << " ["
                          << fs::relative(fs::canonical(s.Path), fs::canonical(realData)).string()
                          << "]\n";
            }
            // Recognised by the opening words of the message, so rewording it would bring this
            // figure to zero without failing the test, which only prints it.
            conflicts +=
                static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& e) {
                    return e.starts_with("Conflicting values for same key ");
                }));
        }
        std::cout << "[ figures  ] tolerant " << tree << ": " << index << " bundles, " << imported
                  << " imported (" << strings << " strings), " << skippedFiles
                  << " files skipped\n";
        EXPECT_EQ(imported, index);
    }
    for (const auto& [reason, count] : reasons)
        std::cout << "[ reasons  ] " << count << " x " << reason << "\n";
    std::cout << "[ figures  ] conflicting values kept first and logged: " << conflicts << "\n";
    Debugging::ResetForTesting();
}

// All the real bundles in one folder, imported at once: tolerantly every one registers; strictly
// the import goes on past each bundle that fails, lists every failure, and registers the rest.
TEST(RealDataImportTest, OneFolderOfEveryRealBundleImportsWhole) {
    const fs::path realData = fixtures::RealDataDir();
    if (realData.empty())
        GTEST_SKIP() << "no real-data folder";
    fixtures::TempDir dir;
    std::size_t bundles = 0;
    // All trees share one folder here, so the tree's name is passed along to keep bundles of the
    // same name apart.
    for (const std::string& tree : fixtures::RealDataTrees())
        bundles += fixtures::LayOutRealBundles(realData / tree, dir / "All", tree + "-").size();
    for (const bool tolerant : {true, false}) {
        Debugging::ResetForTesting();
        // Declared outside the try because its count and failures are read after a strict import
        // has thrown.
        TranslatedApps registry;
        registry.Tolerant = tolerant;
        try {
            registry.AddDir(FileItem::FromPath((dir / "All").string()));
            // Reached only when AddDir returns, which is right for the tolerant pass alone; the
            // catch below holds the opposite check for the strict one.
            EXPECT_TRUE(tolerant) << "a strict import of every real bundle raised nothing";
        } catch (const RuntimeException& e) {
            EXPECT_FALSE(tolerant) << e.Message();
        }
        const std::size_t failed = registry.LastFailures().size();
        // Each bundle has to end up either registered or listed as a failure: with 40 bundles and
        // 3 failures, the count must be 37.
        EXPECT_EQ(static_cast<std::size_t>(registry.Count()) + failed, bundles);
        std::cout << "[ figures  ] " << (tolerant ? "tolerant" : "strict") << ": " << bundles
                  << " bundles, " << registry.Count() << " imported, " << failed << " failed\n";
        // The strict branch relies on the real data holding at least one bundle that cannot be
        // read strictly.
        if (tolerant)
            EXPECT_EQ(failed, 0u);
        else
            EXPECT_GT(failed, 0u);
        // Has nothing to go through in the tolerant pass, where the list must be empty.
        for (const ImportFailure& f : registry.LastFailures()) {
            EXPECT_FALSE(f.File.empty()) << f.Bundle;
            EXPECT_EQ(f.Reason.find('\n'), std::string::npos) << f.Reason;
        }
    }
    Debugging::ResetForTesting();
}

}  // namespace
}  // namespace verbarium
