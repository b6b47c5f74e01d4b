#include "catalogue/imports/TranslatedApps.h"

#include <algorithm>
#include <iterator>

#include "catalogue/imports/LinuxSources.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/search/TermMatcher.h"
#include "catalogue/sources/BundleLayout.h"
#include "catalogue/store/CatalogueCache.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/ReadAhead.h"

namespace verbarium {

TranslatedApps::TranslatedApps() : perApp(std::make_shared<OrderedDictionary>()) {}

void TranslatedApps::AddDir(const std::shared_ptr<FileItem>& item) {
    if (!item)
        throw NilObjectException("TranslatedApps.AddDir: no item given");
    mLastSkipped.clear();
    mLastFailures.clear();
    mLastStopped = false;
    if (CacheFolder.empty()) {
        mCache = nullptr;
    } else {
        if (!mCache || mCache->Folder() != CacheFolder)
            mCache = std::make_shared<CatalogueCache>(CacheFolder);
        mCache->Open(*item, BaseLang + (Tolerant ? "\ntolerant" : "\nstrict"));
    }
    ScanDir(item);
    if (mCache)
        mCache->Close();
    if (!mLastFailures.empty())
        std::rethrow_exception(mLastFailures.front().Error);
}

void TranslatedApps::ScanDir(const std::shared_ptr<FileItem>& item) {
    if (LinuxSources::Holds(*item)) {
        LinuxSources sources;
        sources.BaseLang = BaseLang;
        sources.Tolerant = Tolerant;
        sources.Progress = Progress;
        if (LoadOnly) {
            sources.Wanted = [only = LoadOnly](const std::string& code) {
                return only->HasKey(code);
            };
        }
        sources.Working = Working;
        sources.Stopping = [this] { return stopping(); };
        sources.Cache = mCache.get();
        sources.Import(item);
        for (const auto& catalogue : sources.Catalogues)
            Register(catalogue);
        mLastSkipped.insert(mLastSkipped.end(), sources.Skipped.begin(), sources.Skipped.end());
        mLastFailures.insert(mLastFailures.end(), sources.Failures.begin(), sources.Failures.end());
        return;
    }
    if (item->IsBundle()) {
        if (stopping())
            return;
        if (Progress)
            Progress(*item, 1, 1);
        ScanApp(item);
        return;
    }
    std::vector<std::shared_ptr<FileItem>> bundles;
    const std::int64_t count = item->Count();
    for (std::int64_t i = 1; i <= count; ++i) {
        auto child = item->Child(i);
        if (child && child->IsBundle())
            bundles.push_back(child);
    }
    // Helpers load the bundles the cache cannot give ahead of this thread, which registers them
    // in order.
    std::vector<bool> readAhead;
    for (const auto& bundle : bundles)
        readAhead.push_back(!mCache || !mCache->Stores(mCache->UnitKey(*bundle, {})));
    std::vector<BundleLoad> loads(bundles.size());
    // A front end that sets Working is called back from this thread only, and while a bundle
    // loads: no helpers then.
    ReadAhead ahead(
        std::move(readAhead), Working ? 0 : ReadAhead::DefaultHelpers(),
        [&](std::size_t i, bool onCaller) { loads[i] = loadBundle(bundles[i], {}, onCaller); });
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        if (stopping()) {
            ahead.Stop();
            return;
        }
        if (Progress)
            Progress(*bundles[i], static_cast<int>(i + 1), static_cast<int>(bundles.size()));
        ScanApp(bundles[i], {}, [&] {
            ahead.Read(i);
            return std::move(loads[i]);
        });
    }
    if (!bundles.empty())
        return;
    for (auto parent = item->Parent(); parent && parent->LastErrorCode() == 0;
         parent = parent->Parent()) {
        if (parent->IsBundle()) {
            if (stopping())
                return;
            if (Progress)
                Progress(*parent, 1, 1);
            ScanApp(parent);
            return;
        }
    }
    if (BundleLayout::IsSourceTree(*item)) {
        if (stopping())
            return;
        if (Progress)
            Progress(*item, 1, 1);
        ScanApp(item);
    }
}

