/*
 * Runs the preferences store against a temporary config folder and checks what it holds in memory,
 * what reaches the disk and what a later run reads back. The store is process-wide static state,
 * so each test starts and ends with a reset, and a reset in the middle stands for a restart. The
 * usual path is to set values, see the dirty flag rise, sync, reset and look the values up again
 * from the file. Where separate processes matter, for merging, locking and sudden death, the tests
 * fork real ones and judge them by exit status or by the file they leave.
 */
#include "persistence/CFPreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include "persistence/CoreFoundation.h"
#include "platform/AtomicFile.h"
#include "platform/Dictionary.h"
#include "platform/Exceptions.h"
#include "support/Fixtures.h"

namespace verbarium::CoreFoundation {
namespace {

namespace fs = std::filesystem;

// Remembers a variable when constructed and puts it back when destroyed, so a test may change it
// freely in between. Only the name's pointer is kept, so the name must outlive the object, as the
// literals used here do.
class EnvVar {
  public:
    explicit EnvVar(const char* name) : mName(name) {
        // The value is copied because a later setenv may invalidate what getenv returned. An empty
        // optional means the variable was not set at all, which differs from set but empty and is
        // undone by unsetting it.
        if (const char* v = std::getenv(name))
            mOld = v;
    }
    ~EnvVar() {
        if (mOld) {
            ::setenv(mName, mOld->c_str(), 1);
        } else {
            ::unsetenv(mName);
        }
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

  private:
    const char* mName;
    std::optional<std::string> mOld;
};

class CFPreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", mDir.Path().c_str(), 1);
        // Comes after the variable is set, so whatever is loaded from now on belongs to the
        // temporary folder, and nothing held from an earlier test remains.
        CFPreferences::ResetForTesting();
    }
    void TearDown() override { CFPreferences::ResetForTesting(); }

    // Simulates the next run of the program.
    static void newProcess() { CFPreferences::ResetForTesting(); }

    std::vector<std::string> filesInDomainFolder() const {
        std::vector<std::string> names;
        // With an error code, a folder that does not exist yet gives an empty list and not an
        // exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(mDir / "verbarium", ec)) {
            // The writers' lock file holds nothing; it stays beside the domain file.
            if (e.path().filename() != "preferences.plist.lock")
                names.push_back(e.path().filename().string());
        }
        // Directory order is unspecified. Sorted, preferences.plist comes before any name that
        // extends it, which the tests with a damaged copy count on when they take index 1.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are constructed before SetUp changes the environment, so these two hold the values
    // from outside the test. Their destructors run after TearDown.
    EnvVar mConfig{"XDG_CONFIG_HOME"};
    EnvVar mHome{"HOME"};
    fixtures::TempDir mDir;
};

TEST_F(CFPreferencesTest, TheDomainFileLivesInTheConfigFolder) {
    EXPECT_EQ(CFPreferences::DomainFile(), mDir / "verbarium" / "preferences.plist");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/someone", 1);
    // No reset comes between the change and this call: the path follows the environment each time
    // it is asked for.
    EXPECT_EQ(CFPreferences::DomainFile(),
              fs::path("/home/someone/.config/verbarium/preferences.plist"));
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1);  // not absolute: ignored
    EXPECT_EQ(CFPreferences::DomainFile(),
              fs::path("/home/someone/.config/verbarium/preferences.plist"));
}

TEST_F(CFPreferencesTest, AKeyNeverWrittenIsNilAndGivesTheDefaultUnchanged) {
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
    auto fallback = MakeStringArray({"de", "fr"});
    const Value v = CFPreferences::VariantValue("Target codes", Value(fallback));
    EXPECT_EQ(v.AsArray(), fallback);
    // Handing back a default is not a change, so it does not mark the domain for writing.
    EXPECT_FALSE(CFPreferences::Dirty());
}

