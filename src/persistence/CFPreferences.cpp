#include "persistence/CFPreferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "persistence/CoreFoundation.h"
#include "persistence/XmlPlistWriter.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Text.h"
#include "platform/XmlText.h"

namespace verbarium::CoreFoundation {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "preferences.plist";

struct Domain {
    bool loaded = false;
    fs::path file;         // empty: no domain
    OwnedRef values;       // a PlistDictionary while loaded with a file
    bool writable = true;  // false: the file on disk must not be replaced
    bool unsaved = false;  // the values differ from the file
    bool dirty = false;
    bool readOnly = false;  // this process only reads the domain file
    std::string loadProblem;
    std::string lastSyncError;
    // The keys this process set or removed since the file was last written: what it lays over
    // the file as it finds it then.
    std::set<std::string> changed;
    // How deep this process holds the lock file (Update's write inside its own lock).
    int lockDepth = 0;
    int lockFd = -1;
};

// Never destroyed: a preferences store kept in a static synchronises from its destructor at exit,
// which may run after a static domain would already be gone.
Domain& domain() {
    static Domain* const d = new Domain;
    return *d;
}

std::string shown(const fs::path& file) {
    return Text::EscapeControls(file.string());
}

// The reason an IOException gives, without the path its message already names.
std::string reasonOf(const IOException& e) {
    if (e.ErrorNumber() != 0)
        return std::strerror(e.ErrorNumber());
    return Text::EscapeControls(e.Message());
}

void load(Domain& d) {
    d.loaded = true;
    d.file = CFPreferences::DomainFile();
    d.writable = !d.readOnly;
    d.unsaved = false;
    d.loadProblem.clear();
    d.values = OwnedRef(PlistDictionary::Create());
    if (d.file.empty())
        return;
    if (!d.readOnly)
        AtomicFile::RemoveStaleTemporaries(d.file);
    std::string bytes;
    try {
        bytes = FileItem(d.file).ReadAll();
    } catch (const IOException& e) {
        // A missing file is a new domain (also where a folder on its path is a file: it cannot
        // exist, and writing says why); one that exists but cannot be read must not be replaced.
        if (e.ErrorNumber() != ENOENT && e.ErrorNumber() != ENOTDIR) {
            d.writable = false;
            d.loadProblem = "The preferences file " + shown(d.file) + " could not be read (" +
                            reasonOf(e) + "); defaults are used" +
                            (d.readOnly ? "." : ", and changes are not saved over it.");
        }
        return;
    }
    std::string errorText;
    OwnedRef root(CFPropertyListCreateWithData(bytes, kCFPropertyListMutableContainers, errorText));
    if (CFGetTypeID(root.Get()) == kCFDictionaryTypeID) {
        d.values = std::move(root);
        return;
    }
    std::string reason = root ? "it holds no dictionary" : Text::EscapeControls(errorText);
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    if (reason.empty())
        reason = "it is not a property list";
    const std::string start =
        "The preferences file " + shown(d.file) + " could not be read (" + reason + ")";
    // A program that only reads the preferences leaves the file as it is, for the one that owns it.
    if (d.readOnly) {
        d.loadProblem = start + "; defaults are used.";
        return;
    }
    try {
        const fs::path aside = AtomicFile::KeepAside(d.file);
        d.loadProblem = start + "; it was kept as " + shown(aside) + " and defaults are used.";
    } catch (const IOException& e) {
        d.writable = false;
        d.loadProblem = start + "; it could not be set aside (" + reasonOf(e) +
                        "), so defaults are used and changes are not saved over it.";
    }
}

// The advisory lock around a read-modify-write of the domain file, held on "<file>.lock" beside it
// (flock: released by the system when the process ends, however it ends). Best effort: where the
// lock file cannot be made (a read-only folder) the write goes on unlocked and fails or not on
// its own terms.
class DomainLock {
  public:
    explicit DomainLock(Domain& d) : mDomain(d) {
        if (mDomain.lockDepth++ > 0 || mDomain.file.empty())
            return;
        std::error_code ec;
        fs::create_directories(mDomain.file.parent_path(), ec);
        const std::string lockPath = mDomain.file.string() + ".lock";
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd);
                return;
            }
        }
        mDomain.lockFd = fd;
    }
    ~DomainLock() {
        if (--mDomain.lockDepth > 0 || mDomain.lockFd < 0)
            return;
        ::flock(mDomain.lockFd, LOCK_UN);
        ::close(mDomain.lockFd);
        mDomain.lockFd = -1;
    }
    DomainLock(const DomainLock&) = delete;
    DomainLock& operator=(const DomainLock&) = delete;

  private:
    Domain& mDomain;
};

