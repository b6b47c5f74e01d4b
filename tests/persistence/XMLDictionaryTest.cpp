/*
 * Writes dictionaries as XML text in two forms, property list and xmldict, and reads such text
 * back, checking the exact layout as well as the values that return. ExportXMLString takes two
 * flags, the form and the indentation, and several tests loop over them. Text goes back in through
 * the load helper, which runs LoadXML on a new dictionary and checks that it was accepted or
 * refused as expected. SaveXML and the FileItem form of LoadXML do the same through a file. Dates
 * are written as local time, so the date round trip fixes a time zone before it builds its values.
 */
#include "persistence/XMLDictionary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/Base64.h"
#include "platform/Dictionary.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "support/Fixtures.h"
#include "support/FixturesPlist.h"

namespace verbarium::XMLDictionary {
namespace {

using Kind = verbarium::Value::Kind;

// The layout tests compare whole documents, so these constants have to match the export to the
// last line end.
const std::string kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string kPlistDoctype =
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
// The doctype names version 1.1 while the root element is written with version 1.3; the layout
// tests expect both.
const std::string kXmldictDoctype =
    "<!DOCTYPE xmldict PUBLIC \"-//Ferrowood//DTD XMLDICT 1.1//EN\" "
    "\"http://www.ferrowood.com/DTDs/XMLDictionary-1.1.dtd\">\n";

// Leaves out the doctype, so the reader has to do without one. The version can be raised to have a
// document refused.
std::string plist(const std::string& body, const std::string& version = "1.0") {
    return kXmlDecl + "<plist version=\"" + version + "\">" + body + "</plist>\n";
}

// Sets TZ for the object's lifetime (a rule string needs no time-zone database).
class ScopedTimeZone {
  public:
    // The old value is copied because a later setenv may invalidate the pointer that getenv gave.
    // The tzset call makes the C time functions take up the change.
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            mOld = old;
        }
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (mOld) {
            ::setenv("TZ", mOld->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A copy would restore TZ a second time, at a moment of its own.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    // Empty when TZ was not set at all, in which case the destructor unsets it instead of setting
    // an empty string.
    std::optional<std::string> mOld;
};

// A local date, shown with the offset in force at that instant.
DateTime localDate(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2021 is 121 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value leaves it to mktime to find out whether daylight-saving time is in force.
    tm.tm_isdst = -1;
    // The fields are read in the zone in force at the call, so a test that needs a fixed zone has
    // to set it first.
    const auto unix = static_cast<std::int64_t>(std::mktime(&tm));
    // Shifts the count from the 1970 epoch to the 1904 one and takes the zone's offset at that
    // very instant, not today's. In a zone with summer time a July date thus gets another offset
    // than one in early March.
    return DateTime::FromUtcSeconds1904(static_cast<double>(unix) + DateTime::kUnixEpoch1904,
                                        DateTime::LocalOffset(unix));
}

std::shared_ptr<Dictionary> load(const std::string& text, bool expectAccepted = true) {
    auto d = MakeDictionary();
    // The check is not fatal, so the dictionary is returned either way; a caller that expects a
    // refusal can ignore it.
    EXPECT_EQ(LoadXML(*d, text), expectAccepted) << text;
    return d;
}

// ---- Layout ----

TEST(XMLDictionaryLayoutTest, IndentedPlistPutsEachElementOnItsOwnLine) {
    // Entries are expected in the order in which they were set, so moving a SetValue call changes
    // the expected text.
    Dictionary d;
    d.SetValue("name", "Verbarium");
    d.SetValue("count", 3);
    auto nested = MakeDictionary();
    nested->SetValue("flag", true);
    d.SetValue("nested", nested);
    d.SetValue("list", MakeStringArray({"a", "b"}));
    // When indented, an empty container gets an opening and a closing line; without indentation an
    // empty dictionary shrinks to <dict/>, as the next test shows.
    d.SetValue("empty dict", MakeDictionary());
    d.SetValue("empty list", MakeArray({}));
    // Fifty bytes take two lines: 45 bytes a line give 60 Base64 characters, and the remaining 5
    // give "eHh4eHg=".
    d.SetValue("bytes", std::make_shared<ByteBuffer>(std::string(50, 'x')));

    const std::string expected = kXmlDecl + kPlistDoctype +
                                 "<plist version=\"1.0\">\n"
                                 "<dict>\n"
                                 "\t<key>name</key>\n"
                                 "\t<string>Verbarium</string>\n"
                                 "\t<key>count</key>\n"
                                 "\t<integer>3</integer>\n"
                                 "\t<key>nested</key>\n"
                                 "\t<dict>\n"
                                 "\t\t<key>flag</key>\n"
                                 "\t\t<true/>\n"
                                 "\t</dict>\n"
                                 "\t<key>list</key>\n"
                                 "\t<array>\n"
                                 "\t\t<string>a</string>\n"
                                 "\t\t<string>b</string>\n"
                                 "\t</array>\n"
                                 "\t<key>empty dict</key>\n"
                                 "\t<dict>\n"
                                 "\t</dict>\n"
                                 "\t<key>empty list</key>\n"
                                 "\t<array>\n"
                                 "\t</array>\n"
                                 "\t<key>bytes</key>\n"
                                 "\t<data>\n"
                                 "\t" +
                                 Base64::Encode(std::string(45, 'x')) +
                                 "\n"
                                 "\teHh4eHg=\n"
                                 "\t</data>\n"
                                 "</dict>\n"
                                 "</plist>\n";
    EXPECT_EQ(ExportXMLString(d, true, true), expected);
}

TEST(XMLDictionaryLayoutTest, UnindentedDocumentsHaveOnlyRootLevelLineEnds) {
    Dictionary d;
    d.SetValue("a", MakeDictionary());
    // Nil has no element of its own in a property list and is written as <false/>, so it cannot be
    // told from false afterwards; xmldict has <null/> for it.
    d.SetValue("b", verbarium::Value());
    EXPECT_EQ(ExportXMLString(d, true, false),
              kXmlDecl + kPlistDoctype +
                  "<plist version=\"1.0\">\n<dict><key>a</key><dict/><key>b</key><false/>\n"
                  "</dict>\n</plist>\n");
    // In xmldict the entries stand directly under the root element, with no <dict> around them.
    EXPECT_EQ(ExportXMLString(d, false, false),
              kXmlDecl + kXmldictDoctype +
                  "<xmldict version=\"1.3\"><key>a</key><dict/><key>b</key><null/>\n</xmldict>\n");
}

TEST(XMLDictionaryLayoutTest, IndentedXmldictKeepsEntriesOneTabIn) {
    Dictionary d;
    // An opaque colour is written with six digits, without its alpha of 255.
    d.SetValue("c", Color{0xFF, 0x80, 0x00, 255});
    EXPECT_EQ(ExportXMLString(d, false, true), kXmlDecl + kXmldictDoctype +
                                                   "<xmldict version=\"1.3\">\n"
                                                   "\t<key>c</key>\n"
                                                   "\t<color>#FF8000</color>\n"
                                                   "</xmldict>\n");
}

TEST(XMLDictionaryLayoutTest, ContainerThatOccursAgainIsWrittenOnlyOnce) {
    auto d = MakeDictionary();
    d->SetValue("x", 1);
    // The dictionary now contains itself, so following each reference would never end. The second
    // occurrence is written as an empty dictionary, and loading gives just that: the cycle is not
    // restored.
    d->SetValue("self", d);
    const std::string text = ExportXMLString(*d, true, true);
    d->Remove("self");  // break the cycle so the dictionary can go
    EXPECT_NE(text.find("\t<key>x</key>\n\t<integer>1</integer>\n"
                        "\t<key>self</key>\n\t<dict>\n\t</dict>\n</dict>"),
              std::string::npos)
        << text;

    auto loaded = load(text);
    ASSERT_EQ(loaded->Value("self").GetKind(), Kind::Dictionary);
    EXPECT_EQ(loaded->Value("self").AsDictionary()->Count(), 0u);
}

TEST(XMLDictionaryLayoutTest, ExportRefusesNestingBeyondTheLimit) {
    auto top = MakeDictionary();
    // d moves inwards with each step while top keeps the outermost dictionary, so the chain ends
    // kMaxDepth + 10 levels below top.
    auto d = top;
    for (int i = 0; i < kMaxDepth + 10; ++i) {
        auto inner = MakeDictionary();
        d->SetValue("k", inner);
        d = inner;
    }
    EXPECT_THROW(ExportXMLString(*top, true, true), UnsupportedFormatException);
}

// ---- Round trips ----

struct RoundTripCase {
    // Also the key of the entry in the exported dictionary, so two cases must not share a name,
    // not even in different letter case.
    const char* name;
    verbarium::Value written;
    // Read back from a property list and from xmldict; nullopt: same as written.
    std::optional<verbarium::Value> fromPlist;
    std::optional<verbarium::Value> fromXmldict;
};

TEST(XMLDictionaryRoundTripTest, EveryValueKindReadsBackAsTheTableSays) {
    fixtures::TempDir dir;
    // One file is made and the other is not: xmldict gives back a FileItem for the one that exists
    // and nil for the missing one.
    fixtures::WriteFile(dir / "exists.txt", "x");
    auto file = std::make_shared<FileItem>(dir / "exists.txt");
    auto missing = std::make_shared<FileItem>(dir / "missing.txt");
    const Color orange{0xFF, 0x80, 0x00, 255};
    const Color glass{0x12, 0x34, 0x56, 0x80};
    const DateTime when = localDate(2021, 3, 4, 5, 6, 7);

    // Integers come back as Int64. 9007199254740993 is 2^53 + 1, which a double would round to
    // 9007199254740992, so integers must not pass through one. The single 0.1f returns as the
    // double 0.1, so its text must be the short form; widening it first would give
    // 0.10000000149011612. Nil, files and pairs turn into false in a property list.
    const RoundTripCase cases[] = {
        {"string", "Grüße <&> \"quoted\"", {}, {}},
        {"spaces only", "   ", {}, {}},
        {"empty string", "", {}, {}},
        {"line ends", "a\r\nb\rc\n", {}, {}},
        {"int32", 42, verbarium::Value(42L), verbarium::Value(42L)},
        {"negative", -7, verbarium::Value(-7L), verbarium::Value(-7L)},
        {"int64 beyond 2^53", 9007199254740993L, {}, {}},
        {"double", 2.5, {}, {}},
        {"single", 0.1f, verbarium::Value(0.1), verbarium::Value(0.1)},
        {"true", true, {}, {}},
        {"false", false, {}, {}},
        {"nil", verbarium::Value(), verbarium::Value(false), verbarium::Value()},
        {"colour", orange, {}, {}},
        {"translucent colour", glass, {}, {}},
        {"date", when, {}, {}},
        {"existing file", file, verbarium::Value(false), {}},
        {"missing file", missing, verbarium::Value(false), verbarium::Value()},
        {"pair", MakePair(1, 2), verbarium::Value(false), verbarium::Value()},
    };
    for (const bool asPlist : {true, false}) {
        Dictionary d;
        for (const auto& c : cases) {
            d.SetValue(c.name, c.written);
        }
        const std::string text = ExportXMLString(d, asPlist, true);
        const auto back = load(text);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (asPlist ? " (plist)" : " (xmldict)"));
            // Asked first because some rows expect nil, which by itself would not prove that the
            // entry is there.
            ASSERT_TRUE(back->HasKey(c.name)) << text;
            // An empty {} in the table is nullopt and falls back to the written value.
            // verbarium::Value() is different: the optional is filled with a nil, so nil is what
            // must be read back.
            const auto& expected = (asPlist ? c.fromPlist : c.fromXmldict).value_or(c.written);
            const verbarium::Value got = back->Value(c.name);
            // Files are compared by path. Just the existing file in xmldict form gets here; the
            // other file rows expect false or nil.
            if (expected.GetKind() == Kind::FileItem) {
                ASSERT_EQ(got.GetKind(), Kind::FileItem);
                EXPECT_EQ(got.AsFileItem()->Path(), file->Path());
                continue;
            }
            EXPECT_EQ(got.GetKind(), expected.GetKind()) << got.StringValue();
            EXPECT_EQ(got, expected) << got.StringValue();
            if (expected.IsString()) {
                EXPECT_EQ(got.StringRef(), expected.StringRef());  // exactly, letter case too
            }
        }
    }
}

TEST(XMLDictionaryRoundTripTest, ContainersAndBytesComeBackWhole) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        // 7 and 256 have no common factor, so the first 256 steps already give every byte value,
        // zero included. At 45 bytes a line, 300 bytes also run over seven lines when indented.
        bytes += static_cast<char>(i * 7);
    }
    Dictionary d;
    auto inner = MakeDictionary();
    inner->SetValue("Depth", 2);
    inner->SetValue("list", MakeArray({1, "two", MakeArray({3.5})}));
    d.SetValue("inner", inner);
    d.SetValue("bytes", std::make_shared<ByteBuffer>(bytes));
    d.SetValue("no bytes", std::make_shared<ByteBuffer>());
    d.SetValue("strings", MakeStringArray({"de", "fr", "ja"}));

    for (const bool asPlist : {true, false}) {
        for (const bool indent : {true, false}) {
            SCOPED_TRACE(std::string(asPlist ? "plist" : "xmldict") + (indent ? " indented" : ""));
            const auto back = load(ExportXMLString(d, asPlist, indent));
            // The key was set as "inner"; a loaded dictionary is searched without regard to letter
            // case, at each level.
            const auto in = back->Value("INNER").AsDictionary();
            ASSERT_TRUE(in);
            EXPECT_EQ(in->Value("depth"), verbarium::Value(2));
            const auto list = in->Value("list").AsArray();
            ASSERT_EQ(list->Items.size(), 3u);
            EXPECT_EQ(list->Items[1], verbarium::Value("two"));
            EXPECT_EQ(list->Items[2].AsArray()->Items.at(0), verbarium::Value(3.5));
            EXPECT_EQ(back->Value("bytes").AsByteBuffer()->Bytes, bytes);
            // An empty buffer is still a buffer when read back, and not nil.
            EXPECT_EQ(back->Value("no bytes").AsByteBuffer()->Bytes, "");
            const auto strings = back->Value("strings").AsArray();
            // The element kind is not written, so the typed array of strings returns with the kind
            // Nil.
            EXPECT_EQ(strings->ElementType, Kind::Nil);
            ASSERT_EQ(strings->Items.size(), 3u);
            EXPECT_EQ(strings->Items[2], verbarium::Value("ja"));
        }
    }
}

