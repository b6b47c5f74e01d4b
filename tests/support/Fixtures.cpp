#include "support/Fixtures.h"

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
        if (!it->is_symlink()) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::remove_all(mPath, ec);
}

fs::path WriteFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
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
    if (bom)
        put(0xFEFF);
    for (char32_t c : Text::ToUtf32(utf8)) {
        if (c >= 0x10000) {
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

TempHome::TempHome() : mHome(mDir / "home") {
    fs::create_directories(mHome);
    const std::pair<const char*, std::optional<std::string>> settings[] = {
        {"HOME", mHome.string()},
        {"XDG_CONFIG_HOME", (mHome / ".config").string()},
        {"XDG_DATA_HOME", (mHome / ".local" / "share").string()},
        {"XDG_DESKTOP_DIR", std::nullopt},
    };
    for (const auto& [name, value] : settings) {
        const char* old = std::getenv(name);
        mSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
}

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
