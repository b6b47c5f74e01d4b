/*
 * Runs SmartPreferences under a temporary home folder in its two modes, picked by the
 * constructor's second argument: false keeps the values in CFPreferences, true in a
 * Preferences.plist in the application's data folder. Round trips set values, let Sync or the
 * destructor save them, then open a second store and compare what it reads. CFPreferences holds
 * state for the whole process, so the fixture resets it before and after each test; it also
 * collects the system log lines for the tests that provoke failures. The last test kills saves in
 * forked children, to show that the old file or the new one is left whole.
 */
#include "persistence/SmartPreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "persistence/CFPreferences.h"
#include "persistence/CoreFoundation.h"
#include "persistence/XMLDictionary.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "support/Fixtures.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using CoreFoundation::CFPreferences;
using Kind = verbarium::Value::Kind;

const Color kOrange{0xFF, 0x80, 0x00, 255};

// Catches what the store writes to the system log.
class CapturedLog {
  public:
    // The function handed over keeps a pointer to this object. That is why copying is ruled out
    // and why the destructor must put the previous function back before Lines goes.
    CapturedLog() {
        mPrevious = SmartPreferences::SetSystemLog(
            [this](const std::string& line) { Lines.push_back(line); });
    }
    ~CapturedLog() { SmartPreferences::SetSystemLog(std::move(mPrevious)); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Tests compare the whole vector, so an extra line fails as well as a missing one; a test with
    // several stages clears it between them.
    std::vector<std::string> Lines;

  private:
    SmartPreferences::SystemLogFunction mPrevious;
};

class SmartPreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override { CFPreferences::ResetForTesting(); }
    void TearDown() override { CFPreferences::ResetForTesting(); }

    // Where the file mode keeps its data as long as XDG_DATA_HOME names no other place; one test
    // below sets that variable itself.
    fs::path appFolder() const { return mHome.Home() / ".local" / "share" / "Verbarium"; }
    fs::path prefsFile() const { return appFolder() / "Preferences.plist"; }

    // Members outlive SetUp and TearDown, so both resets run while the temporary home exists.
    fixtures::TempHome mHome;
    CapturedLog mLog;
};

// ---- Platform preferences mode ----

TEST_F(SmartPreferencesTest, EmptyNameIsRefused) {
    try {
        SmartPreferences prefs("", false);
        FAIL() << "constructed without a name";
    } catch (const RuntimeException& e) {
        EXPECT_STREQ(e.TypeName(), "RuntimeException");
        EXPECT_EQ(e.Message(), "");
    }
}

TEST_F(SmartPreferencesTest, AbsentKeyGivesTheDefaultAndStoresItOnlyWhenAsked) {
    SmartPreferences prefs("Verbarium", false);
    EXPECT_TRUE(prefs.Value("Base code").IsNil());
    EXPECT_EQ(prefs.Value("Base code", "en"), verbarium::Value("en"));
    EXPECT_FALSE(prefs.HasKey("Base code"));
    EXPECT_FALSE(prefs.IsDirty());

    // The third argument asks for the default to be stored when the key is absent, which also
    // marks the store dirty. The calls above, without it, hand the default back and change
    // nothing.
    EXPECT_EQ(prefs.Value("Base code", "en", true), verbarium::Value("en"));
    EXPECT_TRUE(prefs.HasKey("Base code"));
    EXPECT_TRUE(prefs.IsDirty());
    // Found values win over the default; keys match exactly in this mode.
    EXPECT_EQ(prefs.Value("Base code", "fr", true), verbarium::Value("en"));
    EXPECT_FALSE(prefs.HasKey("base code"));
}

