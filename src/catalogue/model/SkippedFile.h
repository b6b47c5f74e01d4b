#pragma once

#include <cstddef>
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
    // Where in the file's text the reader stopped, 1-based, when it knows (a syntax error); 0
    // otherwise.
    std::size_t Line = 0;
    std::size_t Column = 0;
};

}  // namespace verbarium
