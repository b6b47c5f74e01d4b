#pragma once

#include <memory>

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// Wrapper of a platform Boolean. There are exactly two: GetTrue and GetFalse.
class CFBoolean : public CFType, public CFPropertyList {
  public:
    CFBoolean(CFTypeRef ref, bool owned) : CFType(ref, owned, CFBooleanGetTypeID()) {}

    static std::shared_ptr<CFBoolean> GetTrue();
    static std::shared_ptr<CFBoolean> GetFalse();

    CFTypeID ClassID() const override { return CFBooleanGetTypeID(); }
    CFTypeRef Reference() const override { return CFType::Reference(); }
    // true or false; false for a null wrapper.
    ::verbarium::Value VariantValue() const override { return ::verbarium::Value(BooleanValue()); }
    bool BooleanValue() const;
};

}  // namespace verbarium::CoreFoundation