TEST(XMLDictionaryRoundTripTest, CfarrayStandsForABareArray) {
    Dictionary d;
    // A dictionary whose one entry is an array under "cfarray" is exported as a property list with
    // that array at the top and no <dict>. The key is not in the text; the reader puts it back.
    d.SetValue("cfarray", MakeStringArray({"a", "b"}));
    const std::string text = ExportXMLString(d, true, true);
    EXPECT_EQ(text, kXmlDecl + kPlistDoctype +
                        "\n<plist version=\"1.0\">\n"
                        "\t<array>\n\t\t<string>a</string>\n\t\t<string>b</string>\n\t</array>\n"
                        "\n</plist>\n");
    const auto back = load(text);
    ASSERT_EQ(back->Count(), 1u);
    const auto a = back->Value("cfarray").AsArray();
    ASSERT_EQ(a->Items.size(), 2u);
    EXPECT_EQ(a->Items[0], verbarium::Value("a"));
    EXPECT_EQ(a->Items[1], verbarium::Value("b"));

    // Only where the reader can restore the key is it left out.
    for (const bool asPlist : {true, false}) {
        // Three dictionaries whose key must stay in the text: the value is no array, the form is
        // xmldict, or the key lies one level down.
        Dictionary notBare;
        notBare.SetValue("CFArray", "text");
        Dictionary inXmldict;
        inXmldict.SetValue("cfarray", MakeStringArray({"a"}));
        Dictionary nested;
        auto inner = MakeDictionary();
        inner->SetValue("cfarray", MakeStringArray({"a"}));
        nested.SetValue("inner", inner);
        EXPECT_EQ(load(ExportXMLString(notBare, asPlist, true))->Value("cfarray"),
                  verbarium::Value("text"));
        EXPECT_EQ(load(ExportXMLString(nested, asPlist, true))
                      ->Value("inner")
                      .AsDictionary()
                      ->Value("cfarray")
                      .AsArray()
                      ->Items.size(),
                  1u);
        // Left out for property lists, where this dictionary is the bare array tested above.
        if (!asPlist) {
            EXPECT_EQ(load(ExportXMLString(inXmldict, false, true))
                          ->Value("cfarray")
                          .AsArray()
                          ->Items.size(),
                      1u);
        }
    }
}

