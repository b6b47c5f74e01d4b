#pragma once

#include <QString>

namespace verbarium::frontend {

// A file type as the window's drop filter names it.
struct FileType {
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    QString ConformsTo;
    bool Imported = false;

    // The text form: the type's name.
    QString ToText() const { return Name; }
};

namespace FileTypes1 {
// Folders, application bundles and other bundles included.
const FileType& SpecialFolder();
}  // namespace FileTypes1

}  // namespace verbarium::frontend
