#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/FileItem.h"

// Where a bundle keeps its language folders and the bundles it carries, across the layouts of
// macOS applications (Contents/Resources), iOS applications (language folders at the top) and
// frameworks (Resources, Versions/Current/Resources). Symbolic links inside a bundle are followed
// only where they lead to a place inside the same bundle: a link out of it, or one that loops,
// counts as absent.
namespace verbarium::BundleLayout {

// Whether item, reached from inside the bundle at root, stays inside it once every link on its
// path is followed. False for an item that does not exist.
bool StaysInside(const FileItem& item, const FileItem& root);

// The folder that holds the bundle's language folders: Contents/Resources of a bundle that has
// Contents (nullptr when it has none); else the Resources of a framework's version
// (Versions/Current, else the last version) or of the bundle; else that version or the bundle
// itself (iOS). Spelt through the bundle's own path, so that files keep their place relative to
// it.
std::shared_ptr<FileItem> ResourcesOf(const std::shared_ptr<FileItem>& bundle);

// A bundle carried by another: its name as results show it, the names of the bundles on the way
// joined with " › " ("Sparkle", "Sparkle › Updater"), and the bundle.
struct Nested {
    std::string Name;
    std::shared_ptr<FileItem> Bundle;
};

// How deep bundles inside bundles are looked for: an application's framework carrying a helper is
// as deep as real ones go.
inline constexpr int kMaxNesting = 4;

// Every bundle that bundle carries in its Frameworks, PlugIns and XPCServices folders (and a
// framework's version folder), and those they carry in turn, to kMaxNesting levels; each once,
// however many links lead to it, and none outside bundle. deeper, when given, receives the
// bundles that carry further bundles below that depth, which are left out.
std::vector<Nested> NestedBundles(const std::shared_ptr<FileItem>& bundle,
                                  std::vector<std::string>* deeper = nullptr);

// Whether folder (not a bundle) holds String Catalogs (.xcstrings) somewhere below it, where
// SourceCatalogues finds them.
bool HoldsStringCatalogs(const FileItem& folder);
// The String Catalogs of a source tree, in listing order, folder by folder. Links are not
// followed, bundles and hidden folders not entered, and the walk ends at a fixed depth (the
// first folder left out for it is logged).
std::vector<std::shared_ptr<FileItem>> SourceCatalogues(const std::shared_ptr<FileItem>& folder);

}  // namespace verbarium::BundleLayout
