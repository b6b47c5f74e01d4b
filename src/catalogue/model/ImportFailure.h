#pragma once

#include <exception>
#include <string>

namespace verbarium {

// A bundle whose import failed: the error ended its load, and it was not registered.
struct ImportFailure {
    // The bundle's native path.
    std::string Bundle;
    // The native path of the file being read when it failed; empty when no file was.
    std::string File;
    // The error's message.
    std::string Reason;
    // The error itself, to raise again or to read more of.
    std::exception_ptr Error;
};

}  // namespace verbarium
