/*
 * Keeps an application's preferences in one of two stores, chosen at construction: a dictionary in
 * memory backed by a file in the application's data folder, or CFPreferences. In folder mode the
 * constructor reads the file, changes go to the dictionary and set mIsDirty, and Sync or the
 * destructor writes them out. One function does both reading and writing, and mIsDirty picks the
 * direction. In the other mode values are converted to property-list objects first and
 * CFPreferences tracks what is unsaved. An unreadable file is moved aside before anything is
 * written in its place.
 */
#include "persistence/SmartPreferences.h"

#include <syslog.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "persistence/CFPreferences.h"
#include "persistence/CoreFoundation.h"
#include "persistence/XMLDictionary.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

namespace verbarium {

namespace {

namespace fs = std::filesystem;
namespace CF = CoreFoundation;
using Kind = ::verbarium::Value::Kind;

constexpr const char* kPrefsFileName = "Preferences.plist";

// A local static, so it is constructed on first use whatever the order of other static objects.
// The reference lets SetSystemLog replace the function; an empty one means that none is installed.
SmartPreferences::SystemLogFunction& logFunction() {
    static SmartPreferences::SystemLogFunction log;
    return log;
}

// The user's application-data folder: $XDG_DATA_HOME when it names an absolute path, else
// ~/.local/share; empty when neither can be named.
fs::path applicationDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg);
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share";
    }
    return {};
}

std::shared_ptr<CF::CFString> checkedString(const std::string& text) {
    auto s = CF::NewCFString(text);
    // Text that is not valid UTF-8 has no property-list form; storing the null wrapper would
    // remove the key instead.
    if (!s || s->IsNULL()) {
        throw UnsupportedFormatException();
    }
    return s;
}

bool convertsElementByElement(Kind elementType) {
    switch (elementType) {
        case Kind::Boolean:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Single:
        case Kind::Double:
        case Kind::String:
        case Kind::Date:
        case Kind::Dictionary:
        case Kind::Object:
            return true;
        default:
            return false;
    }
}

// Containers on the way down, so that one that contains itself is refused instead of recursing
// for ever.
class PathGuard {
  public:
    // Containers are compared by address and only with those still open above, so the same
    // container may appear twice side by side. Both checks throw before the push: the destructor
    // does not run for a guard that failed to construct, so nothing is popped that was not pushed.
    PathGuard(std::vector<const void*>& path, const void* container) : mPath(path) {
        for (const void* p : path) {
            if (p == container) {
                throw UnsupportedFormatException();
            }
        }
        // The path may hold 512 containers; opening a 513th throws. This matches the depth that
        // CFPropertyListIsValid accepts.
        if (path.size() >= static_cast<std::size_t>(CF::kMaxPlistDepth)) {
            throw UnsupportedFormatException();
        }
        path.push_back(container);
    }
    // Guards are locals of nested convert calls and end in reverse order, so the last entry is
    // this guard's own, also when an exception unwinds the calls.
    ~PathGuard() { mPath.pop_back(); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

  private:
    std::vector<const void*>& mPath;
};

// Builds the property-list form of value recursively; path lists the containers being converted at
// this moment. Unsupported content anywhere inside makes the whole conversion throw, so no partial
// tree is returned.
std::shared_ptr<CF::CFType> convert(const ::verbarium::Value& value,
                                    std::vector<const void*>& path) {
    switch (value.GetKind()) {
        case Kind::Boolean:
            return CF::NewCFBoolean(value.BooleanValue());
        case Kind::Int32:
        case Kind::Int64:
            return CF::NewCFNumber(value.Int64Value());
        case Kind::Single:
        case Kind::Double:
            return CF::NewCFNumber(value.DoubleValue());
        case Kind::String:
            return checkedString(value.StringRef());
        // A colour is kept as its text. Value turns it back into a colour when the caller's
        // default is one.
        case Kind::Color:
            return checkedString(value.ColorValue().ToText());
        case Kind::Dictionary: {
            const auto dict = value.AsDictionary();
            PathGuard guard(path, dict.get());
            auto out = std::make_shared<CF::CFMutableDictionary>();
            for (std::size_t i = 0; i < dict->Count(); ++i) {
                const auto key = checkedString(dict->KeyAt(i).StringValue());
                const auto item = convert(dict->ValueAt(i), path);
                out->SetValue(key.get(), item.get());
            }
            return out;
        }
        case Kind::Object:
            // An object that already is a property-list wrapper is passed on as it is, neither
            // copied nor descended into, so PathGuard does not count its levels.
            if (auto cf = value.ObjectAs<CF::CFType>()) {
                return cf;
            }
            throw UnsupportedFormatException();
        case Kind::Array: {
            const auto array = value.AsArray();
            // The declared element type decides, not the items: an array declared with any other
            // type, such as Color or Array, becomes an empty array without its items being looked
            // at.
            if (!convertsElementByElement(array->ElementType)) {
                return std::make_shared<CF::CFMutableArray>(0);
            }
            PathGuard guard(path, array.get());
            auto out =
                std::make_shared<CF::CFMutableArray>(static_cast<CF::CFIndex>(array->Items.size()));
            for (const ::verbarium::Value& element : array->Items) {
                const auto item = convert(element, path);
                out->Append(item.get());
            }
            return out;
        }
        default:
            throw UnsupportedFormatException();
    }
}

// The comparison that decides whether an assignment changes anything: the dynamic values'
// comparison, except that texts differing only in letter case are different values (else
// changing "en" to "EN" would be silently dropped).
bool sameValue(const ::verbarium::Value& a, const ::verbarium::Value& b) {
    if (::verbarium::Value::Compare(a, b) != 0) {
        return false;
    }
    // Compare's verdict stands unless both sides are strings; then the exact texts must match as
    // well.
    return !(a.IsString() && b.IsString()) || a.StringRef() == b.StringRef();
}

// Moves a file that could not be read out of the way, so that the next save does not destroy what
// may still be recovered from it. False when it is still in the way.
bool setAside(const fs::path& file) {
    std::error_code ec;
    // A missing file, or something that is not a regular file, needs no moving. The error_code
    // form reports a failed query without throwing.
    if (!fs::is_regular_file(file, ec)) {
        return true;
    }
    try {
        AtomicFile::KeepAside(file);
        return true;
    } catch (const IOException& e) {
        // ENOENT means the file vanished between the check and the move, so it is no longer in the
        // way.
        return e.ErrorNumber() == ENOENT;
    }
}

}  // namespace

