/*
 * Checks the wrapper classes around CoreFoundation references: how they count references, how they
 * convert to dynamic values, and how property lists are read into them. Many conversion tests
 * build plist bytes with the fixtures, send them through parse or variantOf, and inspect the
 * resulting Value; other tests make raw references with the Plist classes and wrap them directly.
 * The flag passed along with a raw reference decides ownership: true hands the caller's count to
 * the wrapper, false makes the wrapper take a count of its own. Error tests compare whole message
 * texts, so the wording, the address format and the type IDs are part of what is fixed here.
 */
#include "persistence/CoreFoundation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "platform/Dictionary.h"
#include "platform/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesPlist.h"

namespace verbarium::CoreFoundation {
namespace {

using fixtures::PlistNode;

// Upper-case digits without prefix or padding, the form the error messages use after "&h": address
// 0x1a2b becomes "1A2B". A 64-bit pointer needs 16 digits and a terminator, so 32 bytes leave
// room.
std::string hexOf(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRIXPTR, reinterpret_cast<std::uintptr_t>(p));
    return buf;
}

// Ties the two results together on each call: a null list must come with an error text, and a list
// with none. EXPECT is used because ASSERT returns without a value and so cannot stand in a
// function that returns one.
std::shared_ptr<CFPropertyList> parse(const std::string& bytes, int mutability = 0) {
    CFData data(bytes);
    std::string error;
    auto list = NewCFPropertyList(&data, mutability, error);
    EXPECT_EQ(list == nullptr, !error.empty()) << error;
    return list;
}

// After a failed parse this gives a Nil value instead of dereferencing null, so the calling test
// goes on to its own checks.
Value variantOf(const std::string& bytes) {
    auto list = parse(bytes);
    return list ? list->VariantValue() : Value();
}

// ----- conversion to dynamic values
// ---------------------------------------------------------------

TEST(VariantValueTest, KeysDifferingOnlyInCaseGiveOneEntryWithTheLastValue) {
    // "Title" and "title" collide, so three plist entries become two. The first spelling and
    // position survive while the value is overwritten: key 0 stays "Title", its value becomes
    // "last".
    const Value v = variantOf(fixtures::BinaryPlist(PlistNode::Dict({
        {"Title", PlistNode::String("first")},
        {"other", PlistNode::Int(1)},
        {"title", PlistNode::String("last")},
    })));
    const auto dict = v.AsDictionary();
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->Count(), 2u);
    // A third spelling, found in neither entry, shows that the lookup itself ignores case.
    EXPECT_EQ(dict->Value("TITLE").StringValue(), "last");
    EXPECT_EQ(dict->KeyAt(0).StringValue(), "Title");
}

