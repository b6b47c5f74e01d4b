// Writes the seed corpora of the fuzz targets from the test fixture builders and the demo bundles:
// small files, one per case, named after what they show. Usage: make-fuzz-seeds FUZZ_CORPUS_DIR
// [SAMPLES_DIR]. Files already there are replaced; nothing else is removed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/store/CatalogueCache.h"
#include "catalogue/views/LanguageSettings.h"
#include "persistence/XMLDictionary.h"
#include "platform/Color.h"
#include "platform/DateTime.h"
#include "support/Fixtures.h"
#include "support/FixturesApple.h"
#include "support/FixturesBundle.h"
#include "support/FixturesHostile.h"
#include "support/FixturesLinux.h"
#include "support/FixturesPlist.h"

namespace {

namespace fs = std::filesystem;
using namespace verbarium;
using namespace verbarium::fixtures;

// Set by main from its first argument before a builder runs. The call to seed joins it with each
// target, so a builder called earlier would write relative to the current folder.
fs::path gRoot;

// The target is a folder name under gRoot, one per corpus, and the name carries its extension. Two
// seeds with the same target and name end as one file, the later bytes replacing the earlier, so
// names have to differ within a corpus.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    WriteFile(gRoot / target / name, bytes);
}

// Joins copies end to end with nothing between them: "[" taken 3 times gives "[[[". A count of
// zero or less gives an empty string.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Text strings files: every encoding, the grammar's corners, and the errors.
void stringsText() {
    // The ellipsis and the umlaut lie outside ASCII, so the encodings below differ in more than
    // zero bytes. In UTF-8 "Ö" takes two bytes, in UTF-16 one unit.
    const StringEntries entries{{"Save", "Sichern"}, {"Open…", "Öffnen…"}, {"Quit", "Beenden"}};
    const std::string plain = StringsText(entries);
    // The second argument of Utf16 picks big-endian order and a false third one leaves out the
    // byte order mark. Where a case holds a NUL, as the lone surrogate does, its length is given
    // outright: 2 bytes of mark, 3 units for the characters "=" in their quotes, then the unit
    // D800, 10 bytes together. Without the length the string would end at the first NUL.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plain-utf8", plain},
        {"utf8-bom-blank-line-first", "\xEF\xBB\xBF\n" + plain},
        {"utf16le-bom", Utf16(plain, false)},
        {"utf16be-bom", Utf16(plain, true)},
        {"utf16le-without-bom", Utf16(plain, false, false)},
        {"block-comment", "/* A comment\n spanning lines */\n\"a\" = \"b\";\n"},
        {"line-comment-lf", "// one\n\"a\" = \"b\";\n"},
        {"line-comment-cr", "// one\r\"a\" = \"b\";\r"},
        {"line-comment-crlf", "// one\r\n\"a\" = \"b\";\r\n"},
        {"escapes", "\"k\" = \"x\\\"y\\\\z\\nw\\t\\R\\U00e9\";"},
        {"no-final-semicolon", "\"a\" = \"b\""},
        {"key-alone-at-end", "\"a\" = \"b\";\n\"lonely\""},
        {"duplicate-key-case", "\"a\" = \"b\";\n\"A\" = \"c\";"},
        {"missing-semicolon-between", "\"a\" = \"b\" \"c\" = \"d\";"},
        {"unclosed-block-comment", "\"a\" = \"b\"; /* never closed \"c\" = \"d\";"},
        {"unclosed-string", "\"a\" = \"runs to the end"},
        {"backslash-at-end", "\"a\" = \"b\\"},
        {"stray-slash", "\"a\" / \"b\";"},
        {"unquoted-key", "/* */ a = \"b\";"},
        {"empty", ""},
        {"blank-only", " \t\r\n"},
        {"invalid-utf8", "\"a\" = \"\xC3\x28\xFF\";"},
        {"utf16-odd-byte", Utf16("\"a\" = \"b\";", false) + "\x41"},
        {"utf16-lone-surrogate", std::string("\xFF\xFE\"\0=\0\"\0\x00\xD8", 10)},
        {"no-break-space", "\xC2\xA0\"a\"\xE2\x80\x83=\"b\";"},
        {"many-entries", repeat("\"key\" = \"value\";\n", 1) +
                             [] {
                                 // Builds "k0" = "v0" up to "k39" = "v39" and is called on the
                                 // spot, so the case has 40 distinct keys after the one called
                                 // "key".
                                 std::string out;
                                 for (int i = 0; i < 40; ++i)
                                     out += "\"k" + std::to_string(i) + "\" = \"v" +
                                            std::to_string(i) + "\";\n";
                                 return out;
                             }()},
    };
    // The same bytes go into two corpora, since one target takes the text itself and the other
    // takes it as a file. The "text-" prefix sets them apart from the property lists and samples
    // that share load_from_file.
    for (const auto& [name, bytes] : cases) {
        seed("strings_text", name + ".strings", bytes);
        seed("load_from_file", "text-" + name + ".strings", bytes);
    }
    // What only the tolerant mode reads: unquoted words, missing semicolons, repeated keys.
    const std::vector<std::pair<std::string, std::string>> tolerant{
        {"unquoted-key-and-value", "a = b;\n\"c\" = d;\n"},
        {"missing-semicolons", "\"a\" = \"b\"\n\"c\" = \"d\"\n"},
        {"repeated-keys", "\"a\" = \"b\";\n\"a\" = \"c\";\n\"A\" = \"d\";\n"},
        {"garbage-between", "\"a\" = \"b\"; ??? \"c\" = \"d\";"},
        {"key-without-value", "\"a\";\n\"b\" = \"c\";"},
    };
    // These go to the tolerant corpus alone. The strict cases above are not copied there, so a
    // shape both modes should start from has to be added to both lists.
    for (const auto& [name, bytes] : tolerant)
        seed("strings_text_tolerant", name + ".strings", bytes);
}

