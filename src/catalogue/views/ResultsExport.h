#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/Tuple.h"

namespace verbarium {

class CatalogueSnapshot;
class TranslatedApps;

// Found strings written for other tools: spreadsheets (CSV), scripts (JSON, TSV) and CAT tools
// (TMX 1.4b translation memories, TBX and CSV glossaries: GlossaryExport).
namespace ResultsExport {

enum class Format { Tsv, Json, Csv, Tmx, Tbx, CsvGlossary };

// The translations an export looks up per found string: none, the found string's own
// application's, or every application's.
enum class Lookup { None, Own, All };

// One found string (a term search's tuple) and, when asked for, its translations (a lookup's
// tuples for it).
struct Row {
    Tuple Found;
    std::vector<Tuple> Translations;
};

struct Options {
    Format Kind = Format::Tsv;
    // The language searched in: TMX's source language.
    std::string SearchLang;
    // CSV for spreadsheets: begin with a UTF-8 byte-order mark, which spreadsheet programs need to
    // read UTF-8, and put an apostrophe before every field that begins with "=", "+", "-", "@", a
    // tab or a carriage return, so that a third party's string is shown as text and never run as
    // a formula. Plain CSV keeps every field as it is.
    bool Bom = false;
    // The writing program's version, for TMX's and TBX's headers.
    std::string ToolVersion;
    // Languages shown beside the value, in this order (codes as the catalogue writes them): TSV,
    // CSV and JSON give each found string a column per language holding its own application's
    // translation (empty where there is none; JSON null), and CSV no other language columns. A
    // TBX glossary has the terms of these languages only (of every language when empty), a CSV
    // glossary the first as its target language.
    std::vector<std::string> Show;
    // JSON and CSV: the translations (JSON every application's, CSV the found string's own
    // application's, a column per language); without, JSON has only the columns of Show and CSV
    // only those. TMX and the glossaries write translations whatever this says.
    bool WithTranslations = true;
};

// What an export in options looks up: TMX and the glossaries their own application's
// translations always (a memory or glossary of source texts alone is of no use); JSON every
// application's and CSV its own application's with WithTranslations; the found string's own
// application's for the languages of Show; otherwise none.
Lookup LookupFor(const Options& options);

// A CSV field (RFC 4180: quoted where needed): control characters other than tab and line ends,
// DEL and C1 as U+FFFD; spreadsheet: as Options::Bom says, never a formula or a value.
std::string CsvField(const std::string& text, bool spreadsheet);
// A language code as a language tag (TMX, TBX, BCP 47): "pt_PT" is "pt-PT", a gettext script
// modifier a script subtag ("sr@latin" is "sr-Latn").
std::string LanguageTag(std::string code);

// A TSV field, safe for a terminal: backslash, tab, line feed and carriage return written \\, \t,
// \n and \r, other control characters (C0, DEL, C1) as \u001B and the like, bytes that are not
// UTF-8 as U+FFFD (Text::EscapeControls).
std::string TsvField(const std::string& text);
// A JSON string literal, quotes included; control characters (DEL and C1 too) as JSON escapes,
// bytes that are not UTF-8 as U+FFFD.
std::string JsonString(const std::string& text);

// Where the translations of the found string at an index come from, asked for as each row is
// written, so that an export never holds them all.
using TranslationSource = std::function<std::vector<Tuple>(std::size_t index)>;

// The translations an export of found (which must outlive the source) writes, from apps (the
// catalogue as it stands: TranslatedApps::Snapshot): JSON every application's (a full lookup per
// row), CSV, TMX and the glossaries the found string's own application's (a lookup in that
// catalogue only), TSV none; search language first, then ascending codes. progress, when given, is
// told each index asked for (CSV without Show asks for each twice).
TranslationSource TranslationsFrom(const TranslatedApps& apps, const std::vector<Tuple>& found,
                                   Format format, const std::string& searchLang,
                                   const std::function<void(std::size_t index)>& progress = {});
// The same, from a snapshot, which the source holds.
TranslationSource TranslationsFrom(std::shared_ptr<const CatalogueSnapshot> catalogue,
                                   const std::vector<Tuple>& found, Format format,
                                   const std::string& searchLang,
                                   const std::function<void(std::size_t index)>& progress = {});
// The same with the lookup named.
TranslationSource TranslationsFrom(std::shared_ptr<const CatalogueSnapshot> catalogue,
                                   const std::vector<Tuple>& found, Lookup lookup,
                                   const std::string& searchLang,
                                   const std::function<void(std::size_t index)>& progress = {});

// The format named "tsv", "json", "csv", "tmx", "tbx" or "csv-glossary" (letter case ignored);
// false for another name.
bool ParseFormat(const std::string& name, Format& format);

// Writes the found strings, each with its translations, in the format. TSV: lang, app, context,
// key, value per line, as the command line prints them, translations left out. JSON: one object per
// found string (lang, app, context, key, value, file, note and, where there are translations,
// "translations": objects of lang, app, value, file; file and note only where not empty). CSV (RFC
// 4180, CRLF line ends, fields quoted where needed): a heading row, then one row per found string:
// lang, app, context, key, value, file, then one column per language of the translations (ascending
// codes) holding the found string's own application's translation. TMX: one <tu> per found string
// (its note as <note>, application, context, key and file as <prop>), with a <tuv> for the search
// language and one per other language that its own application translates it to. Texts are written
// as valid UTF-8. CSV writes control characters other than tab and line ends, DEL and C1 as U+FFFD;
// TMX escapes through XmlText, where characters XML cannot hold become U+FFFD (shown, rather than
// silently left out). Show adds its columns (see Options). TBX and CSV glossaries: the glossary
// of the found strings (GlossaryExport::FromFound), written by GlossaryExport.
void Write(std::ostream& out, const std::vector<Tuple>& found,
           const TranslationSource& translationsOf, const Options& options);
// The same over rows whose translations are at hand.
void Write(std::ostream& out, const std::vector<Row>& rows, const Options& options);

}  // namespace ResultsExport

}  // namespace verbarium
