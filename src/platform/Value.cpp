#include "platform/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/Dictionary.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace verbarium {

Value::Value(std::shared_ptr<Array> a) : mData(std::move(a)) {
    if (!std::get<std::shared_ptr<Array>>(mData))
        mData = std::monostate{};
}
Value::Value(std::shared_ptr<Dictionary> d) : mData(std::move(d)) {
    if (!std::get<std::shared_ptr<Dictionary>>(mData))
        mData = std::monostate{};
}
Value::Value(std::shared_ptr<Pair> p) : mData(std::move(p)) {
    if (!std::get<std::shared_ptr<Pair>>(mData))
        mData = std::monostate{};
}
Value::Value(std::shared_ptr<ByteBuffer> b) : mData(std::move(b)) {
    if (!std::get<std::shared_ptr<ByteBuffer>>(mData))
        mData = std::monostate{};
}
Value::Value(std::shared_ptr<FileItem> f) : mData(std::move(f)) {
    if (!std::get<std::shared_ptr<FileItem>>(mData))
        mData = std::monostate{};
}
Value::Value(std::shared_ptr<Object> o) : mData(std::move(o)) {
    if (!std::get<std::shared_ptr<Object>>(mData))
        mData = std::monostate{};
}

bool Value::IsNumeric() const {
    switch (GetKind()) {
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Single:
        case Kind::Double:
            return true;
        default:
            return false;
    }
}

bool Value::IsReference() const {
    return GetKind() >= Kind::Array;
}

const char* Value::KindName(Kind kind) {
    switch (kind) {
        case Kind::Nil:
            return "Nil";
        case Kind::Boolean:
            return "Boolean";
        case Kind::Int32:
            return "Integer";
        case Kind::Int64:
            return "Int64";
        case Kind::Single:
            return "Single";
        case Kind::Double:
            return "Double";
        case Kind::String:
            return "String";
        case Kind::Color:
            return "Color";
        case Kind::Date:
            return "Date";
        case Kind::Array:
            return "Array";
        case Kind::Dictionary:
            return "Dictionary";
        case Kind::Pair:
            return "Pair";
        case Kind::ByteBuffer:
            return "MemoryBlock";
        case Kind::FileItem:
            return "FolderItem";
        case Kind::Object:
            return "Object";
    }
    return "?";
}

namespace {

template <class F>
std::string shortest(F f) {
    if (std::isnan(f))
        return "NaN";
    if (std::isinf(f))
        return f < 0 ? "-INF" : "INF";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

// Leading number of a text, as the framework's Val reads it: 0 when there is none.
double parseNumber(const std::string& s) {
    const char* begin = s.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    char* end = nullptr;
    const double d = std::strtod(begin, &end);
    return end == begin ? 0.0 : d;
}

}  // namespace

std::string Value::StringValue() const {
    switch (GetKind()) {
        case Kind::Nil:
            return {};
        case Kind::Boolean:
            return std::get<bool>(mData) ? "True" : "False";
        case Kind::Int32:
            return std::to_string(std::get<std::int32_t>(mData));
        case Kind::Int64:
            return std::to_string(std::get<std::int64_t>(mData));
        case Kind::Single:
            return shortest(std::get<float>(mData));
        case Kind::Double:
            return shortest(std::get<double>(mData));
        case Kind::String:
            return std::get<std::string>(mData);
        case Kind::Color:
            return std::get<Color>(mData).ToText();
        case Kind::Date:
            return std::get<DateTime>(mData).SQLDateTime();
        default:
            return {};
    }
}

const std::string& Value::StringRef() const {
    static const std::string empty;
    if (auto* s = std::get_if<std::string>(&mData))
        return *s;
    return empty;
}

double Value::DoubleValue() const {
    switch (GetKind()) {
        case Kind::Boolean:
            return std::get<bool>(mData) ? 1 : 0;
        case Kind::Int32:
            return std::get<std::int32_t>(mData);
        case Kind::Int64:
            return static_cast<double>(std::get<std::int64_t>(mData));
        case Kind::Single:
            return std::get<float>(mData);
        case Kind::Double:
            return std::get<double>(mData);
        case Kind::String:
            return parseNumber(std::get<std::string>(mData));
        case Kind::Date:
            return std::get<DateTime>(mData).TotalSeconds();
        default:
            return 0;
    }
}

std::int64_t Value::Int64Value() const {
    switch (GetKind()) {
        case Kind::Int32:
            return std::get<std::int32_t>(mData);
        case Kind::Int64:
            return std::get<std::int64_t>(mData);
        case Kind::String: {
            const std::string& s = std::get<std::string>(mData);
            std::int64_t v = 0;
            const char* b = s.data();
            while (b < s.data() + s.size() && (*b == ' ' || *b == '\t'))
                ++b;
            auto res = std::from_chars(b, s.data() + s.size(), v);
            if (res.ec == std::errc() && (res.ptr == s.data() + s.size() || *res.ptr != '.')) {
                return v;
            }
            return ClampToInt64(parseNumber(s));
        }
        default:
            return ClampToInt64(DoubleValue());
    }
}

std::int32_t Value::Int32Value() const {
    return static_cast<std::int32_t>(Int64Value());
}

bool Value::BooleanValue() const {
    switch (GetKind()) {
        case Kind::Boolean:
            return std::get<bool>(mData);
        case Kind::String:
            return Text::Equals(std::get<std::string>(mData), "True");
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Single:
        case Kind::Double:
            return DoubleValue() != 0;
        default:
            return false;
    }
}

Color Value::ColorValue() const {
    if (auto* c = std::get_if<Color>(&mData))
        return *c;
    if (auto* s = std::get_if<std::string>(&mData)) {
        if (auto c = Color::FromText(Text::Trim(*s)))
            return *c;
    }
    if (GetKind() == Kind::Int32 || GetKind() == Kind::Int64) {
        const auto v = static_cast<std::uint32_t>(Int64Value());
        return Color{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                     static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - (v >> 24))};
    }
    throw TypeMismatchException(std::string("Expected a Color but got ") + KindName(GetKind()));
}