SmartPreferences::SmartPreferences(std::string appName, bool useAppSupportFolder) {
    // The name becomes the folder's name under the data folder; an empty one would make the data
    // folder itself the preferences folder.
    if (appName.empty()) {
        throw RuntimeException();
    }
    mUseAppSupportFolder = useAppSupportFolder;
    mAppName = std::move(appName);
    if (mUseAppSupportFolder) {
        // The dictionary must exist before the sync, which dereferences it to fill it from the
        // file.
        mPrefsDict = MakeDictionary();
        syncPrefsFile();
    }
}

SmartPreferences::~SmartPreferences() {
    try {
        if (IsDirty()) {
            Sync(false);
        }
    } catch (...) {
        // A destructor must not throw; the values were kept until now and the failure has been
        // reported where the mode reports failures.
    }
}

// Returns the function installed before, so that a caller can put it back. Passing an empty
// function restores logging through syslog.
SmartPreferences::SystemLogFunction SmartPreferences::SetSystemLog(SystemLogFunction log) {
    SystemLogFunction previous = std::move(logFunction());
    logFunction() = std::move(log);
    return previous;
}

void SmartPreferences::systemLog(const std::string& message) {
    // The message goes to syslog as an argument of "%s", so a percent sign in a path is not read
    // as a format directive.
    if (const auto& log = logFunction()) {
        log(message);
    } else {
        ::syslog(LOG_USER | LOG_ERR, "%s", message.c_str());
    }
}

std::shared_ptr<CoreFoundation::CFType> SmartPreferences::toCFType(
    const ::verbarium::Value& value) {
    std::vector<const void*> path;
    // A RuntimeException raised while reading the values comes out as UnsupportedFormatException,
    // so callers have one type to handle.
    try {
        return convert(value, path);
    } catch (const RuntimeException&) {
        throw UnsupportedFormatException();
    }
}

::verbarium::Value SmartPreferences::Value(const std::string& key,
                                           const ::verbarium::Value& defaultValue,
                                           bool storeDefault) {
    // Nil serves as the default of the lookup, so a missing key can be told from a stored value
    // that happens to equal defaultValue. A stored nil therefore counts as missing.
    const ::verbarium::Value found =
        mUseAppSupportFolder ? mPrefsDict->Lookup(key, ::verbarium::Value())
                             : CF::CFPreferences::VariantValue(key, ::verbarium::Value());
    if (!found.IsNil()) {
        // The default's kind shows that a colour is wanted, as the store may hold its text. A
        // value that cannot be read as a colour yields the default and stays stored unchanged.
        if (defaultValue.GetKind() == Kind::Color) {
            try {
                return found.ColorValue();
            } catch (const TypeMismatchException&) {
                return defaultValue;
            }
        }
        return found;
    }
    // In CFPreferences mode a default that toCFType refuses throws here instead of being returned.
    if (storeDefault) {
        SetValue(key, defaultValue);
    }
    return defaultValue;
}

void SmartPreferences::SetValue(const std::string& key, const ::verbarium::Value& value) {
    if (mUseAppSupportFolder) {
        const ::verbarium::Value* stored = mPrefsDict->Find(key);
        // Assigning an equal value leaves mIsDirty alone, so it causes no rewrite of the file.
        if (stored == nullptr || !sameValue(*stored, value)) {
            mPrefsDict->SetValue(key, value);
            mIsDirty = true;
        }
        return;
    }
    const std::shared_ptr<CF::CFType> stored = CF::AsCFType(CF::CFPreferences::Value(key));
    // Conversion comes before the store, so a refused value throws and leaves the old one in
    // place. Comparing the converted form puts both sides in the same representation.
    const std::shared_ptr<CF::CFType> converted = toCFType(value);
    if (CF::CFType::IsNULL(stored.get()) || !converted->Equals(stored.get())) {
        CF::CFPreferences::SetValue(key, converted.get());
    }
}

