#include "catalogue/store/CatalogueCache.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <unordered_set>

#include "catalogue/model/AppTranslations.h"
#include "catalogue/store/CacheFileCheck.h"
#include "catalogue/store/CacheFileFormat.h"
#include "catalogue/store/CacheFileReader.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"

namespace verbarium {

namespace fs = std::filesystem;

namespace {

std::string absolutePath(const fs::path& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    if (ec)
        abs = path;
    std::string s = abs.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Whether one of the files waiting for a language is of a language that wanted accepts now
// (every one when wanted is empty): the import would read it now.
bool waitsForWanted(const CacheFileFormat::UnitContents& c,
                    const std::function<bool(const std::string&)>& wanted) {
    return std::any_of(c.Pending.begin(), c.Pending.end(),
                       [&](const auto& p) { return !wanted || wanted(p.Lang); });
}

}  // namespace

CatalogueCache::CatalogueCache(fs::path folder) : mFolder(std::move(folder)) {}

CatalogueCache::~CatalogueCache() = default;

fs::path CatalogueCache::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "verbarium";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "verbarium";
    return {};
}

fs::path CatalogueCache::FileFor(const fs::path& folder, const std::string& root) {
    return folder / CacheFileFormat::FileName(root);
}

std::size_t CatalogueCache::Forget(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return 0;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (CacheFileFormat::IsCacheFileName(it->path().filename().string()))
            files.push_back(it->path());
    }
    if (ec)
        throw IOException("Can't list folder: " + folder.string() + " (" + ec.message() + ")",
                          ec.value());
    for (const fs::path& file : files) {
        if (!fs::remove(file, ec) && ec)
            throw IOException("Can't remove file: " + file.string() + " (" + ec.message() + ")",
                              ec.value());
    }
    return files.size();
}

void CatalogueCache::Open(const FileItem& root, const std::string& settings) {
    // An import that ended without Close (an error) lets go of its file.
    if (mOpen)
        mOpen->Stored = nullptr;
    mOpen = nullptr;
    const std::string absolute = absolutePath(root.Path());
    // A root imported again starts over.
    std::erase_if(mRoots, [&](const auto& r) { return r->Absolute == absolute; });
    auto state = std::make_unique<Root>();
    state->Given = root.NativePath();
    state->Absolute = absolute;
    state->Settings = settings;
    state->Stored =
        CacheFileReader::Open(FileFor(mFolder, absolute), absolute, settings, state->Given);
    if (state->Stored) {
        state->StoredUnits = state->Stored->UnitCount();
    } else {
        // None yet, foreign, stale or damaged: written anew.
        state->Changed = true;
    }
    mOpen = mRoots.emplace_back(std::move(state)).get();
}

void CatalogueCache::Close() {
    if (!mOpen)
        return;
    Root& root = *mOpen;
    mOpen = nullptr;
    // Units that were there and are no more (a bundle removed) are left out too.
    if (root.StoredUnits != root.Units.size())
        root.Changed = true;
    root.Stored = nullptr;
    if (root.Changed)
        write(root);
}

std::string CatalogueCache::UnitKey(const FileItem& location, const std::string& name) const {
    return CacheFileFormat::UnitKey(location.NativePath(), name,
                                    mOpen ? mOpen->Given : std::string());
}

bool CatalogueCache::Holds(const Observation& o) {
    return CacheFileCheck::Holds(o);
}

bool CatalogueCache::Restore(const std::string& key, const std::vector<PlannedFile>& plan,
                             const std::function<bool(const std::string&)>& wanted,
                             const std::shared_ptr<AppTranslations>& catalogue,
                             std::vector<SkippedFile>& skipped) {
    if (!mOpen || !mOpen->Stored || !catalogue)
        return false;
    CacheFileReader& stored = *mOpen->Stored;
    // Read here or by the reader's thread; taken once the checks have found it sound, which run
    // meanwhile.
    CacheUnit head;
    CacheFileFormat::UnitContents body;
    if (!stored.Read(key, head, body) || head.Key != key || head.Plan != plan ||
        waitsForWanted(body, wanted) || !stored.Trusted(key))
        return false;
    catalogue->perLang = std::move(body.PerLang);
    catalogue->Pending = std::move(body.Pending);
    for (const std::string& entry : head.Log)
        Debugging::LogError(entry, nullptr, false, nullptr);
    skipped.insert(skipped.end(), head.Skipped.begin(), head.Skipped.end());
    mOpen->Units.push_back({std::move(head), catalogue});
    return true;
}