DateTime Value::DateValue() const {
    if (auto* d = std::get_if<DateTime>(&mData))
        return *d;
    throw TypeMismatchException(std::string("Expected a Date but got ") + KindName(GetKind()));
}

namespace {
template <class T>
std::shared_ptr<T> refAs(const auto& data, Value::Kind have, const char* expected) {
    if (auto* p = std::get_if<std::shared_ptr<T>>(&data))
        return *p;
    if (have == Value::Kind::Nil)
        return nullptr;
    throw TypeMismatchException(std::string("Expected ") + expected + " but got " +
                                Value::KindName(have));
}
}  // namespace

std::shared_ptr<Array> Value::AsArray() const {
    return refAs<Array>(mData, GetKind(), "an Array");
}
std::shared_ptr<Dictionary> Value::AsDictionary() const {
    return refAs<Dictionary>(mData, GetKind(), "a Dictionary");
}
std::shared_ptr<Pair> Value::AsPair() const {
    return refAs<Pair>(mData, GetKind(), "a Pair");
}
std::shared_ptr<ByteBuffer> Value::AsByteBuffer() const {
    return refAs<ByteBuffer>(mData, GetKind(), "a MemoryBlock");
}
std::shared_ptr<FileItem> Value::AsFileItem() const {
    return refAs<FileItem>(mData, GetKind(), "a FolderItem");
}
std::shared_ptr<Object> Value::AsObject() const {
    return refAs<Object>(mData, GetKind(), "an Object");
}
const Dictionary* Value::PeekDictionary() const {
    auto* p = std::get_if<std::shared_ptr<Dictionary>>(&mData);
    return p ? p->get() : nullptr;
}

const Object* Value::peekObject() const {
    auto* p = std::get_if<std::shared_ptr<Object>>(&mData);
    return p ? p->get() : nullptr;
}

std::shared_ptr<Object> Value::AsObjectOrNull() const {
    if (auto* p = std::get_if<std::shared_ptr<Object>>(&mData))
        return *p;
    return nullptr;
}

namespace {
const void* identity(const Value& v) {
    switch (v.GetKind()) {
        case Value::Kind::Array:
            return v.AsArray().get();
        case Value::Kind::Dictionary:
            return v.AsDictionary().get();
        case Value::Kind::Pair:
            return v.AsPair().get();
        case Value::Kind::ByteBuffer:
            return v.AsByteBuffer().get();
        case Value::Kind::FileItem:
            return v.AsFileItem().get();
        case Value::Kind::Object:
            return v.AsObject().get();
        default:
            return nullptr;
    }
}
int sign(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}
}  // namespace

int Value::Compare(const Value& a, const Value& b) {
    const Kind ka = a.GetKind();
    const Kind kb = b.GetKind();
    if (a.IsNumeric() && b.IsNumeric()) {
        if ((ka == Kind::Int32 || ka == Kind::Int64) && (kb == Kind::Int32 || kb == Kind::Int64)) {
            const std::int64_t x = a.Int64Value(), y = b.Int64Value();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return sign(a.DoubleValue() - b.DoubleValue());
    }
    if (ka != kb) {
        return ka < kb ? -1 : 1;
    }
    switch (ka) {
        case Kind::Nil:
            return 0;
        case Kind::Boolean:
            return static_cast<int>(a.BooleanValue()) - static_cast<int>(b.BooleanValue());
        case Kind::String:
            return Text::Compare(a.StringRef(), b.StringRef());
        case Kind::Color: {
            const Color x = a.ColorValue(), y = b.ColorValue();
            const auto pack = [](const Color& c) {
                return (std::uint32_t(c.Alpha) << 24) | (c.Red << 16) | (c.Green << 8) | c.Blue;
            };
            return pack(x) < pack(y) ? -1 : (pack(x) > pack(y) ? 1 : 0);
        }
        case Kind::Date:
            return a.DateValue().Compare(b.DateValue());
        default: {
            const void* x = identity(a);
            const void* y = identity(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
}

std::shared_ptr<Array> MakeArray(std::vector<Value> items, Value::Kind elementType) {
    return std::make_shared<Array>(elementType, std::move(items));
}

std::shared_ptr<Array> MakeStringArray(const std::vector<std::string>& items) {
    auto a = std::make_shared<Array>(Value::Kind::String);
    a->Items.reserve(items.size());
    for (const auto& s : items)
        a->Items.emplace_back(s);
    return a;
}

}  // namespace verbarium
