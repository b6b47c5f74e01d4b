// Property-list test vectors of other projects' suites (CPython, libplist, the Swift Foundations),
// read in place from the real-data folder when it is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>

#include "persistence/CoreFoundation.h"
#include "platform/Dictionary.h"
#include "support/Fixtures.h"

namespace verbarium::CoreFoundation {
namespace {

namespace fs = std::filesystem;

// Subfolders of the real-data root. Each must be present once the root is: a recursive iterator
// over a missing directory throws, and the first test then fails.
const char* const kFolders[] = {"cpython", "libplist", "swift-corelibs-foundation",
                                "swift-foundation"};

// The vectors that their own suites expect a reader to refuse, and those in forms this platform
// does not read (old-style text property lists), besides CPython's folder of invalid files.
const std::set<std::string> kRefused = {
    "libplist/test/data/amp.plist",              // "&amp" without its ";"
    "libplist/test/data/invalid_tag.plist",      // "<!test>" inside a key
    "libplist/test/data/malformed_dict.bplist",  // a dictionary whose references run off
    "libplist/test/data/recursion.bplist",       // a dictionary that contains itself
    "libplist/test/data/uid.bplist",             // a bare UID is not a property-list value
    "libplist/test/data/o1.ostep",
    "libplist/test/data/o2.ostep",
    "libplist/test/data/o3.ostep",
    "libplist/test/data/test.strings",
    "swift-foundation/Tests/FoundationEssentialsTests/Resources/Test_5616259.bad",   // "foobar"
    "swift-foundation/Tests/FoundationEssentialsTests/Resources/Test_82142612.bad",  // data key
    "swift-foundation/Tests/FoundationEssentialsTests/Resources/bad_plist.bad",      // Mac Roman
    "swift-foundation/Tests/FoundationEssentialsTests/Resources/"
    "test_oldStylePlist_getSlashedChars_octal.plist",
    "swift-foundation/Tests/FoundationEssentialsTests/Resources/"
    "test_oldStylePlist_getSlashedChars_unicode.plist",
};

class PlistRealDataTest : public ::testing::Test {
  protected:
    // A skip raised in SetUp keeps the test body from running, so the tests below may take mRoot
    // as set.
    void SetUp() override {
        mRoot = fixtures::RealDataDir();
        if (mRoot.empty())
            GTEST_SKIP() << "no real-data folder";
    }

    // Takes a path relative to the real-data root and gives null for a file the reader refuses, so
    // the pointer has to be checked before it is used.
    std::shared_ptr<CFPropertyList> read(const std::string& relative) const {
        return NewCFPropertyList(FileItem(mRoot / relative));
    }
    // Gives nil both for a refused file and for a list whose value has no Value form. A test that
    // expects nil has to show by other means that the file was read.
    Value variant(const std::string& relative) const {
        auto list = read(relative);
        return list ? list->VariantValue() : Value();
    }