// Property lists in both forms, every kind of node, layouts and damaged tables.
std::vector<std::pair<std::string, std::string>> propertyLists() {
    // One dictionary with a value of each node kind, and integers at widths of 1, 2, 4, 8 and 16
    // bytes. The data value is given its length of 3 because it starts with a NUL. The keys
    // "Title" and "title" in the nested dictionary differ in letter case alone, which shows what a
    // reader does with such a pair.
    const PlistNode everyKind = PlistNode::Dict({
        {"null", PlistNode::Null()},
        {"true", PlistNode::Bool(true)},
        {"false", PlistNode::Bool(false)},
        {"int8", PlistNode::Int(7, 1)},
        {"int16", PlistNode::Int(700, 2)},
        {"int32", PlistNode::Int(70000, 4)},
        {"int64", PlistNode::Int(-5, 8)},
        {"int128", PlistNode::Int(5, 16)},
        {"real32", PlistNode::Float32(0.1f)},
        {"real64", PlistNode::Float64(2.5)},
        {"date", PlistNode::Date(0)},
        {"data", PlistNode::Data(std::string("\x00\x01\xFF", 3))},
        {"empty data", PlistNode::Data("")},
        {"ascii", PlistNode::String("Save")},
        {"utf16", PlistNode::Utf16String("Öffnen…")},
        {"array", PlistNode::Array({PlistNode::String("a"), PlistNode::Int(1)})},
        {"set", PlistNode::Set({PlistNode::String("a")})},
        {"uid", PlistNode::Uid(3)},
        {"nested",
         PlistNode::Dict({{"Title", PlistNode::String("x")}, {"title", PlistNode::String("y")}})},
    });
    // Each round wraps the previous node in a new array, so "bottom" ends up 40 arrays deep. The
    // same node is written in binary and in XML below, which gives both readers the same depth to
    // walk.
    PlistNode deep = PlistNode::String("bottom");
    for (int i = 0; i < 40; ++i)
        deep = PlistNode::Array({deep});
    // A separate tree for the XML form, which has no element for null, set or UID nodes. The
    // string holds "<", "&" and ">" so that the markup has to be escaped, and the last array ends
    // in an empty dictionary.
    const PlistNode xmlSafe = PlistNode::Dict({
        {"true", PlistNode::Bool(true)},
        {"int", PlistNode::Int(-42)},
        {"real", PlistNode::Float64(2.5)},
        {"date", PlistNode::Date(1e9)},
        {"data", PlistNode::Data("bytes\x01")},
        {"string", PlistNode::String("Öffnen <&>")},
        {"array", PlistNode::Array({PlistNode::String("a"), PlistNode::Dict({})})},
    });
    // Kept as bytes because two damaged cases below are cut from it. A binary property list ends
    // in its trailer, so half the file has lost the trailer, while replacing the last 8 bytes
    // keeps the length and spoils the offset of the offset table.
    const std::string every = BinaryPlist(everyKind);
    // In the hand-made objects the byte A1 starts an array of one element, and the reference after
    // it says which object that is. Object 0 pointing at 0 contains itself, 0 to 1 and back to 0
    // is a cycle of two, and reference 9 in a list of one object points outside it. AF 13
    // announces a count of 8 bytes, of which 2 follow. The top object 5 is likewise out of range
    // with a single object.
    return {
        {"binary-every-kind.plist", every},
        {"binary-wide-refs.plist", BinaryPlist(everyKind, {2, 4})},
        {"binary-widest-refs.plist", BinaryPlist(everyKind, {8, 8})},
        {"binary-deep-arrays.plist", BinaryPlist(deep)},
        {"binary-strings.plist", StringsBinary({{"Open", "Öffnen"}, {"Save", "Sichern"}})},
        {"binary-truncated.plist", every.substr(0, every.size() / 2)},
        {"binary-bad-trailer.plist", every.substr(0, every.size() - 8) + std::string(8, '\xFF')},
        {"binary-self-reference.plist",
         BinaryPlistFromObjects({std::string("\xA1") + PlistRef(0)})},
        {"binary-cycle.plist", BinaryPlistFromObjects({std::string("\xA1") + PlistRef(1),
                                                       std::string("\xA1") + PlistRef(0)})},
        {"binary-bad-ref.plist", BinaryPlistFromObjects({std::string("\xA1") + PlistRef(9)})},
        {"binary-huge-count.plist", BinaryPlistFromObjects({std::string("\xAF\x13\xFF\xFF")})},
        {"binary-top-object-out-of-range.plist", BinaryPlistFromObjects({std::string("\x08")}, 5)},
        {"binary-only-magic.plist", "bplist00"},
        {"keyed-archive.nib", KeyedArchive({NibStringObject(), PlistNode::String("Quit"),
                                            PlistNode::String("Beenden"), PlistNode::Int(1)})},
        {"nib-archive.nib", NibArchive({{"Save", "Sichern"}, {"Quit", "Beenden"}})},
        {"nib-without-objects.nib", BinaryPlist(PlistNode::Dict({{"$top", PlistNode::Int(1)}}))},
        {"loctable.loctable", Loctable({"en", "de", "none"}, {{"en", {{"Save", "Save"}}},
                                                              {"de", {{"Save", "Sichern"}}}})},
        {"xml-every-kind.plist", XmlPlist(xmlSafe)},
        {"xml-deep-arrays.plist", XmlPlist(deep)},
        {"xml-strings.plist", XmlPlist(PlistNode::Dict({{"Open", PlistNode::String("Öffnen")}}))},
        {"xml-keyed-archive.plist",
         XmlPlist(PlistNode::Dict(
             {{"$objects",
               PlistNode::Array({PlistNode::String("$null"),
                                 PlistNode::Dict({{"NS.string", PlistNode::Int(1)},
                                                  {"NSDev", PlistNode::Int(2)}}),
                                 PlistNode::String("Quit"), PlistNode::String("Beenden")})}}))},
        {"nibarc-header.nib", "NIBArchive\x01\x00\x00\x00"},
        {"short.strings", "bpl"},
    };
}

