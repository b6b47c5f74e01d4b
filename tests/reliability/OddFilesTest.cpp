// Items inside a bundle that are not plain files or folders (FIFOs, devices, symbolic-link loops,
// dangling links, unreadable files and folders) end the import with an error naming the item, or
// are skipped; never does an import hang on one or crash. Each import runs in a child process that
// is killed after a time limit, so a hang fails the test instead of stalling the suite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "cli/Cli.h"
#include "persistence/CFPreferences.h"
#include "platform/Exceptions.h"
#include "reliability/Reliability.h"
#include "support/Debugging.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;

// Generous: the suite also runs under the sanitizers on a busy machine; a hang never ends.
constexpr int kLimitSeconds = 60;

bool runningAsRoot() {
    return ::geteuid() == 0;
}

struct OddCase {
    const char* name;
    // Puts the odd item into the bundle (whose en.lproj already holds a good strings file);
    // returns the item's path.
    std::function<fs::path(const fs::path& bundle)> make;
    // The strict import's outcome: "ok", or the error "Kind: message" with {item} standing for the
    // item's path.
    std::string strict;
    // Whether a tolerant import lists the item among the files it went past.
    bool tolerantSkips;
};

fs::path resources(const fs::path& bundle) {
    return bundle / "Contents/Resources";
}

fs::path fifoAt(const fs::path& path) {
    fs::create_directories(path.parent_path());
    reliability::MakeFifo(path);
    return path;
}

fs::path linkAt(const fs::path& path, const fs::path& target) {
    fs::create_directories(path.parent_path());
    fs::create_symlink(target, path);
    return path;
}

fs::path unreadable(const fs::path& path) {
    fs::permissions(path, fs::perms::none);
    return path;
}

const std::string kFifo = "IOException: Can't read file: {item} (a named pipe, not a file)";
const std::string kDevice = "IOException: Can't read file: {item} (a device, not a file)";

std::vector<OddCase> oddCases() {
    std::vector<OddCase> cases{
        {"a strings file that is a FIFO",
         [](const fs::path& b) { return fifoAt(resources(b) / "de.lproj/Pipe.strings"); }, kFifo,
         true},
        {"a strings file linked to a FIFO",
         [](const fs::path& b) {
             fifoAt(b / "pipe");
             return linkAt(resources(b) / "de.lproj/Pipe.strings", b / "pipe");
         },
         kFifo, true},
        {"a strings file linked to an endless device",
         [](const fs::path& b) {
             return linkAt(resources(b) / "de.lproj/Zero.strings", "/dev/zero");
         },
         kDevice, true},
        {"a compiled interface that is a FIFO",
         [](const fs::path& b) { return fifoAt(resources(b) / "Base.lproj/Menu.nib"); }, kFifo,
         true},
        {"a FIFO as the archive of a compiled interface folder",
         [](const fs::path& b) {
             return fifoAt(resources(b) / "Base.lproj/Window.nib/keyedobjects.nib");
         },
         kFifo, true},
        // A table that cannot be read is logged and skipped in both modes.
        {"a localization table that is a FIFO",
         [](const fs::path& b) { return fifoAt(resources(b) / "Menu.loctable"); }, "ok", true},
        {"a language folder that is a FIFO",
         [](const fs::path& b) { return fifoAt(resources(b) / "fr.lproj"); }, "ok", false},
        {"a strings file linked to itself",
         [](const fs::path& b) {
             return linkAt(resources(b) / "de.lproj/Loop.strings", "Loop.strings");
         },
         "IOException: Can't read file: {item} (a loop of symbolic links, or too many of them on "
         "the "
         "way)",
         true},
        {"language folders linked in a circle",
         [](const fs::path& b) {
             linkAt(resources(b) / "fr.lproj", "it.lproj");
             return linkAt(resources(b) / "it.lproj", "fr.lproj");
         },
         "ok", false},
        {"a language folder linked to the bundle's own folders",
         [](const fs::path& b) {
             linkAt(resources(b) / "up.lproj", "..");
             return linkAt(resources(b) / "here.lproj", ".");
         },
         "ok", false},
        {"the resources folder linked to itself",
         [](const fs::path& b) {
             fs::remove_all(resources(b));
             return linkAt(resources(b), "Resources");
         },
         "ok", false},
        {"a dangling link as a strings file",
         [](const fs::path& b) {
             return linkAt(resources(b) / "de.lproj/Gone.strings", "nowhere.strings");
         },
         "IOException: Can't read file: {item} (No such file or directory)", true},
    };
    // Permissions do not stop root, who reads such items as usual.
    cases.push_back(
        {"a strings file without read permission",
         [](const fs::path& b) {
             return unreadable(
                 fixtures::AddResource(b, "de.lproj", "Locked.strings", "\"a\" = \"b\";"));
         },
         runningAsRoot() ? "ok" : "IOException: Can't read file: {item} (Permission denied)",
         !runningAsRoot()});
    cases.push_back({"a language folder without read permission",
                     [](const fs::path& b) {
                         fixtures::AddResource(b, "fr.lproj", "Locked.strings", "\"a\" = \"b\";");
                         return unreadable(resources(b) / "fr.lproj");
                     },
                     "ok", false});
    return cases;
}

