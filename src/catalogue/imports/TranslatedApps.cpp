/*
 * Turns bundles, Linux translation sources and source trees into one ordered map of catalogues,
 * and hands readers immutable snapshots of it. AddDir resets the state of the last import and
 * opens the cache; ScanDir chooses the route by the kind of path, and each catalogue ends in
 * Register and file. file marks the map as changed and drops the prepared search copies; publish
 * copies map and filters into the next snapshot. Searches go through Snapshot, which publishes
 * first if anything changed. A bundle's RuntimeException is collected, and AddDir rethrows the
 * first after publishing.
 */
#include "catalogue/imports/TranslatedApps.h"

#include <algorithm>
#include <iterator>

#include "catalogue/imports/LinuxSources.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/sources/BundleLayout.h"
#include "catalogue/sources/ImportedPath.h"
#include "catalogue/store/CatalogueCache.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/ReadAhead.h"

namespace verbarium {

// A bundle's catalogue loaded from its files, with what the cache needs to keep it; Error holds
// the RuntimeException that ended the load (Catalogue then lists what it skipped).
struct TranslatedApps::BundleLoad {
    std::shared_ptr<AppTranslations> Catalogue;
    CatalogueCache::Recorded Recorded;
    // Kept as a pointer because the load may run on a helper thread; ScanApp rethrows it on the
    // import's own thread.
    std::exception_ptr Error;
};

TranslatedApps::TranslatedApps() : perApp(std::make_shared<OrderedDictionary>()) {}

std::shared_ptr<const CatalogueSnapshot> TranslatedApps::Published() const {
    return mPublished.Get();
}

// Const for its callers, yet it may publish and so write the mutable members. With nothing changed
// it returns the same snapshot again, so repeated searches share the copies made for it.
std::shared_ptr<const CatalogueSnapshot> TranslatedApps::Snapshot() const {
    if (mChanged || filtersChanged())
        publish();
    return Published();
}

bool TranslatedApps::filtersChanged() const {
    const auto differs = [](const FilterSeen& seen, const std::shared_ptr<Dictionary>& now) {
        // Compares both address and version, so that an edit of the same dictionary in place
        // counts as a change too.
        return seen.dictionary != now.get() || (now && seen.version != now->Version());
    };
    return differs(mIgnoredSeen, IgnoredLangs) || differs(mOnlySeen, OnlyLangs);
}

void TranslatedApps::publish() const {
    const auto take = [](FilterSeen& seen, const std::shared_ptr<Dictionary>& now) {
        seen = {now.get(), now ? now->Version() : 0};
        return now ? std::make_shared<const Dictionary>(*now) : nullptr;
    };
    // The prepared copies were made of the languages that took part then.
    if (filtersChanged())
        mPrepared.clear();
    CatalogueSnapshot::Parts parts;
    // The map is copied, so filing into perApp later does not reach this snapshot. The catalogues
    // in it must then be replaced by changed copies, as LoadLanguages does, and not edited in
    // place.
    parts.apps = std::make_shared<const OrderedDictionary>(*perApp);
    // take also records the filter as seen, so it has to come after the filtersChanged test above;
    // the other way round, the test would find no difference and outdated prepared copies would
    // stay.
    parts.ignoredLangs = take(mIgnoredSeen, IgnoredLangs);
    parts.onlyLangs = take(mOnlySeen, OnlyLangs);
    parts.prepared = mPrepared;
    parts.growing = mGrowing;
    parts.cacheFolder = CacheFolder;
    auto next = std::make_shared<const CatalogueSnapshot>(std::move(parts));
    // Cleared only once the snapshot is built: if building it throws, the catalogue still counts
    // as changed.
    mChanged = false;
    // The snapshot replaced goes here, outside the lock, unless a reader still holds it.
    mPublished.Swap(std::move(next));
}

void TranslatedApps::AddDir(const std::shared_ptr<FileItem>& item) {
    if (!item)
        throw NilObjectException("TranslatedApps.AddDir: no item given");
    mLastSkipped.clear();
    mLastFailures.clear();
    mLastFiled.clear();
    mLastStopped = false;
    mNestingSaid = false;
    if (CacheFolder.empty()) {
        mCache = nullptr;
    } else {
        // The cache object is kept from one import to the next while the folder stays the same.
        if (!mCache || mCache->Folder() != CacheFolder)
            mCache = std::make_shared<CatalogueCache>(CacheFolder);
        // Base language and mode are part of what the cache is opened with, for example "en", a
        // line break and "strict", because the same files load differently under another base
        // language or mode.
        mCache->Open(*item, BaseLang + (Tolerant ? "\ntolerant" : "\nstrict"));
    }
    try {
        ScanDir(item);
    } catch (...) {
        // Catalogues registered before the error are already in the map, so they are published
        // even though the call fails.
        publish();
        throw;
    }
    if (mCache)
        mCache->Close();
    publish();
    // Comes last, so that the cache is closed and the catalogues that did load are published
    // before the caller sees the error.
    if (!mLastFailures.empty())
        std::rethrow_exception(mLastFailures.front().Error);
}

void TranslatedApps::ScanDir(const std::shared_ptr<FileItem>& item) {
    const ImportedPath what = ImportedPath::Classify(*item);
    if (what.IsLinuxSource()) {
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
        // Goes through stopping() and not straight to Stopping, so that a yes given inside
        // LinuxSources is remembered for LastStopped.
        sources.Stopping = [this] { return stopping(); };
        sources.Cache = mCache.get();
        sources.Import(item, what);
        // Also runs when the import was stopped or some catalogues failed: those read completely
        // are still registered, and a name already taken is passed over by Register.
        for (const auto& catalogue : sources.Catalogues)
            Register(catalogue);
        mLastSkipped.insert(mLastSkipped.end(), sources.Skipped.begin(), sources.Skipped.end());
        mLastFailures.insert(mLastFailures.end(), sources.Failures.begin(), sources.Failures.end());
        return;
    }
    switch (what.What) {
        case ImportedPath::Kind::SourceTree:
            scanSourceTree(item);
            return;
        case ImportedPath::Kind::Bundle:
        case ImportedPath::Kind::InBundle: {
            const auto& bundle = what.What == ImportedPath::Kind::InBundle ? what.Bundle : item;
            if (stopping())
                return;
            if (Progress)
                Progress(*bundle, 1, 1);
            ScanApp(bundle);
            return;
        }
        case ImportedPath::Kind::BundleFolder:
            break;
        default:
            // Missing, unreadable or holding nothing to import: nothing is imported.
            return;
    }
    const std::vector<std::shared_ptr<FileItem>>& bundles = what.Bundles;
    // Helpers load the bundles the cache cannot give ahead of this thread, which registers them
    // in order.
    std::vector<bool> readAhead;
    // One flag per bundle: with three bundles of which the cache stores the second, the list is
    // true, false, true. A false does not rule out a load: if Restore fails after all, ScanApp
    // still calls back for that bundle.
    for (const auto& bundle : bundles)
        readAhead.push_back(!mCache || !mCache->Stores(mCache->UnitKey(*bundle, {})));
    // Sized once and never resized, as helpers write into its elements, each into slot i of its
    // own. Declared before ahead, so it is destroyed after it.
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
        // The callback runs only when the cache does not deliver the bundle. It waits for load i
        // and moves it out of its slot, so it may be called once per bundle.
        ScanApp(bundles[i], {}, [&] {
            ahead.Read(i);
            return std::move(loads[i]);
        });
    }
    if (what.Catalogs)
        scanSourceTree(item);
}

