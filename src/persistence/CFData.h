#pragma once

#include <memory>
#include <string_view>

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// Wrapper of a platform byte sequence.
class CFData : public CFType, public CFPropertyList {
  public:
    CFData(CFTypeRef ref, bool owned) : CFType(ref, owned, CFDataGetTypeID()) {}
    // A new data object holding a copy of the bytes.
    explicit CFData(const ByteBuffer& bytes);
    explicit CFData(std::string_view bytes);

    CFTypeID ClassID() const override { return CFDataGetTypeID(); }
    CFTypeRef Reference() const override { return CFType::Reference(); }
    // A byte buffer holding a copy of the bytes; an empty buffer (not nil) for empty data and for a
    // null wrapper.
    ::verbarium::Value VariantValue() const override;

    // A copy of the bytes; empty for a null wrapper.
    std::shared_ptr<ByteBuffer> Data() const;
    // 0 for a null wrapper.
    CFIndex Length() const;
    // The bytes in place (empty for a null wrapper); valid while the object is unchanged.
    std::string_view Bytes() const;
};

// The byte ranges of the editing operations are checked: a range outside the data raises
// OutOfBoundsException. Nothing happens on a null wrapper.
class CFMutableData : public CFData {
  public:
    CFMutableData(CFTypeRef ref, bool owned) : CFData(ref, owned) {}
    // Empty data.
    CFMutableData();
    // A copy of other's bytes (empty for a nil or null other).
    explicit CFMutableData(const CFData* other);

    void Append(std::string_view bytes);
    void Delete(CFIndex location, CFIndex length);
    void Replace(CFIndex location, CFIndex length, std::string_view bytes);
};

}  // namespace verbarium::CoreFoundation
