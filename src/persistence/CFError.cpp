/*
 * Creates an owned platform error and reads its parts back, with 0 or empty text for a null
 * wrapper, so a code of 0 does not prove that an error object is present.
 */
#include "persistence/CFError.h"

namespace verbarium::CoreFoundation {

CFError::CFError(const std::string& domain, CFIndex code, const std::string& description)
    : CFType(PlistError::Create(domain, code, description), true, CFErrorGetTypeID()) {}

CFIndex CFError::Code() const {
    return mRef == nullptr ? 0 : static_cast<PlistError*>(mRef)->Code();
}

std::string CFError::Domain() const {
    return mRef == nullptr ? std::string() : static_cast<PlistError*>(mRef)->Domain();
}

std::string CFError::Description() const {
    return mRef == nullptr ? std::string() : static_cast<PlistError*>(mRef)->Description();
}

}  // namespace verbarium::CoreFoundation
