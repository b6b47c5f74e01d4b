/*
 * Hands out two shared wrappers, each built on the first call around a platform constant it does
 * not own, and reads a null wrapper as false.
 */
#include "persistence/CFBoolean.h"

namespace verbarium::CoreFoundation {

std::shared_ptr<CFBoolean> CFBoolean::GetTrue() {
    static const auto shared = std::make_shared<CFBoolean>(kCFBooleanTrue(), false);
    return shared;
}

std::shared_ptr<CFBoolean> CFBoolean::GetFalse() {
    static const auto shared = std::make_shared<CFBoolean>(kCFBooleanFalse(), false);
    return shared;
}

bool CFBoolean::BooleanValue() const {
    return mRef != nullptr && static_cast<PlistBoolean*>(mRef)->Value();
}

}  // namespace verbarium::CoreFoundation
