/*
 * Turns found tuples and their translations into TSV, JSON, CSV, TMX or a glossary. Write picks
 * the writer by Options::Kind, and the writers here walk found in order, asking a
 * TranslationSource for the translations of string i when they reach it, so that they need not all
 * be held at once. LookupFor says how wide that source has to look for the given options, and
 * TranslationsFrom builds it over a catalogue snapshot. Tuples are read by position through
 * text(), and each format then applies its own escaping: CsvField, TsvField, JsonString or the XML
 * helpers.
 */
#include "catalogue/views/ResultsExport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/views/GlossaryExport.h"
#include "catalogue/views/LanguageSettings.h"
#include "platform/Text.h"
#include "platform/XmlText.h"

namespace verbarium::ResultsExport {

namespace {

// The positions are 0 language, 1 context, 2 key, 3 value, 4 application, 5 file and 6 note. A
// tuple may be shorter: a field past its end reads as empty, so the writers test for an empty text
// and not for the tuple's length.
std::string text(const Tuple& t, std::int64_t i) {
    return i < t.Count() ? Text::Sanitize(t[i].StringValue()) : std::string();
}

// CSV has no escapes: control characters other than tab and line ends, DEL and the C1 controls,
// which a terminal or a spreadsheet would act on or show as nothing, become U+FFFD.
std::string csvText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            out += "\xEF\xBF\xBD";
        } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
            // In UTF-8 the C1 controls U+0080 to U+009F are C2 followed by 80 to 9F. The second
            // byte is skipped as well, so the pair becomes one U+FFFD; C2 A0, the no-break space,
            // is kept.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A spreadsheet takes a cell that begins with one of these for a formula (a tab or carriage
// return first is dropped and the rest read as one); a leading apostrophe makes it text.
bool startsFormula(const std::string& s) {
    return !s.empty() && std::string_view("=+-@\t\r").find(s[0]) != std::string_view::npos;
}

// A spreadsheet also turns a text that looks like a number, a date, a time, a percentage or a
// truth value into that value ("007" into 7, "1/2" into the 2nd of January, "12:30" into a time,
// "(1)" into -1). Such texts are short: at most this long.
constexpr std::size_t kValueLike = 64;

// True when the text is made of the listed characters alone and has at least one digit. "1/2" and
// "1e5" pass, "v2" fails at the 'v', and "..." fails for want of a digit.
bool readAsValue(std::string_view s) {
    if (s.empty() || s.size() > kValueLike)
        return false;
    if (Text::Equals(s, "true") || Text::Equals(s, "false"))
        return true;
    bool digit = false;
    for (const char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (std::string_view(" .,:/-+%()eE$").find(c) == std::string_view::npos)
            return false;
    }
    return digit;
}

// A cell that a spreadsheet shows as the text it is: a formula that is one string literal.
std::string asTextFormula(const std::string& s) {
    // "007" becomes ="007" here, and CsvField then quotes that as "=""007""" because it holds
    // quotes.
    std::string out = "=\"";
    for (const char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// The order of the steps matters. Controls are replaced first, so the tests see the text that will
// be written, and the quoting comes last because asTextFormula adds quotes that must be doubled in
// their turn. The formula test precedes the value test: "-5" would pass both and gets the
// apostrophe. Without spreadsheet the text is only cleaned of controls and quoted where needed.
std::string CsvField(const std::string& raw, bool spreadsheet) {
    std::string s = csvText(raw);
    if (spreadsheet && startsFormula(s))
        s.insert(0, 1, '\'');
    else if (spreadsheet && readAsValue(s))
        s = asTextFormula(s);
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {

std::string xmlText(const std::string& s) {
    return XmlText::Escape(s);
}

std::string xmlAttribute(const std::string& s) {
    return XmlText::Escape(s, XmlText::Context::Attribute);
}

std::string languageTag(const std::string& code) {
    return LanguageTag(code);
}

// The memory's source language: the search language's tag, or "*all*" (any language) for a
// search of every language or of none, which no tag names.
std::string sourceLanguage(const std::string& code) {
    if (code.empty() || code == "*" || !LanguageCodes::IsCode(code))
        return "*all*";
    return languageTag(code);
}

// The translations of a found string by its own application into the other languages, one per
// language, in ascending codes.
std::map<std::string, const Tuple*> ownTranslations(const Tuple& found,
                                                    const std::vector<Tuple>& translations) {
    // The map points into translations, so that vector must outlive it and stay unchanged; the
    // writers hold it in a local beside the map.
    std::map<std::string, const Tuple*> byLang;
    const std::string app = text(found, 4);
    const std::string lang = text(found, 0);
    for (const Tuple& t : translations) {
        // emplace keeps the first entry for a code, so where an application has several
        // translations into one language, the order of translations decides which is used.
        if (text(t, 4) == app && !Text::Equals(text(t, 0), lang))
            byLang.emplace(text(t, 0), &t);
    }
    return byLang;
}

// The found string's own application's translation into lang (a language of Options::Show), or
// nothing; the found string's value where lang is its own language.
std::optional<std::string> shownValue(const Tuple& found,
                                      const std::map<std::string, const Tuple*>& own,
                                      const std::string& lang) {
    // ownTranslations leaves out the found string's own language, so its value has to come from
    // the tuple itself.
    if (Text::Equals(text(found, 0), lang))
        return text(found, 3);
    if (const auto at = own.find(lang); at != own.end())
        return text(*at->second, 3);
    // The map is keyed by exact spelling, which the lookup above tried first; this pass accepts a
    // code that Text::Equals takes as the same though its bytes differ. An existing but empty
    // translation comes back as an empty text, which is not the same as nullopt: JSON writes ""
    // for one and null for the other.
    for (const auto& [code, t] : own) {
        if (Text::Equals(code, lang))
            return text(*t, 3);
    }
    return std::nullopt;
}

void writeJson(std::ostream& out, const std::vector<Tuple>& found,
               const TranslationSource& translationsOf, const std::vector<std::string>& show,
               bool withTranslations) {
    out << '[';
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Tuple& f = found[i];
        // Asked for once per found string, whether or not this row goes on to use the answer, so a
        // source that reports progress is called for each row.
        const std::vector<Tuple> translations = translationsOf(i);
        out << (i ? ",\n " : "") << "{\"lang\":" << JsonString(text(f, 0))
            << ",\"app\":" << JsonString(text(f, 4)) << ",\"context\":" << JsonString(text(f, 1))
            << ",\"key\":" << JsonString(text(f, 2)) << ",\"value\":" << JsonString(text(f, 3));
        if (!text(f, 5).empty())
            out << ",\"file\":" << JsonString(text(f, 5));
        if (!text(f, 6).empty())
            out << ",\"note\":" << JsonString(text(f, 6));
        // "show" has a member for each language asked for, in the order asked, with null where the
        // application has no translation. A reader can so rely on the keys being there, unlike
        // "file", "note" and "translations", which are left out when there is nothing to say.
        if (!show.empty()) {
            const auto own = ownTranslations(f, translations);
            out << ",\"show\":{";
            for (std::size_t l = 0; l < show.size(); ++l) {
                const std::optional<std::string> value = shownValue(f, own, show[l]);
                out << (l ? "," : "") << JsonString(show[l]) << ':'
                    << (value ? JsonString(*value) : std::string("null"));
            }
            out << '}';
        }
        if (!translations.empty() && withTranslations) {
            out << ",\"translations\":[";
            bool first = true;
            // This lists whatever the source returned, other applications' translations included,
            // while "show" above is limited to the found string's own application.
            for (const Tuple& t : translations) {
                out << (first ? "" : ",") << "{\"lang\":" << JsonString(text(t, 0))
                    << ",\"app\":" << JsonString(text(t, 4))
                    << ",\"value\":" << JsonString(text(t, 3));
                if (!text(t, 5).empty())
                    out << ",\"file\":" << JsonString(text(t, 5));
                out << '}';
                first = false;
            }
            out << ']';
        }
        out << '}';
    }
    out << "]\n";
}

// CSV needs its columns before its rows: the translations are asked for twice rather than held.
void writeCsv(std::ostream& out, const std::vector<Tuple>& found,
              const TranslationSource& translationsOf, const Options& options) {
    if (options.Bom)
        out << "\xEF\xBB\xBF";
    // The languages shown, else every language of the translations.
    std::vector<std::string> langs = options.Show;
    // With Show given this first pass is skipped and the source is called once per string.
    // Otherwise it is called twice, with the index starting again from 0, and both passes must get
    // the same answers, or a language seen only in the second would have no column.
    if (langs.empty()) {
        for (std::size_t i = 0; i < found.size(); ++i) {
            const std::vector<Tuple> translations = translationsOf(i);
            for (const auto& [lang, t] : ownTranslations(found[i], translations)) {
                if (std::find(langs.begin(), langs.end(), lang) == langs.end())
                    langs.push_back(lang);
            }
        }
        // Sorting makes the column order independent of the order in which the found strings
        // brought up their languages.
        std::sort(langs.begin(), langs.end(), [](const std::string& a, const std::string& b) {
            return Text::Fold(a) < Text::Fold(b);
        });
    }
    out << "lang,app,context,key,value,file";
    const bool sheet = options.Bom;
    for (const std::string& l : langs)
        out << ',' << CsvField(l, sheet);
    out << "\r\n";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Tuple& f = found[i];
        const std::vector<Tuple> translations = translationsOf(i);
        out << CsvField(text(f, 0), sheet) << ',' << CsvField(text(f, 4), sheet) << ','
            << CsvField(text(f, 1), sheet) << ',' << CsvField(text(f, 2), sheet) << ','
            << CsvField(text(f, 3), sheet) << ',' << CsvField(text(f, 5), sheet);
        const auto own = ownTranslations(f, translations);
        // Each row writes a field for every column, empty where there is no translation, so rows
        // keep the width of the header. If one string is in English with a German translation and
        // another is in German with an English one, the columns are de and en, and each string's
        // own value is repeated under its own language.
        for (const std::string& l : langs) {
            const std::optional<std::string> value = shownValue(f, own, l);
            out << ',' << (value ? CsvField(*value, sheet) : std::string());
        }
        out << "\r\n";
    }
}

void writeTmx(std::ostream& out, const std::vector<Tuple>& found,
              const TranslationSource& translationsOf, const Options& options) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"
        << "<tmx version=\"1.4\">\n"
        << "  <header creationtool=\"Verbarium\" creationtoolversion=\""
        << xmlAttribute(options.ToolVersion) << "\" segtype=\"paragraph\" o-tmf=\"Verbarium\" "
        << "adminlang=\"en\" srclang=\"" << xmlAttribute(sourceLanguage(options.SearchLang))
        << "\" datatype=\"plaintext\"/>\n"
        << "  <body>\n";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Tuple& f = found[i];
        const std::vector<Tuple> translations = translationsOf(i);
        out << "    <tu>\n";
        const std::pair<const char*, std::string> props[] = {{"x-application", text(f, 4)},
                                                             {"x-context", text(f, 1)},
                                                             {"x-key", text(f, 2)},
                                                             {"x-file", text(f, 5)}};
        // What the file says of the string for translators, which CAT tools show beside it.
        if (const std::string note = text(f, 6); !note.empty())
            out << "      <note>" << xmlText(note) << "</note>\n";
        // Properties without a value are left out, so a string without a file has no "x-file".
        for (const auto& [type, value] : props) {
            if (!value.empty())
                out << "      <prop type=\"" << type << "\">" << xmlText(value) << "</prop>\n";
        }
        // TMX wants a unit's notes and properties ahead of its first tuv, so the variants are
        // written after both.
        auto tuv = [&](const std::string& lang, const std::string& value) {
            out << "      <tuv xml:lang=\"" << xmlAttribute(languageTag(lang)) << "\"><seg>"
                << xmlText(value) << "</seg></tuv>\n";
        };
        // The found string comes first, then its application's translations in ascending codes.
        // Other applications' translations are filtered out even if the source returns them.
        tuv(text(f, 0), text(f, 3));
        for (const auto& [lang, t] : ownTranslations(f, translations))
            tuv(lang, text(*t, 3));
        out << "    </tu>\n";
    }
    out << "  </body>\n</tmx>\n";
}

}  // namespace

