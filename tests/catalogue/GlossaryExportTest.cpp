#include "catalogue/views/GlossaryExport.h"

#include <gtest/gtest.h>

#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "support/FixturesXml.h"

namespace verbarium {
namespace {

using GlossaryExport::Glossary;

Tuple row(const std::string& lang, const std::string& app, const std::string& key,
          const std::string& value) {
    return Tuple::Of(lang, "Localizable", key, value, app, lang + ".lproj/Localizable.strings");
}

// A glossary as a CAT tool reads it back: per entry, its terms per language tag, each with the
// note beside it.
struct ReadTerm {
    std::string Term;
    std::string Note;
    bool operator==(const ReadTerm&) const = default;
};
using ReadEntry = std::map<std::string, std::vector<ReadTerm>>;

// A TBX reader of the test's own (pugixml): termEntry > langSet[xml:lang] > tig > term, note.
std::vector<ReadEntry> readTbx(const std::string& tbx, std::string* martifLang = nullptr) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_string(tbx.c_str());
    EXPECT_TRUE(parsed) << parsed.description();
    const pugi::xml_node martif = doc.child("martif");
    EXPECT_STREQ(martif.attribute("type").value(), "TBX-Basic");
    if (martifLang)
        *martifLang = martif.attribute("xml:lang").value();
    std::vector<ReadEntry> entries;
    for (const pugi::xml_node entry : martif.child("text").child("body").children("termEntry")) {
        ReadEntry read;
        for (const pugi::xml_node langSet : entry.children("langSet")) {
            auto& terms = read[langSet.attribute("xml:lang").value()];
            for (const pugi::xml_node tig : langSet.children("tig"))
                terms.push_back({tig.child_value("term"), tig.child_value("note")});
        }
        entries.push_back(std::move(read));
    }
    return entries;
}

std::string tbxOf(const Glossary& glossary, GlossaryExport::Options options = {}) {
    std::ostringstream out;
    GlossaryExport::WriteTbx(out, glossary, options);
    return out.str();
}

// Each found string, in an application of its own, with its translation: the terms come out
// stripped of mnemonics and a trailing ellipsis, with markup and characters beyond the BMP kept,
// in a file that is well-formed XML and reads back as written.
TEST(GlossaryExportTest, TbxTermsAreStrippedEscapedAndReadBack) {
    struct Case {
        std::string source;
        std::string lang;
        std::string translation;
        std::string sourceTerm;
        std::string targetTerm;
    } const cases[] = {
        {"_Save", "de", "_Speichern", "Save", "Speichern"},
        {"&Open…", "de", "Ö&ffnen …", "Open", "Öffnen"},
        {"Print...", "fr", "Imprimer…", "Print", "Imprimer"},
        {"Cancel (&C)", "ja", "キャンセル(&C)", "Cancel", "キャンセル"},
        {"Tom && Jerry", "de", "Tom & Jerry", "Tom & Jerry", "Tom & Jerry"},
        {"a < b > c", "fr", "a <b>c</b> \"q\" 'q'", "a < b > c", "a <b>c</b> \"q\" 'q'"},
        {"Smile 😀…", "de", "Lächeln 𝄞…", "Smile 😀", "Lächeln 𝄞"},
        // An ellipsis alone is a wording of its own.
        {"...", "de", "…", "...", "..."},
        {"  Two\n lines  ", "de", "Zwei\tZeilen", "Two lines", "Zwei Zeilen"},
        // What XML cannot hold shows as U+FFFD rather than breaking the file.
        {"Bell\x07 rings", "de", "Glocke\x01", "Bell\x07 rings", "Glocke\x01"},
    };
    std::vector<ResultsExport::Row> rows;
    int n = 0;
    for (const Case& c : cases) {
        const std::string app = "App" + std::to_string(++n);
        rows.push_back(
            {row("en", app, c.source, c.source),
             {row("en", app, c.source, c.source), row(c.lang, app, c.source, c.translation)}});
    }
    const std::string tbx = tbxOf(GlossaryExport::FromRows(rows, "en"));
    EXPECT_EQ(fixtures::XmlLintErrors(tbx).value_or(""), "") << tbx;
    std::string martifLang;
    const std::vector<ReadEntry> read = readTbx(tbx, &martifLang);
    EXPECT_EQ(martifLang, "en");
    ASSERT_EQ(read.size(), std::size(cases)) << tbx;
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const ReadEntry& e = read[static_cast<std::size_t>(n)];
        const std::string note = "Application: App" + std::to_string(++n);
        const auto xmlSafe = [](std::string s) {
            for (const char control : {'\x07', '\x01'}) {
                for (std::size_t at; (at = s.find(control)) != std::string::npos;)
                    s.replace(at, 1, "\xEF\xBF\xBD");
            }
            return s;
        };
        EXPECT_EQ(e.size(), 2u);
        ASSERT_EQ(e.count("en"), 1u);
        ASSERT_EQ(e.count(c.lang), 1u);
        EXPECT_EQ(e.at("en"), (std::vector<ReadTerm>{{xmlSafe(c.sourceTerm), note}}));
        EXPECT_EQ(e.at(c.lang), (std::vector<ReadTerm>{{xmlSafe(c.targetTerm), note}}));
    }
}

