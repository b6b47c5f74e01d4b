/*
 * Turns translated strings into glossaries, and glossaries into TBX or CSV text. The From
 * functions feed source texts and translations to a GlossaryMaker, which finds or creates one
 * EntryMaker per source term; that one merges equal terms and collects the application names.
 * Finish then sorts an entry's terms into runs of one language, the source language first. The
 * writers and CsvTargetLang walk these runs without sorting again, so a glossary built by other
 * means needs the same order.
 */
#include "catalogue/views/GlossaryExport.h"

#include <algorithm>
#include <map>
#include <utility>

#include "catalogue/language/LanguageCodes.h"
#include "catalogue/search/SourceWording.h"
#include "catalogue/views/TranslationMemory.h"
#include "platform/Text.h"
#include "platform/XmlText.h"

namespace verbarium::GlossaryExport {

namespace {

// Gives an empty string for a tuple too short to have the column. The columns read below are 0 for
// the language, 2 for the key, 3 for the value and 4 for the application.
std::string field(const Tuple& t, std::int64_t i) {
    return i < t.Count() ? t[i].StringValue() : std::string();
}

bool sameLang(std::string_view a, std::string_view b) {
    return Text::Equals(a, b);
}

// Puts an entry's terms together as they are added: one per language and term, each application
// once.
class EntryMaker {
  public:
    explicit EntryMaker(std::string source) { mEntry.Source = std::move(source); }

    // Adds text (as written; its term is taken) used by app (none when empty).
    void Add(const std::string& lang, std::string_view text, const std::string& app) {
        // A text that leaves no term is dropped here, so callers can pass blank translations
        // without testing them.
        std::string term = Term(text);
        if (term.empty())
            return;
        // emplace changes nothing when the key exists, so the size offered counts only for a new
        // term, where it is the very index the push_back fills. "Sichern" used by A and then
        // "Sichern…" used by B thus end as one term with the applications A and B. The key holds
        // its own copy of term, which is why term can be moved afterwards.
        const auto [at, added] =
            mIndex.emplace(std::make_pair(Text::Fold(lang), term), mEntry.Terms.size());
        if (added)
            mEntry.Terms.push_back({lang, std::move(term), {}});
        // Taken only after the push_back, which may move the elements. An empty name adds no
        // application but still leaves the term in place.
        std::vector<std::string>& apps = mEntry.Terms[at->second].Apps;
        if (!app.empty() && std::find(apps.begin(), apps.end(), app) == apps.end())
            apps.push_back(app);
    }

    // The entry: the source language first, then ascending codes; within a language the term of
    // most applications first, ties in the order added.
    Entry Finish(const std::string& sourceLang) && {
        // The empty rank sorts before any text starting with "~", so the source language leads
        // whatever its code. With the source "en", terms in "de", "en" and "fr" rank as "~de", ""
        // and "~fr" and come out as en, de, fr.
        const auto rank = [&](const TranslationVariant& v) {
            return sameLang(v.Lang, sourceLang) ? std::string() : "~" + Text::Fold(v.Lang);
        };
        // Stability keeps terms with equally many applications in the order added. The sort makes
        // the positions in mIndex stale, so nothing may be added afterwards; Finish can therefore
        // be called only on an rvalue.
        std::stable_sort(mEntry.Terms.begin(), mEntry.Terms.end(),
                         [&](const TranslationVariant& a, const TranslationVariant& b) {
                             const std::string ra = rank(a);
                             const std::string rb = rank(b);
                             if (ra != rb)
                                 return ra < rb;
                             return a.Apps.size() > b.Apps.size();
                         });
        return std::move(mEntry);
    }

  private:
    Entry mEntry;
    std::map<std::pair<std::string, std::string>, std::size_t> mIndex;
};

// Entries by source term, in the order first met.
class GlossaryMaker {
  public:
    explicit GlossaryMaker(std::string sourceLang) : mSourceLang(std::move(sourceLang)) {}

    // The entry of the source text's wording, made when first met; null for a blank text.
    EntryMaker* Of(std::string_view sourceText) {
        std::string term = Term(sourceText);
        if (term.empty())
            return nullptr;
        // The pointer returned below leads into mMakers and lasts only until a later call adds an
        // entry, since the vector may reallocate. Callers finish with one entry before they ask
        // for the next.
        const auto [at, added] = mIndex.emplace(term, mMakers.size());
        if (added)
            mMakers.emplace_back(std::move(term));
        return &mMakers[at->second];
    }

    Glossary Finish() && {
        Glossary glossary;
        glossary.SourceLang = mSourceLang;
        glossary.Entries.reserve(mMakers.size());
        for (EntryMaker& m : mMakers)
            glossary.Entries.push_back(std::move(m).Finish(mSourceLang));
        return glossary;
    }