TEST_F(CFPreferencesTest, NilRemovesTheKeyAndStillSetsDirty) {
    // The string is a temporary that is gone after this statement, so the store cannot depend on
    // the caller keeping it alive.
    CFPreferences::SetValue("Base code", NewCFString("en").get());
    ASSERT_TRUE(CFPreferences::Sync());
    EXPECT_FALSE(CFPreferences::Dirty());
    CFPreferences::SetValue("Base code", nullptr);
    EXPECT_TRUE(CFPreferences::Dirty());
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
    ASSERT_TRUE(CFPreferences::Sync());
    // The key does not exist, so nothing would differ on disk, yet the flag rises all the same.
    // The reset that follows drops this unsynced state, and the removal synced before it is what
    // the next run sees.
    CFPreferences::SetValue("never there", nullptr);
    EXPECT_TRUE(CFPreferences::Dirty());
    newProcess();
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
}

TEST_F(CFPreferencesTest, KeysMatchExactly) {
    CFPreferences::SetValue("Base code", NewCFString("en").get());
    // Preference keys are case-sensitive, although string lookups in a Dictionary are not.
    EXPECT_EQ(CFPreferences::Value("base code"), nullptr);
    EXPECT_EQ(CFPreferences::VariantValue("Base code", Value()).StringValue(), "en");
}

TEST_F(CFPreferencesTest, SyncedValuesReadBackInTheNextProcess) {
    auto targets = std::make_shared<CFMutableArray>();
    for (const char* code : {"de", "fr", "ja"})
        targets->Append(NewCFString(code).get());
    CFMutableDictionary nested;
    nested.SetValue(NewCFString("flag").get(), NewCFBoolean(true).get());
    nested.SetValue(NewCFString("ratio").get(), NewCFNumber(0.25).get());
    CFPreferences::SetValue("Target codes", targets.get());
    CFPreferences::SetValue("Count", NewCFNumber(42).get());
    CFPreferences::SetValue("Nested", &nested);
    const CFData bytes(std::string("\0\1", 2));
    CFPreferences::SetValue("Bytes", &bytes);
    targets->Append(NewCFString("later").get());  // after the write: not part of the domain
    EXPECT_TRUE(CFPreferences::Dirty());
    ASSERT_TRUE(CFPreferences::Sync());
    EXPECT_FALSE(CFPreferences::Dirty());

    // From here on nothing is left in memory, so the checks below prove what the file holds.
    // Loading it must not raise the dirty flag.
    newProcess();
    EXPECT_FALSE(CFPreferences::Dirty());
    const Value codes = CFPreferences::VariantValue("Target codes", Value());
    ASSERT_EQ(codes.GetKind(), Value::Kind::Array);
    // Three and not four: "later" was appended after SetValue had taken its own copy of the array,
    // so it was never written.
    ASSERT_EQ(codes.AsArray()->Items.size(), 3u);
    EXPECT_EQ(codes.AsArray()->Items[2].StringValue(), "ja");
    EXPECT_EQ(CFPreferences::VariantValue("Count", Value()).Int64Value(), 42);
    const auto dict = CFPreferences::VariantValue("Nested", Value()).AsDictionary();
    EXPECT_TRUE(dict->Value("flag").BooleanValue());
    // 0.25 has an exact binary form, so equality is a fair test after the trip through the file.
    EXPECT_EQ(dict->Value("ratio").DoubleValue(), 0.25);
    EXPECT_EQ(CFPreferences::VariantValue("Bytes", Value()).AsByteBuffer()->Bytes,
              std::string("\0\1", 2));
    // The write leaves no temporary file behind.
    EXPECT_EQ(filesInDomainFolder(), std::vector<std::string>{"preferences.plist"});
}