TEST_F(SmartPreferencesTest, ValuesAreStoredAsPropertyListsAndReadBack) {
    auto dict = MakeDictionary();
    dict->SetValue("name", "x");
    // Property-list keys are strings, so the integer key 7 is looked up as "7" after the round
    // trip.
    dict->SetValue(7, MakeArray({1, 2}, Kind::Int32));
    // Pairs of what is stored and what a new store reads. An Int32 comes back as Int64 and a
    // single as a double; 0.5 is exact in both, so the comparison holds. A colour becomes text,
    // and a wrapped CFString becomes a plain string.
    const struct {
        const char* key;
        verbarium::Value stored;
        verbarium::Value readBack;
    } cases[] = {
        {"bool", true, true},
        {"int32", 5, verbarium::Value(5L)},
        {"int64", 1L << 40, verbarium::Value(1L << 40)},
        {"single", 0.5f, verbarium::Value(0.5)},
        {"double", 2.25, verbarium::Value(2.25)},
        {"string", "Grüße", "Grüße"},
        {"colour", kOrange, "&h00FF8000"},
        {"wrapper", CoreFoundation::NewCFString("wrapped"), "wrapped"},
    };
    {
        SmartPreferences prefs("Verbarium", false);
        for (const auto& c : cases) {
            prefs.SetValue(c.key, c.stored);
        }
        prefs.SetValue("dict", dict);
        // This array, made without a kind, and the array of colours are read back below with no
        // items, while the array of dictionaries keeps its one.
        prefs.SetValue("dynamic array", MakeArray({"dropped"}));
        prefs.SetValue("colour array", MakeArray({kOrange}, Kind::Color));
        prefs.SetValue("dict array", MakeArray({dict}, Kind::Dictionary));
        EXPECT_TRUE(prefs.IsDirty());
        // The destructor synchronises.
    }
    // Shows that the destructor wrote everything out; otherwise the reset that follows would lose
    // it.
    EXPECT_FALSE(CFPreferences::Dirty());
    CFPreferences::ResetForTesting();  // as the next run of the program

    SmartPreferences prefs("Verbarium", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const verbarium::Value v = prefs.Value(c.key);
        // Kinds are compared on their own, since equality does not tell an Int32 from an Int64 of
        // the same number.
        EXPECT_EQ(v.GetKind(), c.readBack.GetKind());
        EXPECT_EQ(v, c.readBack) << v.StringValue();
    }
    const auto d = prefs.ValueAsDict("dict");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Value("name"), verbarium::Value("x"));
    EXPECT_EQ(d->Value("7").AsArray()->Items.size(), 2u);
    EXPECT_TRUE(prefs.ValueAsArray("dynamic array")->Items.empty());
    EXPECT_TRUE(prefs.ValueAsArray("colour array")->Items.empty());
    const auto dicts = prefs.ValueAsArray("dict array");
    ASSERT_EQ(dicts->Items.size(), 1u);
    EXPECT_EQ(dicts->Items[0].AsDictionary()->Value("name"), verbarium::Value("x"));
}

TEST_F(SmartPreferencesTest, UnsupportedValuesRaiseAndWriteNothing) {
    auto withDate = MakeDictionary();
    withDate->SetValue("when", DateTime());
    auto selfContaining = MakeDictionary();
    selfContaining->SetValue("me", selfContaining);
    const struct {
        const char* name;
        verbarium::Value value;
    } cases[] = {
        {"nil", verbarium::Value()},
        {"date", DateTime()},
        {"pair", MakePair(1, 2)},
        {"byte buffer", std::make_shared<ByteBuffer>("x")},
        {"file item", std::make_shared<FileItem>("/tmp")},
        {"date inside a dictionary", withDate},
        {"array of dates", MakeArray({DateTime()}, Kind::Date)},
        {"array of objects holding a file",
         MakeArray({std::make_shared<FileItem>("/")}, Kind::Object)},
        {"dictionary that contains itself", selfContaining},
        {"text that is not UTF-8", std::string("\xFF\xFE")},
    };
    // One store serves all the cases, so a case that wrote something would also fail those after
    // it.
    SmartPreferences prefs("Verbarium", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            prefs.SetValue("k", c.value);
            ADD_FAILURE() << "stored";
        } catch (const UnsupportedFormatException& e) {
            EXPECT_EQ(e.Message(), "");
        }
        EXPECT_FALSE(prefs.HasKey("k"));
        EXPECT_FALSE(prefs.IsDirty());
    }
    // The dictionary holds a shared pointer to itself; without this it would never be freed.
    selfContaining->Remove("me");
}

TEST_F(SmartPreferencesTest, EqualValueIsNotWrittenAgain) {
    SmartPreferences prefs("Verbarium", false);
    prefs.SetValue("Target codes", MakeStringArray({"de", "fr"}));
    prefs.Sync(false);
    ASSERT_FALSE(prefs.IsDirty());
    // A new array with the same items: equality goes by contents, not by pointer. The next call
    // has the same items in another order, which counts as a change.
    prefs.SetValue("Target codes", MakeStringArray({"de", "fr"}));
    EXPECT_FALSE(prefs.IsDirty());
    prefs.SetValue("Target codes", MakeStringArray({"fr", "de"}));
    EXPECT_TRUE(prefs.IsDirty());
}