  private:
    std::string mSourceLang;
    std::vector<EntryMaker> mMakers;
    // Gives the position of each source term in mMakers. The vector keeps the order first met,
    // which the sorted map alone would lose.
    std::map<std::string, std::size_t> mIndex;
};

// The languages of a glossary's terms, besides its source language, in ascending codes.
std::vector<std::string> targetLangs(const Glossary& glossary) {
    // Keyed by the folded code, the map drops duplicates and sorts in one go. emplace keeps the
    // first spelling, so "pt_BR" followed by "PT_br" yields just "pt_BR".
    std::map<std::string, std::string> byFolded;
    for (const Entry& e : glossary.Entries) {
        for (const TranslationVariant& t : e.Terms) {
            if (!sameLang(t.Lang, glossary.SourceLang))
                byFolded.emplace(Text::Fold(t.Lang), t.Lang);
        }
    }
    std::vector<std::string> langs;
    for (auto& [folded, lang] : byFolded)
        langs.push_back(std::move(lang));
    return langs;
}

// The source language gets no special treatment here, so WriteTbx tests for it separately.
bool wanted(const std::vector<std::string>& langs, const std::string& lang) {
    return langs.empty() || std::any_of(langs.begin(), langs.end(),
                                        [&](const std::string& l) { return sameLang(l, lang); });
}

std::string xml(const std::string& text) {
    return XmlText::Escape(text);
}

std::string xmlAttribute(const std::string& text) {
    return XmlText::Escape(text, XmlText::Context::Attribute);
}

void writeTig(std::ostream& out, const TranslationVariant& term) {
    out << "          <tig>\n            <term>" << xml(term.Value) << "</term>\n";
    // A term without applications gets no note at all; one used by A and B gets "Applications: A,
    // B".
    if (!term.Apps.empty()) {
        std::string apps;
        for (const std::string& app : term.Apps)
            apps += (apps.empty() ? "" : ", ") + app;
        out << "            <note>" << (term.Apps.size() == 1 ? "Application: " : "Applications: ")
            << xml(apps) << "</note>\n";
    }
    out << "          </tig>\n";
}

}  // namespace

// Source texts and translations both pass through here, so texts are grouped by exactly what the
// writers put out.
std::string Term(std::string_view text) {
    return SourceWording::Of(Text::Sanitize(text));
}

Glossary FromFound(const std::vector<Tuple>& found,
                   const ResultsExport::TranslationSource& translationsOf,
                   const std::string& searchLang) {
    // A search of every language has no language of its own: the first found string's is taken.
    const std::string sourceLang =
        LanguageCodes::IsCode(searchLang) || found.empty() ? searchLang : field(found.front(), 0);
    GlossaryMaker maker(sourceLang);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Tuple& f = found[i];
        const std::string value = field(f, 3);
        const std::string_view source = TranslationMemory::SourceText(value, field(f, 2));
        EntryMaker* entry = maker.Of(source);
        if (!entry)
            continue;
        const std::string app = field(f, 4);
        const std::string lang = field(f, 0);
        entry->Add(sourceLang, source, app);
        // The found string's own application's translations only (another application's string
        // of the same key need not mean the same), and none into the source language, whose term
        // the entry is.
        for (const Tuple& t : translationsOf(i)) {
            // The found string's own language is tested besides the source language, because the
            // two can differ when a search covers every language.
            const std::string tLang = field(t, 0);
            if (field(t, 4) == app && !sameLang(tLang, lang) && !sameLang(tLang, sourceLang))
                entry->Add(tLang, field(t, 3), app);
        }
    }
    return std::move(maker).Finish();
}

Glossary FromRows(const std::vector<ResultsExport::Row>& rows, const std::string& searchLang) {
    std::vector<Tuple> found;
    found.reserve(rows.size());
    // found keeps the order of rows, so the index handed to the callback below picks the
    // translations of the same row.
    for (const ResultsExport::Row& r : rows)
        found.push_back(r.Found);
    return FromFound(
        found, [&rows](std::size_t i) { return rows[i].Translations; }, searchLang);
}

Glossary FromWordingGroup(std::string_view source, const std::vector<TranslationVariant>& variants,
                          const std::string& searchLang) {
    GlossaryMaker maker(searchLang);
    // A blank source makes no entry, and the glossary comes back empty.
    if (EntryMaker* entry = maker.Of(source)) {
        for (const TranslationVariant& v : variants) {
            // A source text of the group is its wording, whatever mark it carries.
            const bool sourceText = sameLang(v.Lang, searchLang);
            // Add takes one application at a time; repeating the same text only extends the list
            // of its term.
            for (const std::string& app : v.Apps)
                entry->Add(v.Lang, sourceText ? source : std::string_view(v.Value), app);
            // Without applications the loop above never runs, and the term would be lost; the
            // empty name records it alone.
            if (v.Apps.empty())
                entry->Add(v.Lang, sourceText ? source : std::string_view(v.Value), {});
        }
        // With no variants nothing has been added yet, so the source term is put in to keep the
        // entry from being empty.
        if (variants.empty())
            entry->Add(searchLang, source, {});
    }
    return std::move(maker).Finish();
}

