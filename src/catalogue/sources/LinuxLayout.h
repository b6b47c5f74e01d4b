#pragma once

#include <optional>
#include <string_view>

#include "platform/FileItem.h"

// How Linux keeps translations outside bundles, told from names and folders alone: gettext's
// <lang>/LC_MESSAGES/<domain>.mo, Qt's <catalogue>_<lang>.qm, desktop entries, and .po files.
namespace verbarium::LinuxLayout {

// The folder of one language's gettext catalogues.
inline constexpr std::string_view kMessagesFolder = "LC_MESSAGES";

// The files a Linux import reads.
enum class FileKind { Mo, Po, Qm, Desktop };

// The kind of translation file item is, by the end of its name (letter case ignored); none for a
// folder, whatever its name. An item that does not exist is judged by its name alone.
std::optional<FileKind> TranslationFile(const FileItem& item);

// Whether folder holds an LC_MESSAGES folder: one language of a locale tree.
bool IsLocaleFolder(const FileItem& folder);

}  // namespace verbarium::LinuxLayout