TEST_F(SmartPreferencesTest, ArraysAndDictionariesThroughTheirAccessors) {
    SmartPreferences prefs("Verbarium", false);
    prefs.SetValue("Target codes", MakeStringArray({"de", "fr", "ja"}));
    const auto codes = prefs.ValueAsArray("Target codes");
    ASSERT_TRUE(codes);
    ASSERT_EQ(codes->Items.size(), 3u);
    EXPECT_EQ(codes->Items[0].StringRef(), "de");
    EXPECT_EQ(codes->Items[2].StringRef(), "ja");

    // An absent key gives an empty container and not null; null is for a key that holds a value of
    // another kind, as "Search code" does below. A caller has to be ready for both.
    ASSERT_TRUE(prefs.ValueAsArray("absent"));
    EXPECT_TRUE(prefs.ValueAsArray("absent")->Items.empty());
    prefs.SetValue("Search code", "en");
    EXPECT_EQ(prefs.ValueAsArray("Search code"), nullptr);
    EXPECT_EQ(prefs.ValueAsDict("Search code"), nullptr);

    const auto dict = prefs.ValueAsDict("absent");
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->Count(), 0u);
    EXPECT_FALSE(prefs.HasKey("absent"));
}

TEST_F(SmartPreferencesTest, ColourReadsBackAsTextOrAsColour) {
    SmartPreferences prefs("Verbarium", false);
    prefs.SetValue("Highlight", kOrange);
    EXPECT_EQ(prefs.Value("Highlight").GetKind(), Kind::String);
    // The kind of the default steers the read: with a Color default the stored text &h00FF8000 is
    // turned back into a colour, and without one it stays text.
    const verbarium::Value c = prefs.Value("Highlight", Color{});
    ASSERT_EQ(c.GetKind(), Kind::Color);
    EXPECT_EQ(c.ColorValue(), kOrange);
    // A stored value that is no colour gives the colour default.
    prefs.SetValue("Not a colour", "plain text");
    EXPECT_EQ(prefs.Value("Not a colour", Color{1, 2, 3, 255}).ColorValue(), (Color{1, 2, 3, 255}));
}

TEST_F(SmartPreferencesTest, RemoveAlwaysMarksDirty) {
    SmartPreferences prefs("Verbarium", false);
    // In this mode even removing a key that never existed marks the store dirty; the file mode,
    // tested further down, stays clean in that case.
    prefs.Remove("never written");
    EXPECT_TRUE(prefs.IsDirty());
    prefs.SetValue("k", 1);
    prefs.Sync(false);
    prefs.Remove("k");
    EXPECT_FALSE(prefs.HasKey("k"));
    EXPECT_TRUE(prefs.IsDirty());
}

TEST_F(SmartPreferencesTest, FailedSynchronisationIsIgnoredAndStaysDirty) {
    // A file where the domain's folder should be: the domain cannot be written.
    fixtures::WriteFile(mHome.Home() / ".config" / "verbarium", "not a folder");
    {
        SmartPreferences prefs("Verbarium", false);
        prefs.SetValue("k", 1);
        // Neither a plain nor a forced Sync reports the failure; the caller can tell it just by
        // IsDirty staying true.
        EXPECT_NO_THROW(prefs.Sync(false));
        EXPECT_TRUE(prefs.IsDirty());
        EXPECT_NO_THROW(prefs.Sync(true));
        EXPECT_TRUE(prefs.IsDirty());
    }
    // Checked after the block, so it covers the destructor's own attempt to synchronise too.
    EXPECT_TRUE(mLog.Lines.empty());
}

// ---- Preferences file mode ----

TEST_F(SmartPreferencesTest, FirstRunReadsNothingAndCreatesNothing) {
    SmartPreferences prefs("Verbarium", true);
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_FALSE(prefs.HasKey("anything"));
    EXPECT_FALSE(fs::exists(mHome.Home() / ".local"));
    EXPECT_TRUE(mLog.Lines.empty());
    // With false the folder is named but not made, so the caller gets a path that may not exist
    // yet.
    const auto folder = prefs.AppSupportFolder(false);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Path(), appFolder());
    EXPECT_FALSE(folder->Exists());
}

