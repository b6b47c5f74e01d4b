#include "catalogue/store/CatalogueCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unordered_set>

#include "catalogue/model/AppTranslations.h"
#include "catalogue/store/CacheFileCheck.h"
#include "catalogue/store/CacheFileFormat.h"
#include "catalogue/store/CacheFileReader.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"
#include "support/Helpers.h"

namespace verbarium {

namespace fs = std::filesystem;

namespace {

// Whether what is at path is a regular file itself, not a link to one: the cache reads only its
// own files.
bool isOwnFile(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

std::string CatalogueCache::Refusal(const fs::path& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        const int err = errno;
        return err == ENOENT
                   ? std::string()
                   : "the folder cannot be looked at (" + std::string(std::strerror(err)) + ")";
    }
    if (S_ISLNK(st.st_mode))
        return "the folder is a symbolic link";
    if (!S_ISDIR(st.st_mode))
        return "it is not a folder";
    if (st.st_uid != ::geteuid())
        return "the folder belongs to another user";
    return {};
}

std::size_t CatalogueCache::Forget(const fs::path& folder) {
    if (const std::string why = Refusal(folder); !why.empty())
        throw IOException("Can't forget the cached catalogues in " + folder.string() + ": " + why,
                          0);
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

std::string CatalogueCache::MakeFolder(const fs::path& folder) {
    std::error_code ec;
    if (folder.has_parent_path())
        fs::create_directories(folder.parent_path(), ec);
    // Made for the user alone; one made meanwhile by someone else is refused.
    ::mkdir(folder.c_str(), 0700);
    return Refusal(folder);
}

bool CatalogueCache::checkFolder(const std::string& why) {
    mUsable = why.empty();
    if (!mUsable) {
        if (!mRefusalSaid)
            Debugging::LogError("The catalogue cache is not used: " + why,
                                FileItem::FromPath(mFolder.string()), false, nullptr);
        mRefusalSaid = true;
        return false;
    }
    // What writers killed mid-way left behind (a temporary file may be as large as the largest
    // cache file) goes when the folder is first used, not only when that root is written again.
    if (!mSwept) {
        mSwept = true;
        AtomicFile::RemoveStaleTemporariesIn(mFolder, CacheFileFormat::kExtension);
        AtomicFile::RemoveStaleTemporariesIn(mFolder, CacheFileFormat::kMemoryExtension);
    }
    return true;
}

void CatalogueCache::Open(const FileItem& root, const std::string& settings) {
    // An import that ended without Close (an error) is dropped, its file unwritten.
    mOpen = nullptr;
    if (!checkFolder(Refusal(mFolder)))
        return;
    const std::string absolute = Files::AbsolutePath(root.Path());
    auto state = std::make_unique<Root>();
    state->Given = root.NativePath();
    state->Absolute = absolute;
    state->Settings = settings;
    // A link in the file's place is not read through; the file written replaces it.
    if (const fs::path file = FileFor(mFolder, absolute); isOwnFile(file))
        state->Stored = CacheFileReader::Open(file, absolute, settings, state->Given);
    if (state->Stored) {
        state->StoredUnits = state->Stored->UnitCount();
    } else {
        // None yet, foreign, stale or damaged: written anew.
        state->Changed = true;
    }
    mOpen = std::move(state);
}

void CatalogueCache::Close() {
    if (!mOpen)
        return;
    const std::unique_ptr<Root> root = std::move(mOpen);
    // Units that were there and are no more (a bundle removed) are left out too.
    if (root->StoredUnits != root->Units.size())
        root->Changed = true;
    root->Stored = nullptr;
    if (root->Changed)
        write(*root);
}

std::string CatalogueCache::UnitKey(const FileItem& location, const std::string& name) const {
    return CacheFileFormat::UnitKey(location.NativePath(), name,
                                    mOpen ? mOpen->Given : std::string());
}

bool CatalogueCache::Holds(const Observation& o) {
    return CacheFileCheck::Holds(o);
}

bool CatalogueCache::Restore(const std::string& key, const std::vector<PlannedFile>& plan,
                             const std::shared_ptr<AppTranslations>& catalogue,
                             std::vector<SkippedFile>& skipped) {
    if (!mOpen || !mOpen->Stored || !catalogue)
        return false;
    CacheFileReader& stored = *mOpen->Stored;
    // Read here or by the reader's thread; taken once the checks have found it sound, which run
    // meanwhile.
    CacheUnit head;
    CacheFileFormat::UnitContents body;
    // The plan says which files wait for their language: a unit read for other languages than
    // this import reads now is not this import's answer.
    if (!stored.Read(key, head, body) || head.Key != key || head.Plan != plan ||
        !stored.Trusted(key))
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
        if (!checkFolder(MakeFolder(mFolder)))
            return;
        // Replaced whole, never changed in place: a program reading the old file reads it whole.
        // Written unit by unit as each is encoded: the file is about as large as the catalogues.
        AtomicFile::WriteOwnStreamed(file, [&](AtomicFile::Appender& out) {
            return CacheFileFormat::Encode(root.Absolute, root.Settings, root.Given, units,
                                           [&](std::string_view bytes) { out.Append(bytes); });
        });
    } catch (const RuntimeException& e) {
        Debugging::LogError("Can't keep the imported catalogues: " + e.Message(),
                            FileItem::FromPath(file.string()), false, nullptr);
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
    : mCache(cache && cache->Usable() ? cache : nullptr), mScope(mCache ? this : nullptr) {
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
    mSeen->add({Observation::Type::Listed,
                Files::AbsolutePath(folder.Path()),
                folder.ListingSignature(),
                {}});
}

void CatalogueCache::Recording::Read(const FileItem& file, const FileItem::Stamp& stamp) {
    mSeen->add({Observation::Type::Read, Files::AbsolutePath(file.Path()), {}, stamp});
}

void CatalogueCache::Recording::Probed(const fs::path& path) {
    mSeen->add({Observation::Type::Probed, Files::AbsolutePath(path), {}, FileItem::StampOf(path)});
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

bool CatalogueCache::Check(std::string_view bytes) {
    return CacheFileCheck::Sound(bytes);
}

void CatalogueCache::Reseal(std::string& bytes) {
    CacheFileFormat::Reseal(bytes);
}

}  // namespace verbarium
