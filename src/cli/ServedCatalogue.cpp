/*
 * Keeps a registry of catalogues filled by a worker thread while questions are answered from
 * snapshots of it. While the worker runs, the registry and mImported are its own; questions then
 * get the snapshot published last, and joining the worker hands both back. Refresh opens a
 * request: it forgets the last answer, collects a finished worker and, when the preferences file
 * has changed, starts one for the difference in paths. Questions come in through ForSearch, which
 * loads missing languages and prepares an index if no import is running, then returns a view
 * cached by target languages until the snapshot changes.
 */
#include "cli/ServedCatalogue.h"

#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/search/SearchOptions.h"
#include "catalogue/views/LanguageSettings.h"
#include "catalogue/views/WorkingSet.h"
#include "persistence/CFPreferences.h"
#include "platform/Text.h"

namespace verbarium::cli {

namespace {

// The codes of a language set, normalised, as one key ("*" for every language).
std::string keyOf(const std::shared_ptr<Dictionary>& codes) {
    // No set and an empty set get different keys: "*" and the empty string.
    if (!codes)
        return "*";
    std::vector<std::string> names;
    for (const Value& code : codes->Keys())
        names.push_back(LanguageCodes::Normalise(code.StringValue()));
    // Sorting makes the key independent of the order of the set: en, de and de, en both give "de
    // en ".
    std::sort(names.begin(), names.end());
    std::string key;
    for (const std::string& name : names)
        key += name + ' ';
    return key;
}

}  // namespace

ServedCatalogue::ServedCatalogue(const ServeSetup& setup, std::ostream& err)
    : mSetup(setup), mErr(err) {
    using CoreFoundation::CFPreferences;
    if (const std::string problem = CFPreferences::LoadProblem(); !problem.empty())
        mErr << "verbarium-cli: " << problem << '\n';
    // Comes before the language set is built, because mApps.BaseLang is read for it below.
    SetUpRegistry(mApps, mSetup.Base, mSetup.Strict, mSetup.NoCache);
    // Sources that keep each language in files of their own are read for the default languages
    // first; the others are read when a question asks for them.
    std::shared_ptr<Dictionary> defaults;
    {
        std::vector<std::string> codes;
        if (mSetup.Targets) {
            codes = LanguageSettings::CleanupCodes(*mSetup.Targets);
        } else {
            codes = LanguageSettings::StoredTargetCodes(
                CFPreferences::VariantValue(LanguageSettings::kTargetCodes, Value()));
            // Only stored codes fall back to the defaults; targets given in the setup are taken as
            // cleaned up, even if nothing is left of them.
            if (codes.empty())
                codes = LanguageSettings::DefaultTargetCodes();
        }
        defaults = LanguageSettings::TargetSet(codes);
    }
    // Without a set there is no restriction, and mLoaded stays null, which loadLanguages takes as
    // "everything is loaded". Otherwise the search and base languages join the targets: targets
    // de, search en and base fr give de, en, fr.
    if (defaults) {
        const Value stored = CFPreferences::VariantValue(LanguageSettings::kSearchCode, Value());
        std::string search = mSetup.Search.value_or(stored.GetKind() == Value::Kind::String
                                                        ? stored.StringRef()
                                                        : LanguageSettings::kDefaultSearchCode);
        defaults->SetValue(LanguageCodes::Normalise(search), true);
        defaults->SetValue(LanguageCodes::Normalise(mApps.BaseLang), true);
    }
    mLoaded = defaults;
    // Both share one dictionary, so codes that loadLanguages adds to mLoaded later also count for
    // the imports that follow.
    mApps.LoadOnly = mLoaded;
    mStamp = stampOf(CFPreferences::DomainFile());
    std::vector<std::string> paths = mSetup.Paths;
    if (paths.empty()) {
        mFollowing = true;
        paths = WorkingSetPaths();
    }
    // Must stay last: from here on the worker uses mApps and mImported, and the constructor
    // returns without waiting for it.
    startImport(std::move(paths), {});
}

ServedCatalogue::~ServedCatalogue() {
    // Set before the join, so that the worker gives up early instead of importing all remaining
    // paths; a thread still joinable when destroyed would end the program.
    mStop = true;
    if (mWorker.joinable())
        mWorker.join();
}

// A file that is missing or can't be read by stat gives the default stamp, so its appearing or
// vanishing counts as a change too.
ServedCatalogue::Stamp ServedCatalogue::stampOf(const std::filesystem::path& file) {
    // One look per request: a single stat.
    Stamp stamp;
    struct stat info {};
    if (file.empty() || ::stat(file.c_str(), &info) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Size = static_cast<std::uintmax_t>(info.st_size);
    stamp.Seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.Nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    // Tells a file replaced by another of the same size and time from the old one.
    stamp.Inode = static_cast<std::uintmax_t>(info.st_ino);
    return stamp;
}

// The previous worker must have been joined, since assigning to a joinable std::thread ends the
// program. With nothing to add or remove, no thread is started.
void ServedCatalogue::startImport(std::vector<std::string> added,
                                  std::vector<std::string> removed) {
    if (added.empty() && removed.empty())
        return;
    mWorkerDone = false;
    mWorker = std::thread([this, added = std::move(added), removed = std::move(removed)] {
        // An exception leaving a thread's function would end the whole process, so a failed import
        // is only reported and what was filed before it stays in use.
        try {
            importChanges(added, removed);
        } catch (const std::bad_alloc&) {
            mErr << "verbarium-cli: out of memory while importing; the answers cover what was "
                    "imported before\n"
                 << std::flush;
        } catch (const std::exception& e) {
            mErr << "verbarium-cli: the import ended early: " << Text::EscapeControls(e.what())
                 << '\n'
                 << std::flush;
        }
        mApps.Stopping = nullptr;
        mApps.Snapshot();
        // Comes last, after the final snapshot: once it is set, takeBack may join and the serving
        // thread uses the registry again.
        mWorkerDone = true;
    });
}

void ServedCatalogue::importChanges(const std::vector<std::string>& added,
                                    const std::vector<std::string>& removed) {
    for (const std::string& path : removed) {
        const auto at = std::find_if(mImported.begin(), mImported.end(),
                                     [&](const auto& each) { return each.first == path; });
        if (at == mImported.end())
            continue;
        // The names filed for the path were kept at its import, as the registry removes by those
        // and not by path.
        mApps.Remove(at->second);
        mImported.erase(at);
    }
    // Publishes the removals at once, rather than with the first bundle added.
    mApps.Snapshot();
    // Between two bundles the registry is whole: what it holds then is published, for the
    // questions asked meanwhile.
    mApps.Stopping = [this] {
        mApps.Snapshot();
        return mStop.load();
    };
    for (const std::string& path : added) {
        if (mStop)
            break;
        std::ostringstream problems;
        // One path per call, so that LastFiled afterwards belongs to this path alone.
        ImportPaths(mApps, {path}, problems);
        mImported.emplace_back(path, mApps.LastFiled());
        mErr << problems.str() << std::flush;
    }
}

void ServedCatalogue::takeBack() {
    // Joins only a worker that has finished its work, so a request isn't held up by a running
    // import; Wait is the one that blocks until the end.
    if (mWorker.joinable() && mWorkerDone)
        mWorker.join();
}

void ServedCatalogue::Wait() {
    if (mWorker.joinable())
        mWorker.join();
}

void ServedCatalogue::Refresh() {
    mAnswered = nullptr;
    takeBack();
    // A change seen during an import is taken in once the import is over.
    if (mWorker.joinable())
        return;
    using CoreFoundation::CFPreferences;
    const Stamp now = stampOf(CFPreferences::DomainFile());
    if (now == mStamp)
        return;
    // Stored only past the check for a running import, so a change seen during one still differs
    // at a later request. As the stamp is taken before the reload, a write in between shows up
    // next time.
    mStamp = now;
    // Refresh merges the file only into a domain that may be written; a read-only one is loaded
    // anew at its next use once read-only mode has been left and taken again (nothing is written
    // in between).
    CFPreferences::SetReadOnly(false);
    CFPreferences::SetReadOnly(true);
    // The stored languages are read anew by each question; the sources only when they are served.
    if (!mFollowing)
        return;
    const std::vector<std::string> wanted = WorkingSetPaths();
    // Compares paths only: with A and B imported and B and C wanted, C is added, A removed and B
    // left alone. A path that an import ended early never recorded counts as added again.
    std::vector<std::string> added, removed;
    for (const std::string& path : wanted) {
        if (std::none_of(mImported.begin(), mImported.end(),
                         [&](const auto& each) { return each.first == path; }))
            added.push_back(path);
    }
    for (const auto& [path, names] : mImported) {
        if (std::find(wanted.begin(), wanted.end(), path) == wanted.end())
            removed.push_back(path);
    }
    startImport(std::move(added), std::move(removed));
}

std::shared_ptr<const CatalogueSnapshot> ServedCatalogue::Current() {
    // Remembers the snapshot, so that CataloguesAnswered counts what this request was answered
    // from, even if the import has published more since.
    mAnswered = Importing() ? mApps.Published() : mApps.Snapshot();
    return mAnswered;
}

std::int64_t ServedCatalogue::CataloguesAnswered() {
    return (mAnswered ? mAnswered : Current())->Count();
}

void ServedCatalogue::loadLanguages(const std::shared_ptr<Dictionary>& targets,
                                    const std::string& searchCode) {
    if (!mLoaded)
        return;
    // A question for every language lifts the restriction for good; later calls return at the
    // check above.
    if (!targets) {
        mLoaded = nullptr;
        mApps.LoadOnly = nullptr;
        mApps.LoadLanguages(nullptr);
        return;
    }
    // With en and de loaded, a search in en for de and fr loads only fr. The loaded set grows and
    // never shrinks here.
    auto missing = std::make_shared<Dictionary>();
    const auto need = [&](const std::string& code) {
        const std::string normal = LanguageCodes::Normalise(code);
        if (!mLoaded->HasKey(normal))
            missing->SetValue(normal, true);
    };
    need(searchCode);
    for (const Value& code : targets->Keys())
        need(code.StringValue());
    if (missing->Count() == 0)
        return;
    for (const Value& code : missing->Keys())
        mLoaded->SetValue(code, true);
    mApps.LoadLanguages(missing);
}

std::shared_ptr<const CatalogueSnapshot> ServedCatalogue::viewFor(
    const std::shared_ptr<Dictionary>& targets, const std::string& searchCode,
    const SearchOptions* findOptions) {
    // During an import the registry is the import's: the question is answered from what it
    // published, as it is.
    if (!Importing()) {
        loadLanguages(targets, searchCode);
        if (findOptions) {
            // Must give the same index name as the search will look for; a regex is never folded,
            // even when case is ignored.
            const bool fold =
                !findOptions->CaseSensitive && findOptions->Mode != SearchOptions::Match::Regex;
            const std::string name = CatalogueSnapshot::IndexName(
                LanguageCodes::Normalise(searchCode), fold, findOptions->Normalised);
            if (!mApps.Snapshot()->Prepared(name))
                mApps.PrepareSearch(searchCode, *findOptions);
        }
    }
    // Taken after the loading and preparing above, so that the snapshot includes their results.
    std::shared_ptr<const CatalogueSnapshot> base = Current();
    if (base != mBase) {
        mViews.clear();
        // Holding the old snapshot keeps its address from being reused, which makes comparing
        // pointers reliable.
        mBase = base;
    }
    auto& view = mViews[keyOf(targets)];
    if (!view) {
        CatalogueSnapshot::Parts parts = base->Held();
        // A copy, so that a caller changing its set later can't alter a view cached under the old
        // key.
        parts.onlyLangs = targets ? std::make_shared<const Dictionary>(*targets) : nullptr;
        view = std::make_shared<const CatalogueSnapshot>(std::move(parts));
    }
    return view;
}

SearchCatalogue ServedCatalogue::ForSearch() {
    SearchCatalogue catalogue;
    // Captures this, so the returned object must not be used after this one is gone.
    catalogue.ViewFor = [this](const std::shared_ptr<Dictionary>& targets,
                               const std::string& searchCode, const SearchOptions* findOptions) {
        return viewFor(targets, searchCode, findOptions);
    };
    return catalogue;
}

std::vector<SourceState> ServedCatalogue::Sources() const {
    if (!mFollowing) {
        std::vector<WorkingSet::Source> given;
        for (const std::string& path : mSetup.Paths)
            given.push_back({path, true});
        return SourceStates(given);
    }
    // Asks the working set and not mImported, which a running worker may be changing.
    return SourceStates(WorkingSet::List());
}

}  // namespace verbarium::cli