void TranslatedApps::scanSourceTree(const std::shared_ptr<FileItem>& folder) {
    const std::vector<SourceTree::Target> targets = SourceTree::Targets(folder);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (stopping())
            return;
        // Shared and separate from the local list, because the catalogue keeps it in
        // FromSourceTree after this method has returned.
        auto target = std::make_shared<const SourceTree::Target>(targets[i]);
        if (Progress)
            Progress(*target->Folder, static_cast<int>(i + 1), static_cast<int>(targets.size()));
        ScanApp(target->Project, target->Name, {}, target);
    }
}

TranslatedApps::BundleLoad TranslatedApps::loadBundle(
    const std::shared_ptr<FileItem>& bundle, const std::string& name, bool onCaller,
    const std::shared_ptr<const SourceTree::Target>& target) const {
    BundleLoad load;
    load.Catalogue = name.empty() ? std::make_shared<AppTranslations>(bundle)
                                  : std::make_shared<AppTranslations>(name, bundle);
    load.Catalogue->Tolerant = Tolerant;
    load.Catalogue->FromSourceTree = target;
    // Helpers leave Working unset, since the front end expects its calls on the import's thread
    // only.
    if (onCaller)
        load.Catalogue->Working = Working;
    try {
        CatalogueCache::Recording recording(mCache.get());
        FileItem::ListingErrors listing;
        // The inner catch keeps a failed load from skipping the steps below: folders that could
        // not be listed are still added to Skipped, and the recording is still taken.
        try {
            load.Catalogue->LoadAllTranslations(BaseLang);
        } catch (const RuntimeException&) {
            load.Error = std::current_exception();
        }
        // A folder that could not be listed is said, never taken for an empty one; logged while
        // recording, so that a catalogue taken from the cache says it again.
        for (const auto& failure : listing.Failures()) {
            const std::string reason = failure.Message();
            Debugging::LogError(reason, nullptr, false, nullptr);
            load.Catalogue->Skipped.push_back({failure.Path, reason, bundle->NativePath()});
        }
        load.Recorded = recording.Take();
    } catch (const RuntimeException&) {
        load.Error = std::current_exception();
    }
    // The catalogue outlives the load and is shared with readers, while the callback is meant for
    // the load alone.
    load.Catalogue->Working = nullptr;
    return load;
}

