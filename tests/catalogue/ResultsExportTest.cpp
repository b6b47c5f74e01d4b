#include "catalogue/views/ResultsExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/views/LanguageSettings.h"
#include "platform/FileItem.h"
#include "support/Fixtures.h"
#include "support/FixturesLinux.h"
#include "support/FixturesXml.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using ResultsExport::Format;

Tuple row(const char* lang, const char* app, const char* key, const char* value,
          const char* note = "") {
    return Tuple::Of(lang, "Localizable", key, value, app,
                     std::string("Contents/Resources/") + lang + ".lproj/Localizable.strings",
                     note);
}

// Two found strings: one with commas, quotes, a line break, a control character and markup; its
// own application's translations and another application's.
std::vector<ResultsExport::Row> sampleRows() {
    return {
        {row("en", "Quill", "Save", "Save"),
         {row("en", "Quill", "Save", "Save"), row("de", "Quill", "Save", "Sichern"),
          row("de", "Tally", "Save", "Speichern"), row("pt_PT", "Quill", "Save", "Guardar")}},
        {row("en", "Tally", "Quote", "Say \"hi\", <b>&\nbye\x01",
             "Greeting <b>shown</b>\n& \"quoted\""),
         {row("fr", "Tally", "Quote", "Dis « salut »")}},
    };
}

std::string write(Format kind, bool bom = false) {
    std::ostringstream out;
    ResultsExport::Options o;
    o.Kind = kind;
    o.SearchLang = "en";
    o.Bom = bom;
    o.ToolVersion = "1.0";
    ResultsExport::Write(out, sampleRows(), o);
    return out.str();
}

TEST(ResultsExportTest, CsvQuotesWhatNeedsItAndHasAColumnPerLanguage) {
    EXPECT_EQ(write(Format::Csv),
              "lang,app,context,key,value,file,de,fr,pt_PT\r\n"
              "en,Quill,Localizable,Save,Save,Contents/Resources/en.lproj/Localizable.strings,"
              "Sichern,,Guardar\r\n"
              "en,Tally,Localizable,Quote,\"Say \"\"hi\"\", <b>&\nbye\xEF\xBF\xBD\","
              "Contents/Resources/en.lproj/Localizable.strings,,Dis « salut »,\r\n");
    EXPECT_EQ(write(Format::Csv, true).rfind("\xEF\xBB\xBFlang,app,", 0), 0u);
}

TEST(ResultsExportTest, JsonCarriesEveryTranslationWithItsApplication) {
    const std::string json = write(Format::Json);
    EXPECT_NE(json.find("{\"lang\":\"de\",\"app\":\"Tally\",\"value\":\"Speichern\""),
              std::string::npos);
    EXPECT_NE(json.find("\"value\":\"Say \\\"hi\\\", <b>&\\nbye\\u0001\""), std::string::npos);
    // The note where the string has one, after the file.
    EXPECT_NE(json.find("Localizable.strings\",\"note\":\"Greeting <b>shown</b>\\n& "
                        "\\\"quoted\\\"\",\"translations\""),
              std::string::npos);
    EXPECT_EQ(json.find("\"note\""), json.rfind("\"note\""));
    EXPECT_EQ(json.back(), '\n');
}