TEST(XMLDictionaryRoundTripTest, SaveAndLoadThroughAFile) {
    fixtures::TempDir dir;
    Dictionary d;
    d.SetValue("k", "v");
    const FileItem file(dir / "prefs.plist");
    ASSERT_TRUE(SaveXML(d, file, true, true));
    d.SetValue("k", "changed");
    // Saves over a file that is already there; the load below must find the second value.
    ASSERT_TRUE(SaveXML(d, file, true, true));
    Dictionary back;
    ASSERT_TRUE(LoadXML(back, file));
    EXPECT_EQ(back.Value("k").StringRef(), "changed");

    Dictionary untouched;
    // A missing file, a folder in place of a file and a missing parent folder each give false
    // instead of an exception. SaveXML does not create the parent.
    EXPECT_FALSE(LoadXML(untouched, FileItem(dir / "missing.plist")));
    EXPECT_FALSE(LoadXML(untouched, FileItem(dir.Path())));
    EXPECT_FALSE(SaveXML(d, FileItem(dir / "no-such-folder" / "x.plist"), true, true));
    // Only the saved file is left in the folder: no temporary file stays behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// ---- Reading ----

TEST(XMLDictionaryReadTest, TopElementOfAPropertyList) {
    // A bare top array has no key of its own, so it is filed under "cfarray".
    const auto array = load(plist("<array><string>x</string></array>"));
    EXPECT_EQ(array->Value("cfarray").AsArray()->Items.at(0), verbarium::Value("x"));

    // The highest version depends on the root element: 1.0 for plist and 1.3 for xmldict. A root
    // of another name is accepted with version 1.2 in the second table.
    const struct {
        const char* name;
        std::string text;
    } rejected[] = {
        {"top string", plist("<string>x</string>")},
        {"no element", plist("  ")},
        {"version above 1.0", plist("<dict><key>a</key><string>x</string></dict>", "1.1")},
        {"xmldict above 1.3", "<xmldict version=\"1.4\"><key>a</key><string>x</string></xmldict>"},
        {"syntax error", plist("<dict><key>a</key><string>x</dict>")},
        {"empty text", ""},
        {"not XML", "key = value;"},
        {"broken binary", "bplist00 but nothing after it"},
    };
    for (const auto& r : rejected) {
        SCOPED_TRACE(r.name);
        Dictionary d;
        // A refused text must leave the target as it was. The two version cases hold a complete
        // entry "a", so a count of 1 shows that it did not get in.
        d.SetValue("kept", 1);
        EXPECT_FALSE(LoadXML(d, r.text));
        EXPECT_EQ(d.Count(), 1u);
    }

    const struct {
        const char* name;
        std::string text;
    } accepted[] = {
        {"plist without version",
         kXmlDecl + "<plist><dict><key>a</key><string>x</string></dict></plist>"},
        {"plist 1.0", plist("<dict><key>a</key><string>x</string></dict>")},
        {"xmldict without version", "<xmldict><key>a</key><string>x</string></xmldict>"},
        {"xmldict 1.3", "<xmldict version=\"1.3\"><key>a</key><string>x</string></xmldict>"},
        {"names in any case", "<XMLDict><KEY>a</KEY><String>x</String></XMLDict>"},
        {"another root", "<settings version=\"1.2\"><key>a</key><string>x</string></settings>"},
    };
    for (const auto& a : accepted) {
        SCOPED_TRACE(a.name);
        // "A" has to find the key "a". The {} is a nil default, which cannot equal "x", so a
        // missing entry fails.
        EXPECT_EQ(load(a.text)->Lookup("A", {}), verbarium::Value("x"));
    }
}

TEST(XMLDictionaryReadTest, LoadingMergesIntoWhatIsThere) {
    Dictionary d;
    // Kept outside the dictionary as well, so that what loading does to this very object can be
    // seen.
    auto k = MakeDictionary();
    k->SetValue("old", 1);
    d.SetValue("k", k);
    d.SetValue("other", "kept");
    d.SetValue("replaced", "before");
    // "K" meets the existing "k". Where both sides are dictionaries they are merged; the plain
    // value under "replaced" gives way to the new one.
    ASSERT_TRUE(LoadXML(d, plist("<dict><key>K</key><dict><key>new</key><integer>2</integer>"
                                 "</dict><key>replaced</key><string>after</string></dict>")));
    // The same pointer shows that the nested dictionary was filled in place, so whoever holds it
    // sees the new entry.
    EXPECT_EQ(d.Value("k").AsDictionary().get(), k.get());
    EXPECT_EQ(k->Value("old"), verbarium::Value(1));
    EXPECT_EQ(k->Value("new"), verbarium::Value(2));
    EXPECT_EQ(d.Value("other").StringRef(), "kept");
    EXPECT_EQ(d.Value("replaced").StringRef(), "after");
}

TEST(XMLDictionaryReadTest, ElementTexts) {
    // Integer text is cut towards zero, so 12.9 gives 12 and -12.9 gives -12; exponents are
    // understood, and text without a number gives 0. The largest Int64 must survive exactly, which
    // rules out a way through a double. Text that is no colour gives nil under its key, and markup
    // inside a string element is kept as text.
    const struct {
        const char* element;
        verbarium::Value expected;
    } cases[] = {
        {"<integer>12.9</integer>", verbarium::Value(12L)},
        {"<integer>-12.9</integer>", verbarium::Value(-12L)},
        {"<integer>9223372036854775807</integer>", verbarium::Value(INT64_MAX)},
        {"<integer> 1e3 </integer>", verbarium::Value(1000L)},
        {"<integer>many</integer>", verbarium::Value(0L)},
        {"<real>2.5</real>", verbarium::Value(2.5)},
        {"<real>-1e-3</real>", verbarium::Value(-0.001)},
        {"<color>#FF8000</color>", Color{0xFF, 0x80, 0x00, 255}},
        {"<color>&amp;cFF8000</color>", Color{0xFF, 0x80, 0x00, 255}},
        {"<color>FF8000</color>", Color{0xFF, 0x80, 0x00, 255}},
        {"<color>&amp;h00FF8000</color>", Color{0xFF, 0x80, 0x00, 255}},
        {"<color>not a colour</color>", verbarium::Value()},
        {"<string>a<b>c</b>d</string>", "a<b>c</b>d"},
        {"<string><![CDATA[<raw>]]></string>", "<raw>"},
        {"<data>\n  AAEC\n  /w==\n</data>",
         std::make_shared<ByteBuffer>(std::string("\0\1\2\xFF", 4))},
        {"<null/>", verbarium::Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const auto d = load(plist(std::string("<dict><key>v</key>") + c.element + "</dict>"));
        ASSERT_TRUE(d->HasKey("v"));
        const verbarium::Value got = d->Value("v");
        EXPECT_EQ(got.GetKind(), c.expected.GetKind());
        if (got.GetKind() == Kind::ByteBuffer) {
            EXPECT_EQ(got.AsByteBuffer()->Bytes, c.expected.AsByteBuffer()->Bytes);
        } else {
            EXPECT_EQ(got, c.expected) << got.StringValue();
        }
    }
}

TEST(XMLDictionaryReadTest, UnknownElementDropsItsKeyAndValuesWithoutKeyAreDropped) {
    // The unknown element uses up the key "a", so the string after it has no key and is dropped as
    // well. "b" then takes "y", and one entry is left.
    const auto d =
        load(plist("<dict><key>a</key><mystery/><string>orphan</string><key>b</key><string>y</"
                   "string></dict>"));
    EXPECT_EQ(d->Count(), 1u);
    EXPECT_EQ(d->Value("b"), verbarium::Value("y"));
}

TEST(XMLDictionaryReadTest, DeeplyNestedDocumentIsRefusedWithoutCrashing) {
    std::string text = kXmlDecl + "<plist version=\"1.0\">";
    constexpr int kLevels = 100000;
    for (int i = 0; i < kLevels; ++i) {
        text += "<array>";
    }
    // Closing each level keeps the text well-formed, so the refusal is due to the depth and not to
    // a syntax error.
    for (int i = 0; i < kLevels; ++i) {
        text += "</array>";
    }
    text += "</plist>";
    // A reader that called itself once for each level could run out of stack before it gave an
    // answer.
    load(text, false);
}

TEST(XMLDictionaryReadTest, BinaryPropertyListIsReadThroughItsXmlForm) {
    auto root = MakeDictionary();
    root->SetValue("name", "bin");
    root->SetValue("n", 7);
    root->SetValue("list", MakeStringArray({"x", "y"}));
    // The binary bytes go in by the same call as XML text, so LoadXML has to tell the format from
    // the content.
    const auto d = load(fixtures::BinaryPlist(verbarium::Value(root)));
    EXPECT_EQ(d->Value("name"), verbarium::Value("bin"));
    EXPECT_EQ(d->Value("n"), verbarium::Value(7L));
    EXPECT_EQ(d->Value("list").AsArray()->Items.at(1), verbarium::Value("y"));
}

TEST(XMLDictionaryReadTest, StoreValueConvertsToATypedArraysKind) {
    // An array with an element kind converts what it is given: the number 12 becomes "12" here,
    // and the text "34" becomes the Int32 34 below. The key is of no use to an array and is
    // ignored.
    Array strings(Kind::String);
    StoreValue(verbarium::Value(), 12, Storage(strings));
    Array numbers(Kind::Int32);
    StoreValue("ignored key", "34", Storage(numbers));
    EXPECT_EQ(strings.Items.at(0).GetKind(), Kind::String);
    EXPECT_EQ(strings.Items.at(0).StringRef(), "12");
    EXPECT_EQ(numbers.Items.at(0).GetKind(), Kind::Int32);
    EXPECT_EQ(numbers.Items.at(0), verbarium::Value(34));

    Dictionary d;
    // A dictionary cannot file a value without a key, so the value is dropped and nothing is
    // raised.
    StoreValue(verbarium::Value(), "no key", Storage(d));
    EXPECT_EQ(d.Count(), 0u);
}

// ---- Dates ----

TEST(XMLDictionaryDateTest, WrittenDatesReadBackAsTheSameDate) {
    // A zone with daylight-saving time: the summer date must keep its fields read in any season.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Built after the zone is set, because localDate depends on it. The March and December dates
    // lie one hour from UTC, the July date two.
    const DateTime dates[] = {localDate(2021, 3, 4, 5, 6, 7), localDate(2021, 7, 4, 23, 59, 59),
                              localDate(1999, 12, 31, 0, 0, 0)};
    for (const bool asPlist : {true, false}) {
        Dictionary d;
        for (std::size_t i = 0; i < std::size(dates); ++i) {
            d.SetValue(static_cast<int>(i), dates[i]);
        }
        const std::string text = ExportXMLString(d, asPlist, true);
        // Both forms carry the local clock fields. The property list adds T and Z without
        // converting: 05:06:07 at one hour from UTC is written as 05:06:07Z and not as 04:06:07Z.
        EXPECT_NE(text.find(asPlist ? "<date>2021-03-04T05:06:07Z</date>"
                                    : "<date>2021-03-04 05:06:07</date>"),
                  std::string::npos)
            << text;
        const auto back = load(text);
        for (std::size_t i = 0; i < std::size(dates); ++i) {
            // The integer keys 0 to 2 come back as the strings "0" to "2".
            const verbarium::Value v = back->Value(std::to_string(i));
            ASSERT_EQ(v.GetKind(), Kind::Date) << text;
            // Clock fields and instant are compared apart: the right fields with a wrong offset
            // would pass this check and fail the next.
            EXPECT_EQ(v.DateValue().SQLDateTime(), dates[i].SQLDateTime());
            EXPECT_EQ(v.DateValue().Compare(dates[i]), 0);
        }
    }
}

TEST(XMLDictionaryDateTest, SmartDateValueReadsTheseTexts) {
    // A date is found inside other text, and missing parts become the first month, the first day
    // and midnight, so "2021" gives 2021-01-01 00:00:00. The 29th of February needs a leap year:
    // 2020 is one, 2021 is not, and neither is 1900, because a century year must divide by 400.
    const struct {
        const char* text;
        const char* sql;  // nullptr: no date
    } cases[] = {
        {"2021-03-04 05:06:07", "2021-03-04 05:06:07"},
        {"  2021-03-04T05:06:07z ", "2021-03-04 05:06:07"},
        {"created 2021-03-04 05:06:07 here", "2021-03-04 05:06:07"},
        {"2021-03-04", "2021-03-04 00:00:00"},
        {"2021", "2021-01-01 00:00:00"},
        {"03/04/21", "2021-03-04 00:00:00"},  // the C locale's own date form
        {"x12021-03-04y", "2021-03-04 00:00:00"},
        {"2020-02-29", "2020-02-29 00:00:00"},
        {"2021-02-29", nullptr},
        {"1900-02-29", nullptr},
        {"2021-03-04 24:00:00", nullptr},  // a bad time is not read as the date alone
        {"2021-13-01 00:00:00", nullptr},
        {"02021", nullptr},
        {"tomorrow", nullptr},
        {"   ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const verbarium::Value v = SmartDateValue(verbarium::Value(c.text));
        if (c.sql == nullptr) {
            EXPECT_TRUE(v.IsNil()) << v.StringValue();
        } else {
            ASSERT_EQ(v.GetKind(), Kind::Date);
            EXPECT_EQ(v.DateValue().SQLDateTime(), c.sql);
        }
    }
    // A value that is a date already keeps its instant; no text is parsed.
    const DateTime now;
    EXPECT_EQ(SmartDateValue(now).DateValue().Compare(now), 0);
}

TEST(XMLDictionaryDateTest, PropertyListDateDropsItsZAndT) {
    const auto d =
        load(plist("<dict><key>upper</key><date>2021-03-04T05:06:07Z</date>"
                   "<key>bad</key><date>someday</date></dict>"));
    ASSERT_EQ(d->Value("upper").GetKind(), Kind::Date);
    EXPECT_EQ(d->Value("upper").DateValue().SQLDateTime(), "2021-03-04 05:06:07");
    // An unreadable date keeps its key and gets nil, unlike an unknown element, which takes its
    // key with it.
    EXPECT_TRUE(d->HasKey("bad"));
    EXPECT_TRUE(d->Value("bad").IsNil());
}

}  // namespace
}  // namespace verbarium::XMLDictionary