// Feeds the common list to both the property list target and the file loader. The names keep their
// extensions, as the list mixes .plist, .nib, .loctable and .strings files.
void plists() {
    for (const auto& [name, bytes] : propertyLists()) {
        seed("property_list", name, bytes);
        seed("load_from_file", name, bytes);
    }
    // Written by hand for details the cases above do not spell out: a numeric and a named
    // character reference, an integer in hexadecimal (0x10 is 16), and a real close to the lower
    // end of a double's range.
    seed("property_list", "xml-with-doctype.plist",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
         "1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist "
         "version=\"1.0\"><dict><key>a</key><string>&#233;&amp;</string><key>n</key><integer>"
         "0x10</integer><key>r</key><real>-1e308</real></dict></plist>\n");
    // Declares an entity inside the document itself and uses it in a string, so the parser meets a
    // reference that is not one of XML's predefined ones.
    seed("property_list", "xml-entity.plist",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"x\">]><plist><string>&e;</string>"
         "</plist>");
}

// The cases vary two things against each other: the languages listed under "LocProvenance" and the
// language dictionaries beside it. AppTranslations::LoadLoctable walks the provenance keys and
// looks up each one, so a language can be listed without strings or have strings without being
// listed.
void loctables() {
    using Langs = std::vector<std::pair<std::string, StringEntries>>;
    // In "language-not-listed" the Italian strings have no provenance key, and a reader going by
    // those keys passes them over. In "listed-language-missing" the key "ja" leads to no
    // dictionary. The cases after that put a number, a string or an array where a dictionary is
    // expected, or leave the provenance out.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"two-languages",
         Loctable({"en", "de"}, Langs{{"en", {{"Save", "Save"}}}, {"de", {{"Save", "Sichern"}}}})},
        {"none-listed", Loctable({"None", "fr"}, Langs{{"fr", {{"Save", "Enregistrer"}}}})},
        {"language-not-listed",
         Loctable({"en"}, Langs{{"en", {{"a", "b"}}}, {"it", {{"a", "c"}}}})},
        {"listed-language-missing", Loctable({"en", "ja"}, Langs{{"en", {{"a", "b"}}}})},
        {"no-provenance", BinaryPlist(PlistNode::Dict({{"en", PlistNode::Dict({})}}))},
        {"provenance-not-dict",
         BinaryPlist(PlistNode::Dict({{"LocProvenance", PlistNode::Array({})}}))},
        {"language-not-dict", BinaryPlist(PlistNode::Dict(
                                  {{"LocProvenance", PlistNode::Dict({{"en", PlistNode::Int(1)}})},
                                   {"en", PlistNode::String("x")}}))},
        {"nested-values",
         BinaryPlist(PlistNode::Dict(
             {{"LocProvenance", PlistNode::Dict({{"en", PlistNode::Int(1)}})},
              {"en",
               PlistNode::Dict({{"plural", PlistNode::Dict({{"one", PlistNode::String("1 file")}})},
                                {"n", PlistNode::Float64(1.5)}})}}))},
        {"root-array", BinaryPlist(PlistNode::Array({PlistNode::String("LocProvenance")}))},
        {"xml-two-languages",
         XmlPlist(
             PlistNode::Dict({{"LocProvenance", PlistNode::Dict({{"en", PlistNode::Int(1)}})},
                              {"en", PlistNode::Dict({{"Save", PlistNode::String("Save")}})}}))},
        {"not-a-plist", "damaged"},
    };
    for (const auto& [name, bytes] : cases)
        seed("loctable", name + ".loctable", bytes);
}