std::string LanguageTag(std::string code) {
    // Gettext writes a script as a modifier ("sr@latin"); a tag writes it as a subtag.
    const std::pair<std::string_view, std::string_view> scripts[] = {{"@latin", "-Latn"},
                                                                     {"@cyrillic", "-Cyrl"}};
    for (const auto& [modifier, subtag] : scripts) {
        // The modifier is matched at the end of the code only, and something must stand before it:
        // "sr@latin" becomes "sr-Latn", while a bare "@latin" is not treated as a script.
        if (code.size() > modifier.size() &&
            Text::Equals(std::string_view(code).substr(code.size() - modifier.size()), modifier))
            code.replace(code.size() - modifier.size(), modifier.size(), subtag);
    }
    // These come after the scripts, whose modifiers are recognised by their '@'. "pt_BR" becomes
    // "pt-BR", and a modifier that is no script is kept as a subtag: "ca_ES@valencia" gives
    // "ca-ES-valencia".
    std::replace(code.begin(), code.end(), '_', '-');
    std::replace(code.begin(), code.end(), '@', '-');
    return code;
}

// Gives the narrowest lookup that still fills what Write will put out for these options. TMX and
// the glossaries need the application's own translations whatever the flags say. JSON with
// translations lists those of other applications too, hence All, whereas CSV has columns for the
// own ones only. In the remaining cases just the Show languages can call for a lookup, and with
// none of them None spares the work.
Lookup LookupFor(const Options& options) {
    const bool withTranslations = options.WithTranslations;
    switch (options.Kind) {
        case Format::Tmx:
        case Format::Tbx:
        case Format::CsvGlossary:
            return Lookup::Own;
        case Format::Json:
            if (withTranslations)
                return Lookup::All;
            break;
        case Format::Csv:
            if (withTranslations)
                return Lookup::Own;
            break;
        case Format::Tsv:
            break;
    }
    return options.Show.empty() ? Lookup::None : Lookup::Own;
}

