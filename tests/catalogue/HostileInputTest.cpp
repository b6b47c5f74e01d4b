// Files built to exhaust memory or time: every reader stays within its budget and refuses them
// with a message naming what is wrong, and an import goes on with the files beside them.
#include <sys/resource.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "catalogue/formats/Formats.h"
#include "catalogue/formats/MoReader.h"
#include "catalogue/formats/PlistReaders.h"
#include "catalogue/formats/QmReader.h"
#include "catalogue/formats/StringsDictReader.h"
#include "catalogue/formats/StringsFileReader.h"
#include "catalogue/formats/XcStringsReader.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/Translations.h"
#include "platform/Text.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesApple.h"
#include "support/FixturesBundle.h"
#include "support/FixturesHostile.h"
#include "support/FixturesLinux.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using fixtures::AddResource;
using fixtures::TempDir;
using fixtures::WriteFile;

// The peak of this process's resident memory so far, in MiB.
std::int64_t peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// What a reading of a hostile file may add to the peak: the budgets keep a reader to a few
// megabytes for these inputs; the rest is room for sanitizer builds, whose freed memory waits in
// quarantine. Without the budgets each of them takes gigabytes.
constexpr std::int64_t kPeakGrowthMiB = 400;

std::string xcStringsOfKeys(int count) {
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(
            {"Key " + std::to_string(i),
             fixtures::XcEntry({{"de", fixtures::XcUnit("Wert " + std::to_string(i))}})});
    return fixtures::XcStrings("en", keys);
}

using ReadFn = std::function<std::size_t(std::string_view, const Formats::Source&)>;

std::size_t entriesOf(const std::vector<Formats::Table>& tables) {
    std::size_t n = 0;
    for (const Formats::Table& t : tables) {
        if (!t.SourceText)
            n += t.Entries->Count();
    }
    return n;
}

ReadFn formatReader(Formats::Reader read) {
    return [read](std::string_view bytes, const Formats::Source& source) {
        return entriesOf(read(bytes, source));
    };
}

ReadFn plistStrings() {
    return [](std::string_view bytes, const Formats::Source& source) {
        const auto table = PlistReaders::PlistStrings(bytes, source.File, source.Tolerant);
        return table ? static_cast<std::size_t>(table->Count()) : 0;
    };
}

// Each row: a crafted file, read strictly and tolerantly, with what must come of it (the
// entries read, or an error whose message holds the text given) within the peak's bound.
TEST(HostileInputTest, CraftedFilesStayWithinTheirBudgets) {
    Formats::Limits smallCap;
    smallCap.OutputCap = 1 * Formats::kMiB;
    const struct {
        const char* name;
        std::string bytes;
        ReadFn read;
        Formats::Limits limits;
        std::string error;  // empty: read, giving `entries`
        std::size_t entries;
    } cases[] = {
        {"mo: 2,000 system-dependent messages share one descriptor",
         fixtures::MoSharedDescriptor(2000, 300, 1000),
         formatReader(&Formats::ReadMo),
         {},
         "Too much to read",
         0},
        {"mo: msgids that are suffixes of one run",
         fixtures::MoSuffixes(4096, 64 * 1024),
         formatReader(&Formats::ReadMo),
         {},
         "Too much to read",
         0},
        {"mo: the same shape, short",
         fixtures::MoSuffixes(100, 200),
         formatReader(&Formats::ReadMo),
         {},
         "",
         100},
        {"qm: many tiny messages",
         fixtures::QmTinyMessages(50000),
         formatReader(&Formats::ReadQm),
         {},
         "",
         50000},
        {"qm: many tiny messages, a lower cap", fixtures::QmTinyMessages(50000),
         formatReader(&Formats::ReadQm), smallCap, "Too much to read", 0},
        {"binary plist: one long text under every key",
         fixtures::PlistSharedText(20000, 64 * 1024),
         plistStrings(),
         {},
         "references repeat texts",
         0},
        {"binary plist: a shared text of a few keys",
         fixtures::PlistSharedText(3, 100),
         plistStrings(),
         {},
         "",
         3},
        {"plural dictionary: wordings of many combinations",
         fixtures::StringsDictCombinations(200),
         formatReader(&Formats::ReadStringsDict),
         {},
         "Too much to read",
         0},
        {"plural dictionary: one such wording",
         fixtures::StringsDictCombinations(1),
         formatReader(&Formats::ReadStringsDict),
         {},
         "",
         1},
        {"String Catalog: 20,000 keys, a lower cap", xcStringsOfKeys(20000),
         formatReader(&Formats::ReadXcStrings), smallCap, "Too much to read", 0},
    };
    for (const auto& c : cases) {
        for (const bool tolerant : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (tolerant ? ", tolerant" : ", strict"));
            Formats::Source source{nullptr, "Hostile", tolerant, c.limits};
            const std::int64_t before = peakMiB();
            try {
                const std::size_t entries = c.read(c.bytes, source);
                EXPECT_TRUE(c.error.empty()) << "read " << entries << " entries";
                EXPECT_EQ(entries, c.entries);
            } catch (const CustomException& e) {
                EXPECT_NE(e.Message().find(c.error), std::string::npos) << e.Message();
                EXPECT_FALSE(c.error.empty()) << e.Message();
                EXPECT_TRUE(Text::IsValidUtf8(e.Message()));
            }
            EXPECT_LE(peakMiB() - before, kPeakGrowthMiB);
        }
    }
}

