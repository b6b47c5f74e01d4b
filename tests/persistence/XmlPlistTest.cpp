/*
 * Checks the XML property list reader and writer against exact values, against each other and
 * against input they must refuse. Reader tests pass text through read(), which returns the parsed
 * root and the error text together, and then look inside the root with PlistCast. Writer tests
 * build objects in memory or from a binary property list, turn them into XML, and either compare
 * the text byte for byte or parse it again and compare the objects. Refusals show in two ways: the
 * reader reports an error string, the writer throws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "persistence/CoreFoundation.h"
#include "persistence/XmlPlistReader.h"
#include "persistence/XmlPlistWriter.h"
#include "platform/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesPlist.h"
#include "support/FixturesXml.h"

namespace verbarium::CoreFoundation {
namespace {

using fixtures::PlistNode;

// Holds the outcome of one parse. It owns the root, so a pointer taken out of the tree is good
// only while this object lives.
struct Parsed {
    OwnedRef root;
    std::string error;
};

Parsed read(const std::string& text) {
    Parsed p;
    p.root = OwnedRef(ReadXmlPlist(text, p.error));
    // Runs on each parse: a null root and a non-empty error must go together. Both present, or
    // both absent, fails the calling test without stopping it.
    EXPECT_EQ(p.root.Get() == nullptr, !p.error.empty()) << p.error;
    return p;
}

// The body goes in unescaped and unchecked, so tests can pass broken markup as easily as valid
// elements.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>\n";
}

// Returns a borrowed pointer into p, or null when the root is missing, is not an array or is an
// empty array.
CFTypeRef first(const Parsed& p) {
    auto* a = PlistCast<PlistArray>(p.root.Get());
    return a && a->Count() ? a->At(0) : nullptr;
}

TEST(XmlPlistReaderTest, ReadsEveryElement) {
    // The raw string begins with a line break and indents its elements, so the reader must also
    // skip white space around the root value and between dictionary entries.
    const Parsed p = read(plist(R"(
<dict>
    <key>s</key><string>a &amp; b &lt;c&gt; &#x263A;</string>
    <key>empty</key><string/>
    <key>blank</key><string>  </string>
    <key>cdata</key><string><![CDATA[<raw> & text]]></string>
    <key>int</key><integer>-42</integer>
    <key>hex</key><integer>0x1F</integer>
    <key>big</key><integer>18446744073709551615</integer>
    <key>real</key><real>2.5e3</real>
    <key>nan</key><real>nan</real>
    <key>inf</key><real>-infinity</real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>date</key><date>2001-01-01T00:00:01Z</date>
    <key>year</key><date>2004Z</date>
    <key>data</key><data>
        AAEC
        /w==
    </data>
    <key>list</key><array><integer>1</integer><array/><dict/></array>
</dict>)"));
    auto* d = PlistCast<PlistDictionary>(p.root.Get());
    ASSERT_NE(d, nullptr) << p.error;
    // Looks a value up through a newly made string, so keys must match by content, not by address.
    // The result still belongs to the dictionary and stays good after k is released.
    auto get = [&](const char* key) {
        OwnedRef k(PlistString::Create(key));
        return d->Find(k.Get());
    };
    EXPECT_EQ(PlistCast<PlistString>(get("s"))->Text(), "a & b <c> ☺");
    EXPECT_EQ(PlistCast<PlistString>(get("empty"))->Text(), "");
    EXPECT_EQ(PlistCast<PlistString>(get("blank"))->Text(), "  ");
    EXPECT_EQ(PlistCast<PlistString>(get("cdata"))->Text(), "<raw> & text");
    EXPECT_EQ(PlistCast<PlistNumber>(get("int"))->ExactSInt64(), -42);
    EXPECT_EQ(PlistCast<PlistNumber>(get("int"))->Type(), kCFNumberSInt64Type);
    // Hexadecimal is accepted: 0x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(PlistCast<PlistNumber>(get("hex"))->ExactSInt64(), 31);
    // This is 2^64 - 1, above the signed 64-bit maximum, so it is compared as text rather than
    // through ExactSInt64.
    EXPECT_EQ(PlistCast<PlistNumber>(get("big"))->Text(), "18446744073709551615");
    EXPECT_EQ(PlistCast<PlistNumber>(get("real"))->ToDouble(), 2500.0);
    // NaN does not compare equal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(PlistCast<PlistNumber>(get("nan"))->ToDouble()));
    EXPECT_EQ(PlistCast<PlistNumber>(get("inf"))->ToDouble(), -INFINITY);
    // Compared by address: the reader must hand out the shared boolean objects, not equal copies.
    EXPECT_EQ(get("yes"), kCFBooleanTrue());
    EXPECT_EQ(get("no"), kCFBooleanFalse());
    // Times count in seconds from the start of 2001 in UTC, so one second past midnight is 1.0.
    EXPECT_EQ(PlistCast<PlistDate>(get("date"))->AbsoluteTime(), 1.0);
    // The parts left out mean 1 January at midnight. 2001, 2002 and 2003 have 365 days each, which
    // gives 94608000 seconds.
    EXPECT_EQ(PlistCast<PlistDate>(get("year"))->AbsoluteTime(), 3 * 365 * 86400.0);
    // AAEC decodes to 00 01 02 and /w== to FF, with the line break and indentation between them
    // skipped. The explicit length 4 is needed because the first byte is zero and would end a C
    // string.
    EXPECT_EQ(PlistCast<PlistData>(get("data"))->Bytes(), std::string("\0\1\2\xff", 4));
    EXPECT_EQ(PlistCast<PlistArray>(get("list"))->Count(), 3u);
    EXPECT_EQ(PlistCast<PlistString>(d->KeyAt(0))->Text(), "s");  // file order
}

TEST(XmlPlistReaderTest, ReadsOtherEncodingsAndBareRoots) {
    const std::string text = plist("<array><string>Grüße</string></array>");
    // The temporary Parsed lives to the end of the full expression, so the pointer from first() is
    // still good when Text() is compared.
    EXPECT_EQ(PlistCast<PlistString>(first(read(fixtures::Utf16(text, true))))->Text(), "Grüße");
    EXPECT_EQ(PlistCast<PlistString>(first(read(fixtures::Utf16(text, false))))->Text(), "Grüße");
    // The literal is split after \xdf because a hex escape takes as many hex digits as follow, and
    // the letter e is one.
    const Parsed latin1 = read(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><array><string>Gr\xfc\xdf"
        "e</string></array></plist>");
    EXPECT_EQ(PlistCast<PlistString>(first(latin1))->Text(), "Grüße");
    // Neither the XML declaration nor the enclosing plist element is required.
    EXPECT_NE(PlistCast<PlistArray>(read("<array><true/></array>").root.Get()), nullptr);
}

TEST(XmlPlistReaderTest, RefusesMalformedDocumentsWithAReason) {
    struct Case {
        const char* name;
        std::string text;
        // A part of the expected message, not all of it.
        const char* reason;
    };
    // Each text should fail for one reason. Sixty nines exceed even a 128-bit integer, and a
    // single Base64 character carries 6 bits, less than a byte. The unknown-encoding text also
    // contains a second XML declaration, so the encoding must be refused before that is noticed.
    const Case cases[] = {
        {"not-xml", "just text", "XML property list: "},
        {"unclosed", plist("<dict><key>a</key><string>b</string>"), "XML property list: "},
        {"no-root", "<?xml version=\"1.0\"?>", "No document element"},
        {"empty-plist", plist(""), "holds no value"},
        {"two-values", plist("<string/><string/>"), "more than one value"},
        {"two-roots", "<array/><array/>", "second root"},
        {"unknown-element", plist("<set/>"), "unknown element <set>"},
        {"text-in-dict", plist("<dict>oops<key>a</key><true/></dict>"), "unexpected text"},
        {"key-without-value", plist("<dict><key>a</key></dict>"), "without a value"},
        {"two-keys", plist("<dict><key>a</key><key>b</key><true/></dict>"), "without a value"},
        {"value-without-key", plist("<dict><string>x</string></dict>"), "expected <key>"},
        {"key-outside-dict", plist("<array><key>a</key></array>"), "outside a <dict>"},
        {"element-in-string", plist("<string>a<b/></string>"), "unexpected element"},
        {"bad-integer", plist("<integer>12a</integer>"), "not an integer"},
        {"empty-integer", plist("<integer></integer>"), "not an integer"},
        {"huge-integer", plist("<integer>" + std::string(60, '9') + "</integer>"), "too large"},
        {"bad-real", plist("<real>1.5x</real>"), "not a number"},
        {"bad-date", plist("<date>2004-13-01T00:00:00Z</date>"), "not an ISO 8601 date"},
        {"date-without-zone", plist("<date>2004-10-26T10:33:33</date>"), "not an ISO 8601 date"},
        {"bad-base64", plist("<data>AA*A</data>"), "not Base64"},
        {"truncated-base64", plist("<data>A</data>"), "truncated"},
        {"full-true", plist("<true>yes</true>"), "must be empty"},
        {"invalid-utf8", plist("<string>\xff\xfe</string>"), "invalid UTF-8"},
        {"undefined-entity", plist("<string>&copy;</string>"), "not defined"},
        {"stray-ampersand", plist("<dict><key>test&amp</key><string>v</string></dict>"), "stray"},
        {"reference-to-zero", plist("<string>a&#0;b</string>"), "not valid"},
        {"unknown-encoding", "<?xml version=\"1.0\" encoding=\"foobar\"?>" + plist("<true/>"),
         "encoding \"foobar\" is not supported"},
        {"undeclared-markup", plist("<dict><key>test<!test></key><string>v</string></dict>"),
         "XML property list: "},
    };
    for (const Case& c : cases) {
        const Parsed p = read(c.text);
        EXPECT_EQ(p.root.Get(), nullptr) << c.name;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.name << ": " << p.error;
    }
}

TEST(XmlPlistReaderTest, NestingStopsAt512LevelsWithoutRecursingIntoTheDocument) {
    // Builds depth arrays one inside the other, the innermost empty.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<array>";
        for (int i = 0; i < depth; ++i)
            text += "</array>";
        return plist(text);
    };
    // The limit is inclusive: 512 levels are read and the 513th is refused.
    EXPECT_NE(read(nested(kMaxPlistDepth)).root.Get(), nullptr);
    const Parsed tooDeep = read(nested(kMaxPlistDepth + 1));
    EXPECT_NE(tooDeep.error.find("nested deeper than 512"), std::string::npos) << tooDeep.error;
    // A parser that called itself once per level could exhaust the stack here, so returning at all
    // is part of the check.
    EXPECT_EQ(read(nested(100000)).root.Get(), nullptr);
}

// ----- writer
// -------------------------------------------------------------------------------------

TEST(XmlPlistWriterTest, WritesTheStandardFormIndentedWithTabs) {
    CFMutableDictionary d;
    auto list = std::make_shared<CFMutableArray>();
    list->Append(NewCFString("de").get());
    list->Append(NewCFNumber(2).get());
    d.SetValue(NewCFString("Target codes").get(), list.get());
    d.SetValue(NewCFString("a<&>b").get(), NewCFBoolean(true).get());
    d.SetValue(NewCFString("empty").get(), CFMutableArray().Clone().get());
    // The exact text pins several rules at once: entries keep the order they were set in, the
    // outer dictionary is not indented, each level inside adds one tab, markup characters in keys
    // are escaped, and an empty array becomes a single closed tag.
    EXPECT_EQ(WriteXmlPlist(d.Reference()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>Target codes</key>\n"
              "\t<array>\n"
              "\t\t<string>de</string>\n"
              "\t\t<integer>2</integer>\n"
              "\t</array>\n"
              "\t<key>a&lt;&amp;&gt;b</key>\n"
              "\t<true/>\n"
              "\t<key>empty</key>\n"
              "\t<array/>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(XmlPlistWriterTest, WhatIsWrittenReadsBackEqual) {
    // The text entry holds a carriage return because XML parsers turn a bare one into a line feed,
    // so it survives only if written as a reference. DEL and U+009B are control characters that
    // XML 1.0 does allow.
    PlistNode tree = PlistNode::Dict({
        {"text", PlistNode::String("tab\tline\ncr\r del\x7F c1\xC2\x9B amp& lt< \"q\" ☺")},
        {"float", PlistNode::Float32(0.1f)},
        {"double", PlistNode::Float64(-1e-300)},
        {"int", PlistNode::Int(-9000000000)},
        {"big", PlistNode::Int(-1, 16)},
        {"date", PlistNode::Date(123456789.0)},
        {"data", PlistNode::Data(std::string(100, '\xAB'))},
        {"nested", PlistNode::Array({PlistNode::Dict({{"k", PlistNode::Bool(false)}})})},
    });
    Parsed original;
    std::string error;
    // The original comes from the binary form, so the comparison does not rest on the XML reader
    // for both sides.
    original.root = OwnedRef(CFPropertyListCreateWithData(fixtures::BinaryPlist(tree), 0, error));
    ASSERT_TRUE(original.root) << error;
    const std::string xml = WriteXmlPlist(original.root.Get());
    const Parsed back = read(xml);
    ASSERT_TRUE(back.root) << back.error << "\n" << xml;
    EXPECT_TRUE(CFEqual(original.root.Get(), back.root.Get())) << xml;

    // An empty optional counts as no errors, so this check passes when the fixture returns no
    // result.
    EXPECT_EQ(fixtures::XmlLintErrors(xml).value_or(""), "");

    // CFEqual must treat two NaN numbers as equal, unlike the == operator on doubles.
    OwnedRef nan(PlistNumber::Create(kCFNumberFloat64Type, std::nan("")));
    OwnedRef array(PlistArray::Create());
    static_cast<PlistArray*>(array.Get())->Append(nan.Get());
    const Parsed nanBack = read(WriteXmlPlist(array.Get()));
    EXPECT_TRUE(CFEqual(array.Get(), nanBack.root.Get()));
}

// Text XML 1.0 cannot hold is refused with the key it is under, never written as a reference
// other readers reject nor quietly changed; only the bridge to our own reader references it.
TEST(XmlPlistWriterTest, TextXmlCannotHoldIsRefusedOrReferencedForOurOwnReader) {
    // Each text is tried both ways. Through the bridge, control characters come back unchanged, a
    // zero byte ends the text ("ab\0cd" gives "ab"), and U+FFFF or an invalid byte comes back as
    // U+FFFD.
    struct Case {
        std::string text;
        const char* named;     // in the refusal
        std::string readBack;  // through the bridge
    } const cases[] = {
        {"ctl\x01", "U+0001", "ctl\x01"},
        {"esc\x1B[2J", "U+001B", "esc\x1B[2J"},
        {std::string("ab\0cd", 5), "U+0000", "ab"},
        {"non\xEF\xBF\xBF", "U+FFFF", "non\xEF\xBF\xBD"},
        {"bad\xFF", "the byte 0xFF", "bad\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        OwnedRef d(PlistDictionary::Create());
        OwnedRef key(PlistString::Create("Last term"));
        // The invalid bytes must reach the writer untouched, since the refusal is expected to name
        // the byte 0xFF itself.
        OwnedRef value(PlistString::CreateTrusted(c.text));
        static_cast<PlistDictionary*>(d.Get())->Set(key.Get(), value.Get());
        try {
            // Called only for its exception; returning normally is the failure recorded on the
            // next line.
            static_cast<void>(WriteXmlPlist(d.Get()));
            ADD_FAILURE() << "written";
        } catch (const UnsupportedFormatException& e) {
            EXPECT_EQ(e.Message(), std::string("The value of \"Last term\" holds ") + c.named +
                                       ", which an XML property list cannot hold.");
        }
        // The same dictionary is written again after the refusal, now with character references
        // allowed.
        const Parsed back = read(WriteXmlPlist(d.Get(), XmlPlistText::CharacterReferences));
        ASSERT_TRUE(back.root) << back.error;
        auto* dict = PlistCast<PlistDictionary>(back.root.Get());
        ASSERT_TRUE(dict);
        EXPECT_EQ(PlistCast<PlistString>(dict->ValueAt(0))->Text(), c.readBack);
    }
}

TEST(XmlPlistWriterTest, RefusesWhatTheFormCannotHold) {
    OwnedRef uid(PlistUID::Create(1));
    EXPECT_THROW(WriteXmlPlist(uid.Get()), UnsupportedFormatException);
    EXPECT_THROW(WriteXmlPlist(kCFNull()), UnsupportedFormatException);
    // A null root is a caller's error and has its own exception type, apart from values the format
    // lacks.
    EXPECT_THROW(WriteXmlPlist(nullptr), NilObjectException);
    OwnedRef d(PlistDictionary::Create());
    OwnedRef key(PlistNumber::Create(kCFNumberSInt64Type, std::int64_t{1}));
    // The number is both key and value. As a value it could be written as an integer, so the
    // refusal must come from the key, which has to be a string.
    static_cast<PlistDictionary*>(d.Get())->Set(key.Get(), key.Get());
    EXPECT_THROW(WriteXmlPlist(d.Get()), UnsupportedFormatException);
}

}  // namespace
}  // namespace verbarium::CoreFoundation
