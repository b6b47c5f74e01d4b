#include "catalogue/sources/LinuxLayout.h"

#include <utility>

#include "support/Helpers.h"

namespace verbarium::LinuxLayout {

std::optional<FileKind> TranslationFile(const FileItem& item) {
    static constexpr std::pair<std::string_view, FileKind> kEndings[] = {
        {".mo", FileKind::Mo},
        {".po", FileKind::Po},
        {".qm", FileKind::Qm},
        {".desktop", FileKind::Desktop},
    };
    const std::string name = item.Name();
    for (const auto& [ending, kind] : kEndings) {
        // The name first: a folder's children are mostly not translations, and it costs no look
        // at the file system.
        if (StringUtils::EndsIn(name, ending))
            return item.IsFolder() ? std::nullopt : std::optional<FileKind>(kind);
    }
    return std::nullopt;
}

bool IsLocaleFolder(const FileItem& folder) {
    return folder.Child(kMessagesFolder)->IsFolder();
}

}  // namespace verbarium::LinuxLayout
