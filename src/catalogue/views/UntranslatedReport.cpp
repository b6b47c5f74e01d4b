/*
 * Walks the catalogues of a snapshot one at a time and compares each source string with its
 * translation in one language, collecting those left unchanged or missing. Make groups the source
 * tables by catalogue, finds the target tables and the languages to compare with, then looks each
 * key up in the tables of the same context. A filled translation is judged by HasLetters and
 * SourceWording, a blank one by whether another language has the string. An empty target language,
 * or one equal to the search language, gives an empty report.
 */
#include "catalogue/views/UntranslatedReport.h"

#include <cstring>

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/search/SourceWording.h"
#include "catalogue/views/LanguageTables.h"
#include "catalogue/views/TranslationMemory.h"
#include "platform/SearchText.h"
#include "platform/Text.h"

namespace verbarium::UntranslatedReport {

namespace {

// Where the placeholder beginning with the "%" at position at ends: its flags, width, precision,
// position ("1$") and length modifiers, then its conversion (a letter or "@").
std::size_t placeholderEnd(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    // strchr also finds the zero that ends its set, so a zero byte in the text needs its own test
    // to stop the scan. In "%1$@" the loop passes "1$" and stops at the "@", which is then counted
    // as the conversion.
    while (i < text.size() && std::strchr("0123456789$#+-. '*lhqLzjtI", text[i]) && text[i] != 0)
        ++i;
    return i < text.size() ? i + 1 : i;
}

// A catalogue's languages that tell a string was meant to be translated.
struct OtherLanguage {
    const Dictionary* Tables;
};

}  // namespace

// Returns at the first letter outside a placeholder: "%d files" is true at the "f", while "100%"
// and "%ld" run to the end and are false.
bool HasLetters(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 1 < text.size() && text[i + 1] == '%') {
                i += 2;
                continue;
            }
            i = placeholderEnd(text, i);
            continue;
        }
        if (c < 0x80) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                return true;
            ++i;
            continue;
        }
        // DecodeAt has to move i past the character, as this branch has no step of its own.
        const char32_t point = Text::DecodeAt(text, i);
        if (SearchText::IsWordCharacter(point))
            return true;
    }
    return false;
}

const char* KindName(Kind kind) {
    return kind == Kind::Unchanged ? "unchanged" : "missing";
}

Report Make(const CatalogueSnapshot& snapshot, const Query& query, const std::atomic<bool>* stop) {
    Report report;
    const std::string searchCode = LanguageCodes::Normalise(query.SearchCode);
    const std::string lang = LanguageCodes::Normalise(query.Lang);
    if (lang.empty() || Text::Equals(lang, searchCode))
        return report;
    const std::vector<SearchIndex::Source> sources = snapshot.SearchSources(searchCode);
    const OrderedDictionary& apps = *snapshot.Held().apps;
    const LanguageFilter filter = snapshot.Filter();
    for (std::size_t first = 0; first < sources.size();) {
        // The tables of one catalogue follow each other.
        std::size_t end = first + 1;
        while (end < sources.size() &&
               sources[end].app.StringValue() == sources[first].app.StringValue())
            ++end;
        const std::size_t begin = first;
        first = end;
        // The flag is looked at once per catalogue, so a stopped report holds whole catalogues
        // only.
        if (stop && stop->load(std::memory_order_relaxed)) {
            report.Stopped = true;
            break;
        }
        const std::string name = sources[begin].app.StringValue();
        const Value* found = apps.Find(sources[begin].app);
        const AppTranslations* app = found ? found->PeekObject<AppTranslations>() : nullptr;
        if (!app || !query.Apps.Shows(name))
            continue;
        const Dictionary* targets = LanguageTables::Of(*app, lang);
        if (!targets) {
            report.WithoutLanguage.push_back(name);
            continue;
        }
        const std::string_view targetCode = LanguageTables::CodeOf(*app, lang);
        std::vector<OtherLanguage> others;
        const Dictionary& langs = *app->perLang;
        for (std::size_t i = 0; i < langs.Count(); ++i) {
            const Value& code = langs.KeyAt(i);
            if (!code.IsString() || Text::Equals(code.StringRef(), targetCode) ||
                !filter.TakesPart(code, langs))
                continue;
            // A language that supplied source tables of this catalogue says nothing about whether
            // a string was meant to be translated, so it does not join the others.
            bool searched = false;
            for (std::size_t s = begin; s < end && !searched; ++s)
                searched = Text::Equals(sources[s].code.StringValue(), code.StringRef());
            if (!searched)
                others.push_back({langs.ValueAt(i).PeekDictionary()});
        }

        App out;
        out.Name = name;
        for (std::size_t s = begin; s < end; ++s) {
            const Translations* table = sources[s].table.get();
            if (!table || !table->perKey)
                continue;
            const std::string context = sources[s].context.StringValue();
            // Without a target table of this context, value stays empty below and every string of
            // the table is judged as a missing one.
            const Translations* target = LanguageTables::Named(targets, context);
            if (target)
                target->PrepareKeySearch();
            std::vector<const Translations*> otherTables;
            for (const OtherLanguage& other : others) {
                if (const Translations* t = LanguageTables::Named(other.Tables, context)) {
                    t->PrepareKeySearch();
                    otherTables.push_back(t);
                }
            }
            const TextTable& from = *table->perKey;
            for (std::size_t e = 0; e < from.Count(); ++e) {
                const std::string_view key = from.KeyAt(e);
                const std::string_view source = TranslationMemory::SourceText(from.ValueAt(e), key);
                if (TranslationMemory::Blank(source))
                    continue;
                // Counted before the text is looked at for letters, so "%d" adds to Strings
                // although it can never add to Unchanged.
                ++out.Strings;
                std::string_view value;
                if (target) {
                    if (const auto at = target->KeyMatch(key))
                        value = target->perKey->ValueAt(*at);
                }
                Kind kind;
                if (!TranslationMemory::Blank(value)) {
                    if (!HasLetters(source) || !SourceWording::Same(value, source))
                        continue;
                    kind = Kind::Unchanged;
                    ++out.Unchanged;
                } else {
                    // With no French entry, "Save" counts as missing when the German table has a
                    // value for it, and is passed over when no other language has one.
                    bool elsewhere = false;
                    for (const Translations* t : otherTables) {
                        const auto at = t->KeyMatch(key);
                        if (at && !TranslationMemory::Blank(t->perKey->ValueAt(*at))) {
                            elsewhere = true;
                            break;
                        }
                    }
                    if (!elsewhere)
                        continue;
                    kind = Kind::Missing;
                    ++out.Missing;
                }
                const Translations::ShownKey shown =
                    Translations::Shown(context, key, table->FileOf(e).StringValue());
                // The views point into the snapshot's tables, so the entry takes copies that
                // outlive it.
                out.Entries.push_back({kind, std::string(shown.Context), std::string(shown.Key),
                                       std::string(source), std::string(value)});
            }
        }
        // A catalogue with nothing to report leaves no App behind, and its Strings count goes with
        // it.
        if (!out.Entries.empty())
            report.Apps.push_back(std::move(out));
    }
    return report;
}

}  // namespace verbarium::UntranslatedReport