TEST(VariantValueTest, NumbersFollowTheirStorageType) {
    struct Case {
        const char* name;
        CFTypeRef number;
        Value::Kind kind;
        Value expected;
    };
    // The kind follows the storage type, not the size of the value: 5 stored as SInt64 stays
    // Int64. A long is the exception, giving Int32 when the value fits (2^30) and Nil when it does
    // not (2^40). SInt8 keeps the low eight bits, 300 - 256 = 44, and is widened to Int32. An
    // SInt128 turns into a double only if that is exact: 2^63 is, but 2^63 + 1 needs 64
    // significant bits and a double has 53.
    const Case cases[] = {
        {"SInt64 5", PlistNumber::Create(kCFNumberSInt64Type, std::int64_t{5}), Value::Kind::Int64,
         Value(5LL)},
        {"Float64 2.5", PlistNumber::Create(kCFNumberFloat64Type, 2.5), Value::Kind::Double,
         Value(2.5)},
        {"Float32 0.1", PlistNumber::Create(kCFNumberFloat32Type, 0.1), Value::Kind::Double,
         Value(static_cast<double>(0.1f))},
        {"SInt32 -7", PlistNumber::Create(kCFNumberSInt32Type, std::int64_t{-7}),
         Value::Kind::Int32, Value(-7)},
        {"long 2^40", PlistNumber::Create(kCFNumberLongType, std::int64_t{1} << 40),
         Value::Kind::Nil, Value()},
        {"long 2^30", PlistNumber::Create(kCFNumberLongType, std::int64_t{1} << 30),
         Value::Kind::Int32, Value(1 << 30)},
        {"long long 2^40", PlistNumber::Create(kCFNumberLongLongType, std::int64_t{1} << 40),
         Value::Kind::Int64, Value(1LL << 40)},
        {"SInt8 300 narrows", PlistNumber::Create(kCFNumberSInt8Type, std::int64_t{300}),
         Value::Kind::Int32, Value(44)},
        {"CGFloat", PlistNumber::Create(kCFNumberCGFloatType, 1.25), Value::Kind::Double,
         Value(1.25)},
        {"SInt128 2^63", PlistNumber::CreateSInt128(static_cast<__int128>(1) << 63),
         Value::Kind::Double, Value(0x1p63)},
        {"SInt128 not exact as double",
         PlistNumber::CreateSInt128((static_cast<__int128>(1) << 63) + 1), Value::Kind::Nil,
         Value()},
    };
    for (const Case& c : cases) {
        // The table's references carry the count from their creation; passing true hands it to the
        // wrapper, which releases it at the end of the round.
        CFNumber n(c.number, true);
        const Value v = n.VariantValue();
        EXPECT_EQ(v.GetKind(), c.kind) << c.name;
        // Doubles are compared exactly, since a conversion may not round. Int64Value reads both
        // integer kinds, and for Nil the kind is all there is to check.
        if (c.kind == Value::Kind::Double) {
            EXPECT_EQ(v.DoubleValue(), c.expected.DoubleValue()) << c.name;
        } else if (c.kind != Value::Kind::Nil) {
            EXPECT_EQ(v.Int64Value(), c.expected.Int64Value()) << c.name;
        }
    }
    EXPECT_NE(static_cast<double>(0.1f), 0.1);  // the case above must not pass by accident
}

TEST(VariantValueTest, EmptyDataGivesAnEmptyBufferAndNullWrappersTheirEmptyValues) {
    const Value v = variantOf(fixtures::BinaryPlist(PlistNode::Array({PlistNode::Data("")})));
    const Value data = v.AsArray()->Items.at(0);
    ASSERT_EQ(data.GetKind(), Value::Kind::ByteBuffer);
    EXPECT_EQ(data.AsByteBuffer()->Bytes, "");

    // Wrappers without a reference convert without raising. Each gives the empty value of its
    // kind, except the number, which gives Nil and not 0, so that a missing number can be told
    // from a real zero.
    EXPECT_EQ(CFData(nullptr, true).VariantValue().AsByteBuffer()->Bytes, "");
    EXPECT_EQ(CFBoolean(nullptr, true).VariantValue().BooleanValue(), false);
    EXPECT_TRUE(CFNumber(nullptr, true).VariantValue().IsNil());
    EXPECT_EQ(CFString(nullptr, true).VariantValue().StringValue(), "");
    EXPECT_EQ(CFArray(nullptr, true).VariantValue().AsArray()->Items.size(), 0u);
    EXPECT_EQ(CFDictionary(nullptr, true).VariantValue().AsDictionary()->Count(), 0u);
}

TEST(VariantValueTest, DateOfAbsoluteTimeZeroIsTheReferenceInstantInLocalTime) {
    const Value v = CFDate(0.0).VariantValue();
    ASSERT_EQ(v.GetKind(), Value::Kind::Date);
    const DateTime d = v.DateValue();
    // Absolute time 0 is 1 January 2001, 00:00 UTC. From 1904 that is 97 years with 25 leap days,
    // 35430 days * 86400 = 3061152000 seconds. The 978307200 below is the same instant counted
    // from 1970, used to ask for the local offset valid at that moment.
    EXPECT_EQ(d.UtcSeconds1904(), 3061152000.0);
    EXPECT_EQ(d.GMTOffset(), DateTime::LocalOffset(978307200));

    const DateTime back = CFDate(d).VariantValue().DateValue();
    EXPECT_EQ(back.UtcSeconds1904(), 3061152000.0);
    // The last argument is the offset from GMT in hours: 02:00 at +2 is 00:00 UTC, hence 0.0. A
    // conversion that ignored the offset would give 7200.
    EXPECT_EQ(CFDate(DateTime(2001, 1, 1, 2, 0, 0, 2.0)).AbsoluteTime(), 0.0);
}

