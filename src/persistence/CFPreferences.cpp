#include "persistence/CFPreferences.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "persistence/CoreFoundation.h"
#include "persistence/XmlPlistWriter.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"

namespace verbarium::CoreFoundation {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "preferences.plist";
// Temporary files are named <file>.tmp-<pid>-XXXXXX, so that one left by a killed process can be
// recognised and removed.
constexpr const char* kTempInfix = ".tmp-";

struct Domain {
    bool loaded = false;
    fs::path file;         // empty: no domain
    OwnedRef values;       // a PlistDictionary while loaded with a file
    bool writable = true;  // false: the file on disk must not be replaced
    bool unsaved = false;  // the values differ from the file
    bool dirty = false;
};

Domain& domain() {
    static Domain d;
    return d;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames a damaged domain file aside; false when that was not possible.
bool keepAside(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + timestamp();
    for (int n = 1; n < 1000; ++n) {
        const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(target, ec) || ec)
            continue;
        if (::rename(file.c_str(), target.c_str()) == 0)
            return true;
        return false;
    }
    return false;
}

// Removes the temporary files of writers that were killed before they could rename them.
void removeStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + kTempInfix;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

void load(Domain& d) {
    d.loaded = true;
    d.file = CFPreferences::DomainFile();
    d.writable = true;
    d.unsaved = false;
    d.values = OwnedRef(PlistDictionary::Create());
    if (d.file.empty())
        return;
    removeStaleTemporaries(d.file);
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
    if (!keepAside(d.file))
        d.writable = false;
}

Domain& loaded() {
    Domain& d = domain();
    if (!d.loaded)
        load(d);
    return d;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces file by text so that at every moment the file is either the old or the new one.
bool replaceFile(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::string temp = file.string() + kTempInfix + std::to_string(::getpid()) + "-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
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
        if (!replaceFile(d.file, WriteXmlPlist(d.values.Get())))
            return false;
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