// Another process (the command-line tool, a second window) writes the same file meanwhile: a write
// lays over the file only the keys this process changed, and takes in the others.
TEST_F(CFPreferencesTest, AWriteKeepsWhatAnotherProcessWroteMeanwhile) {
    CFPreferences::SetValue("Shared", NewCFString("first").get());
    CFPreferences::SetValue("Removed here", NewCFString("old").get());
    CFPreferences::SetValue("Theirs", NewCFString("old").get());
    ASSERT_TRUE(CFPreferences::Sync());
    CFPreferences::Value("Shared");  // this process holds the domain from here on

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child starts with a copy of the parent's memory and drops it, so that it loads the file
    // as a separate program would. It leaves through _exit to skip the destructors and the test
    // framework's own shutdown, which belong to the parent. Its exit status reports whether the
    // sync worked.
    if (child == 0) {
        CFPreferences::ResetForTesting();
        CFPreferences::SetValue("Theirs", NewCFString("changed by the other").get());
        CFPreferences::SetValue("New there", NewCFNumber(7).get());
        ::_exit(CFPreferences::Sync() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The parent has waited for the child, so its own copy is now stale: it still holds "Theirs"
    // as "old". As it has not changed that key since its last sync, the file's value must win. The
    // removal below has to survive the merge too, although the file still contains the key.
    CFPreferences::SetValue("Shared", NewCFString("mine").get());
    CFPreferences::SetValue("Removed here", nullptr);
    ASSERT_TRUE(CFPreferences::Sync());
    // What this process holds now and what the next one reads are the same merge.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass looks at memory after the merge. The reset at the end of the loop makes
        // the second pass load the file.
        SCOPED_TRACE(pass == 0 ? "after the write" : "next process");
        EXPECT_EQ(CFPreferences::VariantValue("Shared", Value()).StringValue(), "mine");
        EXPECT_EQ(CFPreferences::VariantValue("Theirs", Value()).StringValue(),
                  "changed by the other");
        EXPECT_EQ(CFPreferences::VariantValue("New there", Value()).Int64Value(), 7);
        EXPECT_EQ(CFPreferences::Value("Removed here"), nullptr);
        newProcess();
    }
}

// Read-modify-writes of many processes at once, each adding its own entry to one array: under the
// lock none reads before another's write has landed, so no entry is lost.
TEST_F(CFPreferencesTest, UpdatesOfManyProcessesAtOnceLoseNothing) {
    constexpr int kWriters = 8;
    constexpr int kEach = 5;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // A child stuck waiting for the lock is ended by the alarm after 60 seconds, and the
        // parent then sees a failed exit status instead of hanging.
        if (child == 0) {
            ::alarm(60);
            CFPreferences::ResetForTesting();
            bool ok = true;
            for (int i = 0; i < kEach; ++i) {
                // Update stands on the left of the && so that it still runs after an earlier round
                // has failed. The lookup and the SetValue both happen inside the callback; reading
                // the list before the call would bring back the lost updates this test is about.
                ok = CFPreferences::Update([&] {
                         auto list = std::make_shared<CFMutableArray>();
                         const Value held = CFPreferences::VariantValue("List", Value());
                         // Whichever process gets in first finds no list and starts with an empty
                         // one.
                         if (held.GetKind() == Value::Kind::Array) {
                             for (const Value& v : held.AsArray()->Items)
                                 list->Append(NewCFString(v.StringValue()).get());
                         }
                         list->Append(
                             NewCFString(std::to_string(w) + "." + std::to_string(i)).get());
                         CFPreferences::SetValue("List", list.get());
                     }) &&
                     ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    // Waiting begins after the last child has been started, so that the writers really overlap.
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    newProcess();
    const Value list = CFPreferences::VariantValue("List", Value());
    ASSERT_EQ(list.GetKind(), Value::Kind::Array);
    // 8 writers with 5 entries each make 40. Only the number is checked, since the order depends
    // on who gets the lock when.
    EXPECT_EQ(list.AsArray()->Items.size(), std::size_t{kWriters * kEach});
}

TEST_F(CFPreferencesTest, ValuesThatAreNotPropertyListsAreRefused) {
    auto uid = CFType::NewObject(PlistUID::Create(1), true, 0);
    EXPECT_THROW(CFPreferences::SetValue("k", uid.get()), UnsupportedFormatException);
    CFMutableDictionary numberKeys;
    numberKeys.SetValue(NewCFNumber(1).get(), NewCFString("one").get());
    EXPECT_THROW(CFPreferences::SetValue("k", &numberKeys), UnsupportedFormatException);
    // A refused value leaves no trace: the flag stays down and the key stays absent.
    EXPECT_FALSE(CFPreferences::Dirty());
    EXPECT_EQ(CFPreferences::Value("k"), nullptr);
}

TEST_F(CFPreferencesTest, ADamagedFileReadsAsEmptyAndIsKeptAside) {
    const fs::path file = CFPreferences::DomainFile();
    fixtures::WriteFile(file, "<plist><dict><key>half written");
    // This first lookup is what loads the file and moves it aside. One name remains afterwards, so
    // the file was renamed and not copied.
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
    auto names = filesInDomainFolder();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("preferences.plist.damaged-", 0), 0u) << names[0];
    CFPreferences::SetValue("Base code", NewCFString("fr").get());
    ASSERT_TRUE(CFPreferences::Sync());
    names = filesInDomainFolder();
    ASSERT_EQ(names.size(), 2u);
    // The new preferences.plist sorts first, so index 1 is the file kept aside, with its content
    // unchanged.
    EXPECT_EQ(FileItem(mDir / "verbarium" / names[1]).ReadAll(), "<plist><dict><key>half written");

    // A second damaged file gets a name of its own.
    fixtures::WriteFile(file, fixtures::Utf16("not a plist", false));
    newProcess();
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
    // The plain file is gone and two names remain, so both are damaged copies and the second did
    // not overwrite the first.
    EXPECT_EQ(filesInDomainFolder().size(), 2u);
    EXPECT_FALSE(fs::exists(file));
}

// The window tells the user what happened to the file at load, and why a save failed.
TEST_F(CFPreferencesTest, LoadProblemAndLastSyncErrorSayWhatHappened) {
    const fs::path file = CFPreferences::DomainFile();
    EXPECT_EQ(CFPreferences::LoadProblem(), "");  // no file yet: a new domain, no problem

    fixtures::WriteFile(file, "<plist><dict><key>half written");
    // The question above has already loaded an empty domain, so the file just written would go
    // unnoticed without a reset.
    newProcess();
    const std::string problem = CFPreferences::LoadProblem();
    // The comparison stops at the opening parenthesis because what follows is the parser's own
    // reason.
    EXPECT_EQ(problem.rfind("The preferences file " + file.string() + " could not be read (", 0),
              0u)
        << problem;
    const auto names = filesInDomainFolder();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(problem.find("; it was kept as " + (mDir / "verbarium" / names[0]).string() +
                           " and defaults are used."),
              std::string::npos)
        << problem;

    CFPreferences::SetValue("Base code", NewCFString("fr").get());
    {
        // Starts from the real calls and replaces only the write, which fails as on a full disk.
        // The replacement lasts until the end of this block, so the later sync reaches the real
        // disk.
        auto calls = AtomicFile::SystemCalls::Real();
        calls.Write = [](int, const void*, std::size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
        AtomicFile::ScopedSystemCalls full(calls);
        EXPECT_FALSE(CFPreferences::Sync());
    }
    const std::string why = CFPreferences::LastSyncError();
    EXPECT_NE(why.find(file.string()), std::string::npos) << why;
    EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
    // A failed save keeps the change pending. The next sync can write it without the value being
    // set again, and its success clears the error.
    EXPECT_TRUE(CFPreferences::Dirty());
    EXPECT_TRUE(CFPreferences::Sync());
    EXPECT_EQ(CFPreferences::LastSyncError(), "");
}

// A program that only looks the preferences up (the command-line tool) reads the file, and
// leaves a damaged one where it is for the window to deal with.
TEST_F(CFPreferencesTest, ReadOnlyModeNeverTouchesTheFile) {
    const fs::path file = CFPreferences::DomainFile();
    const std::string damaged = "<plist><dict><key>half written";
    fixtures::WriteFile(file, damaged);
    // Must come before the first lookup, since that lookup loads the file and would otherwise move
    // the damaged one aside.
    CFPreferences::SetReadOnly(true);
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
    const std::string problem = CFPreferences::LoadProblem();
    EXPECT_EQ(problem.rfind("The preferences file " + file.string() + " could not be read (", 0),
              0u);
    EXPECT_NE(problem.find("; defaults are used."), std::string::npos) << problem;
    EXPECT_EQ(problem.find("kept as"), std::string::npos) << problem;

    // Setting a value works in memory even in this mode; it is the sync that refuses, with a
    // message naming the file.
    CFPreferences::SetValue("Base code", NewCFString("fr").get());
    EXPECT_FALSE(CFPreferences::Sync());
    EXPECT_NE(CFPreferences::LastSyncError().find(file.string()), std::string::npos);
    EXPECT_EQ(filesInDomainFolder(), std::vector<std::string>{"preferences.plist"});
    EXPECT_EQ(FileItem(file).ReadAll(), damaged);

    // A sound file is read as it is, and still never written.
    fixtures::WriteFile(file,
                        "<plist><dict><key>Base code</key><string>de</string></dict></plist>");
    newProcess();
    CFPreferences::SetReadOnly(true);
    EXPECT_EQ(CFPreferences::VariantValue("Base code", {}), verbarium::Value("de"));
    EXPECT_EQ(CFPreferences::LoadProblem(), "");
    CFPreferences::SetValue("Base code", NewCFString("fr").get());
    EXPECT_FALSE(CFPreferences::Sync());
    // Leaving read-only mode loads the file anew before anything is written over it.
    CFPreferences::SetReadOnly(false);
    // The "fr" set in read-only mode is dropped here and the file's "de" comes back.
    EXPECT_EQ(CFPreferences::VariantValue("Base code", {}), verbarium::Value("de"));
}

// What the file could not hold is refused when it is set, so that one such value never keeps the
// others from being saved, and nothing is quietly changed on the way to the disk.
TEST_F(CFPreferencesTest, TextTheFileCannotHoldIsRefusedWhenSet) {
    CFPreferences::SetValue("Search code", NewCFString("de").get());
    CFMutableArray codes;
    codes.Append(NewCFString("fr").get());
    // The escape character U+001B has no place in an XML document. It sits in the second element,
    // so the check has to look inside containers.
    codes.Append(NewCFString("es\x1B[2J").get());
    // These three bytes are valid UTF-8 for U+FFFE, which XML does not allow either, so checking
    // the encoding alone would not catch it.
    const auto nonCharacter = NewCFString("a\xEF\xBF\xBE");
    const std::pair<const char*, const CFType*> refused[] = {
        {"Target codes", &codes},
        {"Last term", nonCharacter.get()},
    };
    for (const auto& [key, value] : refused) {
        try {
            CFPreferences::SetValue(key, value);
            ADD_FAILURE() << key << " was taken";
        } catch (const UnsupportedFormatException& e) {
            // The message must name both the key and the offending code point, so that the user
            // can find the bad text.
            EXPECT_NE(e.Message().find(key), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("U+"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(CFPreferences::Value(key), nullptr);
    }
    EXPECT_THROW(CFPreferences::SetValue("bad\x01key", NewCFString("x").get()),
                 UnsupportedFormatException);
    // The refused values have left nothing behind that could block the save, so the sound value
    // set at the beginning reaches the file.
    ASSERT_TRUE(CFPreferences::Sync());
    newProcess();
    EXPECT_EQ(CFPreferences::VariantValue("Search code", {}), verbarium::Value("de"));
}

TEST_F(CFPreferencesTest, AFileThatCannotBeReadIsNeverReplaced) {
    // A folder in that place can be neither read as a file nor treated as missing. The sync must
    // then fail and keep the change pending, because writing would replace something whose content
    // is unknown.
    fs::create_directories(CFPreferences::DomainFile());  // a folder where the file belongs
    CFPreferences::SetValue("Base code", NewCFString("en").get());
    EXPECT_FALSE(CFPreferences::Sync());
    EXPECT_TRUE(CFPreferences::Dirty());
    EXPECT_TRUE(fs::is_directory(CFPreferences::DomainFile()));
}

TEST_F(CFPreferencesTest, WithoutAFolderThereIsNoDomain) {
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    newProcess();
    // With no path to save to, the value is dropped at once: it is not held in memory, and the
    // flag stays down.
    CFPreferences::SetValue("Base code", NewCFString("en").get());
    EXPECT_FALSE(CFPreferences::Dirty());
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
    EXPECT_FALSE(CFPreferences::Sync());
}

// A writer killed at any moment leaves the old or the new file, never a damaged one; the
// temporary files of killed writers are removed by the next load.
TEST_F(CFPreferencesTest, KillingAWriterAtAnyMomentNeverDamagesTheFile) {
    const fs::path file = CFPreferences::DomainFile();
    // A fixed seed gives the same series of delays in every run, though the point at which a
    // writer dies still varies with scheduling.
    std::mt19937 random(20240501);
    const pid_t parent = ::getpid();
    // One complete save first, so that every round has an old file to protect, however early
    // (a slow sanitizer build, a loaded machine) the writer is killed.
    auto first = std::make_shared<CFMutableArray>();
    for (int i = 0; i < 500; ++i)
        first->Append(NewCFString("entry " + std::to_string(i)).get());
    // Children count from 0, so -1 marks the file as it was before any of them wrote.
    CFPreferences::SetValue("Counter", NewCFNumber(std::int64_t{-1}).get());
    CFPreferences::SetValue("Payload", first.get());
    ASSERT_TRUE(CFPreferences::Sync());
    CFPreferences::ResetForTesting();
    int checked = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(30);  // never outlive a test that went wrong
            CFPreferences::ResetForTesting();
            auto payload = std::make_shared<CFMutableArray>();
            for (int i = 0; i < 500; ++i)
                payload->Append(NewCFString("entry " + std::to_string(i)).get());
            // The parent's id changes for a child whose parent has died, so the loop ends by
            // itself if the test process goes away.
            for (std::int64_t i = 0; ::getppid() == parent; ++i) {
                CFPreferences::SetValue("Counter", NewCFNumber(i).get());
                CFPreferences::SetValue("Payload", payload.get());
                // The result does not matter here, since the file is judged from outside.
                static_cast<void>(CFPreferences::Sync());
            }
            ::_exit(0);
        }
        // Waits between 0 and 14999 microseconds, so that kills land during startup, between saves
        // and in the middle of one. The child is reaped before the file is examined, so nothing is
        // still writing to it.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(fs::exists(file)) << "round " << round;
        // Parsed directly and not through CFPreferences, whose load would move a damaged file
        // aside and remove leftovers before they could be noticed.
        const auto list = NewCFPropertyList(FileItem(file));
        ASSERT_NE(list, nullptr) << "round " << round;
        const auto dict = list->VariantValue().AsDictionary();
        ASSERT_TRUE(dict && dict->HasKey("Counter") && dict->HasKey("Payload")) << round;
        ASSERT_EQ(dict->Value("Payload").AsArray()->Items.size(), 500u) << round;
        ++checked;
    }
    EXPECT_EQ(checked, 200);
    newProcess();
    EXPECT_NE(CFPreferences::Value("Counter"), nullptr);
    // The lookup above was the first load by this process since the kills. A single name now means
    // that the temporary files are gone and that nothing was set aside as damaged.
    EXPECT_EQ(filesInDomainFolder(), std::vector<std::string>{"preferences.plist"});
}

}  // namespace
}  // namespace verbarium::CoreFoundation
