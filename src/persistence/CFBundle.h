#pragma once

#include <string>

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// Wrapper of a platform bundle. This platform loads no code from bundles, so a bundle object only
// carries its identifier; it converts to nil.
class CFBundle : public CFType {
  public:
    CFBundle(CFTypeRef ref, bool owned) : CFType(ref, owned, CFBundleGetTypeID()) {}

    CFTypeID ClassID() const override { return CFBundleGetTypeID(); }
    // Empty for a null wrapper.
    std::string Identifier() const {
        return mRef == nullptr ? std::string() : static_cast<PlistBundle*>(mRef)->Identifier();
    }
};

}  // namespace verbarium::CoreFoundation