void TranslatedApps::ScanApp(const std::shared_ptr<FileItem>& bundle, const std::string& name,
                             const std::function<BundleLoad()>& loaded,
                             const std::shared_ptr<const SourceTree::Target>& target) {
    auto catalogue = name.empty() ? std::make_shared<AppTranslations>(bundle)
                                  : std::make_shared<AppTranslations>(name, bundle);
    // Taken now because catalogue is replaced by the loaded one or set to null on failure, and the
    // names of the nested bundles still need it.
    const std::string app = catalogue->AppName;
    catalogue->Tolerant = Tolerant;
    catalogue->FromSourceTree = target;
    try {
        const std::string key = mCache ? mCache->UnitKey(*bundle, name) : std::string();
        if (!mCache || !mCache->Restore(key, {}, catalogue, catalogue->Skipped)) {
            BundleLoad load = loaded ? loaded() : loadBundle(bundle, name, true, target);
            // Moved before the error is looked at, so that the catch below lists what the failed
            // load had skipped, not the empty list of the placeholder made above.
            catalogue = std::move(load.Catalogue);
            if (load.Error)
                std::rethrow_exception(load.Error);
            // Reached only without an error, so a failed bundle is not kept and is loaded again by
            // the next import.
            if (mCache)
                mCache->Keep(key, {}, catalogue, catalogue->Skipped, std::move(load.Recorded));
        }
    } catch (const RuntimeException& e) {
        mLastSkipped.insert(mLastSkipped.end(), catalogue->Skipped.begin(),
                            catalogue->Skipped.end());
        mLastFailures.push_back({bundle->NativePath(), e.Where,
                                 e.Message().empty() ? e.TypeName() : e.Message(),
                                 std::current_exception()});
        // Null means there is nothing to register; the nested bundles below are imported all the
        // same.
        catalogue = nullptr;
    }
    if (catalogue) {
        mLastSkipped.insert(mLastSkipped.end(), catalogue->Skipped.begin(),
                            catalogue->Skipped.end());
        Register(catalogue);
    }
    // The bundles it carries (BundleLayout::NestedBundles lists those they carry in turn).
    if (name.empty()) {
        std::vector<std::string> deeper;
        for (const auto& nested : BundleLayout::NestedBundles(bundle, &deeper)) {
            if (stopping())
                return;
            // The name given is not empty, so the recursion ends one level down. Bundles deeper
            // inside come from the list of this outer call; searching again from each nested
            // bundle would visit them twice.
            ScanApp(nested.Bundle, app + " › " + nested.Name);
        }
        // Bundles past the depth limit are said once an import, not left out silently.
        if (!deeper.empty() && !mNestingSaid) {
            mNestingSaid = true;
            const std::string reason = "Bundles nested more than " +
                                       std::to_string(BundleLayout::kMaxNesting) +
                                       " levels deep are not imported: " + deeper.front();
            Debugging::LogError(reason, nullptr, false, nullptr);
            mLastSkipped.push_back({deeper.front(), reason, bundle->NativePath()});
        }
    }
}