TranslatedApps::BundleLoad TranslatedApps::loadBundle(const std::shared_ptr<FileItem>& bundle,
                                                      const std::string& name,
                                                      bool onCaller) const {
    BundleLoad load;
    load.Catalogue = name.empty() ? std::make_shared<AppTranslations>(bundle)
                                  : std::make_shared<AppTranslations>(name, bundle);
    load.Catalogue->Tolerant = Tolerant;
    if (onCaller)
        load.Catalogue->Working = Working;
    try {
        CatalogueCache::Recording recording(mCache.get());
        load.Catalogue->LoadAllTranslations(BaseLang);
        load.Recorded = recording.Take();
    } catch (const RuntimeException&) {
        load.Error = std::current_exception();
    }
    load.Catalogue->Working = nullptr;
    return load;
}

void TranslatedApps::ScanApp(const std::shared_ptr<FileItem>& bundle, const std::string& name,
                             const std::function<BundleLoad()>& loaded) {
    auto catalogue = name.empty() ? std::make_shared<AppTranslations>(bundle)
                                  : std::make_shared<AppTranslations>(name, bundle);
    const std::string app = catalogue->AppName;
    catalogue->Tolerant = Tolerant;
    try {
        const std::string key = mCache ? mCache->UnitKey(*bundle, name) : std::string();
        if (!mCache || !mCache->Restore(key, {}, nullptr, catalogue, catalogue->Skipped)) {
            BundleLoad load = loaded ? loaded() : loadBundle(bundle, name, true);
            catalogue = std::move(load.Catalogue);
            if (load.Error)
                std::rethrow_exception(load.Error);
            if (mCache)
                mCache->Keep(key, {}, catalogue, catalogue->Skipped, std::move(load.Recorded));
        }
    } catch (const RuntimeException& e) {
        mLastSkipped.insert(mLastSkipped.end(), catalogue->Skipped.begin(),
                            catalogue->Skipped.end());
        mLastFailures.push_back({bundle->NativePath(), e.Where,
                                 e.Message().empty() ? e.TypeName() : e.Message(),
                                 std::current_exception()});
        catalogue = nullptr;
    }
    if (catalogue) {
        mLastSkipped.insert(mLastSkipped.end(), catalogue->Skipped.begin(),
                            catalogue->Skipped.end());
        Register(catalogue);
    }
    // The bundles it carries (BundleLayout::NestedBundles lists those they carry in turn).
    if (name.empty()) {
        for (const auto& nested : BundleLayout::NestedBundles(bundle)) {
            if (stopping())
                return;
            ScanApp(nested.Bundle, app + " › " + nested.Name);
        }
    }
}

bool TranslatedApps::stopping() {
    if (!mLastStopped && Stopping && Stopping())
        mLastStopped = true;
    return mLastStopped;
}

bool TranslatedApps::Register(const std::shared_ptr<AppTranslations>& catalogue) {
    if (!catalogue || perApp->HasKey(catalogue->AppName))
        return false;
    perApp->SetValue(catalogue->AppName, catalogue);
    return true;
}

std::vector<Tuple> TranslatedApps::Find(const std::string& lang, const std::string& text) const {
    return Find(lang, text, SearchOptions{});
}

std::vector<Tuple> TranslatedApps::Find(const std::string& lang, const std::string& text,
                                        const SearchOptions& options) const {
    return FindFound(lang, text, options).Rows();
}

FoundStrings TranslatedApps::FindFound(const std::string& lang, const std::string& text,
                                       const SearchOptions& options,
                                       const std::atomic<bool>* stop) const {
    FoundStrings found;
    const std::string code = LanguageCodes::Normalise(lang);
    const TermMatcher matcher(text, options);
    if (stop && stop->load(std::memory_order_relaxed)) {
        found.MarkStopped();
        return found;
    }
    if (code.empty() || (!matcher.IsRegex() && matcher.Needle().find('\0') != std::string::npos)) {
        // No language to index by, or a term that could span the index's separators: table by
        // table.
        const LanguageFilter filter = Filter(code);
        for (const Value& app : perApp->Values())
            app.ObjectAs<AppTranslations>()->Find(code, "", text, true, true, found, filter, stop);
        return found;
    }
    if (const SearchIndex* prepared =
            standingIndex(indexName(code, matcher.Folds(), matcher.Normalises()))) {
        prepared->Find(matcher, found, stop);
        return found;
    }
    // Not prepared, or the tables changed since: a copy for this search alone.
    SearchIndex once(matcher.Folds(), matcher.Normalises());
    once.Prepare(searchSources(code));
    once.Find(matcher, found, stop);
    return found;
}

