/*
 * Turns an imported item into registered catalogues and searches them. AddDir hands the item to
 * ScanDir, which picks the bundles, and ScanApp loads each one and files it in perApp under its
 * AppName. Find normally goes through one SearchIndex per language, while GetTranslations asks
 * each catalogue in turn. BaseLang, Tolerant and Working are read at load time, so set them before
 * AddDir. Find and PrepareSearch can add to mSearchIndexes although they are const, so calls from
 * several threads on one object need a lock around them.
 */
#include "catalogue/TranslatedApps.h"

#include <algorithm>

#include "catalogue/AppTranslations.h"
#include "catalogue/Translations.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace verbarium {

TranslatedApps::TranslatedApps() : perApp(std::make_shared<OrderedDictionary>()) {}

void TranslatedApps::AddDir(const std::shared_ptr<FileItem>& item) {
    if (!item)
        throw NilObjectException("TranslatedApps.AddDir: no item given");
    // Comes after the null check, so a rejected call leaves the previous list in place.
    mLastSkipped.clear();
    ScanDir(item);
}

void TranslatedApps::ScanDir(const std::shared_ptr<FileItem>& item) {
    if (item->IsBundle()) {
        if (Progress)
            Progress(*item, 1, 1);
        ScanApp(item);
        return;
    }
    // Gathered before the first load because Progress needs the total: with three bundles the
    // calls carry 1 of 3, 2 of 3 and 3 of 3.
    std::vector<std::shared_ptr<FileItem>> bundles;
    const std::int64_t count = item->Count();
    for (std::int64_t i = 1; i <= count; ++i) {
        auto child = item->Child(i);
        if (child && child->IsBundle())
            bundles.push_back(child);
    }
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        if (Progress)
            Progress(*bundles[i], static_cast<int>(i + 1), static_cast<int>(bundles.size()));
        ScanApp(bundles[i]);
    }
    if (!bundles.empty())
        return;
    // Climbs until a bundle turns up, or until the parent is null or carries an error code. For a
    // folder two levels inside a bundle the second step finds it; with no bundle above, nothing is
    // imported and nothing is raised.
    for (auto parent = item->Parent(); parent && parent->LastErrorCode() == 0;
         parent = parent->Parent()) {
        if (parent->IsBundle()) {
            if (Progress)
                Progress(*parent, 1, 1);
            ScanApp(parent);
            return;
        }
    }
}

void TranslatedApps::ScanApp(const std::shared_ptr<FileItem>& bundle) {
    auto catalogue = std::make_shared<AppTranslations>(bundle);
    catalogue->Tolerant = Tolerant;
    catalogue->Working = Working;
    try {
        catalogue->LoadAllTranslations(BaseLang);
    } catch (...) {
        // The catalogue is local and goes away with the exception, so its skipped files are copied
        // out before the error travels on.
        mLastSkipped.insert(mLastSkipped.end(), catalogue->Skipped.begin(),
                            catalogue->Skipped.end());
        throw;
    }
    mLastSkipped.insert(mLastSkipped.end(), catalogue->Skipped.begin(), catalogue->Skipped.end());
    // The first catalogue of a name keeps its place; a later one is dropped here, although it has
    // been loaded in full by now.
    if (perApp->HasKey(catalogue->AppName))
        return;
    perApp->SetValue(catalogue->AppName, catalogue);
}

std::vector<Tuple> TranslatedApps::Find(const std::string& lang, const std::string& text) const {
    std::vector<Tuple> results;
    const std::string folded = Text::Fold(text);
    if (lang.empty() || folded.find('\0') != std::string::npos) {
        // No language to index by, or a term that could span the index's separators: table by
        // table.
        for (const Value& app : perApp->Values())
            app.ObjectAs<AppTranslations>()->Find(lang, "", text, true, true, results, this);
        return results;
    }
    // The sources are gathered afresh for each search, so a catalogue imported or a filter changed
    // since the last one shows in the list the index is given.
    searchIndex(lang).Find(searchSources(lang), folded, results);
    return results;
}

void TranslatedApps::PrepareSearch(const std::string& lang) const {
    if (!lang.empty())
        searchIndex(lang).Prepare(searchSources(lang));
    // The keys that lookups search: every table of the languages that pass the filters.
    for (std::size_t a = 0; a < perApp->Count(); ++a) {
        const auto app = perApp->ValueAt(a).ObjectAs<AppTranslations>();
        for (std::size_t i = 0; i < app->perLang->Count(); ++i) {
            const Value& c = app->perLang->KeyAt(i);
            if (!TakesPart(c))
                continue;
            const auto tables = app->perLang->ValueAt(i).AsDictionary();
            for (std::size_t j = 0; j < tables->Count(); ++j)
                tables->ValueAt(j).ObjectAs<Translations>()->PrepareKeySearch();
        }
    }
}

std::vector<SearchIndex::Source> TranslatedApps::searchSources(const std::string& lang) const {
    // The tables that searching each catalogue would visit, in the same order: the language
    // filters compare codes without regard to letter case, as the catalogues' code lists do, so
    // they pass or stop the language as a whole.
    std::vector<SearchIndex::Source> sources;
    if (!TakesPart(lang))
        return sources;
    for (std::size_t a = 0; a < perApp->Count(); ++a) {
        auto app = perApp->ValueAt(a).ObjectAs<AppTranslations>();
        const auto at = app->perLang->IndexOf(lang);
        if (!at)
            continue;
        // The code as this catalogue spells it, which may differ from lang in letter case.
        const Value& code = app->perLang->KeyAt(*at);
        auto tables = app->perLang->ValueAt(*at).AsDictionary();
        for (std::size_t j = 0; j < tables->Count(); ++j) {
            const Value& x = tables->KeyAt(j);
            sources.push_back({code, x.IsString() ? x : Value(x.StringValue()),
                               tables->ValueAt(j).ObjectAs<Translations>()});
        }
    }
    return sources;
}

// Codes that fold alike share one index, which is created empty on first use. The reference points
// into a vector that grows with each new language, so use it at once and don't hold it across
// another call.
SearchIndex& TranslatedApps::searchIndex(const std::string& lang) const {
    const std::string key = Text::Fold(lang);
    for (auto& [code, index] : mSearchIndexes) {
        if (code == key)
            return index;
    }
    return mSearchIndexes.emplace_back(key, SearchIndex()).second;
}
std::vector<Tuple> TranslatedApps::GetTranslations(const Tuple& row) const {
    const std::string context = row[1].StringValue();
    const std::string key = row[2].StringValue();
    std::vector<Tuple> results;
    for (const Value& app : perApp->Values()) {
        app.ObjectAs<AppTranslations>()->Find("", context, key, true, false, results, this);
    }
    return results;
}

// An unset filter stops nothing, and a code in both is stopped. With OnlyLangs holding de and fr
// and IgnoredLangs holding fr, de passes while fr and it do not. An OnlyLangs that is set but
// empty stops every code.
bool TranslatedApps::TakesPart(const Value& code) const {
    return !(IgnoredLangs && IgnoredLangs->HasKey(code)) &&
           !(OnlyLangs && !OnlyLangs->HasKey(code));
}

std::int64_t TranslatedApps::Count() const {
    return static_cast<std::int64_t>(perApp->Count());
}

// The index goes to OrderedDictionary::Key as it is, so that method decides where counting starts
// and what an index out of range does.
std::shared_ptr<AppTranslations> TranslatedApps::App(std::int64_t index) const {
    return perApp->Value(perApp->Key(index)).ObjectAs<AppTranslations>();
}

}  // namespace verbarium