TEST(VariantValueTest, KindsWithoutValuesGiveNilAndUrlsTheirText) {
    const Value v = variantOf(fixtures::BinaryPlist(PlistNode::Dict({
        {"uid", PlistNode::Uid(3)},
        {"null", PlistNode::Null()},
        {"s", PlistNode::String("x")},
    })));
    const auto dict = v.AsDictionary();
    EXPECT_TRUE(dict->Value("uid").IsNil());
    EXPECT_TRUE(dict->Value("null").IsNil());
    EXPECT_EQ(CFURL("https://example.org/a").VariantValue().StringValue(), "https://example.org/a");
    EXPECT_TRUE(CFError("Domain", 3, "bad").VariantValue().IsNil());
    EXPECT_TRUE(CFType::NewObject(PlistUID::Create(7), true, 0)->VariantValue().IsNil());
}

// ----- strings
// ------------------------------------------------------------------------------------

TEST(CFStringTest, TextStopsAtTheFirstZeroCharacterInBothDirections) {
    // The explicit length 5 keeps the zero and "cd" in the string; built from the bare literal it
    // would already end at "ab" and the test would prove nothing.
    const std::string withZero("ab\0cd", 5);
    EXPECT_EQ(CFString(withZero).StringValue(), "ab");
    EXPECT_EQ(NewCFString(withZero)->VariantValue().StringValue(), "ab");
    // Here the zero arrives through the plist reader as a UTF-16 character, so the cut must happen
    // on reading the text out, not only when a wrapper is built from a std::string.
    const Value parsed =
        variantOf(fixtures::BinaryPlist(PlistNode::Array({PlistNode::Utf16String(withZero)})));
    EXPECT_EQ(parsed.AsArray()->Items.at(0).StringValue(), "ab");
}

TEST(CFStringTest, InvalidUtf8GivesANullWrapper) {
    // The byte 0xFF cannot occur in UTF-8. The constructor does not raise, so callers must ask
    // IsNULL to notice the failure.
    EXPECT_TRUE(CFString(std::string("a\xff")).IsNULL());
    EXPECT_EQ(CFString(std::string("Öffnen")).StringValue(), "Öffnen");
}

TEST(CFStringTest, NonStringReferencesRaiseWithTheirType) {
    OwnedRef number(PlistNumber::Create(kCFNumberSInt64Type, std::int64_t{1}));
    try {
        // FAIL is reached only if nothing was thrown; it records the failure and leaves the test.
        NotRetainedStringValue(number.Get());
        FAIL();
    } catch (const TypeMismatchException& e) {
        EXPECT_EQ(e.Message(),
                  "CFTypeRef &h" + hexOf(number.Get()) + " has unexpected type CFNumber.");
    }
    EXPECT_EQ(NotRetainedStringValue(nullptr), "");
    CFArray array(std::vector<std::shared_ptr<CFType>>{NewCFString("a"), NewCFNumber(2)});
    try {
        // Index 1 holds the number. Access through the array names the index in its message, which
        // the plain conversion above cannot do.
        array.CFStringRefValue(1);
        FAIL();
    } catch (const TypeMismatchException& e) {
        EXPECT_EQ(e.Message(),
                  "Value &h" + hexOf(array.Value(1)) + " at index 1 has unexpected type CFNumber.");
    }
    // One element of the wrong type makes the whole call raise, although element 0 is a string.
    EXPECT_THROW(array.StringValues(), TypeMismatchException);
}

TEST(CFStringTest, MutableStringEdits) {
    CFMutableString s("Straße");
    s.Append(" Ärger");
    // Upper-casing turns "ß" into "SS", so the text grows by a letter. Lower-casing cannot undo
    // this and gives "strasse", not "straße".
    s.ToUppercase();
    EXPECT_EQ(s.StringValue(), "STRASSE ÄRGER");
    s.ToLowercase();
    EXPECT_EQ(s.StringValue(), "strasse ärger");
}

// ----- adoption, dispatch and identity
// ------------------------------------------------------------