TEST_F(SmartPreferencesTest, FileModeRoundTripBetweenStores) {
    auto window = MakeDictionary();
    window->SetValue("Width", 640);
    {
        SmartPreferences prefs("Verbarium", true);
        prefs.SetValue("Target codes", MakeStringArray({"de", "fr"}));
        prefs.SetValue("Search code", "en");
        prefs.SetValue("Window", window);
        prefs.SetValue("Highlight", kOrange);
        prefs.SetValue("Count", 3);
        ASSERT_TRUE(prefs.IsDirty());
        prefs.Sync(false);
        EXPECT_FALSE(prefs.IsDirty());
        ASSERT_TRUE(fs::exists(prefsFile()));
        // A save puts a new file in the old one's place by rename, which changes the inode. The
        // same inode after the second Sync shows that nothing was written.
        struct stat before {};
        ::stat(prefsFile().c_str(), &before);
        prefs.Sync(false);  // clean: nothing written
        struct stat after {};
        ::stat(prefsFile().c_str(), &after);
        EXPECT_EQ(before.st_ino, after.st_ino);
    }
    const std::string text = FileItem(prefsFile()).ReadAll();
    EXPECT_NE(text.find("\t<key>Target codes</key>\n\t<array>\n\t\t<string>de</string>\n"
                        "\t\t<string>fr</string>\n\t</array>\n"),
              std::string::npos)
        << text;

    SmartPreferences prefs("Verbarium", true);
    EXPECT_FALSE(prefs.IsDirty());
    // The file mode finds keys in any letter case, in nested dictionaries as well: "Width" is read
    // as "width" below.
    const auto codes = prefs.ValueAsArray("TARGET CODES");
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->ElementType, Kind::Nil);
    ASSERT_EQ(codes->Items.size(), 2u);
    EXPECT_EQ(codes->Items[1].StringRef(), "fr");
    EXPECT_EQ(prefs.Value("search code").StringRef(), "en");
    EXPECT_EQ(prefs.ValueAsDict("Window")->Value("width"), verbarium::Value(640L));
    EXPECT_EQ(prefs.Value("Highlight", Color{}).ColorValue(), kOrange);
    EXPECT_EQ(prefs.Value("Count").GetKind(), Kind::Int64);
    EXPECT_TRUE(mLog.Lines.empty());
}

TEST_F(SmartPreferencesTest, FileModeChangesThatAreNoChanges) {
    SmartPreferences prefs("Verbarium", true);
    prefs.SetValue("Search code", "en");
    prefs.Sync(false);
    ASSERT_FALSE(prefs.IsDirty());

    prefs.Remove("absent");
    EXPECT_FALSE(prefs.IsDirty());
    // Another letter case names the same key, and the value is equal, so the store stays clean.
    prefs.SetValue("SEARCH CODE", "en");
    EXPECT_FALSE(prefs.IsDirty());
    // A change of letter case is a change of value.
    prefs.SetValue("Search code", "EN");
    EXPECT_TRUE(prefs.IsDirty());
    prefs.Sync(false);
    prefs.Remove("search code");
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_FALSE(prefs.HasKey("Search code"));
}

TEST_F(SmartPreferencesTest, ForcedSyncOfACleanStoreReadsTheFileAgain) {
    SmartPreferences prefs("Verbarium", true);
    prefs.SetValue("in file", "old");
    prefs.Sync(false);
    // Saved along with the first key, then absent from the file written by hand below; it shows
    // whether reading again replaces the values in memory or merges into them.
    prefs.SetValue("memory only", 1);
    prefs.Sync(false);

    Dictionary onDisk;
    onDisk.SetValue("in file", "new");
    ASSERT_TRUE(XMLDictionary::SaveXML(onDisk, FileItem(prefsFile()), true, true));
    prefs.Sync(false);  // clean: the file is not read
    EXPECT_EQ(prefs.Value("in file").StringRef(), "old");
    // A forced Sync of a clean store loads the file over the values in memory. "in file" takes the
    // new text, "memory only" stays because the file says nothing about it, and the store remains
    // clean.
    prefs.Sync(true);
    EXPECT_EQ(prefs.Value("in file").StringRef(), "new");
    EXPECT_EQ(prefs.Value("memory only"), verbarium::Value(1));
    EXPECT_FALSE(prefs.IsDirty());
}

