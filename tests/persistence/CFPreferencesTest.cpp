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
#include "platform/Dictionary.h"
#include "platform/Exceptions.h"
#include "support/Fixtures.h"

namespace verbarium::CoreFoundation {
namespace {

namespace fs = std::filesystem;

class EnvVar {
  public:
    explicit EnvVar(const char* name) : mName(name) {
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
        CFPreferences::ResetForTesting();
    }
    void TearDown() override { CFPreferences::ResetForTesting(); }

    // Simulates the next run of the program.
    static void newProcess() { CFPreferences::ResetForTesting(); }

    std::vector<std::string> filesInDomainFolder() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(mDir / "verbarium", ec)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    EnvVar mConfig{"XDG_CONFIG_HOME"};
    EnvVar mHome{"HOME"};
    fixtures::TempDir mDir;
};

TEST_F(CFPreferencesTest, TheDomainFileLivesInTheConfigFolder) {
    EXPECT_EQ(CFPreferences::DomainFile(), mDir / "verbarium" / "preferences.plist");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/someone", 1);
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
    EXPECT_FALSE(CFPreferences::Dirty());
}

TEST_F(CFPreferencesTest, NilRemovesTheKeyAndStillSetsDirty) {
    CFPreferences::SetValue("Base code", NewCFString("en").get());
    ASSERT_TRUE(CFPreferences::Sync());
    EXPECT_FALSE(CFPreferences::Dirty());
    CFPreferences::SetValue("Base code", nullptr);
    EXPECT_TRUE(CFPreferences::Dirty());
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
    ASSERT_TRUE(CFPreferences::Sync());
    CFPreferences::SetValue("never there", nullptr);
    EXPECT_TRUE(CFPreferences::Dirty());
    newProcess();
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
}

TEST_F(CFPreferencesTest, KeysMatchExactly) {
    CFPreferences::SetValue("Base code", NewCFString("en").get());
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

    newProcess();
    EXPECT_FALSE(CFPreferences::Dirty());
    const Value codes = CFPreferences::VariantValue("Target codes", Value());
    ASSERT_EQ(codes.GetKind(), Value::Kind::Array);
    ASSERT_EQ(codes.AsArray()->Items.size(), 3u);
    EXPECT_EQ(codes.AsArray()->Items[2].StringValue(), "ja");
    EXPECT_EQ(CFPreferences::VariantValue("Count", Value()).Int64Value(), 42);
    const auto dict = CFPreferences::VariantValue("Nested", Value()).AsDictionary();
    EXPECT_TRUE(dict->Value("flag").BooleanValue());
    EXPECT_EQ(dict->Value("ratio").DoubleValue(), 0.25);
    EXPECT_EQ(CFPreferences::VariantValue("Bytes", Value()).AsByteBuffer()->Bytes,
              std::string("\0\1", 2));
    EXPECT_EQ(filesInDomainFolder(), std::vector<std::string>{"preferences.plist"});
}

TEST_F(CFPreferencesTest, ValuesThatAreNotPropertyListsAreRefused) {
    auto uid = CFType::NewObject(PlistUID::Create(1), true, 0);
    EXPECT_THROW(CFPreferences::SetValue("k", uid.get()), UnsupportedFormatException);
    CFMutableDictionary numberKeys;
    numberKeys.SetValue(NewCFNumber(1).get(), NewCFString("one").get());
    EXPECT_THROW(CFPreferences::SetValue("k", &numberKeys), UnsupportedFormatException);
    EXPECT_FALSE(CFPreferences::Dirty());
    EXPECT_EQ(CFPreferences::Value("k"), nullptr);
}

TEST_F(CFPreferencesTest, ADamagedFileReadsAsEmptyAndIsKeptAside) {
    const fs::path file = CFPreferences::DomainFile();
    fixtures::WriteFile(file, "<plist><dict><key>half written");
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
    auto names = filesInDomainFolder();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("preferences.plist.damaged-", 0), 0u) << names[0];
    CFPreferences::SetValue("Base code", NewCFString("fr").get());
    ASSERT_TRUE(CFPreferences::Sync());
    names = filesInDomainFolder();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(FileItem(mDir / "verbarium" / names[1]).ReadAll(), "<plist><dict><key>half written");

    // A second damaged file gets a name of its own.
    fixtures::WriteFile(file, fixtures::Utf16("not a plist", false));
    newProcess();
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
    EXPECT_EQ(filesInDomainFolder().size(), 2u);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(CFPreferencesTest, AFileThatCannotBeReadIsNeverReplaced) {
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
    CFPreferences::SetValue("Base code", NewCFString("en").get());
    EXPECT_FALSE(CFPreferences::Dirty());
    EXPECT_EQ(CFPreferences::Value("Base code"), nullptr);
    EXPECT_FALSE(CFPreferences::Sync());
}

// A writer killed at any moment leaves the old or the new file, never a damaged one; the
// temporary files of killed writers are removed by the next load.
TEST_F(CFPreferencesTest, KillingAWriterAtAnyMomentNeverDamagesTheFile) {
    const fs::path file = CFPreferences::DomainFile();
    std::mt19937 random(20240501);
    const pid_t parent = ::getpid();
    // One complete save first, so that every round has an old file to protect, however early
    // (a slow sanitizer build, a loaded machine) the writer is killed.
    auto first = std::make_shared<CFMutableArray>();
    for (int i = 0; i < 500; ++i)
        first->Append(NewCFString("entry " + std::to_string(i)).get());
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
            for (std::int64_t i = 0; ::getppid() == parent; ++i) {
                CFPreferences::SetValue("Counter", NewCFNumber(i).get());
                CFPreferences::SetValue("Payload", payload.get());
                static_cast<void>(CFPreferences::Sync());
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(fs::exists(file)) << "round " << round;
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
    EXPECT_EQ(filesInDomainFolder(), std::vector<std::string>{"preferences.plist"});
}

}  // namespace
}  // namespace verbarium::CoreFoundation