// Once yes, the answer holds until AddDir or LoadLanguages resets it, and Stopping is not asked
// again. A stop among nested bundles therefore also ends the loop over the outer ones.
bool TranslatedApps::stopping() {
    if (!mLastStopped && Stopping && Stopping())
        mLastStopped = true;
    return mLastStopped;
}

void TranslatedApps::file(const Value& name, const std::shared_ptr<AppTranslations>& catalogue) {
    // Done before the catalogue enters the map, because from the next snapshot on readers may hold
    // it and it must no longer change.
    catalogue->IndexLists();
    // Has to be asked before SetValue, after which the name would always be found. A replacement,
    // as from Update or LoadLanguages, adds no name.
    if (!perApp->HasKey(name))
        mLastFiled.push_back(name.StringValue());
    perApp->SetValue(name, catalogue);
    // New or changed tables, which the prepared copies lack.
    mPrepared.clear();
    mChanged = true;
}

std::size_t TranslatedApps::Remove(const std::vector<std::string>& names) {
    std::size_t removed = 0;
    // A name given twice counts once, as the second look no longer finds it: A, A and B with only
    // A filed returns 1.
    for (const std::string& name : names) {
        if (perApp->HasKey(name)) {
            perApp->Remove(name);
            ++removed;
        }
    }
    if (removed > 0) {
        // The prepared copies hold the strings of the catalogues removed.
        mPrepared.clear();
        mChanged = true;
        publish();
    }
    return removed;
}

// Does not publish: the catalogue shows in Published only after AddDir ends or the owner calls
// Snapshot. A run of many bundles thus need not copy the map for each.
bool TranslatedApps::Register(const std::shared_ptr<AppTranslations>& catalogue) {
    if (!catalogue || perApp->HasKey(catalogue->AppName))
        return false;
    file(catalogue->AppName, catalogue);
    return true;
}

bool TranslatedApps::Update(const std::shared_ptr<AppTranslations>& changed) {
    const auto at = changed ? perApp->IndexOf(changed->AppName) : std::nullopt;
    if (!at)
        return false;
    // Files under the key already in the map, not under changed's own name, so a different letter
    // case does not alter the filed spelling.
    file(perApp->KeyAt(*at), changed);
    publish();
    return true;
}

std::vector<Tuple> TranslatedApps::Find(const std::string& lang, const std::string& text) const {
    return Snapshot()->Find(lang, text);
}

std::vector<Tuple> TranslatedApps::Find(const std::string& lang, const std::string& text,
                                        const SearchOptions& options) const {
    return Snapshot()->Find(lang, text, options);
}

FoundStrings TranslatedApps::FindFound(const std::string& lang, const std::string& text,
                                       const SearchOptions& options,
                                       const std::atomic<bool>* stop) const {
    return Snapshot()->FindFound(lang, text, options, stop);
}

