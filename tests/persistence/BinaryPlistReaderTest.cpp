/*
 * Feeds hand-built byte strings to the binary property list reader and checks either the tree that
 * comes back or the message that explains the refusal. Well-formed input is encoded from a tree of
 * nodes, while damaged input is put together object by object or given a trailer whose fields can
 * lie. A successful parse is handed around as an owned root, and the lookup helpers return
 * pointers that live only as long as that root. The shortcut for string tables is checked
 * separately, with the general reader as its reference, and single-bit flips are run through both.
 */
#include "persistence/BinaryPlistReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "persistence/CoreFoundation.h"
#include "support/FixturesPlist.h"

namespace verbarium::CoreFoundation {
namespace {

using fixtures::BinaryPlist;
using fixtures::BinaryPlistFromObjects;
using fixtures::PlistNode;
using fixtures::PlistRef;

struct Parsed {
    OwnedRef root;
    std::string error;
};

// Parses bytes and checks on every call that a tree and a message exclude each other. A null root
// without a message fails here, and so does a root that comes with one, so the callers need to
// test just one side.
Parsed read(const std::string& bytes) {
    Parsed p;
    p.root = OwnedRef(ReadBinaryPlist(bytes, p.error));
    EXPECT_EQ(p.root.Get() == nullptr, !p.error.empty()) << p.error;
    return p;
}

PlistDictionary* dict(const Parsed& p) {
    return PlistCast<PlistDictionary>(p.root.Get());
}

// Looks the key up by content, since the string built here is a new object that the file's
// dictionary has never seen. That string is released on return, but the result belongs to the tree
// in p. A root that is not a dictionary gives null.
CFTypeRef valueOf(const Parsed& p, const char* key) {
    OwnedRef k(PlistString::Create(key));
    return dict(p) ? dict(p)->Find(k.Get()) : nullptr;
}

// The integers sit where signedness shows. Read as signed, 200 in one byte would be -56, 60000 in
// two bytes -5536 and 4000000000 in four bytes -294967296, whereas -5 in eight bytes must stay
// negative. The sixteen-byte value still fits in 64 bits. The emoji needs a surrogate pair in
// UTF-16, and 300 is too large for a one-byte UID.
PlistNode everyKind() {
    return PlistNode::Dict({
        {"int1", PlistNode::Int(200, 1)},
        {"int2", PlistNode::Int(60000, 2)},
        {"int4", PlistNode::Int(4000000000, 4)},
        {"int8", PlistNode::Int(-5, 8)},
        {"int16", PlistNode::Int(-80000000000, 16)},
        {"real32", PlistNode::Float32(0.1f)},
        {"real64", PlistNode::Float64(2.5)},
        {"date", PlistNode::Date(-1.5)},
        {"data", PlistNode::Data(std::string("\0\1\2", 3))},
        {"ascii", PlistNode::String("plain")},
        {"utf16", PlistNode::String("Mässig, Maß 😀")},
        {"true", PlistNode::Bool(true)},
        {"false", PlistNode::Bool(false)},
        {"uid", PlistNode::Uid(300)},
        {"set", PlistNode::Set({PlistNode::Int(1), PlistNode::Int(2)})},
        {"nested", PlistNode::Array({PlistNode::Array({}), PlistNode::Dict({})})},
    });
}

void expectEveryKind(const Parsed& p) {
    // A fatal assertion leaves just this function, so a caller that loops goes on with its next
    // file. It has to come first because the checks below use the dictionary without testing it
    // again.
    ASSERT_NE(dict(p), nullptr) << p.error;
    auto number = [&](const char* key) { return PlistCast<PlistNumber>(valueOf(p, key)); };
    EXPECT_EQ(number("int1")->ExactSInt64(), 200);
    EXPECT_EQ(number("int2")->ExactSInt64(), 60000);
    EXPECT_EQ(number("int4")->ExactSInt64(), 4000000000);
    EXPECT_EQ(number("int8")->ExactSInt64(), -5);
    EXPECT_EQ(number("int16")->ExactSInt64(), -80000000000);
    EXPECT_EQ(number("int8")->Type(), kCFNumberSInt64Type);
    EXPECT_EQ(number("real32")->Type(), kCFNumberFloat32Type);
    // Widening a float to double is exact, so equality is the right test. The expected value is
    // the widened 0.1f, about 0.1000000015, and not the double 0.1, which would differ.
    EXPECT_EQ(number("real32")->ToDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(number("real64")->Type(), kCFNumberFloat64Type);
    EXPECT_EQ(PlistCast<PlistDate>(valueOf(p, "date"))->AbsoluteTime(), -1.5);
    // The length is given because the data starts with a zero byte; built from the bare literal,
    // the expected string would be empty.
    EXPECT_EQ(PlistCast<PlistData>(valueOf(p, "data"))->Bytes(), std::string("\0\1\2", 3));
    EXPECT_EQ(PlistCast<PlistString>(valueOf(p, "ascii"))->Text(), "plain");
    EXPECT_EQ(PlistCast<PlistString>(valueOf(p, "utf16"))->Text(), "Mässig, Maß 😀");
    // Booleans are compared by address: the reader must hand out the shared true and false objects
    // and not make new ones.
    EXPECT_EQ(valueOf(p, "true"), kCFBooleanTrue());
    EXPECT_EQ(valueOf(p, "false"), kCFBooleanFalse());
    EXPECT_EQ(PlistCast<PlistUID>(valueOf(p, "uid"))->Value(), 300u);
    // A set comes back as an array, there being no separate set type in the resulting tree.
    EXPECT_EQ(PlistCast<PlistArray>(valueOf(p, "set"))->Count(), 2u);
    EXPECT_EQ(CFCopyDescription(valueOf(p, "nested")), "(\n    (),\n    {}\n)");
    EXPECT_EQ(dict(p)->KeyAt(0), dict(p)->KeyAt(0));
    EXPECT_EQ(PlistCast<PlistString>(dict(p)->KeyAt(15))->Text(), "nested");  // file order
}

TEST(BinaryPlistReaderTest, ReadsEveryKindWithItsStorageType) {
    expectEveryKind(read(BinaryPlist(everyKind())));
}

TEST(BinaryPlistReaderTest, ReadsEveryReferenceAndOffsetWidth) {
    for (int refSize = 1; refSize <= 8; ++refSize) {
        for (int offsetSize = 1; offsetSize <= 8; ++offsetSize) {
            if (offsetSize == 1)
                continue;  // the file is longer than 255 bytes
            // The checks sit in a shared function, so a failure would report the same line for all
            // 56 combinations; the trace adds the pair, such as 3/5. Widths that are no power of
            // two are included because the format allows any byte count here.
            SCOPED_TRACE(std::to_string(refSize) + "/" + std::to_string(offsetSize));
            expectEveryKind(read(BinaryPlist(everyKind(), {refSize, offsetSize})));
        }
    }
}

TEST(BinaryPlistReaderTest, LongCountsFollowTheMarker) {
    // The low four bits of a marker hold counts up to 14, and a larger count follows as an integer
    // object. The three lengths need different integer widths: 20 fits in one byte, 300 takes two
    // and 70000 takes four. The 20 characters forced into UTF-16 also show that the count is in
    // code units, since they fill 40 bytes.
    std::vector<PlistNode> items(300, PlistNode::Int(7));
    const std::string text(70000, 'x');
    const Parsed p = read(BinaryPlist(PlistNode::Dict({
        {"array", PlistNode::Array(items)},
        {"text", PlistNode::String(text)},
        {"utf16", PlistNode::Utf16String(std::string(20, 'y'))},
    })));
    ASSERT_NE(dict(p), nullptr) << p.error;
    EXPECT_EQ(PlistCast<PlistArray>(valueOf(p, "array"))->Count(), 300u);
    EXPECT_EQ(PlistCast<PlistString>(valueOf(p, "text"))->Text(), text);
    EXPECT_EQ(PlistCast<PlistString>(valueOf(p, "utf16"))->Text(), std::string(20, 'y'));
}

TEST(BinaryPlistReaderTest, RepeatedKeysKeepTheirPlaceAndTheLastValue) {
    const Parsed p = read(BinaryPlist(PlistNode::Dict({
        {"a", PlistNode::Int(1)},
        {"b", PlistNode::Int(2)},
        {"a", PlistNode::Int(3)},
    })));
    // The second "a" makes no third entry. It overwrites the value at index 0, where the first "a"
    // stood, so 1 becomes 3 and "b" stays at index 1.
    ASSERT_EQ(dict(p)->Count(), 2u);
    EXPECT_EQ(PlistCast<PlistNumber>(dict(p)->ValueAt(0))->ExactSInt64(), 3);
}

TEST(BinaryPlistReaderTest, SharedObjectsAreReadAndSharedContainersExpandWithinABudget) {
    // Object 0 = [1, 1], 1 = [2, 2], 2 = "x": a container referred to twice is fine.
    const Parsed shared = read(BinaryPlistFromObjects(
        {"\xA2" + PlistRef(1) + PlistRef(1), "\xA2" + PlistRef(2) + PlistRef(2), "\x51x"}));
    ASSERT_NE(shared.root.Get(), nullptr) << shared.error;
    EXPECT_EQ(CFCopyDescription(shared.root.Get()),
              "(\n    (\n        \"x\",\n        \"x\"\n    ),\n    (\n        \"x\",\n        "
              "\"x\"\n    )\n)");

    // 60 levels of [next, next] would expand to 2^60 objects: refused, and quickly.
    std::vector<std::string> objects;
    // Object i names object i + 1 twice, and the leaf pushed after the loop is object 60. The file
    // stays tiny, because the doubling exists only in the expanded tree.
    for (int i = 0; i < 60; ++i)
        objects.push_back("\xA2" + PlistRef(i + 1) + PlistRef(i + 1));
    objects.push_back("\x08");
    const auto start = std::chrono::steady_clock::now();
    const Parsed bomb = read(BinaryPlistFromObjects(objects));
    EXPECT_EQ(bomb.root.Get(), nullptr);
    EXPECT_NE(bomb.error.find("expand"), std::string::npos) << bomb.error;
    // The time limit is part of the check: a reader that noticed the size only after walking the
    // expansion would give the right message far too late.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Damaged files: each gives nil and a message, never a crash, a hang or a huge allocation.
TEST(BinaryPlistReaderTest, RefusesDamagedFilesWithAReason) {
    const std::string two = "\x10\x02";
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Writes a file whose trailer says whatever the caller wants. The header takes 8 bytes, so a
    // single one-byte object lies at offset 8 and the offset table starts at 9. With those numbers
    // the file is consistent, and each case below spoils one of them; an offset of 0x40, for
    // example, points to byte 64 of a 42-byte file.
    auto withTrailer = [](std::string objects, int offsetSize, int refSize, std::uint64_t count,
                          std::uint64_t top, std::uint64_t table, std::string offsets) {
        std::string out = "bplist00" + objects + offsets + std::string(6, '\0');
        out += static_cast<char>(offsetSize);
        out += static_cast<char>(refSize);
        for (std::uint64_t v : {count, top, table}) {
            // Highest byte first, as the format stores its numbers: a count of 1 becomes seven
            // zero bytes and then 0x01.
            for (int i = 7; i >= 0; --i)
                out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
        return out;
    };
    // Reasons are fragments of the expected message, so that a file refused for some other fault
    // does not pass. The large counts are 2^40 elements and 2^63 - 1 characters, which must be
    // compared with the bytes present before memory is reserved. Eight 0xFF bytes read as -1.
    // Literals with zero bytes inside carry an explicit length, or they would be cut short.
    const Case cases[] = {
        {"array-contains-itself", BinaryPlistFromObjects({"\xA1" + PlistRef(0)}),
         "contains itself"},
        {"indirect-cycle",
         BinaryPlistFromObjects(
             {"\xA1" + PlistRef(1), "\xD1" + PlistRef(2) + PlistRef(0), "\x51k"}),
         "contains itself"},
        {"offset-table-outside-the-file", withTrailer("\x08", 1, 1, 1, 0, 5000, "\x08"),
         "offset table"},
        {"offset-outside-the-objects", withTrailer("\x08", 1, 1, 1, 0, 9, "\x40"), "outside"},
        {"top-object-outside", withTrailer("\x08", 1, 1, 1, 1, 9, "\x08"), "top object"},
        {"reference-outside", BinaryPlistFromObjects({"\xA1" + PlistRef(9)}), "refers to object 9"},
        {"huge-array-count",
         BinaryPlistFromObjects({"\xAF\x13" + std::string("\x00\x00\x01\x00\x00\x00\x00\x00", 8)}),
         "runs past"},
        {"huge-string-count",
         BinaryPlistFromObjects({"\x5F\x13" + std::string("\x7f\xff\xff\xff\xff\xff\xff\xff", 8)}),
         "runs past"},
        {"negative-count",
         BinaryPlistFromObjects({"\x4F\x13" + std::string("\xff\xff\xff\xff\xff\xff\xff\xff", 8)}),
         "negative count"},
        {"count-not-an-integer", BinaryPlistFromObjects({"\x5F\x22\x00"}), "not an integer"},
        {"many-objects-claimed", withTrailer("\x08", 1, 1, 1ULL << 62, 0, 9, "\x08"),
         "offset table"},
        {"offset-size-0", withTrailer("\x08", 0, 1, 1, 0, 9, "\x08"), "offset size"},
        {"ref-size-9", withTrailer("\x08", 1, 9, 1, 0, 9, "\x08"), "reference size"},
        {"no-objects", withTrailer("\x08", 1, 1, 0, 0, 9, "\x08"), "no objects"},
        {"non-string-key", BinaryPlistFromObjects({"\xD1" + PlistRef(1) + PlistRef(1), two}),
         "not a string"},
        {"unpaired-surrogate", BinaryPlistFromObjects({std::string("\x61\xD8\x00", 3)}),
         "surrogate"},
        {"non-ascii-ascii-string", BinaryPlistFromObjects({"\x51\xE9"}), "ASCII"},
        {"nan-date", BinaryPlistFromObjects({std::string("\x33\x7f\xf8\0\0\0\0\0\0", 9)}), "date"},
        {"unknown-marker", BinaryPlistFromObjects({"\x70"}), "unknown object marker"},
        {"truncated-integer", BinaryPlistFromObjects({"\x13\x01"}), "runs past"},
        {"too-short", "bplist00", "too short"},
    };
    for (const Case& c : cases) {
        const Parsed p = read(c.bytes);
        EXPECT_EQ(p.root.Get(), nullptr) << c.name;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.name << ": " << p.error;
        // Searching backwards from position 0 can match only at the start, so this demands the
        // common prefix on every message.
        EXPECT_EQ(p.error.rfind("Binary property list: ", 0), 0u) << c.name;
    }
}

// Builds exactly depth arrays, one inside the other: depth - 1 arrays of one element and an empty
// one at the bottom. For depth 3, object 0 names 1, object 1 names 2, and object 2 is empty.
// References are four bytes wide because 100000 objects do not fit in two, and the width given to
// PlistRef must match the one passed for the file.
std::string nestedArrays(int depth) {
    std::vector<std::string> objects;
    for (int i = 0; i + 1 < depth; ++i)
        objects.push_back("\xA1" + PlistRef(i + 1, 4));
    objects.push_back("\xA0");
    return BinaryPlistFromObjects(objects, 0, 4);
}

TEST(BinaryPlistReaderTest, NestingStopsAt512Levels) {
    // The limit itself is still accepted and one level more is refused, which pins the boundary
    // from both sides. The 100000 levels at the end would put the call stack at risk in a reader
    // that went to the bottom before checking.
    EXPECT_NE(read(nestedArrays(kMaxPlistDepth)).root.Get(), nullptr);
    const Parsed tooDeep = read(nestedArrays(kMaxPlistDepth + 1));
    EXPECT_EQ(tooDeep.root.Get(), nullptr);
    EXPECT_NE(tooDeep.error.find("nested deeper than 512"), std::string::npos);
    EXPECT_EQ(read(nestedArrays(100000)).root.Get(), nullptr);
}

// Every prefix, and every single-bit change, of a valid file reads as nil or as some tree.
TEST(BinaryPlistReaderTest, TruncatedAndBitFlippedFilesNeverCrash) {
    const std::string good = BinaryPlist(everyKind());
    // Stops before the full length, which is the one valid case. The trailer is the last part of a
    // file, so any cut leaves other bytes in its place.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::string error;
        OwnedRef root(ReadBinaryPlist(good.substr(0, n), error));
        EXPECT_EQ(root.Get(), nullptr) << n;
    }
    int parsed = 0;
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
            std::string error;
            OwnedRef root(ReadBinaryPlist(bad, error));
            if (root) {
                ++parsed;
                CFCopyDescription(root.Get());  // the tree is whole
            } else {
                EXPECT_FALSE(error.empty());
            }
        }
    }
    EXPECT_GT(parsed, 0);  // flips inside payloads still read
}

// The shortcut for strings files must give what converting the general reader's tree gives, or
// decline and leave the file to it.
void expectShortcutAgrees(const std::string& bytes, const std::string& what) {
    Dictionary fast;
    // Both readers run before the early return, so input the shortcut declines still exercises the
    // general reader. The agreement is one-sided: the shortcut may decline a file the reader
    // accepts, but must not accept one the reader refuses.
    const bool took = ReadBinaryStringTable(bytes, fast);
    std::string error;
    OwnedRef root(ReadBinaryPlist(bytes, error));
    if (!took)
        return;
    ASSERT_NE(root.Get(), nullptr) << what << ": the shortcut read what the reader refuses";
    const Value general = PlistToValue(root.Get());
    ASSERT_EQ(general.GetKind(), Value::Kind::Dictionary) << what;
    const auto d = general.AsDictionary();
    // Equal counts make the index valid for both dictionaries in the loop below. Comparing by
    // index also checks that the entries come in the same order.
    ASSERT_EQ(fast.Count(), d->Count()) << what;
    for (std::size_t i = 0; i < fast.Count(); ++i) {
        ASSERT_TRUE(fast.KeyAt(i).IsString() && fast.ValueAt(i).IsString()) << what;
        EXPECT_EQ(fast.KeyAt(i).StringRef(), d->KeyAt(i).StringValue()) << what << " key " << i;
        EXPECT_EQ(fast.ValueAt(i).StringRef(), d->ValueAt(i).StringValue())
            << what << " value " << i;
    }
}

TEST(BinaryPlistReaderTest, StringTableShortcutAgreesWithTheGeneralReader) {
    const std::string table = BinaryPlist(PlistNode::Dict({
        {"Open", PlistNode::String("Öffnen")},
        {"Save", PlistNode::String("Sichern 😀")},
        {std::string("cut\0here", 8), PlistNode::String(std::string("at\0zero", 7))},
        {"", PlistNode::String("")},
    }));
    Dictionary fast;
    ASSERT_TRUE(ReadBinaryStringTable(table, fast));
    EXPECT_EQ(fast.Count(), 4u);
    // Lookup in this dictionary ignores letter case, so "save" finds "Save". Text ends at its
    // first zero character, which turns the key "cut\0here" into "cut" and its value into "at".
    EXPECT_EQ(fast.Value("save").StringValue(), "Sichern 😀");
    EXPECT_EQ(fast.Value("cut").StringValue(), "at");
    // Roots it leaves to the general reader: other values, other roots, damage.
    const std::vector<std::pair<std::string, std::string>> declined = {
        {"number value", BinaryPlist(PlistNode::Dict({{"a", PlistNode::Int(1)}}))},
        {"nested", BinaryPlist(PlistNode::Dict({{"a", PlistNode::Dict({})}}))},
        {"array root", BinaryPlist(PlistNode::Array({PlistNode::String("a")}))},
        {"truncated", table.substr(0, table.size() - 1)},
        {"self-reference", BinaryPlistFromObjects({"\xD1" + PlistRef(0) + PlistRef(0)})},
        {"key repeated by letter case",
         BinaryPlist(PlistNode::Dict(
             {{"Save", PlistNode::String("a")}, {"SAVE", PlistNode::String("b")}}))},
    };
    // Two keys that differ only in case would meet in one entry of such a dictionary, so the
    // shortcut has to decline that file as well, although both of its values are strings.
    for (const auto& [what, bytes] : declined) {
        Dictionary d;
        EXPECT_FALSE(ReadBinaryStringTable(bytes, d)) << what;
    }
    expectShortcutAgrees(table, "table");
    // Every bit flip: whatever the shortcut reads, the general reader reads alike.
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = table;
            bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
            // The label names the byte and bit, which is enough to rebuild the failing input from
            // the table above.
            expectShortcutAgrees(bad, "byte " + std::to_string(i) + " bit " + std::to_string(bit));
        }
    }
}

}  // namespace
}  // namespace verbarium::CoreFoundation