// Fills one dictionary with a value of each sort the writer is to show, then lets XMLDictionary
// write it, so these seeds follow the writer's present output. The literal cases further down hold
// what the writer would not produce.
void xmlDictionaries() {
    // The inner dictionary is filled before it is stored under "Nested", so the seeds show a
    // dictionary within a dictionary whether or not storing it makes a copy.
    auto inner = std::make_shared<Dictionary>();
    inner->SetValue("Title", "Quill");
    inner->SetValue("Count", 3);
    Dictionary d;
    d.SetValue("Base code", "en");
    d.SetValue("Target codes", MakeStringArray({"de", "fr", "ja"}));
    d.SetValue("Int32", 7);
    // The cast comes before the shift because 1 << 40 does not fit a 32-bit int. The result,
    // 1099511627776, needs a 64-bit integer.
    d.SetValue("Int64", static_cast<long long>(1) << 40);
    d.SetValue("Single", 0.5f);
    d.SetValue("Double", -2.25);
    d.SetValue("True", true);
    d.SetValue("Nil", nullptr);
    d.SetValue("Date", DateTime(2021, 3, 4, 5, 6, 7, 0));
    d.SetValue("Color", Color{255, 128, 0, 255});
    // The length of 9 counts three leading bytes and the six characters of " bytes". The first
    // byte is a NUL, so without a length the buffer would be empty.
    d.SetValue("Data", std::make_shared<ByteBuffer>(std::string("\x00\x01\x02 bytes", 9)));
    d.SetValue("Nested", inner);
    // Text of blanks alone shows whether a reader keeps white space that has meaning apart from
    // the white space that indents the document.
    d.SetValue("Spaces", "   ");
    // Two formats with two layouts give four files: plist-indented.xml, plist-flat.xml,
    // xmldict-indented.xml and xmldict-flat.xml.
    for (const bool asPlist : {true, false}) {
        for (const bool indent : {true, false}) {
            seed("xml_dictionary",
                 std::string(asPlist ? "plist" : "xmldict") + (indent ? "-indented" : "-flat") +
                     ".xml",
                 XMLDictionary::ExportXMLString(d, asPlist, indent));
        }
    }
    // A dictionary with a single string array and nothing else, written as a property list, so the
    // array's form stands alone in a small seed.
    Dictionary bare;
    bare.SetValue("cfarray", MakeStringArray({"a", "b"}));
    seed("xml_dictionary", "plist-cfarray.xml", XMLDictionary::ExportXMLString(bare, true, true));
    // Both document types appear here with versions above and below what a reader may accept, with
    // none, and with elements in odd places. The colours come in four spellings and the dates in
    // four lengths or separators, one per key, so a single file covers the parser's branches.
    // "deep-dicts" opens 60 dictionaries and closes as many, which keeps it well formed, while
    // "syntax-error" leaves its key element open.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plist-top-string", "<plist version=\"1.0\"><string>x</string></plist>"},
        {"plist-version-too-high", "<plist version=\"1.1\"><dict/></plist>"},
        {"xmldict-version-too-high", "<xmldict version=\"1.4\"><key>a</key><null/></xmldict>"},
        {"no-version", "<xmldict><key>a</key><integer>-12.9</integer></xmldict>"},
        {"colours",
         "<xmldict><key>a</key><color>#FF8000</color><key>b</key><color>&amp;cFF8000</color>"
         "<key>c</key><color>FF8000</color><key>d</key><color>&amp;h00FF8000</color></xmldict>"},
        {"dates",
         "<plist><dict><key>a</key><date>2021-03-04T05:06:07Z</date><key>b</key><date>2021</date>"
         "<key>c</key><date>2021-03-04-</date><key>d</key><date>2021-03-04 05:06:07z</date>"
         "</dict></plist>"},
        {"file-element", "<xmldict><key>f</key><file>L3RtcA==</file></xmldict>"},
        {"unknown-element", "<xmldict><key>a</key><thing/><key>b</key><true/></xmldict>"},
        {"markup-in-key", "<xmldict><key>a<b>c</b></key><string>x</string></xmldict>"},
        {"syntax-error", "<plist><dict><key>a</dict></plist>"},
        {"binary-plist", BinaryPlist(PlistNode::Dict({{"a", PlistNode::String("b")}}))},
        {"utf16-document", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><xmldict><key>a"
                                 "</key><string>é</string></xmldict>",
                                 false)},
        {"deep-dicts",
         repeat("<dict><key>k</key>", 60) + "<string>x</string>" + repeat("</dict>", 60)},
    };
    for (const auto& [name, bytes] : cases)
        seed("xml_dictionary", name + ".xml", bytes);
}

