/*
 * Wraps a byte string held in a platform data object. The constructors here all end in the one
 * taking a string view, which creates a new object that the wrapper owns. Length, Data and
 * VariantValue build on Bytes, so its single null test covers them too, and Delete is a Replace
 * that inserts nothing.
 */
#include "persistence/CFData.h"

#include "platform/Exceptions.h"

namespace verbarium::CoreFoundation {

namespace {

PlistData* data(CFTypeRef ref) {
    return static_cast<PlistData*>(ref);
}

}  // namespace

CFData::CFData(const ByteBuffer& bytes) : CFData(std::string_view(bytes.Bytes)) {}

CFData::CFData(std::string_view bytes)
    : CFType(PlistData::Create(bytes), true, CFDataGetTypeID()) {}

::verbarium::Value CFData::VariantValue() const {
    return ::verbarium::Value(Data());
}

std::shared_ptr<ByteBuffer> CFData::Data() const {
    return std::make_shared<ByteBuffer>(std::string(Bytes()));
}

CFIndex CFData::Length() const {
    return static_cast<CFIndex>(Bytes().size());
}

std::string_view CFData::Bytes() const {
    return mRef == nullptr ? std::string_view() : std::string_view(data(mRef)->Bytes());
}

CFMutableData::CFMutableData() : CFData(std::string_view()) {}

CFMutableData::CFMutableData(const CFData* other)
    : CFData(other == nullptr ? std::string_view() : other->Bytes()) {}

void CFMutableData::Append(std::string_view bytes) {
    if (mRef != nullptr)
        data(mRef)->MutableBytes().append(bytes);
}

void CFMutableData::Delete(CFIndex location, CFIndex length) {
    Replace(location, length, {});
}

void CFMutableData::Replace(CFIndex location, CFIndex length, std::string_view bytes) {
    if (mRef == nullptr)
        return;
    std::string& b = data(mRef)->MutableBytes();
    const auto size = static_cast<CFIndex>(b.size());
    // The last test subtracts instead of adding location and length, a sum that could overflow;
    // location > size is ruled out first, so the difference is not negative. With 10 bytes, 8 + 3
    // fails because 3 > 2, while 10 + 0 passes and inserts at the end.
    if (location < 0 || length < 0 || location > size || length > size - location) {
        throw OutOfBoundsException("The range " + std::to_string(location) + " + " +
                                   std::to_string(length) + " lies outside the data of " +
                                   std::to_string(size) + " bytes.");
    }
    b.replace(static_cast<std::size_t>(location), static_cast<std::size_t>(length), bytes);
}

}  // namespace verbarium::CoreFoundation