void TranslatedApps::PrepareSearch(const std::string& searchLang, const SearchOptions& options) {
    const std::string lang = LanguageCodes::Normalise(searchLang);
    // The pieces the searches made meanwhile go with the snapshots that hold them.
    mGrowing = std::make_shared<GrowingSearchCopies>();
    // Publishes waiting changes first, which also empties mPrepared if a filter changed. Copies
    // still in mPrepared below are therefore valid and can be reused.
    const auto snapshot = Snapshot();
    // The keys that lookups search: every table of the languages that pass the filters, and
    // each catalogue's hashes of its keys, which tell the catalogues a lookup may find a key in.
    // Helpers index them (aside, beside any reader of the snapshot) while this thread folds the
    // search language, and this thread takes what is left after.
    const LanguageFilter filter = snapshot->Filter(lang);
    std::vector<std::shared_ptr<Translations>> keyTables;
    std::vector<std::shared_ptr<const AppTranslations>> catalogues;
    for (std::int64_t a = 0; a < snapshot->Count(); ++a) {
        catalogues.push_back(snapshot->App(a));
        catalogues.back()->KeyTables(filter, keyTables);
    }
    const std::size_t items = keyTables.size() + catalogues.size();
    // Tables and catalogues share one numbering, tables first: with 5 tables and 2 catalogues
    // there are 7 items, and item 6 is catalogues[1].
    ReadAhead keys(std::vector<bool>(items, true), ReadAhead::DefaultHelpers(),
                   [&](std::size_t i, bool) {
                       if (i < keyTables.size())
                           keyTables[i]->PrepareKeySearch();
                       else
                           catalogues[i - keyTables.size()]->PrepareKeyLookups();
                   });
    if (!lang.empty()) {
        const std::vector<SearchIndex::Source> sources = snapshot->SearchSources(lang);
        const bool fold = !options.CaseSensitive && options.Mode != SearchOptions::Match::Regex;
        // The folded, normalised form is wanted in any case, the second only if the options
        // differ. A normalised search that ignores case and uses no regular expression gives true,
        // true twice, and the name check skips the second; a case-sensitive one without
        // normalising adds false, false. Copies of other languages from earlier calls stay.
        for (const auto& [f, n] : {std::pair{true, true}, std::pair{fold, options.Normalised}}) {
            const std::string name = CatalogueSnapshot::IndexName(lang, f, n);
            if (std::any_of(mPrepared.begin(), mPrepared.end(),
                            [&](const auto& made) { return made->name == name; }))
                continue;
            auto made = std::make_shared<CatalogueSnapshot::PreparedSearch>(
                CatalogueSnapshot::PreparedSearch{name, SearchIndex(f, n)});
            made->index.Prepare(sources);  // a copy: each form holds the list
            // With the default of 8 << 20, a copy of 8388608 bytes gets the index and one a byte
            // smaller does not.
            if (made->index.TextBytes() >= IndexSequencesFrom)
                made->index.IndexSequences();
            mPrepared.push_back(std::move(made));
        }
    }
    // Every item is gone through, so that none is still being indexed when the snapshot is
    // published.
    for (std::size_t i = 0; i < items; ++i)
        keys.Read(i);
    // Called outright, because new prepared copies and a new mGrowing do not set mChanged, and
    // Snapshot alone would not hand them out.
    publish();
}

std::vector<Tuple> TranslatedApps::GetTranslations(const Tuple& row, bool similar) const {
    return Snapshot()->GetTranslations(row, similar);
}

std::vector<Tuple> TranslatedApps::GetOwnTranslations(const Tuple& row) const {
    return Snapshot()->GetOwnTranslations(row);
}

bool TranslatedApps::TakesPart(const Value& code) const {
    return Filter().TakesPart(code);
}

// Reads the filters as they are now, not as the last snapshot took them. The bare pointers keep
// neither dictionary alive.
LanguageFilter TranslatedApps::Filter(std::string_view always) const {
    return {IgnoredLangs.get(), OnlyLangs.get(), always};
}

std::vector<std::string> TranslatedApps::Languages() const {
    return Snapshot()->Languages();
}

void TranslatedApps::LoadLanguages(const std::shared_ptr<Dictionary>& langs) {
    mLastSkipped.clear();
    mLastStopped = false;
    // Stays empty when langs is null, which LoadPending takes as every language.
    std::function<bool(const std::string&)> wanted;
    if (langs)
        wanted = [langs](const std::string& code) { return langs->HasKey(code); };
    for (std::size_t a = 0; a < perApp->Count(); ++a) {
        const auto* app = perApp->ValueAt(a).PeekObject<AppTranslations>();
        if (app->Pending.empty())
            continue;
        // Asked only for catalogues with files waiting. The ones completed before the stop are
        // published; the rest keep their Pending lists for a later call.
        if (stopping()) {
            publish();
            return;
        }
        // The published catalogue stays as it is for its readers: the files go to a copy, which
        // takes its place in the next snapshot. The cache keeps the catalogue as imported: the
        // copy is not what an import of these languages would make.
        auto changed = app->CopyForChange();
        LinuxSources::LoadPending(*changed, wanted, BaseLang, mLastSkipped);
        // The key exists already, so count and order stay the same and the loop may go on. app
        // must not be used after this, as the map has let go of the catalogue it points to.
        file(perApp->KeyAt(a), changed);
    }
    publish();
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

// Reads the map being written, so index may reach a catalogue that is registered but not yet in a
// published snapshot.
std::shared_ptr<const AppTranslations> TranslatedApps::App(std::int64_t index) const {
    return perApp->Value(perApp->Key(index)).ObjectAs<AppTranslations>();
}

}  // namespace verbarium