// A file larger than its kind's cap is refused unread: a sparse strings file of 2 GiB takes no
// time and no memory.
TEST(HostileInputTest, FilesOverTheirCapAreNotRead) {
    TempDir dir;
    const std::int64_t before = peakMiB();
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : {"de.lproj/Localizable.strings", "de/LC_MESSAGES/big.mo", "big.qm",
                             "Localizable.xcstrings"}) {
        SCOPED_TRACE(name);
        const fs::path path = WriteFile(dir / name, "\"a\" = \"b\";");
        fs::resize_file(path, std::uintmax_t{2} << 30);
        const auto file = FileItem::FromPath(path.string());
        try {
            if (Formats::ForFile(file->Name())) {
                Formats::ReadFile(file, true);
            } else {
                Translations table("de", "Localizable");
                table.Tolerant = true;
                table.LoadFromFile(file, false);
            }
            ADD_FAILURE() << "read";
        } catch (const CustomException& e) {
            EXPECT_EQ(e.Message().rfind("File too large: 2.0 GiB (2147483648 bytes); a ", 0), 0u)
                << e.Message();
            EXPECT_EQ(e.File, file);
        }
    }
    // The cap can be lowered, as a caller reading untrusted files might.
    const fs::path small = WriteFile(dir / "small.mo", fixtures::MoFile{}.Bytes());
    EXPECT_THROW(Formats::ReadFile(FileItem::FromPath(small.string()), false, {.SizeCap = 8}),
                 CustomException);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_LE(peakMiB() - before, kPeakGrowthMiB);
}

// An import skips (tolerant) or reports (strict) the hostile file as one file and keeps every
// result of the real catalogue beside it. Each row: where the hostile file lies beside a good
// one, and what its message holds.
TEST(HostileInputTest, AnImportKeepsTheCatalogueBesideAHostileFile) {
    TempDir dir;
    const fs::path messages = dir / "locale/de/LC_MESSAGES";
    fixtures::MoFile good;
    good.Messages = {{"", fixtures::MoHeader()}, {"Cancel", "Abbrechen"}, {"Open", "Öffnen"}};
    WriteFile(messages / "good.mo", good.Bytes());
    const fs::path bundle = dir / "apps/Hostile.app";
    AddResource(bundle, "de.lproj", "Good.strings",
                "\"Cancel\" = \"Abbrechen\";\n\"Open\" = \"Öffnen\";\n");
    const struct {
        const char* name;
        fs::path root;
        fs::path hostile;
        const char* error;
        bool goodKeptWhenStrict;  // a domain of its own, not a file of the failed bundle
    } cases[] = {
        {"gettext: msgids that are suffixes of one run", dir / "locale",
         WriteFile(messages / "hostile.mo", fixtures::MoSuffixes(4096, 64 * 1024)),
         "Too much to read", true},
        {"binary strings file: one long text under every key", dir / "apps",
         AddResource(bundle, "de.lproj", "Localizable.strings",
                     fixtures::PlistSharedText(20000, 64 * 1024)),
         "too much to read: its references repeat texts", false},
    };
    for (const auto& c : cases) {
        for (const bool tolerant : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (tolerant ? ", tolerant" : ", strict"));
            TranslatedApps apps;
            apps.Tolerant = tolerant;
            try {
                apps.AddDir(FileItem::FromPath(c.root.string()));
                EXPECT_TRUE(tolerant);
            } catch (const CustomException& e) {
                EXPECT_FALSE(tolerant);
                EXPECT_NE(e.Message().find(c.error), std::string::npos) << e.Message();
            }
            // A strict import ends a bundle at its failure.
            if (tolerant || c.goodKeptWhenStrict) {
                EXPECT_EQ(apps.Find("de", "Abbrechen").size(), 1u);
                EXPECT_EQ(apps.Find("de", "Öffnen").size(), 1u);
            }
            if (tolerant) {
                ASSERT_EQ(apps.LastSkipped().size(), 1u);
                EXPECT_EQ(apps.LastSkipped()[0].Path, c.hostile.string());
            } else {
                ASSERT_EQ(apps.LastFailures().size(), 1u);
                EXPECT_EQ(apps.LastFailures()[0].File, c.hostile.string());
            }
        }
    }
}

