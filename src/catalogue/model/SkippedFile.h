#pragma once

#include <string>

namespace verbarium {

// A file (or folder) that a tolerant import could not read and went past.
struct SkippedFile {
    // The file's native path.
    std::string Path;
    // Why: the message of the error it raised.
    std::string Reason;
    // The native path of the bundle it belongs to.
    std::string Bundle;
};

}  // namespace verbarium