void CatalogueCache::write(Root& root) {
    root.Changed = false;
    std::vector<CacheFileFormat::UnitToWrite> units;
    units.reserve(root.Units.size());
    for (const Unit& unit : root.Units)
        units.push_back({&unit.Recorded, unit.Catalogue.get()});
    const fs::path file = FileFor(mFolder, root.Absolute);
    try {
        const std::string bytes =
            CacheFileFormat::Encode(root.Absolute, root.Settings, root.Given, units);
        std::error_code ec;
        fs::create_directories(mFolder, ec);
        // Replaced whole, never changed in place: a program reading the old file reads it whole.
        AtomicFile::Write(file, bytes);
    } catch (const RuntimeException& e) {
        Debugging::LogError("Can't keep the imported catalogues: " + e.Message(),
                            FileItem::FromPath(file.string()), false, nullptr);
    }
}

void CatalogueCache::WriteChanged() {
    for (const auto& root : mRoots) {
        if (root.get() != mOpen && root->Changed)
            write(*root);
    }
}

struct CatalogueCache::Recording::Seen {
    std::vector<Observation> List;
    std::vector<std::string> Log;
    std::unordered_set<std::string> Known;
    void add(Observation o) {
        std::string id = static_cast<char>(o.What) + o.Path;
        if (Known.insert(std::move(id)).second)
            List.push_back(std::move(o));
    }
};

CatalogueCache::Recording::Recording(CatalogueCache* cache)
    : mCache(cache), mScope(cache ? this : nullptr) {
    if (!mCache)
        return;
    mSeen = std::make_unique<Seen>();
    // Only what this import logs: the window logs from its own thread meanwhile.
    mListener =
        Debugging::AddListener([this, self = std::this_thread::get_id()](const std::string& entry) {
            if (std::this_thread::get_id() == self && mSeen)
                mSeen->Log.push_back(entry);
        });
}

CatalogueCache::Recording::~Recording() {
    if (mCache)
        Debugging::RemoveListener(mListener);
}

void CatalogueCache::Recording::Listed(const FileItem& folder) {
    mSeen->add(
        {Observation::Type::Listed, absolutePath(folder.Path()), folder.ListingSignature(), {}});
}

void CatalogueCache::Recording::Read(const FileItem& file, const FileItem::Stamp& stamp) {
    mSeen->add({Observation::Type::Read, absolutePath(file.Path()), {}, stamp});
}

void CatalogueCache::Recording::Probed(const fs::path& path) {
    mSeen->add({Observation::Type::Probed, absolutePath(path), {}, FileItem::StampOf(path)});
}

void CatalogueCache::Recording::Keep(const std::string& key, std::vector<PlannedFile> plan,
                                     const std::shared_ptr<AppTranslations>& catalogue,
                                     std::vector<SkippedFile> skipped) {
    if (mCache)
        mCache->Keep(key, std::move(plan), catalogue, std::move(skipped), Take());
}

CatalogueCache::Recorded CatalogueCache::Recording::Take() {
    if (!mSeen)
        return {};
    Recorded taken{std::move(mSeen->List), std::move(mSeen->Log)};
    mSeen = std::make_unique<Seen>();
    return taken;
}

void CatalogueCache::Keep(const std::string& key, std::vector<PlannedFile> plan,
                          const std::shared_ptr<AppTranslations>& catalogue,
                          std::vector<SkippedFile> skipped, Recorded recorded) {
    if (!mOpen)
        return;
    mOpen->Units.push_back({{key, std::move(plan), std::move(skipped), std::move(recorded.Log),
                             std::move(recorded.Seen)},
                            catalogue});
    mOpen->Changed = true;
}

bool CatalogueCache::Stores(const std::string& key) const {
    return mOpen && mOpen->Stored && mOpen->Stored->Has(key);
}

void CatalogueCache::Recording::Grew(const AppTranslations& catalogue,
                                     const std::shared_ptr<AppTranslations>& grown, bool complete) {
    if (!mCache)
        return;
    for (const auto& root : mCache->mRoots) {
        for (auto unit = root->Units.begin(); unit != root->Units.end(); ++unit) {
            if (unit->Catalogue.get() != &catalogue)
                continue;
            if (complete) {
                auto& seen = unit->Recorded.Seen;
                seen.insert(seen.end(), mSeen->List.begin(), mSeen->List.end());
                unit->Catalogue = grown;
            } else {
                root->Units.erase(unit);
            }
            root->Changed = true;
            mSeen = std::make_unique<Seen>();
            return;
        }
    }
}

bool CatalogueCache::Check(std::string_view bytes) {
    return CacheFileCheck::Sound(bytes);
}

void CatalogueCache::Reseal(std::string& bytes) {
    CacheFileFormat::Reseal(bytes);
}

}  // namespace verbarium