// The found strings of one wording, in five applications under marks of their own, are one
// entry; its German splits into two terms, the one of most applications first, and a
// translation that is not the found string's own application's stays out. The same split reached
// from a wording group or a consistency report gives the same entry.
TEST(GlossaryExportTest, OneEntryPerWordingWithItsSplitTranslations) {
    const std::pair<const char*, const char*> apps[] = {
        {"_Save", "Sichern"},   {"Save", "Speichern"}, {"&Save", "Sichern…"},
        {"Save…", "Speichern"}, {"Save", "Speichern"},
    };
    std::vector<ResultsExport::Row> rows;
    const char* names[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"};
    for (std::size_t i = 0; i < std::size(apps); ++i) {
        rows.push_back({row("en", names[i], "save", apps[i].first),
                        {row("de", names[i], "save", apps[i].second),
                         // Another application's string under the same key.
                         row("de", "Other", "save", "Bewahren")}});
    }
    rows.push_back({row("en", "Alpha", "open", "Open"), {row("fr", "Alpha", "open", "Ouvrir")}});
    const ReadEntry expected = {
        {"en", {{"Save", "Applications: Alpha, Beta, Gamma, Delta, Epsilon"}}},
        {"de",
         {{"Speichern", "Applications: Beta, Delta, Epsilon"},
          {"Sichern", "Applications: Alpha, Gamma"}}},
    };
    const std::vector<ReadEntry> fromRows = readTbx(tbxOf(GlossaryExport::FromRows(rows, "en")));
    ASSERT_EQ(fromRows.size(), 2u);
    EXPECT_EQ(fromRows[0], expected);
    EXPECT_EQ(fromRows[1], (ReadEntry{{"en", {{"Open", "Application: Alpha"}}},
                                      {"fr", {{"Ouvrir", "Application: Alpha"}}}}));

    // As the translation memory groups it: the source texts as written, each translation once.
    const std::vector<TranslationVariant> group = {
        {"en", "_Save", {"Alpha"}},
        {"en", "Save", {"Beta", "Epsilon"}},
        {"en", "&Save", {"Gamma"}},
        {"en", "Save…", {"Delta"}},
        {"de", "Speichern", {"Beta", "Delta", "Epsilon"}},
        {"de", "Sichern", {"Alpha"}},
        {"de", "Sichern…", {"Gamma"}},
    };
    const std::vector<ReadEntry> fromGroup =
        readTbx(tbxOf(GlossaryExport::FromWordingGroup("Save", group, "en")));
    ASSERT_EQ(fromGroup.size(), 1u);
    EXPECT_EQ(fromGroup[0].at("de"), expected.at("de"));
    EXPECT_EQ(fromGroup[0].at("en")[0].Term, "Save");

    GlossaryExport::SplitReport report;
    report.SourceLang = "en";
    report.TargetLang = "de";
    report.Wordings = {{"Save",
                        {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"},
                        {{"Sichern", {"Alpha"}},
                         {"Speichern", {"Beta", "Delta", "Epsilon"}},
                         {"Sichern…", {"Gamma"}}}},
                       {"   ", {}, {{"Leer", {"Alpha"}}}}};
    const std::vector<ReadEntry> fromReport = readTbx(tbxOf(GlossaryExport::FromReport(report)));
    ASSERT_EQ(fromReport.size(), 1u);  // a blank wording makes no entry
    EXPECT_EQ(fromReport[0], expected);
}

// Languages: the source language first, then ascending codes, written as language tags; the
// languages asked for only; an entry with no term in them left out.
TEST(GlossaryExportTest, TbxLanguagesAndEntriesWithoutTranslations) {
    const std::vector<ResultsExport::Row> rows = {
        {row("en", "A", "k1", "Close"),
         {row("sr@latin", "A", "k1", "Zatvori"), row("pt_PT", "A", "k1", "Fechar"),
          row("de", "A", "k1", "Schließen")}},
        {row("en", "A", "k2", "Untranslated"), {}},
        {row("en", "A", "k3", "Quit"), {row("pt_PT", "A", "k3", "Sair")}},
    };
    const Glossary glossary = GlossaryExport::FromRows(rows, "en");
    const std::string all = tbxOf(glossary);
    const std::vector<ReadEntry> read = readTbx(all);
    ASSERT_EQ(read.size(), 2u);
    std::vector<std::string> order;
    for (std::size_t at = all.find("xml:lang=\""); at != std::string::npos;
         at = all.find("xml:lang=\"", at + 1))
        order.push_back(all.substr(at + 10, all.find('"', at + 10) - at - 10));
    EXPECT_EQ(order,
              (std::vector<std::string>{"en", "en", "de", "pt-PT", "sr-Latn", "en", "pt-PT"}));
    // German only: Quit has no German term and is left out.
    const std::vector<ReadEntry> german = readTbx(tbxOf(glossary, {{"de"}, "1.0"}));
    ASSERT_EQ(german.size(), 1u);
    EXPECT_EQ(german[0].size(), 2u);
    EXPECT_EQ(german[0].at("de")[0].Term, "Schließen");
}

// The CSV glossary: one language pair, a row per source and target term, the split in a row per
// term; entries without a term in the target language left out; spreadsheet-safe on request.
TEST(GlossaryExportTest, CsvGlossaryHasOneRowPerTermPair) {
    const std::vector<ResultsExport::Row> rows = {
        {row("en", "A", "save", "_Save"), {row("de", "A", "save", "_Sichern")}},
        {row("en", "B", "save", "Save…"), {row("de", "B", "save", "Speichern…")}},
        {row("en", "C", "save", "Save"), {row("de", "C", "save", "Speichern")}},
        {row("en", "A", "sum", "=SUM, \"total\""), {row("de", "A", "sum", "=SUMME")}},
        {row("en", "A", "quit", "Quit"), {row("fr", "A", "quit", "Quitter")}},
        {row("en", "A", "n", "007"), {row("de", "A", "n", "007")}},
    };
    const Glossary glossary = GlossaryExport::FromRows(rows, "en");
    // German: three entries have it, French one.
    EXPECT_EQ(GlossaryExport::CsvTargetLang(glossary), "de");
    struct Case {
        std::string lang;
        bool sheet;
        std::string csv;
    } const cases[] = {
        {"de", false,
         "en,de\r\nSave,Speichern\r\nSave,Sichern\r\n\"=SUM, \"\"total\"\"\",=SUMME\r\n"
         "007,007\r\n"},
        {"de", true,
         "\xEF\xBB\xBF"
         "en,de\r\nSave,Speichern\r\nSave,Sichern\r\n\"'=SUM, \"\"total\"\"\",'=SUMME\r\n"
         "\"=\"\"007\"\"\",\"=\"\"007\"\"\"\r\n"},
        {"fr", false, "en,fr\r\nQuit,Quitter\r\n"},
        {"ja", false, "en,ja\r\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        GlossaryExport::WriteCsv(out, glossary, c.lang, c.sheet);
        EXPECT_EQ(out.str(), c.csv) << c.lang << c.sheet;
    }
    EXPECT_EQ(GlossaryExport::CsvTargetLang(GlossaryExport::FromRows({rows[4]}, "en")), "fr");
    EXPECT_EQ(GlossaryExport::CsvTargetLang(GlossaryExport::FromRows({}, "en")), "");
}

}  // namespace
}  // namespace verbarium
