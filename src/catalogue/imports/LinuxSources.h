#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/model/ImportFailure.h"
#include "catalogue/model/SkippedFile.h"
#include "catalogue/sources/ImportedPath.h"
#include "platform/FileItem.h"

namespace verbarium {

class AppTranslations;
class CatalogueCache;

// The translations a Linux system keeps outside bundles, read into catalogues: a locale tree
// (<lang>/LC_MESSAGES/<domain>.mo, as /usr/share/locale or LibreOffice's program/resource), one
// LC_MESSAGES folder, a folder of .qm, .po, .mo or desktop-entry files, or one such file. A
// catalogue is a text domain, a Qt file prefix or a desktop-file ID; its files' source tables
// become one table of the base language, filed after the translations so that a real
// translation into that language wins.
class LinuxSources {
  public:
    // Whether item is one of the sources above: ImportedPath::IsLinuxSource (a folder that holds
    // bundles is not).
    static bool Holds(const FileItem& item);
    // The system folders of translations that exist on this computer, in import order.
    static std::vector<std::string> SystemFolders();

    // Reads item's catalogues into Catalogues, in order of name, as what says item is (a kind
    // that is no Linux source reads nothing): a file; the files of an LC_MESSAGES folder, of a Qt,
    // desktop-entry or gettext folder; or those at the top of a locale tree and in each of its
    // languages' LC_MESSAGES. A file that cannot be read ends its catalogue's import, which is
    // listed in Failures, and the next catalogue is read; with Tolerant the file is skipped
    // instead (listed in Skipped) and its catalogue goes on. A folder that cannot be listed is
    // listed in Skipped and logged, in either mode.
    void Import(const std::shared_ptr<FileItem>& item, const ImportedPath& what);
    // The same, item classified here.
    void Import(const std::shared_ptr<FileItem>& item);

    // Reads into catalogue the files of its Pending list whose language wanted accepts (every
    // one when wanted is empty), and keeps the others pending. A file that cannot be read then is
    // skipped and logged (listed in skipped), whatever the mode: its catalogue stands already.
    static void LoadPending(AppTranslations& catalogue,
                            const std::function<bool(const std::string&)>& wanted,
                            const std::string& baseLang, std::vector<SkippedFile>& skipped);

    std::string BaseLang = "en";
    bool Tolerant = false;
    // When set, a file whose place names a language (a locale folder, a .qm suffix) that this
    // refuses is not read now but put on its catalogue's Pending list (LoadPending reads it
    // later): a search needs only its own language and the targets.
    std::function<bool(const std::string& code)> Wanted;
    // Called before each catalogue with its first file, its position (1-based) and the number
    // of catalogues.
    std::function<void(const FileItem& first, int index, int count)> Progress;
    // Called after each file. When set, every catalogue is read on the calling thread
    // (otherwise helper threads read ahead on the other cores).
    std::function<void()> Working;
    // When set, asked before each catalogue is read: true ends Import there, keeping in
    // Catalogues those read so far.
    std::function<bool()> Stopping;
    // When set, with a root open: each catalogue comes from there while its files are unchanged,
    // and what is read is kept there.
    CatalogueCache* Cache = nullptr;

    std::vector<std::shared_ptr<AppTranslations>> Catalogues;
    std::vector<SkippedFile> Skipped;
    std::vector<ImportFailure> Failures;
};

}  // namespace verbarium