TEST(CFTypeTest, WrappingAStringInANumberRaisesTheTypeMismatchMessage) {
    OwnedRef text(PlistString::Create("5"));
    try {
        CFNumber n(text.Get(), false);
        FAIL();
    } catch (const TypeMismatchException& e) {
        // The message is put together from the live type IDs, because these numbers are assigned
        // at run time and may not be written into the expected text.
        EXPECT_EQ(e.Message(), "CFTypeRef &h" + hexOf(text.Get()) + " has CFTypeID " +
                                   std::to_string(CFStringGetTypeID()) + "; CFTypeID " +
                                   std::to_string(CFNumberGetTypeID()) + " was expected.");
    }
    // The failed constructor must leave the count as it found it; a retain made before the type
    // check would show up here as 2.
    EXPECT_EQ(CFGetRetainCount(text.Get()), 1);
    // The base class refuses a string reference too, while null passes the type check of a number.
    EXPECT_THROW(CFType(text.Get(), false), TypeMismatchException);
    EXPECT_NO_THROW(CFNumber(nullptr, false));
}

TEST(CFTypeTest, WrappersOwnExactlyOneCount) {
    OwnedRef text(PlistString::Create("x"));
    {
        // With false the wrapper adds its own count to the one held by text, 1 + 1 = 2.
        CFString notOwned(text.Get(), false);
        EXPECT_EQ(notOwned.RefCount(), 2);
        notOwned.Release();  // may not take the wrapper's own count
        notOwned.Release();
        // The two Release calls lower the count by one in total, from 2 to 1, so the count held by
        // text survives the surplus call. Retain then brings it back to 2, and the destructor
        // leaves 1 again.
        EXPECT_EQ(CFGetRetainCount(text.Get()), 1);
        notOwned.Retain();
        EXPECT_EQ(notOwned.debugRefCount(), 2);
    }
    EXPECT_EQ(CFGetRetainCount(text.Get()), 1);
    {
        // CFRetain has already made the count 2. With true the wrapper takes over that count
        // without adding another, and gives it back at the end of the block.
        CFString owned(CFRetain(text.Get()), true);
        EXPECT_EQ(owned.RefCount(), 2);
    }
    EXPECT_EQ(CFGetRetainCount(text.Get()), 1);
}

TEST(CFTypeTest, NewObjectPicksTheClassByTypeAndMutability) {
    // The lambdas capture nothing, so they convert to plain function pointers. They test with
    // typeid, which demands the exact class, where a dynamic_cast would also accept a subclass.
    struct Case {
        const char* name;
        CFTypeRef (*make)();
        int mutability;
        bool (*isExpected)(const CFType*);
    };
    // Arrays and dictionaries become mutable from level 1, data and strings only at level 2, and a
    // number stays a CFNumber even at level 2. A UID has no class of its own: its wrapper reports
    // ClassID 0 but still holds a reference.
    const Case cases[] = {
        {"array 0", [] { return CFTypeRef(PlistArray::Create()); }, 0,
         [](const CFType* w) { return typeid(*w) == typeid(CFArray); }},
        {"array 1", [] { return CFTypeRef(PlistArray::Create()); }, 1,
         [](const CFType* w) { return typeid(*w) == typeid(CFMutableArray); }},
        {"dict 0", [] { return CFTypeRef(PlistDictionary::Create()); }, 0,
         [](const CFType* w) { return typeid(*w) == typeid(CFDictionary); }},
        {"dict 2", [] { return CFTypeRef(PlistDictionary::Create()); }, 2,
         [](const CFType* w) { return typeid(*w) == typeid(CFMutableDictionary); }},
        {"data 1", [] { return PlistData::Create("x"); }, 1,
         [](const CFType* w) { return typeid(*w) == typeid(CFData); }},
        {"data 2", [] { return PlistData::Create("x"); }, 2,
         [](const CFType* w) { return typeid(*w) == typeid(CFMutableData); }},
        {"string 1", [] { return PlistString::Create("x"); }, 1,
         [](const CFType* w) { return typeid(*w) == typeid(CFString); }},
        {"string 2", [] { return PlistString::Create("x"); }, 2,
         [](const CFType* w) { return typeid(*w) == typeid(CFMutableString); }},
        {"number", [] { return PlistNumber::Create(kCFNumberSInt64Type, std::int64_t{1}); }, 2,
         [](const CFType* w) { return typeid(*w) == typeid(CFNumber); }},
        {"date", [] { return PlistDate::Create(0); }, 0,
         [](const CFType* w) { return typeid(*w) == typeid(CFDate); }},
        {"url", [] { return PlistURL::Create("file:///"); }, 0,
         [](const CFType* w) { return typeid(*w) == typeid(CFURL); }},
        {"null", [] { return kCFNull(); }, 0,
         [](const CFType* w) { return typeid(*w) == typeid(CFNull); }},
        {"bundle", [] { return PlistBundle::Create("com.example"); }, 0,
         [](const CFType* w) { return typeid(*w) == typeid(CFBundle); }},
        {"uid", [] { return PlistUID::Create(1); }, 0,
         [](const CFType* w) { return w->ClassID() == 0 && !w->IsNULL(); }},
    };
    for (const Case& c : cases) {
        auto wrapper = CFType::NewObject(c.make(), true, c.mutability);
        EXPECT_TRUE(c.isExpected(wrapper.get())) << c.name;
        // The null object is a shared singleton, so its count says nothing about this wrapper. The
        // other objects are fresh, and a count of 1 proves that the wrapper adopted the creation
        // count without adding to it.
        if (std::string_view(c.name) != "null") {
            EXPECT_EQ(wrapper->RefCount(), 1) << c.name;
        }
    }
    // These compare pointers, not contents: wrapping a boolean must give back the one shared
    // wrapper for true or false.
    EXPECT_EQ(CFType::NewObject(kCFBooleanTrue(), false, 0), CFBoolean::GetTrue());
    EXPECT_EQ(CFType::FromHandle(kCFBooleanFalse()), CFBoolean::GetFalse());
    EXPECT_TRUE(CFType::NewObject(nullptr, false, 0)->IsNULL());
    // A CFNull made from a null pointer still refers to the null object, unlike the other
    // wrappers, which stay empty.
    EXPECT_EQ(CFNull(nullptr, true).Reference(), kCFNull());
}

