#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/views/ResultsExport.h"
#include "catalogue/views/TranslationVariants.h"
#include "support/Tuple.h"

namespace verbarium {

// Glossaries for CAT tools: the wordings of the search language with the terms the applications
// translate them to, as TBX (the TBX-Basic dialect of ISO 30042, which OmegaT and the Translate
// Toolkit read) and as a two-column CSV of one language pair.
//
// A glossary holds terms, not strings: each text is written as its wording (SourceWording::Of:
// mnemonic markers, a trailing ellipsis and runs of white space dropped), so that "_Save",
// "&Save" and "Save…" are the one term "Save", and "Sichern" and "Sichern…" one translation,
// used by the applications of both.
namespace GlossaryExport {

// One concept: a wording of the source language and its terms per language.
struct Entry {
    // The source term (a wording).
    std::string Source;
    // Its terms per language, each language's together, the source language's too: each distinct
    // term once, with the applications using it (each once, in the order met). Within a
    // language, the term used by most applications comes first, ties in the order met.
    std::vector<TranslationVariant> Terms;
};

struct Glossary {
    // The language of the source terms, as the catalogue names it ("en", "pt_BR").
    std::string SourceLang;
    // In the order of their first string.
    std::vector<Entry> Entries;
};

// A report of wordings translated in more than one way: for one target language, each source
// wording with the translations the applications give it, as a consistency report ranks them.
struct SplitReport {
    std::string SourceLang;
    std::string TargetLang;
    struct Translation {
        std::string Value;
        std::vector<std::string> Apps;
    };
    struct Wording {
        std::string Source;
        // The applications whose source text this is, when known (their translations say it too).
        std::vector<std::string> SourceApps;
        std::vector<Translation> Translations;
    };
    std::vector<Wording> Wordings;
};

// The term a text is written as: its wording; empty for a text of white space alone.
std::string Term(std::string_view text);

// The glossary of found strings of the search language, one entry per wording (found strings of
// one wording, under whatever key and in whatever application, are one entry), with their own
// applications' translations (those of translationsOf that come from the found string's own
// application). A found string whose value is blank is known by its key, as the translation
// memory knows it.
Glossary FromFound(const std::vector<Tuple>& found,
                   const ResultsExport::TranslationSource& translationsOf,
                   const std::string& searchLang);
Glossary FromRows(const std::vector<ResultsExport::Row>& rows, const std::string& searchLang);
// The glossary of one wording group: source and its translations as the translation memory gives
// them (TranslationMemory::Exact: the search language's source texts first).
Glossary FromWordingGroup(std::string_view source, const std::vector<TranslationVariant>& variants,
                          const std::string& searchLang);
// The glossary of a report of split translations: one entry per wording, in the report's order.
Glossary FromReport(const SplitReport& report);

// What a glossary writes: the languages besides the source language (all when empty), and the
// writing program's version for TBX's header.
struct Options {
    std::vector<std::string> Langs;
    std::string ToolVersion;
};

// Writes TBX-Basic: a <termEntry> per entry holding a <langSet> per language (the source
// language first, then ascending codes), a <tig> per term whose <note> names the applications
// using it. Texts are escaped through XmlText (characters XML cannot hold become U+FFFD).
void WriteTbx(std::ostream& out, const Glossary& glossary, const Options& options = {});

// The target language a CSV glossary takes when none is named: the one most entries have a term
// in (of equal ones the first in ascending codes); empty for a glossary without translations.
std::string CsvTargetLang(const Glossary& glossary);
// Writes a CSV glossary (RFC 4180, CRLF line ends): a heading row of the two language codes,
// then a row per source term and target term, a split translation in a row per term, most used
// first; entries without a term in targetLang are left out. spreadsheet: as ResultsExport's CSV
// for spreadsheets (byte-order mark, no field read as a formula or a value).
void WriteCsv(std::ostream& out, const Glossary& glossary, const std::string& targetLang,
              bool spreadsheet);

}  // namespace GlossaryExport

}  // namespace verbarium
