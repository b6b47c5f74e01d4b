#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <ostream>

namespace verbarium::frontend {

// Why writing a file failed, as the window says it: the system's reason where there is one ("No
// space left on device"), else the error's own message.
QString FailureReason(const std::exception& e);

// Writes what write puts out to path, whole or not at all (AtomicFile::Write); false, with the
// reason in error (when given), when it cannot, whether making the text or writing the file fails.
bool WriteWholeFile(const QString& path, const std::function<void(std::ostream&)>& write,
                    QString* error);

}  // namespace verbarium::frontend