// A String Catalog reads in time linear in its keys: four times the keys take about four times as
// long (an ordered map that looks each key up among those before it takes sixteen).
TEST(HostileInputTest, StringCatalogsReadInLinearTime) {
    const std::string small = xcStringsOfKeys(10000);
    const std::string large = xcStringsOfKeys(40000);
    // The fastest of five readings each, so that neither size pays alone for fresh memory or a
    // busy machine; four times the keys take four times as long when reading is linear, sixteen
    // times when it is quadratic.
    auto seconds = [](const std::string& bytes, std::size_t expected) {
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            const auto start = std::chrono::steady_clock::now();
            const auto tables = Formats::ReadXcStrings(bytes, {nullptr, "Localizable", false});
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(entriesOf(tables), 2 * expected);
            best = std::min(best, took.count());
        }
        return best;
    };
    const double t10 = seconds(small, 10000);
    const double t40 = seconds(large, 40000);
    std::cout << "[ figures  ] String Catalog of 10,000 keys " << t10 * 1000 << " ms, 40,000 keys "
              << t40 * 1000 << " ms\n";
    EXPECT_LT(t40, 10 * std::max(t10, 0.005));
}

// A member given twice keeps its first place and takes its last value, as before; keys keep the
// file's order in every table.
TEST(HostileInputTest, StringCatalogsKeepTheFilesOrderAndTheLastOfARepeatedKey) {
    const std::string bytes =
        fixtures::XcStrings("en", {{"b", fixtures::XcEntry({{"de", fixtures::XcUnit("B1")}})},
                                   {"a", fixtures::XcEntry({{"de", fixtures::XcUnit("A")}})},
                                   {"b", fixtures::XcEntry({{"de", fixtures::XcUnit("B2")}})}});
    const auto tables = Formats::ReadXcStrings(bytes, {nullptr, "Localizable", false});
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_EQ(tables[1].Entries->Count(), 2u);
    EXPECT_EQ(tables[1].Entries->KeyAt(0), "b");
    EXPECT_EQ(tables[1].Entries->ValueAt(0), "B2");
    EXPECT_EQ(tables[1].Entries->KeyAt(1), "a");
}

// Messages quote what they find as valid UTF-8 on one line, and say where: line and column in a
// text, the offset in binary data.
TEST(HostileInputTest, MessagesAreOneLineOfValidTextThatSayWhere) {
    const auto file = FileItem::FromPath("/tmp/Hostile.file");
    auto xcstrings = [&](const std::string& bytes) {
        Formats::ReadXcStrings(bytes, {file, "Hostile", true});
    };
    auto plist = [&](const std::string& bytes) { PlistReaders::ParsePlistStrings(bytes, file); };
    auto strings = [&](const std::string& bytes) { ParseStringsText(bytes, file, false); };
    const struct {
        const char* name;
        std::function<void(const std::string&)> read;
        std::string bytes;
        std::string says;
    } cases[] = {
        {"JSON: invalid UTF-8 in a key", xcstrings,
         "{\"sourceLanguage\":\"en\",\n\"strings\":{\"\xC3\x28\xFF\x1B\":{}}}",
         "line 2, column 14"},
        {"JSON: a stray word", xcstrings, "{\n  \"sourceLanguage\": \"en\",\n  \"strings\": nope}",
         "parse error at line 3, column 15"},
        {"JSON: a number out of range", xcstrings,
         "{\"sourceLanguage\":\"en\",\"strings\":{},\n\"n\":1e99999}", "line 2, column"},
        {"binary plist: a version of other bytes", plist, "bplist\xFF\x1B" + std::string(40, '\0'),
         "the version \"\xEF\xBF\xBD\\u001B\" is not supported"},
        {"XML plist: a bad element name", plist,
         "<plist>\n<dict><key>a</key>\n  <\xFF\x01x/></dict></plist>", "(line 3, column "},
        {"XML plist: an unsupported encoding", plist,
         "<?xml version=\"1.0\" encoding=\"x\xFF\x07\"?><plist/>", "\"x\xEF\xBF\xBD\\u0007\""},
        {"strings: a syntax error", strings, "\"a\" = \"b\";\n\"c\" x\x1B",
         "Syntax error at pos 17, line 2, column 5: x\\u001B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const CustomException& e) {
            const std::string m = e.Message();
            EXPECT_TRUE(Text::IsValidUtf8(m)) << m;
            EXPECT_EQ(m.find_first_of("\n\r\x1B"), std::string::npos) << m;
            EXPECT_NE(m.find(c.says), std::string::npos) << m;
        }
    }
}

}  // namespace
}  // namespace verbarium