Glossary FromReport(const SplitReport& report) {
    GlossaryMaker maker(report.SourceLang);
    for (const SplitReport::Wording& w : report.Wordings) {
        EntryMaker* entry = maker.Of(w.Source);
        if (!entry)
            continue;
        // Puts the source term in place even when SourceApps is empty. The calls that follow find
        // this same term and only append names to it.
        entry->Add(report.SourceLang, w.Source, {});
        for (const std::string& app : w.SourceApps)
            entry->Add(report.SourceLang, w.Source, app);
        for (const SplitReport::Translation& t : w.Translations) {
            for (const std::string& app : t.Apps)
                entry->Add(report.TargetLang, t.Value, app);
            if (t.Apps.empty())
                entry->Add(report.TargetLang, t.Value, {});
        }
    }
    return std::move(maker).Finish();
}

void WriteTbx(std::ostream& out, const Glossary& glossary, const Options& options) {
    const std::string sourceTag = ResultsExport::LanguageTag(glossary.SourceLang);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<martif type=\"TBX-Basic\" xml:lang=\"" << xmlAttribute(sourceTag) << "\">\n"
        << "  <martifHeader>\n"
        << "    <fileDesc>\n"
        << "      <titleStmt>\n        <title>Verbarium glossary</title>\n      </titleStmt>\n"
        << "      <sourceDesc>\n        <p>The user-interface translations of installed "
           "applications, exported by Verbarium "
        << xml(options.ToolVersion) << "</p>\n      </sourceDesc>\n"
        << "    </fileDesc>\n"
        << "    <encodingDesc>\n      <p type=\"XCSURI\">TBXBasicXCSV02.xcs</p>\n"
        << "    </encodingDesc>\n"
        << "  </martifHeader>\n"
        << "  <text>\n    <body>\n";
    // Counts the entries written, not those visited: if the first of three is skipped, the ids are
    // c1 and c2.
    std::size_t number = 0;
    for (const Entry& e : glossary.Entries) {
        // An entry without a term in a language asked for says nothing a CAT tool can use.
        const bool translated =
            std::any_of(e.Terms.begin(), e.Terms.end(), [&](const TranslationVariant& t) {
                return !sameLang(t.Lang, glossary.SourceLang) && wanted(options.Langs, t.Lang);
            });
        if (!translated)
            continue;
        out << "      <termEntry id=\"c" << ++number << "\">\n";
        std::size_t i = 0;
        // Each round handles one run of equal languages from i up to end, and depends on the order
        // Finish made; a language split over two runs would get two langSets. For en, de, de the
        // rounds cover 0 to 1 and 1 to 3.
        while (i < e.Terms.size()) {
            const std::string& lang = e.Terms[i].Lang;
            std::size_t end = i;
            while (end < e.Terms.size() && sameLang(e.Terms[end].Lang, lang))
                ++end;
            if (sameLang(lang, glossary.SourceLang) || wanted(options.Langs, lang)) {
                out << "        <langSet xml:lang=\""
                    << xmlAttribute(ResultsExport::LanguageTag(lang)) << "\">\n";
                for (; i < end; ++i)
                    writeTig(out, e.Terms[i]);
                out << "        </langSet>\n";
            }
            // Needed for a language not asked for, where i has not moved and the loop would never
            // end; after a written run i is already here.
            i = end;
        }
        out << "      </termEntry>\n";
    }
    out << "    </body>\n  </text>\n</martif>\n";
}

std::string CsvTargetLang(const Glossary& glossary) {
    std::map<std::string, std::size_t> entries;
    for (const Entry& e : glossary.Entries) {
        std::string last;
        for (const TranslationVariant& t : e.Terms) {
            // Comparing with the previous term counts a language once per entry: the terms en, de,
            // de add one for de, not two.
            if (!sameLang(t.Lang, glossary.SourceLang) && !sameLang(t.Lang, last))
                ++entries[t.Lang];
            last = t.Lang;
        }
    }
    std::string best;
    std::size_t most = 0;
    for (const std::string& lang : targetLangs(glossary)) {
        // The languages come in ascending order, so the strict comparison keeps the first of
        // equals: 5 entries each for de and fr give de.
        if (entries[lang] > most) {
            most = entries[lang];
            best = lang;
        }
    }
    return best;
}

void WriteCsv(std::ostream& out, const Glossary& glossary, const std::string& targetLang,
              bool spreadsheet) {
    // Must precede all other output, as a byte-order mark counts only at the very start.
    if (spreadsheet)
        out << "\xEF\xBB\xBF";
    out << ResultsExport::CsvField(glossary.SourceLang, spreadsheet) << ','
        << ResultsExport::CsvField(targetLang, spreadsheet) << "\r\n";
    for (const Entry& e : glossary.Entries) {
        for (const TranslationVariant& t : e.Terms) {
            // The second test leaves just the heading when the target is the source language
            // itself. The source is repeated on each row, so "Save" with two translations gives
            // two rows.
            if (sameLang(t.Lang, targetLang) && !sameLang(t.Lang, glossary.SourceLang)) {
                out << ResultsExport::CsvField(e.Source, spreadsheet) << ','
                    << ResultsExport::CsvField(t.Value, spreadsheet) << "\r\n";
            }
        }
    }
}

}  // namespace verbarium::GlossaryExport
