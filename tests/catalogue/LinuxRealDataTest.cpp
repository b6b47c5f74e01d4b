// Every gettext catalogue and Qt translation of this computer reads without an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "catalogue/formats/Formats.h"
#include "platform/Exceptions.h"
#include "support/Exceptions.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;

// Results depend on what is installed, so the test prints totals per extension and asserts only
// that no file failed.
TEST(LinuxRealDataTest, EveryMoAndQmFileUnderUsrShareReads) {
    if (!fs::is_directory("/usr/share/locale"))
        GTEST_SKIP() << "no /usr/share/locale";
    std::map<std::string, std::size_t> files, messages;
    std::map<std::string, std::size_t> failures;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(
             "/usr/share", fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const fs::path& path = it->path();
        const std::string ext = path.extension().string();
        // is_regular_file follows links, so links need their own check; otherwise a linked
        // catalogue would be read and counted again under another name.
        if ((ext != ".mo" && ext != ".qm") || !it->is_regular_file(ec) || it->is_symlink(ec))
            continue;
        ++files[ext];
        try {
            for (const auto& t : Formats::ReadFile(FileItem::FromPath(path.string()), false)) {
                if (!t.SourceText)
                    messages[ext] += t.Entries->Count();
            }
        } catch (const RuntimeException& e) {
            // Failures are grouped by message, so one cause shared by many files gives a single
            // summary line with its count.
            ++failures[e.Message()];
            // ADD_FAILURE is not fatal: the walk goes on and names every file that throws a
            // RuntimeException.
            ADD_FAILURE() << path << ": " << e.Message();
        }
    }
    // Walks files, not messages, so an extension whose files all failed is still listed;
    // messages[ext] then starts at 0.
    for (const auto& [ext, n] : files)
        std::cout << "[ real data ] " << ext << ": " << n << " files, " << messages[ext]
                  << " messages\n";
    std::size_t failed = 0;
    for (const auto& [reason, n] : failures) {
        std::cout << "[ real data ] failed " << n << "x: " << reason << "\n";
        failed += n;
    }
    std::cout << "[ real data ] failures: " << failed << "\n";
    EXPECT_EQ(failed, 0u);
}

}  // namespace
}  // namespace verbarium