TEST(CFTypeTest, EqualityHashAndIdentity) {
    auto a = NewCFString("Cancel");
    auto b = NewCFString("Cancel");
    auto c = NewCFString("cancel");
    CFType null;
    EXPECT_TRUE(a->Equals(b.get()));
    EXPECT_FALSE(a->Equals(c.get()));  // the platform's own equality is exact
    EXPECT_EQ(a->Hash(), b->Hash());
    // Equals looks at content, Operator_Compare at identity: two separate "Cancel" strings are
    // equal yet do not compare as 0. An empty wrapper counts as the same as nullptr in both.
    EXPECT_NE(a->Operator_Compare(b.get()), 0);
    EXPECT_EQ(a->Operator_Compare(a.get()), 0);
    EXPECT_EQ(a->Operator_Compare(nullptr), 1);
    EXPECT_EQ(null.Operator_Compare(nullptr), 0);
    EXPECT_TRUE(null.Equals(nullptr));
    EXPECT_FALSE(a->Equals(nullptr));
    EXPECT_FALSE(null.Equals(a.get()));
    EXPECT_TRUE(CFType::IsNULL(nullptr));
    EXPECT_TRUE(null.IsNULL());
    EXPECT_EQ(null.Hash(), 0u);
    EXPECT_EQ(null.Description(), "");
    EXPECT_EQ(null.TypeID(), 0u);
    // Numbers compare by value across storage types.
    EXPECT_TRUE(NewCFNumber(2)->Equals(NewCFNumber(2.0).get()));
    // Values that are equal must hash alike, or a hashed lookup with 2.0 would miss an entry
    // stored under 2.
    EXPECT_EQ(NewCFNumber(2)->Hash(), NewCFNumber(2.0)->Hash());
    EXPECT_FALSE(NewCFNumber(1)->Equals(NewCFBoolean(true).get()));
    EXPECT_EQ(CFType::TypeDescription(CFStringGetTypeID()), "CFString");
    EXPECT_EQ(CFType::TypeDescription(0), "");
}

