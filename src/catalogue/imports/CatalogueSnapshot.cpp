#include "catalogue/imports/CatalogueSnapshot.h"

#include <algorithm>

#include "catalogue/formats/GettextTables.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/search/TermMatcher.h"
#include "platform/Text.h"

namespace verbarium {

CatalogueSnapshot::CatalogueSnapshot() : CatalogueSnapshot(Parts{}) {}

CatalogueSnapshot::CatalogueSnapshot(Parts parts) : mParts(std::move(parts)) {
    if (!mParts.apps)
        mParts.apps = std::make_shared<const OrderedDictionary>();
}

std::vector<Tuple> CatalogueSnapshot::Find(const std::string& lang, const std::string& text) const {
    return Find(lang, text, SearchOptions{});
}

std::vector<Tuple> CatalogueSnapshot::Find(const std::string& lang, const std::string& text,
                                           const SearchOptions& options) const {
    return FindFound(lang, text, options).Rows();
}

FoundStrings CatalogueSnapshot::FindFound(const std::string& lang, const std::string& text,
                                          const SearchOptions& options,
                                          const std::atomic<bool>* stop) const {
    FoundStrings found;
    found.Keep(weak_from_this().lock());
    const std::string code = LanguageCodes::Normalise(lang);
    const TermMatcher matcher(text, options);
    if (stop && stop->load(std::memory_order_relaxed)) {
        found.MarkStopped();
        return found;
    }
    // U+0004 parts a gettext key's msgctxt from its msgid and is never shown: no term finds it.
    if (!matcher.IsRegex() && matcher.Needle().find('\x04') != std::string::npos)
        return found;
    const OrderedDictionary& apps = *mParts.apps;
    if (code.empty() || (!matcher.IsRegex() && matcher.Needle().find('\0') != std::string::npos)) {
        // No language to index by, or a term that could span the index's separators: table by
        // table.
        const LanguageFilter filter = Filter(code);
        for (std::size_t a = 0; a < apps.Count(); ++a) {
            apps.ValueAt(a).PeekObject<AppTranslations>()->Find(code, "", text, true, true, found,
                                                                filter, stop);
        }
        return found;
    }
    if (const SearchIndex* prepared =
            Prepared(IndexName(code, matcher.Folds(), matcher.Normalises()))) {
        prepared->Find(matcher, found, stop);
        return found;
    }
    // Not prepared (an import under way): the pieces made for the searches of this and earlier
    // snapshots, and one for the tables added since; a snapshot without a place to keep them
    // makes a copy for this search alone.
    GrowingSearchCopies alone;
    GrowingSearchCopies& copies = mParts.growing ? *mParts.growing : alone;
    const auto pieces = copies.For(IndexName(code, matcher.Folds(), matcher.Normalises()),
                                   matcher.Folds(), matcher.Normalises(), SearchSources(code));
    for (const auto& piece : *pieces) {
        piece->Find(matcher, found, stop);
        if (found.Stopped())
            break;
    }
    return found;
}

std::vector<SearchIndex::Source> CatalogueSnapshot::SearchSources(const std::string& lang) const {
    // The tables that searching each catalogue would visit, in the same order: the language
    // filters compare codes without regard to letter case, as the catalogues' code lists do, so
    // they pass or stop the language as a whole.
    // A catalogue without the language's own tables answers with those of its regions or
    // scripts ("ja_JP" for "ja"), as the platform's language matching does.
    std::vector<SearchIndex::Source> sources;
    const LanguageFilter filter = Filter(lang);
    if (!filter.TakesPart(lang))
        return sources;
    const OrderedDictionary& apps = *mParts.apps;
    for (std::size_t a = 0; a < apps.Count(); ++a) {
        const auto* app = apps.ValueAt(a).PeekObject<AppTranslations>();
        const Dictionary& langs = *app->perLang;
        const auto add = [&](std::size_t i) {
            const Value& code = langs.KeyAt(i);
            const Dictionary* tables = langs.ValueAt(i).PeekDictionary();
            for (std::size_t j = 0; tables && j < tables->Count(); ++j) {
                const Value& x = tables->KeyAt(j);
                sources.push_back({code, x.IsString() ? x : Value(x.StringValue()),
                                   tables->ValueAt(j).ObjectAs<Translations>(), app->AppNameValue});
            }
        };
        if (const auto at = langs.IndexOf(lang)) {
            add(*at);
            continue;
        }
        const auto has = [&](std::string_view code) { return langs.HasKey(std::string(code)); };
        for (std::size_t i = 0; i < langs.Count(); ++i) {
            const Value& code = langs.KeyAt(i);
            if (code.IsString() && LanguageCodes::Answers(code.StringRef(), lang, has) &&
                filter.TakesPart(code, langs))
                add(i);
        }
    }
    return sources;
}

std::string CatalogueSnapshot::IndexName(const std::string& lang, bool fold, bool normalise) {
    return Text::Fold(lang) + (fold ? "/folded" : "/exact") + (normalise ? "/normal" : "/literal");
}

const SearchIndex* CatalogueSnapshot::Prepared(const std::string& name) const {
    for (const auto& p : mParts.prepared) {
        if (p->name == name)
            return p->index.Current() ? &p->index : nullptr;
    }
    return nullptr;
}

namespace {

// What a lookup of a row asks each catalogue for: the tables of a name (every table when empty)
// and the key as those tables store it.
struct KeyLookup {
    std::string table;
    Value key;
};

// A row of a gettext catalogue (its file says so) shows the msgctxt as its context: the lookup
// asks the gettext table for the msgctxt and msgid joined as it stores them. A found row with an
// empty context and no file is a source text of a gettext message without msgctxt (every other
// table has a name). A row that names no file otherwise (typed on a command line, or a source
// text) may mean either a table of that name or a gettext message of that msgctxt, and asks for
// both.
std::vector<KeyLookup> lookupsFor(const Tuple& row, bool similar) {
    const std::string context = row[1].StringValue();
    const Value& key = row[2];
    const bool found = row.Count() > 5;
    const std::string file = found ? row[5].StringValue() : std::string();
    const std::string gettextTable = Formats::kGettextContext;
    if (Translations::IsGettextFile(file) || (found && file.empty() && context.empty())) {
        // Similar keys: every msgid holding the row's, in any msgctxt.
        if (similar)
            return {{gettextTable, key}};
        return {{gettextTable, Value(Translations::GettextKey(context, key.StringValue()))}};
    }
    std::vector<KeyLookup> lookups{{context, key.IsString() ? key : Value(key.StringValue())}};
    if (file.empty() && !context.empty() && !similar && !Text::Equals(context, gettextTable))
        lookups.push_back(
            {gettextTable, Value(Translations::GettextKey(context, key.StringValue()))});
    return lookups;
}

}  // namespace

std::vector<Tuple> CatalogueSnapshot::GetTranslations(const Tuple& row, bool similar) const {
    const std::vector<KeyLookup> lookups = lookupsFor(row, similar);
    const std::string lang = row[0].StringValue();
    const LanguageFilter filter = Filter(lang);
    std::vector<Tuple> results;
    const OrderedDictionary& apps = *mParts.apps;
    std::vector<std::string> keys;
    for (const KeyLookup& l : lookups)
        keys.push_back(l.key.StringValue());
    for (std::size_t a = 0; a < apps.Count(); ++a) {
        const auto* catalogue = apps.ValueAt(a).PeekObject<AppTranslations>();
        for (std::size_t i = 0; i < lookups.size(); ++i) {
            const KeyLookup& l = lookups[i];
            if (similar)
                catalogue->Find("", l.table, keys[i], true, false, results, filter);
            else if (catalogue->MayHoldKey(keys[i]))
                catalogue->FindKey(l.table, l.key, results, filter);
        }
    }
    return results;
}

std::vector<Tuple> CatalogueSnapshot::GetOwnTranslations(const Tuple& row) const {
    std::vector<Tuple> results;
    const Value* app = row.Count() > 4 ? mParts.apps->Find(row[4]) : nullptr;
    if (!app)
        return results;
    // The filter looks at the code, which must outlive it.
    const std::string lang = row[0].StringValue();
    const LanguageFilter filter = Filter(lang);
    for (const KeyLookup& l : lookupsFor(row, false))
        app->PeekObject<AppTranslations>()->FindKey(l.table, l.key, results, filter);
    return results;
}

bool CatalogueSnapshot::TakesPart(const Value& code) const {
    return Filter().TakesPart(code);
}

LanguageFilter CatalogueSnapshot::Filter(std::string_view always) const {
    return {mParts.ignoredLangs.get(), mParts.onlyLangs.get(), always};
}

std::vector<std::string> CatalogueSnapshot::Languages() const {
    Dictionary seen;
    const OrderedDictionary& apps = *mParts.apps;
    for (std::size_t a = 0; a < apps.Count(); ++a) {
        const auto* app = apps.ValueAt(a).PeekObject<AppTranslations>();
        for (std::size_t i = 0; i < app->perLang->Count(); ++i)
            seen.SetValue(app->perLang->KeyAt(i), true);
    }
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < seen.Count(); ++i)
        codes.push_back(seen.KeyAt(i).StringValue());
    std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        return Text::Fold(a) < Text::Fold(b);
    });
    return codes;
}

bool CatalogueSnapshot::HasPendingLanguages() const {
    const OrderedDictionary& apps = *mParts.apps;
    for (std::size_t a = 0; a < apps.Count(); ++a) {
        if (!apps.ValueAt(a).PeekObject<AppTranslations>()->Pending.empty())
            return true;
    }
    return false;
}

std::int64_t CatalogueSnapshot::Count() const {
    return static_cast<std::int64_t>(mParts.apps->Count());
}

std::shared_ptr<const AppTranslations> CatalogueSnapshot::App(std::int64_t index) const {
    return mParts.apps->Value(mParts.apps->Key(index)).ObjectAs<AppTranslations>();
}

}  // namespace verbarium
