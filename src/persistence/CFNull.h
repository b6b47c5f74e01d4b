#pragma once

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// Wrapper of the platform's null object. Not a property-list value: it converts to nil.
class CFNull : public CFType {
  public:
    CFNull(CFTypeRef ref, bool owned) : CFType(ref, owned, CFNullGetTypeID()) {}

    CFTypeID ClassID() const override { return CFNullGetTypeID(); }
    // Always the shared null object, whatever the wrapper holds.
    CFTypeRef Reference() const override { return CFNullRef(); }
    static CFTypeRef CFNullRef() { return kCFNull(); }
};

}  // namespace verbarium::CoreFoundation