TEST(CFTypeTest, DescriptionsShowTheContent) {
    CFMutableDictionary d;
    auto list = std::make_shared<CFMutableArray>(2);
    list->Append(NewCFNumber(1).get());
    list->Append(NewCFString("two \"2\"").get());
    d.SetValue(NewCFString("list").get(), list.get());
    d.SetValue(NewCFString("flag").get(), NewCFBoolean(false).get());
    // Entries appear in the order they were set, each level indented by four spaces. Strings
    // inside a container are quoted and escaped, whereas a string described by itself, as below,
    // is bare text.
    EXPECT_EQ(d.Description(),
              "{\n    \"list\" = (\n        1,\n        \"two \\\"2\\\"\"\n    );\n    \"flag\" = "
              "false;\n}");
    EXPECT_EQ(NewCFString("plain")->Description(), "plain");
    EXPECT_EQ(CFData(std::string("\x01\xff", 2)).Description(), "<01ff>");
}

// ----- builders and containers
// --------------------------------------------------------------------

TEST(BuildersTest, StorageTypesOfTheBuilders) {
    // A plain int is stored with 64 bits here, while a number built from a Value keeps that
    // value's own width: Value(7) gives SInt32, Value(7LL) gives SInt64.
    EXPECT_EQ(NewCFNumber(5)->Type(), kCFNumberSInt64Type);
    EXPECT_EQ(NewCFNumber(std::int64_t{5})->VariantValue().GetKind(), Value::Kind::Int64);
    EXPECT_EQ(NewCFNumber(2.5)->Type(), kCFNumberFloat64Type);
    EXPECT_EQ(CFNumber(Value(2.5f)).Type(), kCFNumberFloat32Type);
    EXPECT_EQ(CFNumber(Value(7)).Type(), kCFNumberSInt32Type);
    EXPECT_EQ(CFNumber(Value(7LL)).Type(), kCFNumberSInt64Type);
    EXPECT_THROW(CFNumber(Value("7")), TypeMismatchException);
    // The braces matter: with parentheses this statement would declare a function named Value, and
    // nothing would be constructed or thrown.
    EXPECT_THROW(CFNumber{Value()}, TypeMismatchException);
    EXPECT_EQ(NewCFBoolean(true), CFBoolean::GetTrue());
    EXPECT_TRUE(CFBoolean::GetTrue()->BooleanValue());
    EXPECT_TRUE(std::isnan(CFNumber::NaN()->DoubleValue()));
    EXPECT_EQ(CFNumber::NegativeInfinity()->DoubleValue(), -INFINITY);
    // Reading as an integer cuts the fraction off, 3.9 to 3, and clamps what is too large: 2^40
    // gives 2147483647. Int64Value returns the same number whole.
    EXPECT_EQ(CFNumber(Value(3.9)).IntegerValue(), 3);
    EXPECT_EQ(NewCFNumber(std::int64_t{1} << 40)->IntegerValue(), 2147483647);
    EXPECT_EQ(NewCFNumber(std::int64_t{1} << 40)->Int64Value(), std::int64_t{1} << 40);
}

TEST(ContainersTest, MutableDictionaryStoresRemovesAndClears) {
    CFMutableDictionary d;
    auto key = NewCFString("k");
    d.SetValue(key.get(), NewCFNumber(1).get());
    d.SetValue(key.get(), NewCFNumber(2).get());
    d.SetValue(nullptr, NewCFNumber(3).get());        // ignored
    d.SetValue(NewCFString("other").get(), nullptr);  // ignored
    EXPECT_EQ(d.Count(), 1);
    EXPECT_TRUE(d.HasKey(key.get()));
    EXPECT_TRUE(d.HasValue(NewCFNumber(2).get()));
    EXPECT_EQ(std::dynamic_pointer_cast<CFNumber>(d.Value(key.get()))->Int64Value(), 2);
    // Keys are matched exactly here, so "K" does not find "k", unlike in the dictionary that
    // VariantValue returns. A missing key gives nullptr from Value and the supplied default from
    // Lookup.
    EXPECT_EQ(d.Value(NewCFString("K").get()), nullptr);
    EXPECT_EQ(d.Lookup(NewCFString("K").get(), NewCFNumber(9))->VariantValue().Int64Value(), 9);
    ASSERT_EQ(d.Keys().size(), 1u);
    d.Remove(key.get());
    EXPECT_EQ(d.Count(), 0);
    d.SetValue(key.get(), NewCFNumber(1).get());
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    CFMutableDictionary(nullptr, true).SetValue(key.get(), key.get());  // a null wrapper ignores it
}

