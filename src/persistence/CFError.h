#pragma once

#include <string>

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// Wrapper of a platform error. Not a property-list value: it converts to nil.
class CFError : public CFType {
  public:
    CFError(CFTypeRef ref, bool owned) : CFType(ref, owned, CFErrorGetTypeID()) {}
    CFError(const std::string& domain, CFIndex code, const std::string& description);

    CFTypeID ClassID() const override { return CFErrorGetTypeID(); }

    // 0 / empty for a null wrapper.
    CFIndex Code() const;
    std::string Domain() const;
    // The error's own description (not the object description of CFType).
    std::string Description() const override;
};

}  // namespace verbarium::CoreFoundation