// A backslash followed by the letter n in the text comes out as \\n, with two backslashes, and so
// stays distinct from an escaped line end.
std::string TsvField(const std::string& text) {
    // Backslashes are doubled apart from the rest, so that every backslash the escaping of control
    // characters writes begins an escape.
    std::string out;
    out.reserve(text.size());
    const std::string_view all(text);
    for (std::size_t from = 0;;) {
        const std::size_t at = all.find('\\', from);
        // When no backslash is left, at is npos and the length is huge; substr cuts it to the end
        // of the text. An empty text takes this path at once and gives an empty field.
        out += Text::EscapeControls(all.substr(from, at - from));
        if (at == std::string_view::npos)
            return out;
        out += "\\\\";
        from = at + 1;
    }
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // JSON is UTF-8; a resource file's bytes need not be.
    const std::string valid = Text::Sanitize(text);
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto c = static_cast<unsigned char>(valid[i]);
        // DEL and the C1 controls are valid JSON as they are, but a terminal acts on them.
        if (c == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(valid[++i]));
            out += buf;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    // Bytes of longer UTF-8 sequences pass through one at a time and so stay
                    // together unchanged.
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

TranslationSource TranslationsFrom(const TranslatedApps& apps, const std::vector<Tuple>& found,
                                   Format format, const std::string& searchLang,
                                   const std::function<void(std::size_t index)>& progress) {
    return TranslationsFrom(apps.Snapshot(), found, format, searchLang, progress);
}

TranslationSource TranslationsFrom(std::shared_ptr<const CatalogueSnapshot> catalogue,
                                   const std::vector<Tuple>& found, Format format,
                                   const std::string& searchLang,
                                   const std::function<void(std::size_t index)>& progress) {
    // Chosen by the format alone, without Options. TSV gets None, so a caller that wants Show
    // columns there needs the overload taking a Lookup, with the answer of LookupFor.
    const Lookup lookup = format == Format::Json  ? Lookup::All
                          : format == Format::Tsv ? Lookup::None
                                                  : Lookup::Own;
    return TranslationsFrom(std::move(catalogue), found, lookup, searchLang, progress);
}

TranslationSource TranslationsFrom(std::shared_ptr<const CatalogueSnapshot> catalogue,
                                   const std::vector<Tuple>& found, Lookup lookup,
                                   const std::string& searchLang,
                                   const std::function<void(std::size_t index)>& progress) {
    // The function returned shares ownership of the snapshot, so later calls read the same
    // catalogue, but it refers to found: that vector must outlive the function and keep its order,
    // and i must be within it. progress may be empty; otherwise it runs before the lookup, on
    // every call, so a writer making two passes reports an index twice.
    return [catalogue, &found, lookup, searchLang, progress](std::size_t i) {
        if (progress)
            progress(i);
        std::vector<Tuple> translations;
        if (lookup == Lookup::All)
            translations = catalogue->GetTranslations(found[i]);
        else if (lookup == Lookup::Own)
            translations = catalogue->GetOwnTranslations(found[i]);
        // The order set here reaches the output: JSON lists translations in it, and
        // ownTranslations keeps the first of several for one language.
        LanguageSettings::SortTranslations(translations, searchLang);
        return translations;
    };
}

// format is set only on success; for an unknown name it keeps the caller's value.
bool ParseFormat(const std::string& name, Format& format) {
    const std::pair<const char*, Format> names[] = {
        {"tsv", Format::Tsv}, {"json", Format::Json}, {"csv", Format::Csv},
        {"tmx", Format::Tmx}, {"tbx", Format::Tbx},   {"csv-glossary", Format::CsvGlossary}};
    for (const auto& [n, f] : names) {
        if (Text::Equals(name, n)) {
            format = f;
            return true;
        }
    }
    return false;
}

// The output goes to the stream piece by piece and nothing here tests the stream's state, so a
// caller who must know of a failed write checks it afterwards.
void Write(std::ostream& out, const std::vector<Tuple>& found,
           const TranslationSource& translationsOf, const Options& options) {
    switch (options.Kind) {
        case Format::Tsv:
            for (std::size_t i = 0; i < found.size(); ++i) {
                const Tuple& f = found[i];
                out << TsvField(text(f, 0)) << '\t' << TsvField(text(f, 4)) << '\t'
                    << TsvField(text(f, 1)) << '\t' << TsvField(text(f, 2)) << '\t'
                    << TsvField(text(f, 3));
                // The source is called only when there are languages to show, so plain TSV makes
                // no lookup. A missing translation leaves an empty field and the columns keep
                // their places; there is no header line to name them.
                if (!options.Show.empty()) {
                    const std::vector<Tuple> translations = translationsOf(i);
                    const auto own = ownTranslations(f, translations);
                    for (const std::string& l : options.Show)
                        out << '\t' << TsvField(shownValue(f, own, l).value_or(std::string()));
                }
                out << '\n';
            }
            return;
        case Format::Json:
            writeJson(out, found, translationsOf, options.Show, options.WithTranslations);
            return;
        case Format::Csv:
            writeCsv(out, found, translationsOf, options);
            return;
        case Format::Tmx:
            // Show plays no part in TMX: the unit takes all of the application's own translations
            // that the source returns.
            writeTmx(out, found, translationsOf, options);
            return;
        case Format::Tbx:
        case Format::CsvGlossary: {
            const GlossaryExport::Glossary glossary =
                GlossaryExport::FromFound(found, translationsOf, options.SearchLang);
            if (options.Kind == Format::Tbx) {
                GlossaryExport::WriteTbx(out, glossary, {options.Show, options.ToolVersion});
            } else {
                // The CSV glossary is given a single target language, the first of Show or else
                // the one CsvTargetLang picks from the glossary; TBX above is given the whole of
                // Show.
                GlossaryExport::WriteCsv(out, glossary,
                                         options.Show.empty()
                                             ? GlossaryExport::CsvTargetLang(glossary)
                                             : options.Show.front(),
                                         options.Bom);
            }
            return;
        }
    }
}

// For rows that already hold their translations. found is filled in the order of rows, so index i
// means the same string in both, and the source handed on copies out the stored translations
// without sorting them. It refers to rows, which is enough because it is used only during this
// call.
void Write(std::ostream& out, const std::vector<Row>& rows, const Options& options) {
    std::vector<Tuple> found;
    found.reserve(rows.size());
    for (const Row& r : rows)
        found.push_back(r.Found);
    Write(
        out, found, [&rows](std::size_t i) { return rows[i].Translations; }, options);
}

}  // namespace verbarium::ResultsExport