// Plural dictionaries: each rule, nesting, and the wrong shapes.
void stringsDicts() {
    // Shared by the cases below as the plain variable, with a text for one and for other.
    const PluralVariable files{"files", {{"one", "%d file"}, {"other", "%d files"}}};
    // Has no text for "other", so a count that fits neither zero, one nor few finds no form here.
    // Its "one" text has no number in it either.
    const PluralVariable dirs{"dirs", {{"zero", "no folder"}, {"one", "a folder"}, {"few", "%d"}}};
    // A format such as "%#@files@" names a variable whose chosen text takes its place. In "nested"
    // the text of files is itself "%#@dirs@", so expanding it leads on to the second variable. In
    // "self-reference" the text of a is "%#@a@" again, so an expansion without a limit would not
    // end.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"one-variable", StringsDict({{"%d files", PluralEntry("%#@files@", {files})}})},
        {"two-variables",
         StringsDict({{"k", PluralEntry("%1$#@files@ in %2$#@dirs@", {files, dirs})}})},
        {"nested",
         StringsDict({{"k", PluralEntry("%#@files@", {{"files", {{"one", "%#@dirs@"}}}, dirs})}})},
        {"self-reference", StringsDict({{"k", PluralEntry("%#@a@", {{"a", {{"one", "%#@a@"}}}})}})},
        {"width-and-device",
         StringsDict(
             {{"w", PlistNode::Dict({{"NSStringVariableWidthRuleType",
                                      PlistNode::Dict({{"20", PlistNode::String("Hi")}})}})},
              {"d", PlistNode::Dict({{"NSStringDeviceSpecificRuleType",
                                      PlistNode::Dict({{"mac", PlistNode::String("Click")}})}})}})},
        {"binary", BinaryPlist(PlistNode::Dict({{"k", PluralEntry("%#@files@", {files})}}))},
        {"wrong-types",
         StringsDict(
             {{"k", PlistNode::Int(1)},
              {"f", PlistNode::Dict({{"NSStringLocalizedFormatKey", PlistNode::Array({})}})}})},
        {"root-array", XmlPlist(PlistNode::Array({PlistNode::String("x")}))},
    };
    for (const auto& [name, bytes] : cases)
        seed("stringsdict", name + ".stringsdict", bytes);
}