bool SmartPreferences::HasKey(const std::string& key) const {
    if (mUseAppSupportFolder) {
        return mPrefsDict->HasKey(key);
    }
    return CF::CFPreferences::Value(key) != nullptr;
}

void SmartPreferences::Remove(const std::string& key) {
    if (mUseAppSupportFolder) {
        if (mPrefsDict->HasKey(key)) {
            mPrefsDict->Remove(key);
            mIsDirty = true;
        }
        return;
    }
    CF::CFPreferences::SetValue(key, nullptr);
}

// A missing key gives a new empty array that is not stored: additions to it are lost unless it is
// passed to SetValue. A value of another kind gives nullptr, which callers must check for.
std::shared_ptr<Array> SmartPreferences::ValueAsArray(const std::string& key) {
    const ::verbarium::Value v = Value(key, ::verbarium::Value(), false);
    if (v.IsNil()) {
        return std::make_shared<Array>();
    }
    if (v.GetKind() == Kind::Array) {
        return v.AsArray();
    }
    return nullptr;
}

// Follows the same contract as ValueAsArray: a detached empty dictionary for a missing key,
// nullptr for another kind.
std::shared_ptr<Dictionary> SmartPreferences::ValueAsDict(const std::string& key) {
    const ::verbarium::Value v = Value(key, ::verbarium::Value(), false);
    if (v.IsNil()) {
        return MakeDictionary();
    }
    if (v.GetKind() == Kind::Dictionary) {
        return v.AsDictionary();
    }
    return nullptr;
}

bool SmartPreferences::IsDirty() const {
    return mUseAppSupportFolder ? mIsDirty : CF::CFPreferences::Dirty();
}

void SmartPreferences::Sync(bool force) {
    // With force and nothing unsaved, folder mode reads the file again, because syncPrefsFile
    // writes only when mIsDirty is set.
    if (!force && !IsDirty()) {
        return;
    }
    if (mUseAppSupportFolder) {
        syncPrefsFile();
    } else {
        // A failed synchronisation leaves the domain dirty, so the next Sync tries again.
        static_cast<void>(CF::CFPreferences::Sync());
    }
}

std::shared_ptr<FileItem> SmartPreferences::AppSupportFolder(bool create) {
    const fs::path dataFolder = applicationDataFolder();
    std::error_code ec;
    const fs::file_status status = fs::status(dataFolder, ec);
    // A data folder that does not exist yet is accepted here; only an unnamed one, or a path taken
    // by something other than a directory, is refused.
    if (dataFolder.empty() || (fs::exists(status) && !fs::is_directory(status))) {
        systemLog("Can't locate app data folder");
        return nullptr;
    }
    auto folder = std::make_shared<FileItem>(dataFolder / mAppName);
    if (!folder->Exists()) {
        // Without create the returned item may name a folder that does not exist, so callers check
        // Exists; nullptr is kept for failures.
        if (!create) {
            return folder;
        }
        // A new account may not have the application-data folder yet: it is made along the way.
        fs::create_directories(folder->Path(), ec);
        // Success is judged by the folder being there, not by ec, so one made by another process
        // in the meantime serves as well.
        if (!folder->Exists()) {
            systemLog("Can't create App data folder at: " + folder->NativePath());
            return nullptr;
        }
    }
    if (!folder->IsFolder()) {
        systemLog("App data folder not a dir at: " + folder->NativePath());
        return nullptr;
    }
    return folder;
}

void SmartPreferences::syncPrefsFile() {
    // The folder is created only when there is something to save; merely reading preferences
    // leaves no empty folder behind.
    const std::shared_ptr<FileItem> folder = AppSupportFolder(mIsDirty);
    if (!folder || !folder->Exists()) {
        return;
    }
    const std::shared_ptr<FileItem> file = folder->Child(kPrefsFileName);
    if (mIsDirty) {
        bool saved = false;
        try {
            // The move is retried only while an unread file is still in place, and success clears
            // the flag. If it fails again, SaveXML is skipped and mIsDirty stays set, so a later
            // Sync tries both steps again.
            mUnreadFileInPlace = mUnreadFileInPlace && !setAside(file->Path());
            saved = !mUnreadFileInPlace && XMLDictionary::SaveXML(*mPrefsDict, *file, true, true);
        } catch (const RuntimeException&) {
            saved = false;
        }
        if (saved) {
            mIsDirty = false;
        } else {
            systemLog("Can't save prefs at: " + file->NativePath());
        }
    } else if (file->Exists()) {
        bool loaded = false;
        try {
            loaded = XMLDictionary::LoadXML(*mPrefsDict, *file);
        } catch (const RuntimeException&) {
            loaded = false;
        }
        if (!loaded) {
            systemLog("Can't read prefs at: " + file->NativePath());
        }
        // A successful load clears the flag. After a failed one the file is moved at once, and the
        // flag is set only if that fails too, which then holds back saves.
        mUnreadFileInPlace = !loaded && !setAside(file->Path());
    }
}

}  // namespace verbarium
