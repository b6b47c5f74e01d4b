#include "persistence/CFPreferences.h"

#include <cerrno>
#include <cstdlib>

#include "persistence/CoreFoundation.h"
#include "persistence/XmlPlistWriter.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"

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
};

// Never destroyed: a preferences store kept in a static synchronises from its destructor at exit,
// which may run after a static domain would already be gone.
Domain& domain() {
    static Domain* const d = new Domain;
    return *d;
}

void load(Domain& d) {
    d.loaded = true;
    d.file = CFPreferences::DomainFile();
    d.writable = true;
    d.unsaved = false;
    d.values = OwnedRef(PlistDictionary::Create());
    if (d.file.empty())
        return;
    AtomicFile::RemoveStaleTemporaries(d.file);
    std::string bytes;
    try {
        bytes = FileItem(d.file).ReadAll();
    } catch (const IOException& e) {
        // A missing file is a new domain; one that exists but cannot be read must not be replaced.
        if (e.ErrorNumber() != ENOENT)
            d.writable = false;
        return;
    }
    std::string errorText;
    OwnedRef root(CFPropertyListCreateWithData(bytes, kCFPropertyListMutableContainers, errorText));
    if (CFGetTypeID(root.Get()) == kCFDictionaryTypeID) {
        d.values = std::move(root);
        return;
    }
    try {
        AtomicFile::KeepAside(d.file);
    } catch (const IOException&) {
        d.writable = false;
    }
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
    if (!name) {
        throw UnsupportedFormatException("The preference key \"" + key + "\" is not valid UTF-8.");
    }
    if (CFType::IsNULL(value)) {
        values(d)->Remove(name.Get());
    } else {
        if (!CFPropertyListIsValid(value->Reference())) {
            throw UnsupportedFormatException("The value for the preference \"" + key +
                                             "\" is not a property list: " + value->Description());
        }
        // A copy, so that later changes to the caller's object do not slip past Dirty.
        OwnedRef copy(CFPropertyListCreateDeepCopy(value->Reference()));
        values(d)->SetUnchecked(name.Get(), copy.Get());
    }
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

bool CFPreferences::Sync() {
    Domain& d = loaded();
    if (d.file.empty() || !d.writable)
        return false;
    if (d.unsaved) {
        try {
            std::error_code ec;
            fs::create_directories(d.file.parent_path(), ec);
            AtomicFile::Write(d.file, WriteXmlPlist(d.values.Get()));
        } catch (const IOException&) {
            return false;
        }
        d.unsaved = false;
    }
    d.dirty = false;
    return true;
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
}

}  // namespace verbarium::CoreFoundation