// String Catalogs: units, states, variations, substitutions, and the wrong shapes.
void xcStrings() {
    // The value names two substitutions, and m's own text names n. Expanding "%#@n@ in %#@m@"
    // therefore gives "%arg x" for n, and for m first "%#@n@" and then "%arg x" as well. m has no
    // format specifier, and n has a "one" form without an "other".
    const std::string substitution =
        R"({"stringUnit":{"state":"translated","value":"%#@n@ in %#@m@"},"substitutions":{)"
        R"("n":{"formatSpecifier":"lld","variations":{"plural":{"one":{"stringUnit":{"value":"%arg x"}}}}},)"
        R"("m":{"variations":{"plural":{"other":{"stringUnit":{"value":"%#@n@"}}}}}}})";
    // Well-formed catalogues come from the builders and the wrong shapes are literal JSON. The
    // number 1e999 is valid JSON but beyond the range of a double, the byte FF cannot occur in
    // UTF-8, and the 200 nested arrays test how deep the parser goes.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"units-and-states",
         XcStrings("en", {{"Open", XcEntry({{"de", XcUnit("Öffnen")},
                                            {"fr", XcUnit("x", "new")},
                                            {"ja", XcUnit("開く", "needs_review")}})},
                          {"Skip", XcEntry({{"de", XcUnit("x")}}, R"("shouldTranslate" : false)")},
                          {"Old", XcEntry({}, R"("extractionState" : "stale")")}})},
        {"plural", XcStrings("en", {{"%lld files",
                                     XcEntry({{"de", XcPlural({{"one", "%lld Datei"},
                                                               {"other", "%lld Dateien"}})}})}})},
        {"device-and-substitutions",
         XcStrings("en", {{"Tap", XcEntry({{"de", R"({"variations":{"device":{"mac":)" +
                                                      XcUnit("Klicken") + "}}}"}})},
                          {"Sub", XcEntry({{"de", substitution}})}})},
        {"wrong-types",
         R"({"sourceLanguage":"en","strings":{"k":{"localizations":{"de":{"stringUnit":{"value":1}}}}}})"},
        {"huge-number", R"({"sourceLanguage":"en","strings":{},"version":1e999})"},
        {"invalid-utf8",
         R"({"sourceLanguage":"en","strings":{")" + std::string("\xff") + R"(":{}}})"},
        {"deep", repeat("[", 200) + repeat("]", 200)},
    };
    for (const auto& [name, bytes] : cases)
        seed("xcstrings", name + ".xcstrings", bytes);
}

// The demo bundles' resource files, each into the corpora of the readers that take its kind.
void samples(const fs::path& dir) {
    // The samples are optional: main passes an empty path when no folder was given, and a path
    // that is not a folder is passed over without an error.
    if (dir.empty() || !fs::is_directory(dir))
        return;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // A file of exactly 16384 bytes is still taken and one byte more is left out, which keeps
        // the corpus small. Folders are dropped here too, though the iterator still goes into
        // them.
        if (!entry.is_regular_file() || entry.file_size() > 16 * 1024)
            continue;
        // Binary mode keeps line ends and other bytes as they are in the bundle. A text-mode read
        // could change them on some platforms.
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator make this an object. Without them the
        // line would declare a function.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Quill.app/Contents/Resources/de.lproj/MainMenu.strings -> Quill-de-MainMenu.strings
        std::string name;
        // The path is taken relative to the samples folder, so the seed's name does not depend on
        // where that folder lies.
        for (const auto& part : fs::relative(entry.path(), dir)) {
            const std::string p = part.string();
            // These two folders recur in bundle paths and tell nothing apart, so they stay out of
            // the name.
            if (p == "Contents" || p == "Resources")
                continue;
            // Drops the extension of each part, folders included, so "de.lproj" becomes "de". The
            // hyphen goes before each part but the first.
            name += (name.empty() ? "" : "-") + fs::path(p).stem().string();
        }
        // The file's own extension was lost with the stems and is put back here. With the prefix,
        // the path in the example above ends as "sample-Quill-de-MainMenu.strings".
        name = "sample-" + name + entry.path().extension().string();
        const std::string ext = entry.path().extension().string();
        if (ext == ".strings") {
            seed("load_from_file", name, bytes);
            // A .strings file may be a binary property list. The search from position 0 tests just
            // the start of the bytes, and a file beginning with "bplist" stays out of the text
            // corpus.
            if (bytes.rfind("bplist", 0) != 0)
                seed("strings_text", name, bytes);
        } else if (ext == ".nib") {
            seed("load_from_file", name, bytes);
            seed("property_list", name, bytes);
        } else if (ext == ".loctable") {
            // A loctable is a property list as well, so it serves both readers.
            seed("loctable", name, bytes);
            seed("property_list", name, bytes);
        } else if (ext == ".stringsdict") {
            seed("stringsdict", name, bytes);
        } else if (ext == ".xcstrings") {
            seed("xcstrings", name, bytes);
        } else if (ext == ".plist") {
            seed("property_list", name, bytes);
            // Property lists also go to the XML dictionary target, whose reader takes the binary
            // form as well as XML.
            seed("xml_dictionary", name, bytes);
        }
    }
}

