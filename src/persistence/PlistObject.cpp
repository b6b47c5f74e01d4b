#include "persistence/PlistObject.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <unordered_set>

#include "platform/DateTime.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace verbarium::CoreFoundation {

namespace {

// Reported for the singletons, which never go away.
constexpr CFIndex kImmortalCount = std::numeric_limits<std::int32_t>::max();

CFHashCode hashBytes(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

CFHashCode hashDouble(double d) {
    if (std::isnan(d))
        return 0x7ff8000000000000ULL;
    if (d == 0)
        d = 0;  // -0.0 and 0.0 are equal, so they must hash alike
    return std::bit_cast<std::uint64_t>(d) * 0x9E3779B97F4A7C15ULL;
}

CFHashCode hashInt(__int128 i) {
    const auto lo = static_cast<std::uint64_t>(i);
    const auto hi = static_cast<std::uint64_t>(static_cast<unsigned __int128>(i) >> 64);
    return (lo ^ (hi * 0xC2B2AE3D27D4EB4FULL)) * 0x9E3779B97F4A7C15ULL;
}

constexpr __int128 kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr __int128 kInt64Max = std::numeric_limits<std::int64_t>::max();

// The double as an integer when it is one and fits 128 bits.
std::optional<__int128> integralValue(double d) {
    if (!std::isfinite(d) || d != std::trunc(d))
        return std::nullopt;
    if (std::fabs(d) >= 0x1p126)
        return std::nullopt;
    return static_cast<__int128>(d);
}

std::string int128Text(__int128 value) {
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    unsigned __int128 u = negative ? static_cast<unsigned __int128>(-(value + 1)) + 1
                                   : static_cast<unsigned __int128>(value);
    std::string digits;
    while (u != 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    }
    return negative ? "-" + digits : digits;
}

bool reachesFrom(CFTypeRef from, CFTypeRef target) {
    std::vector<CFTypeRef> stack{from};
    std::unordered_set<CFTypeRef> seen;
    while (!stack.empty()) {
        CFTypeRef r = stack.back();
        stack.pop_back();
        if (r == target)
            return true;
        if (auto* a = PlistCast<PlistArray>(r)) {
            if (!seen.insert(r).second)
                continue;
            for (CFTypeRef item : a->Items())
                stack.push_back(item);
        } else if (auto* d = PlistCast<PlistDictionary>(r)) {
            if (!seen.insert(r).second)
                continue;
            for (std::size_t i = 0; i < d->Count(); ++i) {
                stack.push_back(d->KeyAt(i));
                stack.push_back(d->ValueAt(i));
            }
        }
    }
    return false;
}

bool isContainer(CFTypeRef r) {
    const CFTypeID t = CFGetTypeID(r);
    return t == kCFArrayTypeID || t == kCFDictionaryTypeID;
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    out += '"';
}

void describe(CFTypeRef ref, int indent, int depth, bool topLevel, std::string& out) {
    static const char* const kHex = "0123456789abcdef";
    const std::string pad(static_cast<std::size_t>(indent) * 4, ' ');
    if (isContainer(ref) && depth >= kMaxPlistDepth) {
        out += "...";
        return;
    }
    switch (CFGetTypeID(ref)) {
        case 0:
            out += "<nil>";
            break;
        case kCFNullTypeID:
            out += "<null>";
            break;
        case kCFBooleanTypeID:
            out += static_cast<PlistBoolean*>(ref)->Value() ? "true" : "false";
            break;
        case kCFNumberTypeID:
            out += static_cast<PlistNumber*>(ref)->Text();
            break;
        case kCFDateTypeID: {
            const double t = static_cast<PlistDate*>(ref)->AbsoluteTime();
            out += std::isfinite(t)
                       ? DateTime::FromUtcSeconds1904(t + kCFAbsoluteTimeIntervalSince1904, 0)
                                 .SQLDateTime() +
                             " +0000"
                       : std::string("<invalid date>");
            break;
        }
        case kCFDataTypeID: {
            out += '<';
            for (unsigned char c : static_cast<PlistData*>(ref)->Bytes()) {
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            out += '>';
            break;
        }
        case kCFStringTypeID: {
            const std::string& text = static_cast<PlistString*>(ref)->Text();
            if (topLevel) {
                out += text;
            } else {
                appendQuoted(out, text);
            }
            break;
        }
        case kCFArrayTypeID: {
            auto* a = static_cast<PlistArray*>(ref);
            out += "(";
            for (std::size_t i = 0; i < a->Count(); ++i) {
                out += "\n" + pad + "    ";
                describe(a->At(i), indent + 1, depth + 1, false, out);
                if (i + 1 < a->Count())
                    out += ",";
            }
            out += a->Count() ? "\n" + pad + ")" : ")";
            break;
        }
        case kCFDictionaryTypeID: {
            auto* d = static_cast<PlistDictionary*>(ref);
            out += "{";
            for (std::size_t i = 0; i < d->Count(); ++i) {
                out += "\n" + pad + "    ";
                describe(d->KeyAt(i), indent + 1, depth + 1, false, out);
                out += " = ";
                describe(d->ValueAt(i), indent + 1, depth + 1, false, out);
                out += ";";
            }
            out += d->Count() ? "\n" + pad + "}" : "}";
            break;
        }
        case kCFURLTypeID:
            out += static_cast<PlistURL*>(ref)->Text();
            break;
        case kCFErrorTypeID: {
            auto* e = static_cast<PlistError*>(ref);
            out += "Error Domain=" + e->Domain() + " Code=" + std::to_string(e->Code()) + " ";
            appendQuoted(out, e->Description());
            break;
        }
        case kCFKeyedArchiverUIDTypeID:
            out += "<CFKeyedArchiverUID>{value = " +
                   std::to_string(static_cast<PlistUID*>(ref)->Value()) + "}";
            break;
        case kCFBundleTypeID:
            out += "CFBundle <" + static_cast<PlistBundle*>(ref)->Identifier() + ">";
            break;
        default:
            out += "<unknown>";
    }
}

bool validTree(CFTypeRef ref, int depth) {
    if (isContainer(ref) && depth >= kMaxPlistDepth)
        return false;
    switch (CFGetTypeID(ref)) {
        case kCFBooleanTypeID:
        case kCFNumberTypeID:
        case kCFDataTypeID:
        case kCFStringTypeID:
            return true;
        case kCFDateTypeID:
            return IsPlistDate(static_cast<PlistDate*>(ref)->AbsoluteTime());
        case kCFArrayTypeID:
            for (CFTypeRef item : static_cast<PlistArray*>(ref)->Items()) {
                if (!validTree(item, depth + 1))
                    return false;
            }
            return true;
        case kCFDictionaryTypeID: {
            auto* d = static_cast<PlistDictionary*>(ref);
            for (std::size_t i = 0; i < d->Count(); ++i) {
                if (CFGetTypeID(d->KeyAt(i)) != kCFStringTypeID)
                    return false;
                if (!validTree(d->ValueAt(i), depth + 1))
                    return false;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

// ----- counting
// -----------------------------------------------------------------------------------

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

// ----- equality and hashing
// -----------------------------------------------------------------------

bool CFEqual(CFTypeRef a, CFTypeRef b) {
    // An explicit work list: deep trees compare without deep recursion.
    std::vector<std::pair<CFTypeRef, CFTypeRef>> work{{a, b}};
    while (!work.empty()) {
        auto [x, y] = work.back();
        work.pop_back();
        if (x == y)
            continue;
        if (x == nullptr || y == nullptr || x->TypeID() != y->TypeID())
            return false;
        switch (x->TypeID()) {
            case kCFBooleanTypeID:
                if (static_cast<PlistBoolean*>(x)->Value() !=
                    static_cast<PlistBoolean*>(y)->Value())
                    return false;
                break;
            case kCFNumberTypeID:
                if (!static_cast<PlistNumber*>(x)->SameValue(*static_cast<PlistNumber*>(y)))
                    return false;
                break;
            case kCFDateTypeID:
                if (static_cast<PlistDate*>(x)->AbsoluteTime() !=
                    static_cast<PlistDate*>(y)->AbsoluteTime())
                    return false;
                break;
            case kCFDataTypeID:
                if (static_cast<PlistData*>(x)->Bytes() != static_cast<PlistData*>(y)->Bytes())
                    return false;
                break;
            case kCFStringTypeID:
                if (static_cast<PlistString*>(x)->Text() != static_cast<PlistString*>(y)->Text())
                    return false;
                break;
            case kCFURLTypeID:
                if (static_cast<PlistURL*>(x)->Text() != static_cast<PlistURL*>(y)->Text())
                    return false;
                break;
            case kCFKeyedArchiverUIDTypeID:
                if (static_cast<PlistUID*>(x)->Value() != static_cast<PlistUID*>(y)->Value())
                    return false;
                break;
            case kCFErrorTypeID: {
                auto *ex = static_cast<PlistError*>(x), *ey = static_cast<PlistError*>(y);
                if (ex->Domain() != ey->Domain() || ex->Code() != ey->Code())
                    return false;
                break;
            }
            case kCFBundleTypeID:
                if (static_cast<PlistBundle*>(x)->Identifier() !=
                    static_cast<PlistBundle*>(y)->Identifier())
                    return false;
                break;
            case kCFArrayTypeID: {
                auto *ax = static_cast<PlistArray*>(x), *ay = static_cast<PlistArray*>(y);
                if (ax->Count() != ay->Count())
                    return false;
                for (std::size_t i = 0; i < ax->Count(); ++i)
                    work.emplace_back(ax->At(i), ay->At(i));
                break;
            }
            case kCFDictionaryTypeID: {
                auto *dx = static_cast<PlistDictionary*>(x), *dy = static_cast<PlistDictionary*>(y);
                if (dx->Count() != dy->Count())
                    return false;
                for (std::size_t i = 0; i < dx->Count(); ++i) {
                    CFTypeRef other = dy->Find(dx->KeyAt(i));
                    if (other == nullptr)
                        return false;
                    work.emplace_back(dx->ValueAt(i), other);
                }
                break;
            }
            default:
                break;  // the null singleton
        }
    }
    return true;
}

CFHashCode CFHash(CFTypeRef ref) {
    switch (CFGetTypeID(ref)) {
        case 0:
            return 0;
        case kCFNullTypeID:
            return 0x6E756C6CULL;
        case kCFBooleanTypeID:
            return static_cast<PlistBoolean*>(ref)->Value() ? 1 : 2;
        case kCFNumberTypeID:
            return static_cast<PlistNumber*>(ref)->Hash();
        case kCFDateTypeID:
            return hashDouble(static_cast<PlistDate*>(ref)->AbsoluteTime());
        case kCFDataTypeID:
            return hashBytes(static_cast<PlistData*>(ref)->Bytes());
        case kCFStringTypeID:
            return hashBytes(static_cast<PlistString*>(ref)->Text());
        case kCFArrayTypeID:
            return static_cast<PlistArray*>(ref)->Count();
        case kCFDictionaryTypeID:
            return static_cast<PlistDictionary*>(ref)->Count();
        case kCFURLTypeID:
            return hashBytes(static_cast<PlistURL*>(ref)->Text());
        case kCFErrorTypeID: {
            auto* e = static_cast<PlistError*>(ref);
            return hashBytes(e->Domain()) ^ static_cast<CFHashCode>(e->Code());
        }
        case kCFKeyedArchiverUIDTypeID:
            return static_cast<PlistUID*>(ref)->Value();
        case kCFBundleTypeID:
            return hashBytes(static_cast<PlistBundle*>(ref)->Identifier());
        default:
            return 0;
    }
}

// ----- descriptions
// -------------------------------------------------------------------------------

std::string CFCopyDescription(CFTypeRef ref) {
    if (ref == nullptr)
        return "";
    std::string out;
    describe(ref, 0, 0, true, out);
    return out;
}

std::string CFCopyTypeIDDescription(CFTypeID typeID) {
    switch (typeID) {
        case kCFNullTypeID:
            return "CFNull";
        case kCFBooleanTypeID:
            return "CFBoolean";
        case kCFNumberTypeID:
            return "CFNumber";
        case kCFDateTypeID:
            return "CFDate";
        case kCFDataTypeID:
            return "CFData";
        case kCFStringTypeID:
            return "CFString";
        case kCFArrayTypeID:
            return "CFArray";
        case kCFDictionaryTypeID:
            return "CFDictionary";
        case kCFURLTypeID:
            return "CFURL";
        case kCFErrorTypeID:
            return "CFError";
        case kCFKeyedArchiverUIDTypeID:
            return "CFKeyedArchiverUID";
        case kCFBundleTypeID:
            return "CFBundle";
        default:
            return "";
    }
}

void CFShow(CFTypeRef ref) {
    const std::string text = CFCopyDescription(ref) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// ----- singletons
// ---------------------------------------------------------------------------------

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

// ----- numbers
// ------------------------------------------------------------------------------------

namespace {

bool isFloatType(CFNumberType type) {
    switch (type) {
        case kCFNumberFloat32Type:
        case kCFNumberFloat64Type:
        case kCFNumberFloatType:
        case kCFNumberDoubleType:
        case kCFNumberCGFloatType:
            return true;
        default:
            return false;
    }
}

bool isFloat32Type(CFNumberType type) {
    return type == kCFNumberFloat32Type || type == kCFNumberFloatType;
}

// The integer as an integer type of that storage size keeps it (C's modular narrowing).
__int128 narrow(CFNumberType type, std::int64_t value) {
    switch (type) {
        case kCFNumberSInt8Type:
        case kCFNumberCharType:
            return static_cast<std::int8_t>(value);
        case kCFNumberSInt16Type:
        case kCFNumberShortType:
            return static_cast<std::int16_t>(value);
        case kCFNumberSInt32Type:
        case kCFNumberIntType:
            return static_cast<std::int32_t>(value);
        default:
            return value;
    }
}

}  // namespace

CFTypeRef PlistNumber::Create(CFNumberType type, std::int64_t value) {
    if (isFloatType(type)) {
        const double d = isFloat32Type(type) ? static_cast<double>(static_cast<float>(value))
                                             : static_cast<double>(value);
        return new PlistNumber(type, 0, d);
    }
    if (type < kCFNumberSInt8Type || type > kCFNumberSInt128Type)
        type = kCFNumberSInt64Type;
    return new PlistNumber(type, narrow(type, value), 0);
}

CFTypeRef PlistNumber::Create(CFNumberType type, double value) {
    if (isFloatType(type)) {
        const double d =
            isFloat32Type(type) ? static_cast<double>(static_cast<float>(value)) : value;
        return new PlistNumber(type, 0, d);
    }
    return Create(type, ClampToInt64(value));
}

CFTypeRef PlistNumber::CreateSInt128(__int128 value) {
    return new PlistNumber(kCFNumberSInt128Type, value, 0);
}

bool PlistNumber::IsFloat() const {
    return isFloatType(mType);
}

std::optional<std::int32_t> PlistNumber::ExactSInt32() const {
    std::optional<__int128> i = IsFloat() ? integralValue(mReal) : std::optional<__int128>(mInt);
    if (!i || *i < std::numeric_limits<std::int32_t>::min() ||
        *i > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*i);
}

std::optional<std::int64_t> PlistNumber::ExactSInt64() const {
    std::optional<__int128> i = IsFloat() ? integralValue(mReal) : std::optional<__int128>(mInt);
    if (!i || *i < kInt64Min || *i > kInt64Max)
        return std::nullopt;
    return static_cast<std::int64_t>(*i);
}

std::optional<double> PlistNumber::ExactFloat64() const {
    if (IsFloat())
        return mReal;
    const double d = static_cast<double>(mInt);
    if (std::fabs(d) >= 0x1p126 || static_cast<__int128>(d) != mInt)
        return std::nullopt;
    return d;
}

double PlistNumber::ToDouble() const {
    return IsFloat() ? mReal : static_cast<double>(mInt);
}

std::int64_t PlistNumber::ToInt64() const {
    if (IsFloat())
        return ClampToInt64(mReal);
    if (mInt < kInt64Min)
        return std::numeric_limits<std::int64_t>::min();
    if (mInt > kInt64Max)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(mInt);
}

std::int32_t PlistNumber::ToInt32() const {
    const std::int64_t v = ToInt64();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

bool PlistNumber::SameValue(const PlistNumber& other) const {
    if (IsFloat() && other.IsFloat()) {
        if (std::isnan(mReal) && std::isnan(other.mReal))
            return true;
        return mReal == other.mReal;
    }
    if (!IsFloat() && !other.IsFloat())
        return mInt == other.mInt;
    const PlistNumber& f = IsFloat() ? *this : other;
    const PlistNumber& i = IsFloat() ? other : *this;
    const std::optional<__int128> whole = integralValue(f.mReal);
    return whole && *whole == i.mInt;
}

CFHashCode PlistNumber::Hash() const {
    if (IsFloat()) {
        if (const auto whole = integralValue(mReal))
            return hashInt(*whole);
        return hashDouble(mReal);
    }
    return hashInt(mInt);
}

std::string PlistNumber::Text() const {
    if (!IsFloat())
        return int128Text(mInt);
    if (std::isnan(mReal))
        return "nan";
    if (std::isinf(mReal))
        return mReal > 0 ? "+infinity" : "-infinity";
    char buf[64];
    const auto res = isFloat32Type(mType)
                         ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(mReal))
                         : std::to_chars(buf, buf + sizeof buf, mReal);
    return std::string(buf, res.ptr);
}

// ----- leaves
// -------------------------------------------------------------------------------------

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

// ----- arrays
// -------------------------------------------------------------------------------------

PlistArray* PlistArray::Create(std::size_t capacity) {
    auto* a = new PlistArray();
    a->mItems.reserve(capacity);
    return a;
}

bool PlistArray::Append(CFTypeRef value) {
    if (value == nullptr || (isContainer(value) && PlistReaches(value, this)))
        return false;
    AppendUnchecked(value);
    return true;
}

void PlistArray::AppendUnchecked(CFTypeRef value) {
    mItems.push_back(CFRetain(value));
}

bool PlistArray::SetAt(std::size_t index, CFTypeRef value) {
    if (value == nullptr || index >= mItems.size() ||
        (isContainer(value) && PlistReaches(value, this)))
        return false;
    CFRetain(value);
    CFRelease(std::exchange(mItems[index], value));
    return true;
}

void PlistArray::takeChildren(std::vector<CFTypeRef>& out) {
    out.insert(out.end(), mItems.begin(), mItems.end());
    mItems.clear();
}

// ----- dictionaries
// -------------------------------------------------------------------------------

namespace {

constexpr std::size_t kLinearLimit = 8;

}  // namespace

PlistDictionary* PlistDictionary::Create(std::size_t capacity) {
    auto* d = new PlistDictionary();
    d->mEntries.reserve(capacity);
    return d;
}

void PlistDictionary::rebuildIndex() const {
    mSlots.clear();
    if (mEntries.size() <= kLinearLimit)
        return;
    std::size_t size = 16;
    while (size < mEntries.size() * 2)
        size *= 2;
    mSlots.assign(size, 0);
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        std::size_t slot = mEntries[i].hash & (size - 1);
        while (mSlots[slot] != 0)
            slot = (slot + 1) & (size - 1);
        mSlots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

std::optional<std::size_t> PlistDictionary::indexOf(CFTypeRef key, CFHashCode hash) const {
    if (mSlots.empty()) {
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            if (mEntries[i].hash == hash && CFEqual(mEntries[i].key, key))
                return i;
        }
        return std::nullopt;
    }
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t slot = hash & mask; mSlots[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& e = mEntries[mSlots[slot] - 1];
        if (e.hash == hash && CFEqual(e.key, key))
            return mSlots[slot] - 1;
    }
    return std::nullopt;
}

CFTypeRef PlistDictionary::Find(CFTypeRef key) const {
    if (key == nullptr)
        return nullptr;
    const auto i = indexOf(key, CFHash(key));
    return i ? mEntries[*i].value : nullptr;
}

bool PlistDictionary::ContainsValue(CFTypeRef value) const {
    for (const Entry& e : mEntries) {
        if (CFEqual(e.value, value))
            return true;
    }
    return false;
}

bool PlistDictionary::Set(CFTypeRef key, CFTypeRef value) {
    if (key == nullptr || value == nullptr)
        return false;
    if ((isContainer(key) && PlistReaches(key, this)) ||
        (isContainer(value) && PlistReaches(value, this)))
        return false;
    SetUnchecked(key, value);
    return true;
}

void PlistDictionary::SetUnchecked(CFTypeRef key, CFTypeRef value) {
    const CFHashCode hash = CFHash(key);
    if (const auto i = indexOf(key, hash)) {
        CFRetain(value);
        CFRelease(std::exchange(mEntries[*i].value, value));
        return;
    }
    mEntries.push_back(Entry{CFRetain(key), CFRetain(value), hash});
    if (mEntries.size() <= kLinearLimit)
        return;
    if (mSlots.empty() || mEntries.size() * 2 > mSlots.size()) {
        rebuildIndex();
        return;
    }
    const std::size_t mask = mSlots.size() - 1;
    std::size_t slot = hash & mask;
    while (mSlots[slot] != 0)
        slot = (slot + 1) & mask;
    mSlots[slot] = static_cast<std::uint32_t>(mEntries.size());
}

bool PlistDictionary::Remove(CFTypeRef key) {
    if (key == nullptr)
        return false;
    const auto i = indexOf(key, CFHash(key));
    if (!i)
        return false;
    const Entry e = mEntries[*i];
    mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(*i));
    rebuildIndex();
    CFRelease(e.key);
    CFRelease(e.value);
    return true;
}

void PlistDictionary::Clear() {
    std::vector<Entry> old;
    old.swap(mEntries);
    mSlots.clear();
    for (const Entry& e : old) {
        CFRelease(e.key);
        CFRelease(e.value);
    }
}

void PlistDictionary::takeChildren(std::vector<CFTypeRef>& out) {
    for (const Entry& e : mEntries) {
        out.push_back(e.key);
        out.push_back(e.value);
    }
    mEntries.clear();
    mSlots.clear();
}

// ----- tree checks
// --------------------------------------------------------------------------------

bool PlistReaches(CFTypeRef value, CFTypeRef container) {
    if (value == nullptr || container == nullptr)
        return false;
    return reachesFrom(value, container);
}

bool CFPropertyListIsValid(CFTypeRef root) {
    return root != nullptr && validTree(root, 0);
}

}  // namespace verbarium::CoreFoundation
