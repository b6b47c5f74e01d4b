/*
 * Checks how a message, a file and a stack become one log entry, and which entries are then kept
 * in memory, passed to listeners and written to the log file. The tests log through static methods
 * and compare the stored entries, the error count or the lines of the file. Those that touch the
 * log file work under a temporary home folder, and a reset in the middle of a test stands for a
 * new run of the program.
 */
#include "support/Debugging.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"

namespace verbarium {
namespace {

using fixtures::TempDir;
using fixtures::TempHome;
using fixtures::WriteFile;

// The log is static state, so it is reset on both sides of each test: the exact entry and error
// counts below start from zero, and nothing leaks into other suites.
class DebuggingTest : public ::testing::Test {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }
};

std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The line without its timestamp ("2024-05-01 13:45:07.042" and a tab), or "<no timestamp>".
std::string afterTimestamp(const std::string& line) {
    // In this pattern d stands for a digit and any other character for itself. Only the shape is
    // checked, not the ranges, so a month of 99 would pass. The size test comes first because the
    // loop indexes the line up to the pattern's length.
    const std::string shape = "dddd-dd-dd dd:dd:dd.ddd\t";
    if (line.size() < shape.size())
        return "<no timestamp>";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool ok = shape[i] == 'd' ? (line[i] >= '0' && line[i] <= '9') : line[i] == shape[i];
        if (!ok)
            return "<no timestamp>";
    }
    return line.substr(shape.size());
}

// A file item whose last operation failed with "no such file" (error code 2).
std::shared_ptr<FileItem> failedFile(const std::filesystem::path& path) {
    // The failed read leaves its error code on the item, which is what LogError later appends as
    // "(File Error 2)"; the path must therefore not exist. EXPECT is used since the ASSERT macros
    // cannot return from a function that yields a value.
    auto file = std::make_shared<FileItem>(path);
    EXPECT_THROW(file->ReadAll(), IOException);
    return file;
}

TEST_F(DebuggingTest, BuildsEntriesFromMessageFileAndStack) {
    TempDir tmp;
    auto readable = std::make_shared<FileItem>(WriteFile(tmp / "ok.loctable", "x"));
    const std::string missingPath = (tmp / "Localizable.loctable").string();
    auto missing = failedFile(missingPath);
    RuntimeException withFrames("boom");
    // Parameter types follow the double percent sign. The first frame belongs to the logging
    // itself and is expected to vanish from the entry; the other two are joined by a semicolon.
    withFrames.Stack = {"Debugging.Assert%%b",
                        "Translations.AddFromDict%%o<Translations>o<Dictionary>",
                        "Window1.Window1.Event_Open%%o<Window1.Window1>"};

    struct Case {
        const char* name;
        std::string message;
        std::shared_ptr<FileItem> file;
        bool withStack;
        const RuntimeException* exception;
        std::string expected;
    } const cases[] = {
        {"message and file", "Can't open", readable, false, nullptr,
         "Can't open [" + readable->NativePath() + "]"},
        {"file only", "", readable, false, nullptr, "File: " + readable->NativePath()},
        {"file error code", "Can't open", missing, false, nullptr,
         "Can't open [" + missingPath + "] (File Error 2)"},
        {"stack without exception", "no stack", nullptr, true, nullptr, "no stack -- "},
        {"stack of exception", "stack", nullptr, true, &withFrames,
         "stack -- Translations.AddFromDict (Translations,Dictionary); "
         "Window1.Window1.Event_Open (Window1.Window1)"},
    };
    // All cases share one log, so each looks at the last entry only. The size check after the loop
    // shows that every case added exactly one.
    for (const auto& c : cases) {
        Debugging::LogError(c.message, c.file, c.withStack, c.exception);
        ASSERT_FALSE(Debugging::AllMessages().empty()) << c.name;
        EXPECT_EQ(Debugging::AllMessages().back(), c.expected) << c.name;
    }
    EXPECT_EQ(Debugging::AllMessages().size(), std::size(cases));
}

