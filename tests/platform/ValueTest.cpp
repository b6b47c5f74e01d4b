#include "platform/Value.h"

#include <gtest/gtest.h>

#include "platform/Dictionary.h"
#include "platform/Exceptions.h"

namespace verbarium {
namespace {

TEST(ValueTest, ComparesNumbersByValueAndStringsIgnoringCase) {
    EXPECT_EQ(Value(5), Value(5LL));
    EXPECT_EQ(Value(2.5), Value(2.5f));
    EXPECT_LT(Value::Compare(Value(2), Value(2.5)), 0);
    EXPECT_EQ(Value("Cancel"), Value("cancel"));
    EXPECT_NE(Value("Cancel"), Value("Cancel "));
    auto d = MakeDictionary();
    EXPECT_EQ(Value(d), Value(d));
    EXPECT_NE(Value(d), Value(MakeDictionary()));
}

TEST(ValueTest, ConvertsToText) {
    EXPECT_EQ(Value().StringValue(), "");
    EXPECT_EQ(Value(true).StringValue(), "True");
    EXPECT_EQ(Value(-12).StringValue(), "-12");
    EXPECT_EQ(Value(2.5).StringValue(), "2.5");
    EXPECT_EQ(Value(MakeDictionary()).StringValue(), "");
    EXPECT_EQ(Value("12.9").Int64Value(), 12);
    EXPECT_EQ(Value("-12.9").Int64Value(), -12);
    EXPECT_TRUE(Value("true").BooleanValue());
}

TEST(ValueTest, ColourTextReadsBack) {
    const Color c{0x12, 0xAB, 0xEF, 200};
    EXPECT_EQ(Value(Value(c).StringValue()).ColorValue(), c);
    EXPECT_EQ(Value("#FF0000").ColorValue(), (Color{255, 0, 0, 255}));
    EXPECT_EQ(Value("&cFF0000").ColorValue(), (Color{255, 0, 0, 255}));
    EXPECT_THROW(Value("red").ColorValue(), TypeMismatchException);
}

TEST(DictionaryTest, StringKeysIgnoreCaseAndKeepInsertionOrder) {
    Dictionary d;
    d.SetValue("b", 1);
    d.SetValue("Straße", 2);
    d.SetValue("a", 3);
    d.SetValue("B", 4);
    d.SetValue("STRASSE", 5);
    ASSERT_EQ(d.Count(), 3u);
    EXPECT_EQ(d.KeyAt(0).StringValue(), "b");  // first spelling kept
    EXPECT_EQ(d.Value("b").Int64Value(), 4);
    EXPECT_EQ(d.Value("strasse").Int64Value(), 5);
    EXPECT_EQ(d.KeyAt(2).StringValue(), "a");
    d.Remove("B");
    EXPECT_EQ(d.KeyAt(0).StringValue(), "Straße");
    EXPECT_TRUE(d.HasKey("a"));
    EXPECT_EQ(d.Value("A").Int64Value(), 3);
}

TEST(DictionaryTest, MissingKeyRaisesKeyNotFound) {
    Dictionary d;
    d.SetValue(1, "one");
    EXPECT_EQ(d.Value(1.0).StringValue(), "one");
    EXPECT_EQ(d.Lookup("x", "dflt").StringValue(), "dflt");
    try {
        d.Value("$objects");
        FAIL();
    } catch (const KeyNotFoundException& e) {
        EXPECT_EQ(e.Message(), "Key not found: \"$objects\"");
    }
}

// The index hashes string keys folded without building the folded text for ASCII keys; keys whose
// fold is ASCII although they are not ("\u212A" Kelvin sign, long s) must land on the same entry,
// before and after the index is released and made again. A lookup on a released index compares key
// by key and makes nothing (lookups may run on several threads at once).
TEST(DictionaryTest, KeysAreFoundThroughGrowthReserveAndCompact) {
    Dictionary d;
    d.Reserve(3);
    for (int i = 0; i < 1000; ++i)
        d.SetValue("Key" + std::to_string(i), i);
    d.SetValue("\u212Aelvin", "K");  // KELVIN SIGN
    d.SetValue("\u017Fun", "long s");
    d.SetValue(7, "seven");
    d.SetValue(true, "yes");
    auto check = [&](const char* phase) {
        SCOPED_TRACE(phase);
        ASSERT_EQ(d.Count(), 1004u);
        for (int i = 0; i < 1000; i += 37)
            EXPECT_EQ(d.Value("kEY" + std::to_string(i)).Int64Value(), i);
        EXPECT_EQ(d.Value("kelvin").StringValue(), "K");
        EXPECT_EQ(d.Value("SUN").StringValue(), "long s");
        EXPECT_EQ(d.Value(7.0).StringValue(), "seven");
        EXPECT_EQ(d.Value(true).StringValue(), "yes");
        EXPECT_FALSE(d.HasKey("7"));
        EXPECT_FALSE(d.HasKey("key1000"));
    };
    check("filled");
    d.Compact();
    check("compacted");
    EXPECT_FALSE(d.LookupsPrepared());
    d.PrepareLookups();
    EXPECT_TRUE(d.LookupsPrepared());
    check("prepared");
    d.Compact();
    d.SetValue("KELVIN", "K");  // an existing key: it keeps its place and first spelling
    EXPECT_EQ(d.KeyAt(1000).StringValue(), "\u212Aelvin");
    d.SetValue("after", 1);
    EXPECT_EQ(d.Count(), 1005u);
    d.Remove("after");
    check("changed after compacting");
}

}  // namespace
}  // namespace verbarium
