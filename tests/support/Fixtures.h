#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small builders for test fixtures: temporary folders, files with given bytes, UTF-16 text.
namespace verbarium::fixtures {

// A fresh folder under the system's temporary folder, removed with everything in it when the object
// goes away.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::filesystem::path operator/(std::string_view relative) const { return mPath / relative; }

  private:
    std::filesystem::path mPath;
};

// Writes bytes to path, creating the folders on the way; returns path.
std::filesystem::path WriteFile(const std::filesystem::path& path, std::string_view bytes);

// UTF-8 text as UTF-16 bytes, with a byte-order mark first when bom is true.
std::string Utf16(std::string_view utf8, bool bigEndian, bool bom = true);

// The folder of real localisation files of other projects, or an empty path when it is absent.
std::filesystem::path RealDataDir();

// The real applications' trees of the real-data folder that hold language folders.
std::vector<std::string> RealDataTrees();
// Lays out each folder of the tree that directly holds language folders as a bundle in parent:
// <prefix><n>.app, whose Contents/Resources holds symbolic links to those language folders and
// localization tables. Returns the bundles in order.
std::vector<std::filesystem::path> LayOutRealBundles(const std::filesystem::path& tree,
                                                     const std::filesystem::path& parent,
                                                     const std::string& prefix = "App");

// Points HOME at a fresh temporary folder, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME at
// its .config, .local/share and .cache, and unsets XDG_DESKTOP_DIR, for the object's lifetime; the
// previous values come back afterwards. Nothing is created inside the home folder.
class TempHome {
  public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& Home() const { return mHome; }

  private:
    TempDir mDir;
    std::filesystem::path mHome;
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

}  // namespace verbarium::fixtures
