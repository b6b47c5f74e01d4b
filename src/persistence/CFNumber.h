#pragma once

#include <memory>

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// Wrapper of a platform number, which keeps the storage type it was made with.
class CFNumber : public CFType, public CFPropertyList {
  public:
    CFNumber(CFTypeRef ref, bool owned) : CFType(ref, owned, CFNumberGetTypeID()) {}
    // A double becomes a Float64 number, a single a Float32 one, a 32-bit integer SInt32, a 64-bit
    // integer SInt64. Any other kind raises TypeMismatchException.
    explicit CFNumber(const ::verbarium::Value& value);

    CFTypeID ClassID() const override { return CFNumberGetTypeID(); }
    CFTypeRef Reference() const override { return CFType::Reference(); }
    // By storage type: float types give a double of the same value, SInt64 and long long a 64-bit
    // integer, the other integer types a 32-bit integer; any other type a double. A value that
    // does not fit that form exactly (a "long" holding 2^40) gives nil, as does a null wrapper.
    ::verbarium::Value VariantValue() const override;

    // The storage type; 0 for a null wrapper.
    int Type() const;
    bool IsFloat() const;
    // The value as a double, a 64-bit integer and a 32-bit integer (fractions truncated, values out
    // of range clamped); 0 for a null wrapper.
    double DoubleValue() const;
    std::int64_t Int64Value() const;
    std::int64_t IntegerValue() const;

    // The shared special numbers (Float64).
    static std::shared_ptr<CFNumber> NaN();
    static std::shared_ptr<CFNumber> NegativeInfinity();
    static std::shared_ptr<CFNumber> PositiveInfinity();

  private:
    const PlistNumber* number() const { return static_cast<const PlistNumber*>(mRef); }
};

}  // namespace verbarium::CoreFoundation