TEST(ContainersTest, ContainersCannotContainThemselves) {
    auto outer = std::make_shared<CFMutableArray>();
    auto inner = std::make_shared<CFMutableArray>();
    outer->Append(inner.get());
    // Outer already holds inner, so this would close a cycle, and counted references in a cycle
    // are never freed. The check has to look through nested containers: further down, dict sits in
    // inner, inner in outer, and putting outer into dict is refused as well.
    EXPECT_THROW(inner->Append(outer.get()), UnsupportedFormatException);
    EXPECT_THROW(outer->Append(outer.get()), UnsupportedFormatException);
    auto dict = std::make_shared<CFMutableDictionary>();
    inner->Append(dict.get());
    EXPECT_THROW(dict->SetValue(NewCFString("k").get(), outer.get()), UnsupportedFormatException);
    EXPECT_THROW(outer->Append(nullptr), NilObjectException);
    // Only dict is inside; the refused append of outer left nothing behind.
    EXPECT_EQ(inner->Count(), 1);
}

TEST(ContainersTest, ArrayIndexingAndCopies) {
    CFArray strings(std::vector<std::string>{"a", std::string("b\0c", 3)});
    EXPECT_EQ(strings.StringValues(), (std::vector<std::string>{"a", "b"}));
    EXPECT_THROW(strings.Value(2), OutOfBoundsException);
    EXPECT_THROW(strings.Value(-1), OutOfBoundsException);
    EXPECT_EQ(strings.CFValue(0)->VariantValue().StringValue(), "a");
    auto clone = strings.Clone();
    EXPECT_TRUE(clone->Equals(&strings));
    // The clone equals the original in content but must be a separate object, not a second count
    // on the same one.
    EXPECT_NE(clone->Reference(), strings.Reference());
    EXPECT_EQ(CFArray(nullptr, true).Count(), 0);

    CFMutableArray m(1);
    m.Append(NewCFString("x").get());
    m.SetValue(0, NewCFString("y").get());
    // SetValue only replaces. Index 1 equals the count and raises, so an array grows through
    // Append.
    EXPECT_THROW(m.SetValue(1, NewCFString("z").get()), OutOfBoundsException);
    EXPECT_EQ(m.CFValue(0)->VariantValue().StringValue(), "y");
}

TEST(ContainersTest, MutableDataEditsWithinItsRange) {
    CFMutableData d;
    d.Append("hello world");
    // Traced: "hello world" becomes "HELLO world", then deleting 6 bytes from offset 5 leaves
    // "HELLO". The later Delete(3, 5) would end at 8, past the length of 5, and raises instead of
    // being shortened.
    d.Replace(0, 5, "HELLO");
    d.Delete(5, 6);
    EXPECT_EQ(d.Data()->Bytes, "HELLO");
    EXPECT_THROW(d.Delete(3, 5), OutOfBoundsException);
    EXPECT_THROW(d.Replace(-1, 1, "x"), OutOfBoundsException);
    EXPECT_EQ(CFMutableData(&d).Length(), 5);
}

TEST(ContainersTest, FreeingADeeplyNestedTreeTakesNoStack) {
    OwnedRef root(PlistArray::Create());
    CFTypeRef current = root.Get();
    // Builds a chain a million levels deep. Each round drops its own count on next, so the
    // parent's count alone keeps that array alive, and current stays valid only while root holds
    // the chain. Freeing by recursion would need about a million nested calls.
    for (int i = 0; i < 1000000; ++i) {
        OwnedRef next(PlistArray::Create());
        static_cast<PlistArray*>(current)->AppendUnchecked(next.Get());
        current = next.Get();
    }
    root = OwnedRef();  // must not overflow the stack
    SUCCEED();
}

// ----- reading property lists
// ---------------------------------------------------------------------