    fs::path mRoot;
};

TEST_F(PlistRealDataTest, EveryVectorReadsOrIsRefusedAsItsSuiteExpects) {
    int invalidCPython = 0;
    for (const char* folder : kFolders) {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(mRoot / folder)) {
            if (e.is_regular_file())
                files.push_back(fs::relative(e.path(), mRoot).string());
        }
        // The order in which a directory is walked is unspecified; sorting makes failures come in
        // the same order on each run.
        std::sort(files.begin(), files.end());
        int parsed = 0, nil = 0;
        for (const std::string& file : files) {
            const bool invalid = file.find("test_plistlib_vectors/invalid/") != std::string::npos;
            invalidCPython += invalid;
            const auto list = read(file);
            (list ? parsed : nil) += 1;
            if (list)
                list->VariantValue();  // converts without raising
            // The check works both ways: an unlisted file that is refused fails, and so does a
            // listed one that parses. A new vector that the reader should refuse therefore needs
            // an entry in kRefused.
            EXPECT_EQ(list == nullptr, invalid || kRefused.count(file) > 0) << file;
        }
        std::cout << "[ figures  ] " << folder << ": " << files.size() << " files, " << parsed
                  << " parse, " << nil << " give nil\n";
    }
    std::cout << "[ figures  ] CPython invalid binary vectors refused: " << invalidCPython << "\n";
    // Without this count a folder that lacks the invalid files would pass unnoticed, since the
    // loop checks just the files it finds.
    EXPECT_EQ(invalidCPython, 40);
}

TEST_F(PlistRealDataTest, CPythonsTestDataReadsAsItsSuiteWroteIt) {
    const std::string dir = "cpython/Lib/test/test_plistlib_vectors/";
    const auto binary = read(dir + "TESTDATA_FMT_BINARY.bin");
    const auto xml = read(dir + "TESTDATA_FMT_XML.bin");
    ASSERT_TRUE(binary && xml);
    // Compares the two whole trees, so the values below need to be looked up in one form alone.
    EXPECT_TRUE(CFEqual(binary->Reference(), xml->Reference()));

    const auto d = binary->VariantValue().AsDictionary();
    EXPECT_EQ(d->Value("aString").StringValue(), "Doodah");
    EXPECT_EQ(d->Value("anInt").Int64Value(), 728);
    // This is 2^63 - 44, still within a signed 64-bit integer; going through a double would round
    // it to 2^63.
    EXPECT_EQ(d->Value("aBigInt").Int64Value(), 9223372036854775764LL);
    EXPECT_TRUE(d->Value("aBigInt2").IsNil());  // 2^63 + 44 fits no 64-bit form exactly
    EXPECT_EQ(d->Value("aNegativeBigInt").Int64Value(), -80000000000LL);
    EXPECT_EQ(d->Value("aFloat").DoubleValue(), 0.5);
    EXPECT_EQ(d->Value("aDate").DateValue().IsoUtc(), "2004-10-26T10:33:33Z");
    EXPECT_EQ(d->Value("someData").AsByteBuffer()->Bytes, "<binary gunk>");
    EXPECT_EQ(d->Value("ÅBENRAA").StringValue(), "That was a unicode key.");
    const auto inner = d->Value("aDict").AsDictionary();
    EXPECT_EQ(inner->Value("aUnicodeValue").StringValue(), "Mässig, Maß");
    EXPECT_EQ(inner->Value("anotherString").StringValue(), "<hello & 'hi' there!>");
    EXPECT_TRUE(inner->Value("aTrueValue").BooleanValue());
    const auto list = d->Value("aList").AsArray();
    ASSERT_EQ(list->Items.size(), 5u);
    EXPECT_EQ(list->Items[3].DoubleValue(), 32.5);
    EXPECT_EQ(list->Items[4].AsArray()->Items.size(), 3u);

    const auto archive = variant(dir + "TESTDATA_KEYED_ARCHIVE.bin").AsDictionary();
    const auto objects = archive->Value("$objects").AsArray();
    ASSERT_EQ(objects->Items.size(), 3u);
    EXPECT_EQ(objects->Items[1].AsDictionary()->Value("NS.string").StringValue(),
              "KeyArchive UID Test");
    // In a keyed archive the root entry is a UID that points into $objects. A UID has no Value
    // form, so it converts to nil while the rest of the archive stays readable.
    EXPECT_TRUE(archive->Value("$top").AsDictionary()->Value("root").IsNil());

    // The top element here is a bare date and no dictionary, so variant gives the date itself.
    EXPECT_EQ(variant(dir + "aware_datetime_2345-06-07T08Z.bin").DateValue().IsoUtc(),
              "2345-06-07T08:00:00Z");
    // References to objects take three bytes each in this file, a width that is no power of two.
    EXPECT_EQ(
        variant(dir + "nonstandard_refs_size_24bit.bin").AsDictionary()->Value("a").StringValue(),
        "b");
}

TEST_F(PlistRealDataTest, LibplistsVariantsOfOneTreeReadAlike) {
    const std::string dir = "libplist/test/data/";
    for (const char* prefix : {"dictref", "off"}) {
        for (int width = 1; width <= 8; ++width) {
            // For width 1 the name ends in "1byte.bplist" and for 2 in "2bytes.bplist"; with two
            // prefixes and eight widths the loops read 16 files.
            const std::string file =
                dir + prefix + std::to_string(width) + (width == 1 ? "byte" : "bytes") + ".bplist";
            const auto d = variant(file).AsDictionary();
            ASSERT_TRUE(d) << file;
            EXPECT_EQ(d->Value("A").StringValue(), "B") << file;
        }
    }
    for (const char* name : {"signed", "unsigned", "signedunsigned", "order"}) {
        const auto binary = read(dir + name + ".bplist");
        const auto xml = read(dir + name + ".plist");
        ASSERT_TRUE(binary && xml) << name;
        EXPECT_TRUE(CFEqual(binary->Reference(), xml->Reference())) << name;
    }
    EXPECT_EQ(variant(dir + "hex.plist").Int64Value(), 0x73709551615LL);
    EXPECT_EQ(variant(dir + "signed.plist").Int64Value(), -1);
    // The loop above has shown that this file parses, so the nil comes from the conversion and not
    // from a refusal.
    EXPECT_TRUE(variant(dir + "unsigned.plist").IsNil());  // 2^64 - 1 fits no 64-bit form exactly
    const auto entities = variant(dir + "entities.plist").AsDictionary();
    EXPECT_EQ(
        entities->Value("four byte utf-8").AsDictionary()->Value("four byte utf-8").StringValue(),
        "𝕢");
    // The prefix is 27 characters long, its trailing space included; the rest of the string is
    // left unchecked.
    EXPECT_EQ(
        variant(dir + "cdata.plist").AsDictionary()->Value("cdata&key").StringValue().substr(0, 27),
        "string with cdata content: ");
    const auto emptyKeys = variant(dir + "empty_keys.plist").AsDictionary();
    ASSERT_EQ(emptyKeys->Count(), 1u);
    EXPECT_EQ(emptyKeys->Value("").StringValue(), "empty key with comment");
}

TEST_F(PlistRealDataTest, SwiftFoundationsXmlAndBinaryFormsAgree) {
    const std::string dir = "swift-foundation/Tests/FoundationEssentialsTests/Resources/";
    const auto xml = read(dir + "Generic_XML_Properties.plist");
    const auto binary = read(dir + "Generic_XML_Properties_Binary.plist");
    ASSERT_TRUE(xml && binary);
    EXPECT_TRUE(CFEqual(xml->Reference(), binary->Reference()));
    // Items is copied out, so the vector stays valid after the temporary dictionary and array
    // pointers are gone.
    const auto items = xml->VariantValue().AsDictionary()->Value("array1").AsArray()->Items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].Int64Value(), 42);
    EXPECT_EQ(items[3].DateValue().IsoUtc(), "1976-04-01T12:00:00Z");
    // The length is given because the bytes contain a zero, at which a plain C string would end
    // after four bytes.
    EXPECT_EQ(items[4].AsByteBuffer()->Bytes, std::string("\xaa\xbb\xcc\xdd\x00\x11\"3", 8));
}

}  // namespace
}  // namespace verbarium::CoreFoundation
