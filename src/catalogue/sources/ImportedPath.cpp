/*
 * Tells from names, folder listings and enclosing bundles how a path is to be imported. Classify
 * starts an empty result and hands it to classify, which returns the first kind that fits and
 * fills in the fields that belong to that kind. A plain folder's own children are gathered in one
 * pass by look, and its kind is chosen from what that pass noted. The order of the questions
 * matters: a path that fits several kinds gets the earliest.
 */
#include "catalogue/sources/ImportedPath.h"

#include "catalogue/sources/BundleLayout.h"

namespace verbarium {

namespace {

// What a folder's listing holds that decides its kind.
struct Listing {
    std::vector<std::shared_ptr<FileItem>> Bundles;
    bool LocaleFolders = false;
    bool Qm = false;
    bool Desktop = false;
    bool Gettext = false;
};

Listing look(const FileItem& folder) {
    Listing found;
    const std::int64_t count = folder.Count();
    for (std::int64_t i = 1; i <= count; ++i) {
        auto child = folder.Child(i);
        if (!child)
            continue;
        if (child->IsFolder()) {
            // A bundle counts only as a bundle, so an LC_MESSAGES folder at its top does not make
            // this folder a locale tree. Once one language folder is found, the remaining folders
            // are no longer looked into.
            if (child->IsBundle())
                found.Bundles.push_back(std::move(child));
            else if (!found.LocaleFolders)
                found.LocaleFolders = LinuxLayout::IsLocaleFolder(*child);
            continue;
        }
        const auto file = LinuxLayout::TranslationFile(*child);
        if (!file)
            continue;
        switch (*file) {
            case LinuxLayout::FileKind::Qm:
                found.Qm = true;
                break;
            case LinuxLayout::FileKind::Desktop:
                found.Desktop = true;
                break;
            case LinuxLayout::FileKind::Mo:
            case LinuxLayout::FileKind::Po:
                found.Gettext = true;
                break;
        }
    }
    return found;
}

}  // namespace

ImportedPath ImportedPath::Classify(const FileItem& item) {
    ImportedPath path;
    path.What = classify(item, path);
    return path;
}

ImportedPath::Kind ImportedPath::classify(const FileItem& item, ImportedPath& path) {
    const bool folder = item.IsFolder();
    if (!folder) {
        if (const auto file = LinuxLayout::TranslationFile(item)) {
            path.File = *file;
            return Kind::TranslationFile;
        }
    } else if (item.IsBundle()) {
        return Kind::Bundle;
    } else if (item.Name() == LinuxLayout::kMessagesFolder) {
        return Kind::MessagesFolder;
    } else {
        Listing listing = look(item);
        if (!listing.Bundles.empty()) {
            path.Bundles = std::move(listing.Bundles);
            path.Catalogs = BundleLayout::HoldsStringCatalogs(item);
            return Kind::BundleFolder;
        }
        if (listing.LocaleFolders)
            return Kind::LocaleTree;
        // A folder with app.qm beside app.po is a QtFolder.
        if (listing.Qm)
            return Kind::QtFolder;
        if (listing.Desktop)
            return Kind::DesktopFolder;
        if (listing.Gettext)
            return Kind::GettextFolder;
    }
    // Asked of the path as spelt: a link into a bundle does not import that bundle.
    for (auto parent = item.Parent(); parent; parent = parent->Parent()) {
        // Going upwards, the innermost bundle wins: App.app/Helper.app/Contents/Info.plist gives
        // Helper.app.
        if (parent->IsBundle()) {
            path.Bundle = std::move(parent);
            return Kind::InBundle;
        }
    }
    if (folder && BundleLayout::HoldsStringCatalogs(item))
        return Kind::SourceTree;
    // A folder that could not be listed, or a path the file system would not look up.
    if (item.LastErrorCode() != 0)
        return Kind::Unreadable;
    // The error code was 0 just above, so one that is set now comes from the look-up in Exists. It
    // is read again to tell a failed look-up from an absent item.
    if (!item.Exists())
        return item.LastErrorCode() != 0 ? Kind::Unreadable : Kind::Missing;
    return Kind::Nothing;
}

bool ImportedPath::IsLinuxSource() const {
    switch (What) {
        case Kind::LocaleTree:
        case Kind::MessagesFolder:
        case Kind::QtFolder:
        case Kind::DesktopFolder:
        case Kind::GettextFolder:
        case Kind::TranslationFile:
            return true;
        default:
            return false;
    }
}

}  // namespace verbarium