// Takes in what the file holds now: its keys replace the values held, except those this process
// changed since its last write, which stay as this process set them (a key it removed stays
// removed). A file that is missing, cannot be read or holds no dictionary changes nothing.
void mergeFromDisk(Domain& d) {
    if (d.file.empty() || !d.writable)
        return;
    std::string bytes;
    try {
        bytes = FileItem(d.file).ReadAll();
    } catch (const IOException&) {
        return;
    }
    std::string errorText;
    OwnedRef root(CFPropertyListCreateWithData(bytes, kCFPropertyListMutableContainers, errorText));
    if (CFGetTypeID(root.Get()) != kCFDictionaryTypeID)
        return;
    auto* onDisk = static_cast<PlistDictionary*>(root.Get());
    auto* held = static_cast<PlistDictionary*>(d.values.Get());
    for (const std::string& key : d.changed) {
        OwnedRef name(PlistString::Create(key));
        if (CFTypeRef mine = held->Find(name.Get()))
            onDisk->SetUnchecked(name.Get(), mine);
        else
            onDisk->Remove(name.Get());
    }
    d.values = std::move(root);
}

// Writes the values held (merged with the file first when merge is set); the caller holds the lock.
bool writeDomain(Domain& d, bool merge) {
    if (d.unsaved) {
        if (merge)
            mergeFromDisk(d);
        try {
            std::error_code ec;
            fs::create_directories(d.file.parent_path(), ec);
            AtomicFile::Write(d.file, WriteXmlPlist(d.values.Get()));
        } catch (const RuntimeException& e) {
            d.lastSyncError =
                Text::EscapeControls(e.Message().empty() ? e.TypeName() : e.Message());
            return false;
        }
        d.unsaved = false;
        d.changed.clear();
    }
    d.lastSyncError.clear();
    d.dirty = false;
    return true;
}

Domain& loaded() {
    Domain& d = domain();
    if (!d.loaded)
        load(d);
    return d;
}

PlistDictionary* values(Domain& d) {
    return static_cast<PlistDictionary*>(d.values.Get());
}

}  // namespace

fs::path CFPreferences::DomainFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return fs::path(config) / "verbarium" / kFileName;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return fs::path(home) / ".config" / "verbarium" / kFileName;
    }
    return {};
}

std::shared_ptr<CFPropertyList> CFPreferences::Value(const std::string& key) {
    Domain& d = loaded();
    if (d.file.empty())
        return nullptr;
    OwnedRef name(PlistString::Create(key));
    CFTypeRef value = values(d)->Find(name.Get());
    if (value == nullptr)
        return nullptr;
    return std::dynamic_pointer_cast<CFPropertyList>(CFType::NewObject(value, false, 0));
}

