/*
 * Builds the folder type on the first call and returns that same constant object afterwards, so
 * callers may keep the reference.
 */
#include "frontend/FileTypes.h"

namespace verbarium::frontend::FileTypes1 {

const FileType& SpecialFolder() {
    static const FileType type{QStringLiteral("special/folder"),
                               QString(),
                               QStringLiteral("fold"),
                               QStringLiteral("MACS"),
                               QString(),
                               QString(),
                               true};
    return type;
}

}  // namespace verbarium::frontend::FileTypes1