TEST_F(DebuggingTest, DropsEmptyEntriesAndImmediateRepeatsButCountsEveryError) {
    Debugging::LogError("", nullptr, false, nullptr);
    EXPECT_TRUE(Debugging::AllMessages().empty());
    EXPECT_EQ(Debugging::ErrorsCount(), 1);

    auto file = FileItem::FromPath("/Applications/Some.app/Contents/Resources/x.loctable");
    Debugging::LogError("Can't open", file, false, nullptr);
    Debugging::LogError("Can't open", file, false, nullptr);
    Debugging::LogError("A", nullptr, false, nullptr);
    Debugging::LogError("B", nullptr, false, nullptr);
    Debugging::LogError("A", nullptr, false, nullptr);
    // Repeats are recognised without regard to case and only against the latest entry: ABC after
    // abc is dropped, while the second A is kept because B came between.
    Debugging::LogError("abc", nullptr, false, nullptr);
    Debugging::LogError("ABC", nullptr, false, nullptr);
    Debugging::LogMessage("[I]", "abc", nullptr, false, nullptr);  // kind plays no part
    EXPECT_EQ(Debugging::AllMessages(),
              (std::vector<std::string>{"Can't open [" + file->NativePath() + "]", "A", "B", "A",
                                        "abc"}));
    // One empty error and seven further LogError calls make 8, dropped ones included; the
    // LogMessage call does not count.
    EXPECT_EQ(Debugging::ErrorsCount(), 8);
}

// Logging and raising frames are removed from the top only, up to the first other frame, so
// Debugging.Later below App.Run stays. Parameter lists are rewritten: "M.F%i4%o<A.B>o<C>O<D>"
// becomes "M.F (A.B,C,D)". Plain repeats collapse regardless of case, yet two equal frames with
// parameters both stay.
TEST_F(DebuggingTest, TrimStackTraceCleansFrames) {
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        int maxCount;
        std::vector<std::string> expected;
    } const cases[] = {
        {"machinery at the top only",
         {"Debugging.LogError%%s", "exceptions.Raise", "RaiseNilObjectException", "App.Run",
          "Debugging.Later"},
         5,
         {"App.Run", "Debugging.Later"}},
        {"Raise without Exception stops the removal",
         {"RaiseEvent%%", "Debugging.Assert"},
         5,
         {"RaiseEvent", "Debugging.Assert"}},
        {"runtime frames and repeats",
         {"_main", "-[NSApplication run]", " A.B ", "a.b", "C", "C%%o<X>", "C%%o<X>"},
         5,
         {"A.B", "C", "C (X)", "C (X)"}},
        {"parameter lists", {"M.F%i4%o<A.B>o<C>O<D>"}, 5, {"M.F (A.B,C,D)"}},
        {"single percent sign keeps the whole frame", {"Foo%bar"}, 5, {"FooFoo%bar"}},
        {"last frame starting with %", {"A", "%tail"}, 5, {"A"}},
        {"cut to maxCount",
         {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"},
         5,
         {"F1", "F2", "F3", "F4", "F5"}},
        {"only machinery", {"Debugging.LogError", "Exceptions.X"}, 5, {}},
    };
    for (const auto& c : cases) {
        // TrimStackTrace edits the list in place and the cases are const, hence the copy.
        std::vector<std::string> frames = c.frames;
        Debugging::TrimStackTrace(frames, c.maxCount);
        EXPECT_EQ(frames, c.expected) << c.name;
    }
}

TEST_F(DebuggingTest, AssertRaisesInternalErrorAfterRecordingIt) {
    Debugging::Assert(true, "never shown");
    EXPECT_TRUE(Debugging::AllMessages().empty());
    EXPECT_EQ(Debugging::ErrorsCount(), 0);
    try {
        Debugging::Assert(false, "Conflicting values for same key: <a> vs <b>");
        // Reached only when Assert returns; without it a missing exception would go unnoticed
        // here.
        FAIL() << "no exception";
    } catch (const InternalError& e) {
        EXPECT_EQ(e.Message(), "Assertion failed: Conflicting values for same key: <a> vs <b>");
        EXPECT_FALSE(e.HasBeenReported);
        EXPECT_EQ(e.File, nullptr);
    }
    // The entry carries one more prefix than the exception's message, and it is already stored by
    // the time the exception arrives.
    EXPECT_EQ(
        Debugging::AllMessages(),
        (std::vector<std::string>{
            "Internal Error: Assertion failed: Conflicting values for same key: <a> vs <b>"}));
    EXPECT_EQ(Debugging::ErrorsCount(), 1);
}