// Linux translation files: gettext catalogues in both byte orders and both revisions, a source
// catalogue, Qt translations and a desktop entry.
void linuxFormats() {
    // One object is changed step by step and written after each change, so the order of these
    // lines decides what a seed contains.
    MoFile mo;
    // The message with the empty key is the header. The byte 04 parts a context from its text, and
    // a NUL parts singular from plural. The plural strings need their lengths: 7 + 1 + 8 is 16 and
    // 8 + 1 + 10 is 19.
    mo.Messages = {{"", MoHeader()},
                   {"Open", "Öffnen"},
                   {std::string("menu\x04Save _As"), "Speichern _unter"},
                   {std::string("%d file\0%d files", 16), std::string("%d Datei\0%d Dateien", 19)}};
    seed("format_mo", "little.mo", mo.Bytes());
    mo.BigEndian = true;
    seed("format_mo", "big.mo", mo.Bytes());
    // Back to little-endian before the next step, or the file with system-dependent strings would
    // be big-endian too.
    mo.BigEndian = false;
    mo.Revision = 0x00010001;
    mo.Segments = {"PRIu64", "I"};
    mo.Sysdep = {{{{"%", " files"}, {0}}, {{"%", " Dateien"}, {0}}},
                 {{{"x %d"}, {}}, {{"y %", "d"}, {1}}}};
    seed("format_mo", "sysdep.mo", mo.Bytes());
    // Here the header names another charset, and "Ö" is the single byte D6. The literal is broken
    // after the escape because the f that follows is a hexadecimal digit and would be read as part
    // of it.
    MoFile latin1;
    latin1.Messages = {{"", MoHeader("ISO-8859-1")},
                       {"Open",
                        "\xd6"
                        "ffnen"}};
    seed("format_mo", "latin1.mo", latin1.Bytes());

    // One catalogue with a fuzzy entry, a context, a plural and an obsolete entry. The text for
    // "Open" is spread over two lines and uses escapes: \x41 and \101 are both "A", so it reads
    // "AA", a tab, then "more".
    seed("format_po", "de.po",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
         "#, fuzzy\nmsgid \"Fuzzy\"\nmsgstr \"Unscharf\"\n\n"
         "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"\\x41\\101\\t\"\n\"more\"\n\n"
         "msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"a\"\nmsgstr[1] \"b\"\n\n"
         "#~ msgid \"Old\"\n#~ msgstr \"Alt\"\n");

    QmFile qm;
    qm.Language = "de";
    // A message gives its context, source text, comment and translations. "Open" stands twice in
    // QLineEdit and is told apart by its comment alone, and "%n file(s)" has two translations, one
    // per number form. The last translation is a byte that is not valid UTF-8.
    qm.Messages = {{"QDialog", "&Open", "", {"Ö&ffnen"}},
                   {"QDialog", "%n file(s)", "", {"%n Datei", "%n Dateien"}},
                   {"QLineEdit", "Open", "verb", {"Öffnen"}},
                   {"QLineEdit", "Open", "adjective", {"Offen"}},
                   {"QLineEdit", "Null", "", {"\xff"}}};
    seed("format_qm", "qtbase_de.qm", qm.Bytes());
    // A catalogue with no messages of its own that names two others.
    QmFile deps;
    deps.Dependencies = {"qtbase_de", "qtmultimedia_de"};
    seed("format_qm", "qt_de.qm", deps.Bytes());

    // The language stands in brackets after the key, and "\s" is the format's escape for a space.
    // "Name" comes back in a second group, so a reader has to keep the groups apart.
    seed("format_desktop", "files.desktop",
         "[Desktop Entry]\nName=Files\nName[de]=Dateien\nComment=Access\\sfiles\n"
         "Keywords=folder;\nKeywords[de]=Ordner;\nName[x-test]=xx\n\n"
         "[Desktop Action new-window]\nName=New Window\nName[de]=Neues Fenster\n");
}

