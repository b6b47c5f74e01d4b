/*
 * Presents Message() through what(), kept in mWhat so the pointer outlives the call.
 */
#include "platform/Exceptions.h"

namespace verbarium {

const char* RuntimeException::what() const noexcept {
    try {
        mWhat = Message();
    } catch (...) {
        return "RuntimeException";
    }
    return mWhat.c_str();
}

}  // namespace verbarium