// The TMX written is valid against the TMX 1.4b document type (its elements and attributes that
// an export uses, as the standard declares them), checked by xmllint.
TEST(ResultsExportTest, TmxIsValidAgainstTheTmxDocumentType) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xmllint";
    fixtures::TempDir dir;
    const fs::path dtd = fixtures::WriteFile(dir / "tmx14.dtd", R"(
<!ENTITY % segtypes "block|paragraph|sentence|phrase">
<!ELEMENT tmx (header, body)>
<!ATTLIST tmx version CDATA #REQUIRED>
<!ELEMENT header (note|ude|prop)*>
<!ATTLIST header
    creationtool CDATA #REQUIRED creationtoolversion CDATA #REQUIRED
    segtype (%segtypes;) #REQUIRED o-tmf CDATA #REQUIRED adminlang CDATA #REQUIRED
    srclang CDATA #REQUIRED datatype CDATA #REQUIRED o-encoding CDATA #IMPLIED
    creationdate CDATA #IMPLIED creationid CDATA #IMPLIED changedate CDATA #IMPLIED
    changeid CDATA #IMPLIED>
<!ELEMENT ude (map+)>
<!ATTLIST ude name CDATA #REQUIRED base CDATA #IMPLIED>
<!ELEMENT map EMPTY>
<!ATTLIST map unicode CDATA #REQUIRED code CDATA #IMPLIED ent CDATA #IMPLIED subst CDATA #IMPLIED>
<!ELEMENT note (#PCDATA)>
<!ATTLIST note xml:lang CDATA #IMPLIED o-encoding CDATA #IMPLIED>
<!ELEMENT prop (#PCDATA)>
<!ATTLIST prop type CDATA #REQUIRED xml:lang CDATA #IMPLIED o-encoding CDATA #IMPLIED>
<!ELEMENT body (tu*)>
<!ELEMENT tu ((note|prop)*, tuv+)>
<!ATTLIST tu tuid CDATA #IMPLIED o-encoding CDATA #IMPLIED datatype CDATA #IMPLIED
    usagecount CDATA #IMPLIED lastusagedate CDATA #IMPLIED creationtool CDATA #IMPLIED
    creationtoolversion CDATA #IMPLIED creationdate CDATA #IMPLIED creationid CDATA #IMPLIED
    changedate CDATA #IMPLIED segtype (%segtypes;) #IMPLIED changeid CDATA #IMPLIED
    o-tmf CDATA #IMPLIED srclang CDATA #IMPLIED>
<!ELEMENT tuv ((note|prop)*, seg)>
<!ATTLIST tuv xml:lang CDATA #REQUIRED o-encoding CDATA #IMPLIED datatype CDATA #IMPLIED
    usagecount CDATA #IMPLIED lastusagedate CDATA #IMPLIED creationtool CDATA #IMPLIED
    creationtoolversion CDATA #IMPLIED creationdate CDATA #IMPLIED creationid CDATA #IMPLIED
    changedate CDATA #IMPLIED o-tmf CDATA #IMPLIED changeid CDATA #IMPLIED>
<!ELEMENT seg (#PCDATA|bpt|ept|it|ph|hi|ut)*>
<!ELEMENT bpt (#PCDATA)>
<!ELEMENT ept (#PCDATA)>
<!ELEMENT it (#PCDATA)>
<!ELEMENT ph (#PCDATA)>
<!ELEMENT hi (#PCDATA)>
<!ELEMENT ut (#PCDATA)>
)");
    const std::string tmx = write(Format::Tmx);
    const fs::path file = fixtures::WriteFile(dir / "export.tmx", tmx);
    const std::string command = "xmllint --noout --dtdvalid '" + dtd.string() + "' '" +
                                file.string() + "' 2>'" + (dir / "errors").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << tmx;
    // One unit per found string, the search language first, then its own application's
    // languages; the other application's "Speichern" is not its translation.
    EXPECT_NE(tmx.find("srclang=\"en\""), std::string::npos);
    EXPECT_NE(tmx.find("<tuv xml:lang=\"pt-PT\"><seg>Guardar</seg></tuv>"), std::string::npos);
    EXPECT_EQ(tmx.find("Speichern"), std::string::npos);
    EXPECT_NE(tmx.find("<seg>Say \"hi\", &lt;b&gt;&amp;\nbye\xEF\xBF\xBD</seg>"),
              std::string::npos);
    EXPECT_NE(tmx.find("<prop type=\"x-application\">Tally</prop>"), std::string::npos);
    // The note, as CAT tools show it beside the unit: once, escaped.
    EXPECT_NE(
        tmx.find("<tu>\n      <note>Greeting &lt;b&gt;shown&lt;/b&gt;\n&amp; \"quoted\"</note>"),
        std::string::npos);
    EXPECT_EQ(tmx.find("<note>"), tmx.rfind("<note>"));
}

// Units are whole paragraphs, which a CAT tool segments itself, and the source language is a tag
// whatever the search language was: "*all*" where no tag names it.
TEST(ResultsExportTest, TmxNamesItsSegmentsAndSourceLanguageAsToolsReadThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "srclang=\"en\""},   {"pt_BR", "srclang=\"pt-BR\""}, {"", "srclang=\"*all*\""},
        {"*", "srclang=\"*all*\""}, {"x y", "srclang=\"*all*\""},
    };
    for (const auto& [search, expected] : cases) {
        std::ostringstream out;
        ResultsExport::Options o;
        o.Kind = Format::Tmx;
        o.SearchLang = search;
        ResultsExport::Write(out, sampleRows(), o);
        EXPECT_NE(out.str().find(expected), std::string::npos) << search;
        EXPECT_NE(out.str().find("segtype=\"paragraph\""), std::string::npos);
    }
}

// A third party's string that a spreadsheet would run as a formula is shown as text in CSV for
// spreadsheets (a leading apostrophe), and one it would turn into a number, a date, a time or a
// truth value stays the text it is (a formula of one string literal); plain CSV, read by
// programs, keeps every field as it is.
TEST(ResultsExportTest, SpreadsheetCsvNeverRunsAFormulaAndKeepsTextAsText) {
    struct Case {
        const char* value;
        const char* plain;
        const char* sheet;
    } const cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"=HYPERLINK(\"\"http://x\"\")\"",
         "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1+cmd|' /C calc'!A0", "+1+cmd|' /C calc'!A0", "'+1+cmd|' /C calc'!A0"},
        {"-2+3", "-2+3", "'-2+3"},
        {"@SUM(A1)", "@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "\t=1", "'\t=1"},
        {"\r=1", "\"\r=1\"", "\"'\r=1\""},
        {"a=b", "a=b", "a=b"},
        {"", "", ""},
        {"007", "007", "\"=\"\"007\"\"\""},
        {"1/2", "1/2", "\"=\"\"1/2\"\"\""},
        {"12:30", "12:30", "\"=\"\"12:30\"\"\""},
        {"1,5", "\"1,5\"", "\"=\"\"1,5\"\"\""},
        {"(1)", "(1)", "\"=\"\"(1)\"\"\""},
        {"10 %", "10 %", "\"=\"\"10 %\"\"\""},
        {"1e5", "1e5", "\"=\"\"1e5\"\"\""},
        {"TRUE", "TRUE", "\"=\"\"TRUE\"\"\""},
        {"-3", "-3", "'-3"},
        {"3 files", "3 files", "3 files"},
        {"v1.2", "v1.2", "v1.2"},
        {"e", "e", "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::vector<ResultsExport::Row> rows{{row("en", "Quill", "k", c.value), {}}};
        for (const bool sheet : {false, true}) {
            std::ostringstream out;
            ResultsExport::Options o;
            o.Kind = Format::Csv;
            o.Bom = sheet;
            ResultsExport::Write(out, rows, o);
            const std::string expected = std::string("en,Quill,Localizable,k,") +
                                         (sheet ? c.sheet : c.plain) +
                                         ",Contents/Resources/en.lproj/Localizable.strings\r\n";
            const std::string csv = out.str();
            ASSERT_GE(csv.size(), expected.size());
            EXPECT_EQ(csv.substr(csv.size() - expected.size()), expected) << sheet;
        }
    }
}

// Whatever a file's strings hold, the TMX is well-formed XML 1.0 and CSV, JSON and TSV put no
// byte on a terminal that it would act on.
TEST(ResultsExportTest, HostileTextComesOutNeutralisedInEveryFormat) {
    const std::string hostile =
        "\x1B]0;title\x07\x1B[2J \xC2\x9B"
        "31m \x7F \xFF end";
    std::vector<ResultsExport::Row> rows{
        {Tuple::Of("en", "Ctx\x1B", "key\x01", hostile, "App\n", "file\r", hostile),
         {Tuple::Of("fr\n", "Ctx\x1B", "key\x01", hostile, "App\n", "")}}};
    for (const Format kind : {Format::Tsv, Format::Json, Format::Csv, Format::Tmx}) {
        std::ostringstream out;
        ResultsExport::Options o;
        o.Kind = kind;
        o.SearchLang = "en";
        ResultsExport::Write(out, rows, o);
        const std::string text = out.str();
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find('\x1B'), std::string::npos);
        EXPECT_EQ(text.find('\x07'), std::string::npos);
        EXPECT_EQ(text.find('\x7F'), std::string::npos);
        EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos);
        EXPECT_EQ(text.find('\xFF'), std::string::npos);
        if (kind == Format::Tmx) {
            EXPECT_NE(text.find("xml:lang=\"fr&#10;\""), std::string::npos);
            EXPECT_EQ(fixtures::XmlLintErrors(text).value_or(""), "");
        }
    }
    EXPECT_EQ(ResultsExport::TsvField(hostile),
              "\\u001B]0;title\\u0007\\u001B[2J \\u009B31m \\u007F \xEF\xBF\xBD end");
    EXPECT_EQ(ResultsExport::TsvField("a\\u001B\\"), "a\\\\u001B\\\\");
    EXPECT_EQ(ResultsExport::JsonString("\x7F\xC2\x85\xC4\x81\n"), "\"\\u007f\\u0085\xC4\x81\\n\"");
}

// A gettext message exported from a search: its msgctxt is the context and its msgid the key in
// every format, TMX's <prop type="x-context"> included, and neither the character that parts
// them in the catalogue nor a control character of a value (U+0018, as a real Vietnamese
// translation holds) reaches the output, whose only control characters are its own separators.
TEST(ResultsExportTest, GettextMessagesExportTheirContextAndNoControlCharacter) {
    fixtures::TempDir dir;
    const fs::path root = dir / "locale";
    const auto mo = fixtures::MoBytes;
    fixtures::WriteFile(
        root / "vi/LC_MESSAGES/gtk30.mo",
        mo({{std::string("Stock label\x04_Cancel"), "_Hủy"}, {"Close", "Đón\x18g"}}));
    fixtures::WriteFile(root / "de/LC_MESSAGES/gtk30.mo",
                        mo({{std::string("Stock label\x04_Cancel"), "_Abbrechen"}}));
    TranslatedApps apps;
    apps.OnlyLangs = LanguageSettings::ToBoolDict({"vi", "de"});
    apps.AddDir(FileItem::FromPath(root.string()));
    const std::vector<Tuple> found = apps.Find("vi", "");
    ASSERT_EQ(found.size(), 2u);

    const struct {
        Format kind;
        std::string separators;
        std::vector<std::string> expected;
    } cases[] = {
        {Format::Tsv,
         "\t\n",
         {"vi\tgtk30\tStock label\t_Cancel\t_Hủy\n", "vi\tgtk30\t\tClose\tĐón\\u0018g\n"}},
        {Format::Json,
         "\n",
         {"\"context\":\"Stock label\",\"key\":\"_Cancel\"", "\"context\":\"\",\"key\":\"Close\"",
          "\"value\":\"Đón\\u0018g\"",
          "{\"lang\":\"de\",\"app\":\"gtk30\",\"value\":\"_Abbrechen\""}},
        {Format::Csv,
         "\r\n",
         {"vi,gtk30,Stock label,_Cancel,_Hủy,vi/LC_MESSAGES/gtk30.mo,_Abbrechen\r\n",
          "vi,gtk30,,Close,Đón\xEF\xBF\xBDg,vi/LC_MESSAGES/gtk30.mo,\r\n"}},
        {Format::Tmx,
         "\n",
         {"<prop type=\"x-context\">Stock label</prop>\n      <prop type=\"x-key\">_Cancel</prop>",
          "<tuv xml:lang=\"de\"><seg>_Abbrechen</seg></tuv>", "<seg>Đón\xEF\xBF\xBDg</seg>"}},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        ResultsExport::Options o;
        o.Kind = c.kind;
        o.SearchLang = "vi";
        ResultsExport::Write(out, found, ResultsExport::TranslationsFrom(apps, found, c.kind, "vi"),
                             o);
        const std::string text = out.str();
        SCOPED_TRACE(text);
        for (const std::string& part : c.expected)
            EXPECT_NE(text.find(part), std::string::npos) << part;
        for (const char ch : text) {
            if (static_cast<unsigned char>(ch) < 0x20) {
                EXPECT_NE(c.separators.find(ch), std::string::npos) << int(ch);
            }
        }
        if (c.kind == Format::Tmx) {
            EXPECT_EQ(fixtures::XmlLintErrors(text).value_or(""), "");
        }
    }
}

// Languages shown beside the value: a column each, in the order asked for, holding the found
// string's own application's translation (not another application's "Speichern"), empty (JSON
// null) where there is none; the search language's column holds the value itself.
TEST(ResultsExportTest, ShownLanguagesAreColumnsBesideTheValue) {
    const std::string file = "Contents/Resources/en.lproj/Localizable.strings";
    struct Case {
        Format kind;
        std::vector<std::string> show;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    } const cases[] = {
        {Format::Tsv,
         {"de", "fr"},
         {"en\tQuill\tLocalizable\tSave\tSave\tSichern\t\n"
          "en\tTally\tLocalizable\tQuote\tSay \"hi\", <b>&\\nbye\\u0001\t\tDis « salut »\n"},
         {}},
        {Format::Csv,
         {"fr", "PT_pt", "de"},
         {"lang,app,context,key,value,file,fr,PT_pt,de\r\n"
          "en,Quill,Localizable,Save,Save," +
              file + ",,Guardar,Sichern\r\n",
          "," + file + ",Dis « salut »,,\r\n"},
         {"Speichern"}},
        {Format::Json,
         {"de", "en"},
         {"\"note\":\"Greeting <b>shown</b>\\n& \\\"quoted\\\"\",\"show\":{\"de\":null,\"en\":"
          "\"Say \\\"hi\\\", <b>&\\nbye\\u0001\"}}",
          "\"show\":{\"de\":\"Sichern\",\"en\":\"Save\"}}"},
         {"\"translations\"", "Speichern"}},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ResultsExport::Options o;
        o.Kind = c.kind;
        o.SearchLang = "en";
        o.Show = c.show;
        o.WithTranslations = false;
        ResultsExport::Write(out, sampleRows(), o);
        const std::string text = out.str();
        SCOPED_TRACE(text);
        for (const std::string& part : c.expected)
            EXPECT_NE(text.find(part), std::string::npos) << part;
        for (const std::string& part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << part;
    }
}

TEST(ResultsExportTest, FormatNames) {
    Format f = Format::Tsv;
    EXPECT_TRUE(ResultsExport::ParseFormat("TMX", f));
    EXPECT_EQ(f, Format::Tmx);
    EXPECT_FALSE(ResultsExport::ParseFormat("xlsx", f));
    EXPECT_TRUE(ResultsExport::ParseFormat("csv-glossary", f));
    EXPECT_EQ(f, Format::CsvGlossary);
}

}  // namespace
}  // namespace verbarium