TEST_F(SmartPreferencesTest, DamagedFileIsReportedKeptAsideAndReplaced) {
    fixtures::WriteFile(prefsFile(), "<plist><dict><key>broken");
    {
        SmartPreferences prefs("Verbarium", true);
        // The constructor reports the failed load and goes on with an empty, clean store instead
        // of throwing.
        EXPECT_EQ(mLog.Lines,
                  std::vector<std::string>{"Can't read prefs at: " + prefsFile().string()});
        EXPECT_FALSE(prefs.IsDirty());
        EXPECT_FALSE(prefs.HasKey("broken"));
        // Makes the store dirty so that its destructor saves. By then the damaged file must have
        // been set aside, or the save would replace it.
        prefs.SetValue("k", "v");
    }
    SmartPreferences again("Verbarium", true);
    EXPECT_EQ(again.Value("k").StringRef(), "v");
    int damaged = 0;
    for (const auto& e : fs::directory_iterator(appFolder())) {
        if (e.path().filename().string().starts_with("Preferences.plist.damaged-")) {
            ++damaged;
            EXPECT_EQ(FileItem(e.path()).ReadAll(), "<plist><dict><key>broken");
        }
    }
    EXPECT_EQ(damaged, 1);
    // The one line is from the first load; neither the save nor the second store adds another.
    EXPECT_EQ(mLog.Lines.size(), 1u);
}

// A damaged file that cannot be set aside must survive: saving over it would lose it for good.
TEST_F(SmartPreferencesTest, DamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    fixtures::WriteFile(prefsFile(), "<plist><dict><key>broken");
    {
        // Starts from the real calls and swaps Rename alone, so reading and writing work and just
        // the step that moves a file into its place or aside fails.
        AtomicFile::SystemCalls calls = AtomicFile::SystemCalls::Real();
        calls.Rename = [](const char*, const char*, bool) {
            errno = EACCES;
            return -1;
        };
        // Declared before the store and so destroyed after it: the destructor's save meets the
        // failing rename too.
        AtomicFile::ScopedSystemCalls noRenames(calls);
        SmartPreferences prefs("Verbarium", true);
        prefs.SetValue("k", "v");
        prefs.Sync(false);
        EXPECT_TRUE(prefs.IsDirty());
    }
    EXPECT_EQ(FileItem(prefsFile()).ReadAll(), "<plist><dict><key>broken");
    // One line comes from the load in the constructor, one from the Sync and one from the
    // destructor, which tries again because the store is still dirty.
    EXPECT_EQ(mLog.Lines,
              (std::vector<std::string>{"Can't read prefs at: " + prefsFile().string(),
                                        "Can't save prefs at: " + prefsFile().string(),
                                        "Can't save prefs at: " + prefsFile().string()}));
}

TEST_F(SmartPreferencesTest, FileModeFailuresGoToTheSystemLog) {
    {
        // Neither XDG_DATA_HOME nor HOME.
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("HOME");
        SmartPreferences prefs("Verbarium", true);
        EXPECT_EQ(mLog.Lines, std::vector<std::string>{"Can't locate app data folder"});
        prefs.SetValue("k", 1);
        prefs.Sync(false);
        EXPECT_TRUE(prefs.IsDirty());
        EXPECT_EQ(prefs.AppSupportFolder(true), nullptr);
    }
    // The store's destructor has run by now, so whatever it logged is cleared as well.
    mLog.Lines.clear();
    const fs::path data = mHome.Home() / "data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    {
        // An item of the folder's name that is not a folder.
        fixtures::WriteFile(data / "Verbarium", "file");
        SmartPreferences prefs("Verbarium", true);
        EXPECT_EQ(mLog.Lines, std::vector<std::string>{"App data folder not a dir at: " +
                                                       (data / "Verbarium").string()});
        // With the file out of the way the destructor can make the folder and save the value.
        fs::remove(data / "Verbarium");
        prefs.SetValue("k", 1);
    }
    mLog.Lines.clear();
    {
        // The folder cannot be made: its parent is a file.
        ::setenv("XDG_DATA_HOME", (data / "plain" / "share").c_str(), 1);
        fixtures::WriteFile(data / "plain", "file");
        SmartPreferences prefs("Verbarium", true);
        prefs.SetValue("k", 1);
        prefs.Sync(false);
        // The constructor says nothing about the absent folder; the one line comes from the Sync,
        // the first step that needs to create it.
        EXPECT_EQ(mLog.Lines,
                  std::vector<std::string>{"Can't create App data folder at: " +
                                           (data / "plain" / "share" / "Verbarium").string()});
        EXPECT_TRUE(prefs.IsDirty());
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    }
    mLog.Lines.clear();
    {
        // The file cannot be written: a folder stands in its place.
        SmartPreferences prefs("Verbarium", true);
        fs::remove(data / "Verbarium" / "Preferences.plist");
        // Done after the store has loaded, so the load succeeds and just the save meets the
        // folder.
        fs::create_directories(data / "Verbarium" / "Preferences.plist");
        prefs.SetValue("k", 2);
        prefs.Sync(false);
        EXPECT_EQ(mLog.Lines,
                  std::vector<std::string>{"Can't save prefs at: " +
                                           (data / "Verbarium" / "Preferences.plist").string()});
        EXPECT_TRUE(prefs.IsDirty());
        // With the obstacle gone the retry succeeds, but only because the failed save left the
        // store dirty: a clean store would write nothing.
        fs::remove(data / "Verbarium" / "Preferences.plist");
        prefs.Sync(false);  // the next Sync tries again
        EXPECT_FALSE(prefs.IsDirty());
    }
}

