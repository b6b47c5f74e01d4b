#include "persistence/PlistObject.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/Text.h"

// The object base: counting, the shared singletons and the kinds that only hold a value. Numbers,
// collections, equality, descriptions and tree checks each have a file of their own.
namespace verbarium::CoreFoundation {

namespace {

// Reported for the singletons, which never go away.
constexpr CFIndex kImmortalCount = std::numeric_limits<std::int32_t>::max();

}  // namespace

// ----- counting

CFTypeRef CFRetain(CFTypeRef ref) {
    if (ref != nullptr && !ref->mImmortal) {
        ref->mRetainCount.fetch_add(1, std::memory_order_relaxed);
    }
    return ref;
}

void CFRelease(CFTypeRef ref) {
    if (ref == nullptr || ref->mImmortal)
        return;
    if (ref->mRetainCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Children are released from a work list rather than from the destructors, so that freeing a
    // deeply nested tree takes no stack.
    std::vector<CFTypeRef> pending;
    ref->takeChildren(pending);
    delete ref;
    while (!pending.empty()) {
        CFTypeRef child = pending.back();
        pending.pop_back();
        if (child == nullptr || child->mImmortal)
            continue;
        if (child->mRetainCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
            continue;
        child->takeChildren(pending);
        delete child;
    }
}

CFIndex CFGetRetainCount(CFTypeRef ref) {
    if (ref == nullptr)
        return 0;
    if (ref->mImmortal)
        return kImmortalCount;
    return ref->mRetainCount.load(std::memory_order_relaxed);
}

CFTypeID CFGetTypeID(CFTypeRef ref) {
    return ref == nullptr ? 0 : ref->TypeID();
}

// ----- singletons

CFTypeRef PlistNull::Shared() {
    static PlistNull* const instance = [] {
        auto* n = new PlistNull();
        n->mImmortal = true;
        return n;
    }();
    return instance;
}

CFTypeRef PlistBoolean::Shared(bool value) {
    static PlistBoolean* const yes = [] {
        auto* b = new PlistBoolean(true);
        b->mImmortal = true;
        return b;
    }();
    static PlistBoolean* const no = [] {
        auto* b = new PlistBoolean(false);
        b->mImmortal = true;
        return b;
    }();
    return value ? yes : no;
}

CFTypeRef kCFBooleanTrue() {
    return PlistBoolean::Shared(true);
}
CFTypeRef kCFBooleanFalse() {
    return PlistBoolean::Shared(false);
}
CFTypeRef kCFNull() {
    return PlistNull::Shared();
}

// ----- leaves

CFTypeRef PlistDate::Create(CFAbsoluteTime time) {
    return new PlistDate(time);
}

CFTypeRef PlistData::Create(std::string_view bytes) {
    return new PlistData(bytes);
}

CFTypeRef PlistString::Create(std::string_view utf8) {
    if (!Text::IsValidUtf8(utf8))
        return nullptr;
    return new PlistString(std::string(utf8));
}

CFTypeRef PlistString::CreateTrusted(std::string text) {
    return new PlistString(std::move(text));
}

CFTypeRef PlistURL::Create(std::string text) {
    return new PlistURL(std::move(text));
}

CFTypeRef PlistError::Create(std::string domain, CFIndex code, std::string description) {
    return new PlistError(std::move(domain), code, std::move(description));
}

CFTypeRef PlistUID::Create(std::uint64_t value) {
    return new PlistUID(value);
}

CFTypeRef PlistBundle::Create(std::string identifier) {
    return new PlistBundle(std::move(identifier));
}

}  // namespace verbarium::CoreFoundation