void TranslatedApps::PrepareSearch(const std::string& searchLang, const SearchOptions& options) {
    const std::string lang = LanguageCodes::Normalise(searchLang);
    // The keys that lookups search: every table of the languages that pass the filters. The
    // lists are indexed here first; helpers then index the tables' keys while this thread folds
    // the search language (the two write different parts of a table), and this thread takes
    // what is left after.
    const LanguageFilter filter = Filter(lang);
    std::vector<std::shared_ptr<Translations>> keyTables;
    for (std::size_t a = 0; a < perApp->Count(); ++a)
        perApp->ValueAt(a).ObjectAs<AppTranslations>()->PrepareLists(filter, keyTables);
    const std::vector<SearchIndex::Source> sources =
        lang.empty() ? std::vector<SearchIndex::Source>() : searchSources(lang);
    ReadAhead keys(std::vector<bool>(keyTables.size(), true), ReadAhead::DefaultHelpers(),
                   [&](std::size_t i, bool) { keyTables[i]->PrepareKeySearch(); });
    if (!lang.empty()) {
        const bool fold = !options.CaseSensitive && options.Mode != SearchOptions::Match::Regex;
        for (const auto& [f, n] : {std::pair{true, true}, std::pair{fold, options.Normalised}}) {
            const std::string name = indexName(lang, f, n);
            auto at = std::find_if(mSearchIndexes.begin(), mSearchIndexes.end(),
                                   [&](const Prepared& made) { return made.name == name; });
            if (at == mSearchIndexes.end()) {
                mSearchIndexes.push_back({name, lang, SearchIndex(f, n), false, 0, {}});
                at = std::prev(mSearchIndexes.end());
            }
            at->index.Prepare(sources);  // a copy: each form holds the list
            noteLists(*at);
        }
    }
    for (std::size_t i = 0; i < keyTables.size(); ++i)
        keys.Read(i);
}

namespace {

// Calls visit(catalogue, code, context, table) for each table of language lang, catalogue by
// catalogue, in the order a term search visits them.
template <typename Visit>
void forEachTableOf(const OrderedDictionary& apps, const std::string& lang, Visit&& visit) {
    for (std::size_t a = 0; a < apps.Count(); ++a) {
        const auto* app = apps.ValueAt(a).PeekObject<AppTranslations>();
        const auto at = app->perLang->IndexOf(lang);
        if (!at)
            continue;
        const Value& code = app->perLang->KeyAt(*at);
        const Dictionary* tables = app->perLang->ValueAt(*at).PeekDictionary();
        for (std::size_t j = 0; tables && j < tables->Count(); ++j)
            visit(*app, code, tables->KeyAt(j), tables->ValueAt(j));
    }
}

}  // namespace

std::vector<SearchIndex::Source> TranslatedApps::searchSources(const std::string& lang) const {
    // The tables that searching each catalogue would visit, in the same order: the language
    // filters compare codes without regard to letter case, as the catalogues' code lists do, so
    // they pass or stop the language as a whole.
    std::vector<SearchIndex::Source> sources;
    if (!Filter(lang).TakesPart(lang))
        return sources;
    forEachTableOf(
        *perApp, lang,
        [&](const AppTranslations& app, const Value& code, const Value& x, const Value& table) {
            sources.push_back({code, x.IsString() ? x : Value(x.StringValue()),
                               table.ObjectAs<Translations>(), app.AppNameValue});
        });
    return sources;
}

std::string TranslatedApps::indexName(const std::string& lang, bool fold, bool normalise) {
    return Text::Fold(lang) + (fold ? "/folded" : "/exact") + (normalise ? "/normal" : "/literal");
}

void TranslatedApps::noteLists(Prepared& prepared) const {
    prepared.takesPart = Filter(prepared.lang).TakesPart(prepared.lang);
    prepared.appsVersion = perApp->Version();
    prepared.lists.clear();
    for (std::size_t a = 0; a < perApp->Count(); ++a) {
        auto app = perApp->ValueAt(a).ObjectAs<AppTranslations>();
        const Value* tables = app->perLang->Find(prepared.lang);
        auto held = tables ? tables->AsDictionary() : nullptr;
        const std::uint64_t languages = app->perLang->Version();
        const std::uint64_t version = held ? held->Version() : 0;
        prepared.lists.push_back({std::move(app), nullptr, languages, std::move(held), version});
        prepared.lists.back().languages = prepared.lists.back().app->perLang;
    }
}

