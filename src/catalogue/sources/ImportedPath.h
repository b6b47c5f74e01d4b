#pragma once

#include <memory>
#include <vector>

#include "catalogue/sources/LinuxLayout.h"
#include "platform/FileItem.h"

namespace verbarium {

// What an imported path is, and so how it is imported. Classify asks, in this order:
//   1. a file named as a Linux translation file (.mo, .po, .qm, .desktop): TranslationFile, also
//      inside a bundle and also when it does not exist (reading it then reports why);
//   2. a bundle: Bundle;
//   3. a folder named LC_MESSAGES: MessagesFolder, whatever it holds;
//   4. a folder holding bundles (links followed): BundleFolder, even beside translation files or
//      String Catalogs (Catalogs says whether it holds those too, to be imported as well);
//   5. a folder holding language folders (<lang>/LC_MESSAGES) or translation files: LocaleTree,
//      else QtFolder, DesktopFolder or GettextFolder by the first of .qm, .desktop, .po/.mo it
//      holds;
//   6. anything inside a bundle: InBundle, with the nearest bundle that encloses it;
//   7. a folder with String Catalogs below it: SourceTree;
//   8. else nothing to import: Missing, Unreadable or Nothing.
// Reading the folder kinds of 5 is one and the same: every translation file at the top and the
// LC_MESSAGES folder of every language folder; the kind names what the folder mainly is.
class ImportedPath {
  public:
    enum class Kind {
        Bundle,
        InBundle,
        BundleFolder,
        SourceTree,
        LocaleTree,
        MessagesFolder,
        QtFolder,
        DesktopFolder,
        GettextFolder,
        TranslationFile,
        // Nothing to import: the path is not there (a dangling link), the file system does not
        // answer for it (a folder that cannot be listed, a link that loops), or it holds none of
        // the above.
        Missing,
        Unreadable,
        Nothing,
    };

    static ImportedPath Classify(const FileItem& item);

    Kind What = Kind::Nothing;
    // TranslationFile: the kind of file.
    LinuxLayout::FileKind File = LinuxLayout::FileKind::Mo;
    // InBundle: the nearest bundle enclosing the path (spelt through the path's own folders).
    std::shared_ptr<FileItem> Bundle;
    // BundleFolder: the bundles directly inside, in listing order.
    std::vector<std::shared_ptr<FileItem>> Bundles;
    // BundleFolder: whether the folder holds String Catalogs outside its bundles too, a source
    // tree imported beside them.
    bool Catalogs = false;

    // Whether a Linux import reads it (LinuxSources).
    bool IsLinuxSource() const;
    // Whether there is something to import.
    bool Importable() const {
        return What != Kind::Missing && What != Kind::Unreadable && What != Kind::Nothing;
    }

  private:
    // The kind of item; fills in what path holds beside it.
    static Kind classify(const FileItem& item, ImportedPath& path);
};

}  // namespace verbarium