// Files built to exhaust memory, small enough for a corpus and still over their budget (but the
// Qt one, which only a lower cap refuses): the fuzzer starts from the shapes the budgets stop.
void hostile() {
    // The arguments set how large each shape becomes, and they are tied to the readers' budgets.
    // If a budget is raised, check that these still go over it.
    seed("format_mo", "hostile-sysdep-one-descriptor.mo", MoSharedDescriptor(50, 300, 1000));
    seed("format_mo", "hostile-suffixes-of-one-run.mo", MoSuffixes(300, 4096));
    seed("format_qm", "hostile-tiny-messages.qm", QmTinyMessages(500));
    seed("property_list", "hostile-shared-text.plist", PlistSharedText(2000, 4096));
    seed("load_from_file", "hostile-shared-text.strings", PlistSharedText(2000, 4096));
    seed("stringsdict", "hostile-combinations.stringsdict", StringsDictCombinations(20));
    // Two plain error cases: a value that breaks off before its closing quote, and a first key
    // without quotes.
    seed("strings_text", "cut-short-in-a-value.strings", "\"a\" = \"b\n");
    seed("strings_text", "unquoted-first-key.strings", "CFBundleName = \"Odd\";\n");
    // Writes the key "k" 200 times in one JSON object. The comma goes before each entry but the
    // first, so the object stays valid JSON and the repetition is its one oddity.
    seed(
        "xcstrings",
        "hostile-repeated-keys.xcstrings", "{\"sourceLanguage\":\"en\",\"strings\":{" + [] {
            std::string keys;
            for (int i = 0; i < 200; ++i)
                keys += std::string(i ? "," : "") + "\"k\":{}";
            return keys;
        }() + "}}");
    // The bad key holds a two-byte lead without its second byte, the byte FF, and an escape
    // character, and it stands on the second line of the text.
    seed("xcstrings", "invalid-utf8-key.xcstrings",
         "{\"sourceLanguage\":\"en\",\n\"strings\":{\"\xC3\x28\xFF\x1B\":{}}}");
}

}  // namespace

// Cache files of the catalogue cache: a bundle of every kind of table, and a Linux tree with files
// waiting for their language.
void catalogueCaches() {
    // The bundle, the Linux tree and the cache are all built inside this folder, so the cached
    // paths belong to this run.
    TempDir dir;
    const auto bundle = MakeBundle(dir.Path(), "Editor.app");
    // Three kinds of resource: a text table for the target language, a compiled interface in the
    // base folder, and a file that starts like a binary property list but is damaged.
    // AppTranslations maps the folder name "German" to "de", so the damaged file falls under the
    // target language too.
    AddResource(bundle, "de.lproj", "Localizable.strings",
                StringsText({{"Open", "Öffnen"}, {"Save", "Sichern"}}));
    AddResource(bundle, "Base.lproj", "MainMenu.nib", NibArchive({{"Ab3.title", "File"}}));
    AddResource(bundle, "German.lproj", "Broken.strings", "bplist00 damaged");
    MoFile mo;
    mo.Messages = {{"", MoHeader()}, {"Cancel", "Abbrechen"}};
    // The same catalogue is written for two languages. The load below asks for German alone, which
    // leaves the French file waiting.
    WriteFile(dir / "locale/de/LC_MESSAGES/gtk30.mo", mo.Bytes());
    WriteFile(dir / "locale/fr/LC_MESSAGES/gtk30.mo", mo.Bytes());
    const std::vector<std::pair<std::string, fs::path>> roots{{"bundle", bundle},
                                                              {"linux-waiting", dir / "locale"}};
    for (const auto& [name, root] : roots) {
        // A fresh registry per root keeps the tables of the bundle out of the Linux cache file.
        TranslatedApps apps;
        // The damaged strings file would otherwise end the load with an error, and the seed for
        // the bundle could not be made.
        apps.Tolerant = true;
        apps.LoadOnly = LanguageSettings::TargetSet({"de"});
        apps.CacheFolder = dir / "cache";
        apps.AddDir(FileItem::FromPath(root.string()));
        // Reads back the cache file for this root. It has to come after AddDir, since the
        // temporary folder holds no cache until a load has written one.
        seed("catalogue_cache", name,
             FileItem(CatalogueCache::FileFor(dir / "cache", root.string())).ReadAll());
    }
}

int main(int argc, char** argv) {
    // The corpus folder is required and the samples folder optional. Anything else prints the
    // usage and returns 2, before a file is written.
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make-fuzz-seeds FUZZ_CORPUS_DIR [SAMPLES_DIR]\n";
        return 2;
    }
    // Has to come before the builders, as they write below this folder.
    gRoot = argv[1];
    stringsText();
    plists();
    loctables();
    xmlDictionaries();
    linuxFormats();
    hostile();
    stringsDicts();
    xcStrings();
    catalogueCaches();
    // Without a second argument the empty path makes samples return at once.
    samples(argc == 3 ? fs::path(argv[2]) : fs::path());
    return 0;
}