TEST_F(DebuggingTest, ListenersSeeAcceptedEntriesOnly) {
    std::vector<std::string> seen;
    const int id = Debugging::AddListener([&](const std::string& entry) { seen.push_back(entry); });
    Debugging::LogError("one", nullptr, false, nullptr);
    Debugging::LogError("ONE", nullptr, false, nullptr);
    Debugging::LogError("", nullptr, false, nullptr);
    Debugging::RemoveListener(id);
    Debugging::LogError("two", nullptr, false, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"one"}));

    // A listener that removes itself while being called.
    int self = 0;
    int calls = 0;
    // The listener needs its own id, which is known only once AddListener returns, so self is
    // captured by reference.
    self = Debugging::AddListener([&](const std::string&) {
        ++calls;
        Debugging::RemoveListener(self);
    });
    Debugging::LogError("three", nullptr, false, nullptr);
    // The text must differ from "three", or it would be dropped as a repeat and prove nothing
    // about the removal.
    Debugging::LogError("four", nullptr, false, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(DebuggingTest, LogFileIsOnTheDesktop) {
    TempHome home;
    auto file = Debugging::LogFile();
    EXPECT_EQ(file->NativePath(), (home.Home() / "Desktop" / "Verbarium.log").string());
    EXPECT_EQ(Debugging::LogFile(), file);  // worked out once
    // Asking for the location must not create the file.
    EXPECT_FALSE(file->Exists());

    if (std::system("command -v xdg-user-dir >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xdg-user-dir is not installed";
    }
    // Forgets the location worked out above, so that the desktop folder set next is looked up
    // afresh.
    Debugging::ResetForTesting();
    WriteFile(home.Home() / ".config" / "user-dirs.dirs",
              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(Debugging::LogFile()->NativePath(),
              (home.Home() / "Schreibtisch" / "Verbarium.log").string());
}

TEST_F(DebuggingTest, WritesTimestampedLinesWithOneSeparatorPerRun) {
    TempHome home;
    std::filesystem::create_directories(home.Home() / "Desktop");
    const auto logPath = home.Home() / "Desktop" / "Verbarium.log";
    TempDir tmp;
    auto missing = failedFile(tmp / "Some.loctable");

    Debugging::LogToFile() = true;
    Debugging::LogError("Can't open", missing, false, nullptr);
    // Leading spaces are kept and trailing ones cut: the kind, one space and the two leading
    // spaces give the three spaces expected below.
    Debugging::LogMessage("[I]", "  second  ", nullptr, false, nullptr);
    // A new run appending to the file that is now there.
    Debugging::ResetForTesting();
    Debugging::LogToFile() = true;
    Debugging::LogError("third", nullptr, false, nullptr);

    const auto lines = readLines(logPath);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(afterTimestamp(lines[0]),
              "[E] Can't open [" + missing->NativePath() + "] (File Error 2)");
    EXPECT_EQ(afterTimestamp(lines[1]), "[I]   second");
    // The separator has no timestamp and appears only when a run finds the file already there, so
    // the first run writes none.
    EXPECT_EQ(lines[2], std::string(33, '-'));
    EXPECT_EQ(afterTimestamp(lines[3]), "[E] third");
}

TEST_F(DebuggingTest, UnwritableLogFileRaisesButKeepsTheEntry) {
    TempHome home;  // no Desktop folder
    Debugging::LogToFile() = true;
    // Here the write fails for want of the folder, and the entry survives because it is stored
    // before the file is touched.
    EXPECT_THROW(Debugging::LogError("kept", nullptr, false, nullptr), IOException);
    EXPECT_EQ(Debugging::AllMessages(), (std::vector<std::string>{"kept"}));
}

}  // namespace
}  // namespace verbarium
