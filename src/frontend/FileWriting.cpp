/*
 * Makes the whole text in memory before the file is touched, so a write function that throws
 * leaves path as it was. A std::exception becomes false and a reason; anything else thrown passes
 * through.
 */
#include "frontend/FileWriting.h"

#include <cstring>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

namespace verbarium::frontend {

QString FailureReason(const std::exception& e) {
    const auto* runtime = dynamic_cast<const RuntimeException*>(&e);
    // Number 0 means there is no system reason to look up.
    if (runtime && runtime->ErrorNumber() != 0)
        return QString::fromLocal8Bit(std::strerror(runtime->ErrorNumber()));
    return QString::fromStdString(runtime ? runtime->Message() : e.what());
}

bool WriteWholeFile(const QString& path, const std::function<void(std::ostream&)>& write,
                    QString* error) {
    try {
        std::ostringstream out;
        write(out);
        AtomicFile::Write(path.toStdString(), std::move(out).str());
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = FailureReason(e);
        return false;
    }
}

}  // namespace verbarium::frontend