TEST(NewCFPropertyListTest, FilesThatAreNotPropertyListsGiveNilWithoutRaising) {
    fixtures::TempDir dir;
    fixtures::WriteFile(dir / "empty.plist", "");
    fixtures::WriteFile(dir / "garbage.plist", "this is not a property list");
    // This starts with the correct binary header but is far too short to be complete, so a reader
    // that checks only the header would fail here.
    fixtures::WriteFile(dir / "damaged.plist", "bplist00\x01\x02\x03");
    std::filesystem::create_directory(dir / "folder.plist");
    // Opening a FIFO for reading normally blocks until a writer appears. The reader has to notice
    // that this is not a regular file, or the test would hang instead of failing.
    ASSERT_EQ(::mkfifo((dir / "fifo.plist").c_str(), 0600), 0);
    for (const char* name : {"missing.plist", "empty.plist", "garbage.plist", "damaged.plist",
                             "folder.plist", "fifo.plist"}) {
        std::shared_ptr<CFPropertyList> list;
        EXPECT_NO_THROW(list = NewCFPropertyList(FileItem(dir / name))) << name;
        EXPECT_EQ(list, nullptr) << name;
    }
    // A missing file is an ordinary result and gives nil, but a null FileItem is a caller's error
    // and raises.
    EXPECT_THROW(NewCFPropertyList(std::shared_ptr<FileItem>()), NilObjectException);
}

TEST(NewCFPropertyListTest, ReadsBothFormsFromFiles) {
    fixtures::TempDir dir;
    auto root = MakeDictionary();
    root->SetValue("Open", "Öffnen");
    root->SetValue("Save", "Sichern");
    // The same dictionary is written in both forms, so the loop can demand identical results
    // whichever form the reader detects.
    fixtures::WriteFile(dir / "bin.strings", fixtures::BinaryPlist(Value(root)));
    fixtures::WriteFile(dir / "xml.strings", fixtures::XmlPlist(Value(root)));
    for (const char* name : {"bin.strings", "xml.strings"}) {
        auto list = NewCFPropertyList(std::make_shared<FileItem>(dir / name));
        ASSERT_NE(list, nullptr) << name;
        const auto dict = list->VariantValue().AsDictionary();
        ASSERT_EQ(dict->Count(), 2u) << name;
        EXPECT_EQ(dict->Value("open").StringValue(), "Öffnen");
        EXPECT_EQ(dict->Value("Save").StringValue(), "Sichern");
        EXPECT_NE(std::dynamic_pointer_cast<CFDictionary>(list), nullptr);
        // Without a mutability argument the root is the immutable class; the cast to the mutable
        // one must fail.
        EXPECT_EQ(std::dynamic_pointer_cast<CFMutableDictionary>(list), nullptr);
    }
}

TEST(NewCFPropertyListTest, DataReportsItsErrorText) {
    // Starts out non-empty so that the later check for "" proves that a successful read clears old
    // text.
    std::string error = "stale";
    EXPECT_THROW(NewCFPropertyList(nullptr, 0, error), NilObjectException);

    CFData good(fixtures::BinaryPlist(PlistNode::Array({})));
    EXPECT_NE(NewCFPropertyList(&good, 0, error), nullptr);
    EXPECT_EQ(error, "");

    // Four ways to fail: no bytes at all, a key without a value, a binary header with a different
    // version, and a well-formed binary list whose root is a UID, which is not accepted as a
    // property list.
    for (const std::string& bad :
         {std::string(), std::string("<plist><dict><key>a</key></dict></plist>"),
          std::string("bplist15xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"),
          fixtures::BinaryPlist(PlistNode::Uid(4))}) {
        CFData data(bad);
        // Emptied before each call, so that any text found afterwards must come from this input
        // and not from the one before.
        error.clear();
        EXPECT_EQ(NewCFPropertyList(&data, 0, error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(NewCFPropertyListTest, MutabilityChoosesMutableWrappersForTheRoot) {
    const std::string bytes = fixtures::BinaryPlist(PlistNode::Dict({{"a", PlistNode::Int(1)}}));
    // The cast gives null if the reader ignored the mutability level. Adding a second key then
    // shows that the root can really be changed, its count going from 1 to 2.
    auto mutableRoot = std::dynamic_pointer_cast<CFMutableDictionary>(parse(bytes, 1));
    ASSERT_NE(mutableRoot, nullptr);
    mutableRoot->SetValue(NewCFString("b").get(), NewCFNumber(2).get());
    EXPECT_EQ(mutableRoot->Count(), 2);
}

}  // namespace
}  // namespace verbarium::CoreFoundation