TEST_F(SmartPreferencesTest, KilledSavesNeverLeaveADamagedFile) {
    constexpr int kRounds = 200;
    constexpr int kItems = 400;
    const auto payload = [](int round) {
        std::vector<std::string> items;
        for (int j = 0; j < kItems; ++j) {
            items.push_back("round " + std::to_string(round) + " item " + std::to_string(j));
        }
        return MakeStringArray(items);
    };
    // Used by the parent and the children alike. Both values carry the round's number, so a file
    // mixed from two rounds can be told from a whole one.
    const auto saveRound = [&](int round) {
        SmartPreferences prefs("Verbarium", true);
        prefs.SetValue("Round", round);
        prefs.SetValue("Payload", payload(round));
        prefs.Sync(false);
    };
    // Puts a whole file in place first, so that a child killed early leaves an older file to be
    // read.
    saveRound(0);

    // How long one save takes, so that kills land before, during and after the write.
    const auto start = std::chrono::steady_clock::now();
    saveRound(1);
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    std::mt19937 random(12345);
    // From no delay to three saves plus 500 us: if one save takes 1000 us, the kill comes 0 to
    // 3500 us after the fork.
    std::uniform_int_distribution<long> delay(0, oneSave.count() * 3 + 500);
    int lastSaved = 1;
    int completed = 0;
    int newValues = 0;
    for (int round = 2; round < kRounds + 2; ++round) {
        const pid_t child = ::fork();
        // The test must stop here on -1, because kill with a pid of -1 would send SIGKILL to every
        // process the user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child then leaves by _exit, so it neither returns into the test runner nor runs
            // the fixture's teardown a second time.
            saveRound(round);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        // Until waitpid has collected it, an ended child keeps its pid, so the kill above cannot
        // hit another process.
        int status = 0;
        ::waitpid(child, &status, 0);
        completed += WIFEXITED(status) ? 1 : 0;

        Dictionary d;
        ASSERT_TRUE(XMLDictionary::LoadXML(d, FileItem(prefsFile()))) << "round " << round;
        const auto saved = static_cast<int>(d.Value("Round").Int64Value());
        // Old and new are both right. The new round can be there although the child was killed, if
        // the kill came after the rename and before the exit.
        ASSERT_TRUE(saved == lastSaved || saved == round) << saved << " in round " << round;
        const auto items = d.Value("Payload").AsArray();
        ASSERT_EQ(items->Items.size(), static_cast<std::size_t>(kItems));
        // Ties the payload to the round number, so both keys are known to come from the same save.
        EXPECT_EQ(items->Items.back().StringRef(),
                  "round " + std::to_string(saved) + " item " + std::to_string(kItems - 1));
        newValues += saved == round ? 1 : 0;
        // A killed round may leave the older file, so the next one is compared with what is on
        // disk and not with round - 1.
        lastSaved = saved;
    }
    const auto leftovers = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(appFolder())) {
            n += e.path().filename() != "Preferences.plist" ? 1 : 0;
        }
        return n;
    };
    // These figures depend on timing and are just printed; a run in which no kill hits the write
    // still passes.
    std::cout << "of " << kRounds << " killed saves: " << completed << " had finished, "
              << newValues << " left the new file, " << leftovers()
              << " temporary files were left (one save ~" << oneSave.count() << " us)\n";
    // The next save clears away what the killed ones left.
    saveRound(kRounds + 2);
    EXPECT_EQ(leftovers(), 0);
}

}  // namespace
}  // namespace verbarium
