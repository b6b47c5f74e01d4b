/*
 * Prepares the disk and the environment that tests work in: scratch folders, files with exact
 * bytes, UTF-16 text, bundles made from real language folders, and a redirected home. TempDir and
 * TempHome do their work in the constructor and undo it in the destructor, so a test only has to
 * keep the object alive. TempHome changes the environment of the whole process, so two of them
 * must end in the reverse order of their creation for the first values to return.
 */
#include "support/Fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/Text.h"

namespace verbarium::fixtures {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("verbarium-test-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns false when the folder already exists, so a path is taken only
        // if this call made it. A name in use or an error leads to the next random number, up to
        // 100 tries.
        if (fs::create_directory(p, ec)) {
            mPath = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restore write access where a test took it away, so everything can be removed.
    for (auto it = fs::recursive_directory_iterator(mPath, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // Changing permissions follows a symbolic link, so a link to real data, as
        // LayOutRealBundles makes, would have its target changed outside this folder. For a real
        // folder the rights are added before the iterator steps into it, which it could not do
        // without them.
        if (!it->is_symlink()) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    // remove_all deletes links themselves and not what they point to. The error code keeps a
    // failed removal from throwing out of the destructor.
    fs::remove_all(mPath, ec);
}

fs::path WriteFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    // Binary mode writes line ends as given, and trunc drops what an earlier call left in the same
    // file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

std::string Utf16(std::string_view utf8, bool bigEndian, bool bom) {
    std::string out;
    auto put = [&](char16_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        if (bigEndian) {
            out += hi;
            out += lo;
        } else {
            out += lo;
            out += hi;
        }
    };
    // The mark goes through put like any other unit, so it comes out as FE FF or FF FE to match
    // the byte order.
    if (bom)
        put(0xFEFF);
    for (char32_t c : Text::ToUtf32(utf8)) {
        if (c >= 0x10000) {
            // Code points above U+FFFF need two units. U+1F600 less 0x10000 is 0xF600; its upper
            // bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
            c -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (c >> 10)));
            put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            put(static_cast<char16_t>(c));
        }
    }
    return out;
}

fs::path RealDataDir() {
    const char* env = std::getenv("VERBARIUM_REALDATA");
    if (env != nullptr && *env != '\0' && fs::is_directory(env))
        return fs::path(env);
    return {};
}

std::vector<std::string> RealDataTrees() {
    return {"adium", "Quicksilver", "transmission", "Sparkle", "SparkleOfficialPrebuilt"};
}

namespace {

bool endsIn(const fs::path& p, const std::string& suffix) {
    const std::string name = p.filename().string();
    // The length test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix.
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Folders that directly hold language folders: each stands for the Resources folder of a bundle.
std::vector<fs::path> resourceFolders(const fs::path& tree) {
    std::vector<fs::path> found;
    const auto options = fs::directory_options::skip_permission_denied;
    for (auto it = fs::recursive_directory_iterator(tree, options); it != fs::end(it); ++it) {
        if (it->is_directory() && endsIn(it->path(), ".lproj")) {
            found.push_back(it->path().parent_path());
            it.disable_recursion_pending();
        }
    }
    // A folder with three language folders was added three times. unique drops only neighbouring
    // duplicates, so the sort must precede it; it also makes the bundle numbers independent of the
    // order in which the disk lists folders.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace

std::vector<fs::path> LayOutRealBundles(const fs::path& tree, const fs::path& parent,
                                        const std::string& prefix) {
    std::vector<fs::path> bundles;
    for (const fs::path& resources : resourceFolders(tree)) {
        const fs::path bundle = parent / (prefix + std::to_string(bundles.size() + 1) + ".app");
        const fs::path target = bundle / "Contents" / "Resources";
        fs::create_directories(target);
        for (const auto& entry : fs::directory_iterator(resources)) {
            // The link targets are made absolute because a relative one would be resolved from the
            // folder holding the link, not from the working directory.
            if (endsIn(entry.path(), ".lproj") || endsIn(entry.path(), ".loctable"))
                fs::create_directory_symlink(fs::absolute(entry.path()),
                                             target / entry.path().filename());
        }
        bundles.push_back(bundle);
    }
    return bundles;
}

TempHome::TempHome() : mHome(mDir / "home") {
    fs::create_directories(mHome);
    const std::pair<const char*, std::optional<std::string>> settings[] = {
        {"HOME", mHome.string()},
        {"XDG_CONFIG_HOME", (mHome / ".config").string()},
        {"XDG_DATA_HOME", (mHome / ".local" / "share").string()},
        {"XDG_CACHE_HOME", (mHome / ".cache").string()},
        {"XDG_DESKTOP_DIR", std::nullopt},
    };
    for (const auto& [name, value] : settings) {
        const char* old = std::getenv(name);
        // The old value is copied at once, since the pointer from getenv may no longer be valid
        // after setenv. An absent variable is saved as nullopt, so the destructor unsets it
        // instead of leaving it empty.
        mSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
}

// This body runs before the members are destroyed, so the variables point away from the temporary
// home by the time mDir deletes it.
TempHome::~TempHome() {
    for (const auto& [name, value] : mSaved) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
}

}  // namespace verbarium::fixtures