const SearchIndex* TranslatedApps::standingIndex(const std::string& name) const {
    for (const Prepared& p : mSearchIndexes) {
        if (p.name != name)
            continue;
        // The same catalogues, each with the same list of languages and the same tables of this
        // one, and the language taking part as it did: the same tables in the same order. Then the
        // copy stands when none of those tables has changed.
        if (p.appsVersion != perApp->Version() || p.lists.size() != perApp->Count() ||
            p.takesPart != Filter(p.lang).TakesPart(p.lang))
            return nullptr;
        for (const Prepared::Lists& l : p.lists) {
            if (l.app->perLang != l.languages || l.languages->Version() != l.languagesVersion ||
                (l.tables && l.tables->Version() != l.tablesVersion))
                return nullptr;
        }
        return p.index.Current() ? &p.index : nullptr;
    }
    return nullptr;
}

std::vector<Tuple> TranslatedApps::GetTranslations(const Tuple& row, bool similar) const {
    const std::string context = row[1].StringValue();
    const Value& key = row[2];
    const std::string lang = row[0].StringValue();
    const LanguageFilter filter = Filter(lang);
    std::vector<Tuple> results;
    for (const Value& app : perApp->Values()) {
        const auto* catalogue = app.PeekObject<AppTranslations>();
        if (similar)
            catalogue->Find("", context, key.StringValue(), true, false, results, filter);
        else
            catalogue->FindKey(context, key.IsString() ? key : Value(key.StringValue()), results,
                               filter);
    }
    return results;
}

std::vector<Tuple> TranslatedApps::GetOwnTranslations(const Tuple& row) const {
    std::vector<Tuple> results;
    const Value* app = row.Count() > 4 ? perApp->Find(row[4]) : nullptr;
    if (!app)
        return results;
    const Value& key = row[2];
    app->PeekObject<AppTranslations>()->FindKey(row[1].StringValue(),
                                                key.IsString() ? key : Value(key.StringValue()),
                                                results, Filter(row[0].StringValue()));
    return results;
}

bool TranslatedApps::TakesPart(const Value& code) const {
    return Filter().TakesPart(code);
}

LanguageFilter TranslatedApps::Filter(std::string_view always) const {
    return {IgnoredLangs.get(), OnlyLangs.get(), always};
}

std::vector<std::string> TranslatedApps::Languages() const {
    Dictionary seen;
    for (std::size_t a = 0; a < perApp->Count(); ++a) {
        const auto* app = perApp->ValueAt(a).PeekObject<AppTranslations>();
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

void TranslatedApps::LoadLanguages(const std::shared_ptr<Dictionary>& langs) {
    mLastSkipped.clear();
    mLastStopped = false;
    std::function<bool(const std::string&)> wanted;
    if (langs)
        wanted = [langs](const std::string& code) { return langs->HasKey(code); };
    for (std::size_t a = 0; a < perApp->Count(); ++a) {
        const auto app = perApp->ValueAt(a).ObjectAs<AppTranslations>();
        if (app->Pending.empty())
            continue;
        if (stopping())
            return;
        CatalogueCache::Recording recording(mCache.get());
        const std::size_t skipped = mLastSkipped.size();
        LinuxSources::LoadPending(*app, wanted, BaseLang, mLastSkipped);
        recording.Grew(*app, mLastSkipped.size() == skipped);
    }
    if (mCache)
        mCache->WriteChanged();
}

bool TranslatedApps::HasPendingLanguages() const {
    for (std::size_t a = 0; a < perApp->Count(); ++a) {
        if (!perApp->ValueAt(a).PeekObject<AppTranslations>()->Pending.empty())
            return true;
    }
    return false;
}

std::int64_t TranslatedApps::Count() const {
    return static_cast<std::int64_t>(perApp->Count());
}

std::shared_ptr<AppTranslations> TranslatedApps::App(std::int64_t index) const {
    return perApp->Value(perApp->Key(index)).ObjectAs<AppTranslations>();
}

}  // namespace verbarium