std::string expand(std::string text, const fs::path& item) {
    const std::string placeholder = "{item}";
    if (const auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), item.string());
    return text;
}

class OddFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CoreFoundation::CFPreferences::ResetForTesting();
        Debugging::ResetForTesting();
    }
    void TearDown() override {
        // Give back what the cases took away, so that the temporary folder can be removed.
        for (const auto& entry : fs::recursive_directory_iterator(
                 mDir.Path(), fs::directory_options::skip_permission_denied)) {
            std::error_code ec;
            if (!entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        CoreFoundation::CFPreferences::ResetForTesting();
        Debugging::ResetForTesting();
    }

    fixtures::TempHome mHome;
    fixtures::TempDir mDir;
};

// One import of the bundle in a child process: "ok" or the error, then the files skipped.
reliability::ChildOutcome import(const fs::path& bundle, bool tolerant) {
    return reliability::RunInChild(
        [&] {
            TranslatedApps registry;
            registry.Tolerant = tolerant;
            std::string report = "ok";
            try {
                registry.AddDir(FileItem::FromPath(bundle.string()));
            } catch (const RuntimeException& e) {
                report = std::string(e.TypeName()) + ": " + e.Message();
            }
            for (const SkippedFile& s : registry.LastSkipped())
                report += "\nskipped " + s.Path;
            std::error_code ec;
            const bool goodFileThere =
                fs::exists(bundle / "Contents/Resources/en.lproj/Localizable.strings", ec);
            // A bundle whose import went through has the good file's string.
            if (report == "ok" && goodFileThere &&
                (registry.Count() != 1 || registry.Find("en", "good").size() != 1))
                report += "\nthe good strings file was not read";
            return report;
        },
        kLimitSeconds);
}

TEST_F(OddFilesTest, AnImportNeverHangsAndNamesWhatItCouldNotRead) {
    const std::vector<OddCase> cases = oddCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const OddCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto bundle = fixtures::MakeBundle(mDir / std::to_string(i), "Odd.app");
        fixtures::AddResource(bundle, "en.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Good", "good"}}));
        const fs::path odd = c.make(bundle);

        const auto strict = import(bundle, false);
        ASSERT_FALSE(strict.hung) << "the strict import hung";
        ASSERT_FALSE(strict.crashed) << "status " << strict.status;
        EXPECT_EQ(strict.report, expand(c.strict, odd));

        const auto tolerant = import(bundle, true);
        ASSERT_FALSE(tolerant.hung) << "the tolerant import hung";
        ASSERT_FALSE(tolerant.crashed) << "status " << tolerant.status;
        EXPECT_EQ(tolerant.report, c.tolerantSkips ? "ok\nskipped " + odd.string() : "ok");
    }
}

// The command-line front end reads single files too; none of these may make it wait.
TEST_F(OddFilesTest, ReadingOneOddFileNeverHangs) {
    const auto fifo = fifoAt(mDir / "Pipe.strings");
    const auto zero = linkAt(mDir / "Zero.strings", "/dev/zero");
    const auto loop = linkAt(mDir / "Loop.strings", "Loop.strings");
    const auto nibFolder = mDir / "Window.nib";
    fifoAt(nibFolder / "keyedobjects.nib");
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"read", fifo.string()},
                                               {"read", "--tolerant", fifo.string()},
                                               {"read", zero.string()},
                                               {"read", loop.string()},
                                               {"read", "--nib", nibFolder.string()},
                                               {"find", "x", mDir.Path().string()},
                                               {"find", "--tolerant", "x", fifo.string()}}) {
        SCOPED_TRACE(args.back());
        const auto outcome = reliability::RunInChild(
            [&] {
                std::ostringstream out, err;
                const int status = cli::Run(args, out, err);
                return std::to_string(status) + " " + err.str();
            },
            kLimitSeconds);
        ASSERT_FALSE(outcome.hung);
        ASSERT_FALSE(outcome.crashed) << "status " << outcome.status;
        if (args[0] == "read") {
            EXPECT_EQ(outcome.report.substr(0, 2), "2 ") << outcome.report;
            EXPECT_NE(outcome.report.find("verbarium-cli: " + args.back() + ": "),
                      std::string::npos)
                << outcome.report;
        } else {
            // Neither path is or lies inside a bundle: nothing is imported, nothing found.
            EXPECT_EQ(outcome.report, "1 ");
        }
    }
}

}  // namespace
}  // namespace verbarium