void CFPreferences::SetValue(const std::string& key, const CFType* value) {
    Domain& d = loaded();
    if (d.file.empty())
        return;
    OwnedRef name(PlistString::Create(key));
    if (!name || XmlText::FindUnrepresentable(key) != std::string::npos) {
        throw UnsupportedFormatException("The preference key \"" + Text::EscapeControls(key) +
                                         "\" holds a character a preferences file cannot hold.");
    }
    if (CFType::IsNULL(value)) {
        values(d)->Remove(name.Get());
    } else {
        if (!CFPropertyListIsValid(value->Reference())) {
            throw UnsupportedFormatException("The value for the preference \"" + key +
                                             "\" is not a property list: " + value->Description());
        }
        // What the domain file cannot hold is refused here, where the caller can still act,
        // rather than at Sync, where it would keep every other change from being saved.
        try {
            static_cast<void>(WriteXmlPlist(value->Reference()));
        } catch (const UnsupportedFormatException& e) {
            std::string why = e.Message();
            if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z')
                why[0] = static_cast<char>(why[0] - 'A' + 'a');
            throw UnsupportedFormatException("The value for the preference \"" +
                                             Text::EscapeControls(key) +
                                             "\" cannot be saved: " + why);
        }
        // A copy, so that later changes to the caller's object do not slip past Dirty.
        OwnedRef copy(CFPropertyListCreateDeepCopy(value->Reference()));
        values(d)->SetUnchecked(name.Get(), copy.Get());
    }
    d.changed.insert(key);
    d.unsaved = true;
    d.dirty = true;
}

::verbarium::Value CFPreferences::VariantValue(const std::string& key,
                                               const ::verbarium::Value& defaultValue) {
    const auto list = Value(key);
    if (list == nullptr || CFType::IsNULL(AsCFType(list).get()))
        return defaultValue;
    return list->VariantValue();
}

// Why the domain cannot be written, or empty when it can.
std::string unwritableReason(const Domain& d) {
    if (d.file.empty())
        return "There is no preferences folder: neither XDG_CONFIG_HOME nor HOME is set.";
    if (!d.writable) {
        return d.readOnly ? "The preferences file " + shown(d.file) +
                                " is only read by this program, never written."
                          : "The preferences file " + shown(d.file) +
                                " could not be read, so it is not written over.";
    }
    return {};
}

bool CFPreferences::Sync() {
    Domain& d = loaded();
    if (std::string reason = unwritableReason(d); !reason.empty()) {
        d.lastSyncError = std::move(reason);
        return false;
    }
    if (!d.unsaved)
        return writeDomain(d, false);
    const DomainLock lock(d);
    return writeDomain(d, true);
}

void CFPreferences::Refresh() {
    Domain& d = loaded();
    const DomainLock lock(d);
    mergeFromDisk(d);
}

bool CFPreferences::Update(const std::function<void()>& change) {
    Domain& d = loaded();
    std::string reason = unwritableReason(d);
    if (!reason.empty()) {
        d.lastSyncError = std::move(reason);
        return false;
    }
    const DomainLock lock(d);
    mergeFromDisk(d);
    change();
    return writeDomain(d, false);
}

void CFPreferences::SetReadOnly(bool readOnly) {
    Domain& d = domain();
    if (d.readOnly == readOnly)
        return;
    d.readOnly = readOnly;
    // A domain loaded read-only left a damaged file in place: it is loaded again, as a writer
    // loads it, before anything can be written over that file.
    if (readOnly)
        d.writable = false;
    else
        d.loaded = false;
}

bool CFPreferences::ReadOnly() {
    return domain().readOnly;
}

std::string CFPreferences::LoadProblem() {
    return loaded().loadProblem;
}

std::string CFPreferences::LastSyncError() {
    return domain().lastSyncError;
}

bool CFPreferences::Dirty() {
    return domain().dirty;
}

void CFPreferences::ResetForTesting() {
    Domain& d = domain();
    d.values = OwnedRef();
    d.loaded = false;
    d.file.clear();
    d.unsaved = false;
    d.dirty = false;
    d.readOnly = false;
    d.loadProblem.clear();
    d.lastSyncError.clear();
    d.changed.clear();
}

}  // namespace verbarium::CoreFoundation
