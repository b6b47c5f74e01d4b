#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Color.h"
#include "platform/DateTime.h"

namespace verbarium {

class Dictionary;
class FileItem;
class Value;

// Base of every class whose objects a Value can refer to (property-list wrappers, tuples,
// tables...).
class Object {
  public:
    virtual ~Object() = default;
};

// An ordered, 0-based array of values. ElementType records what kind of typed array it stands for
// (Kind::Nil: an array of dynamic values); the elements are always read as dynamic values.
struct Array;
struct Pair;
struct ByteBuffer;

// The dynamic value. Scalars are held by value, containers and objects by shared reference.
class Value {
  public:
    enum class Kind {
        Nil,
        Boolean,
        Int32,
        Int64,
        Single,
        Double,
        String,
        Color,
        Date,
        Array,
        Dictionary,
        Pair,
        ByteBuffer,
        FileItem,
        Object
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : mData(b) {}
    Value(int i) : mData(static_cast<std::int32_t>(i)) {}
    Value(long i) : mData(static_cast<std::int64_t>(i)) {}
    Value(long long i) : mData(static_cast<std::int64_t>(i)) {}
    Value(float f) : mData(f) {}
    Value(double d) : mData(d) {}
    Value(std::string s) : mData(std::move(s)) {}
    Value(const char* s) : mData(std::string(s)) {}
    Value(Color c) : mData(c) {}
    Value(DateTime d) : mData(std::move(d)) {}
    Value(std::shared_ptr<Array> a);
    Value(std::shared_ptr<Dictionary> d);
    Value(std::shared_ptr<Pair> p);
    Value(std::shared_ptr<ByteBuffer> b);
    Value(std::shared_ptr<FileItem> f);
    Value(std::shared_ptr<Object> o);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o) : Value(std::static_pointer_cast<Object>(std::move(o))) {}

    Kind GetKind() const { return static_cast<Kind>(mData.index()); }
    bool IsNil() const { return GetKind() == Kind::Nil; }
    bool IsNumeric() const;
    bool IsString() const { return GetKind() == Kind::String; }
    // True for the kinds held by reference (arrays, dictionaries, pairs, buffers, files, objects).
    bool IsReference() const;

    // Conversions, as the framework converts dynamic values. Scalars convert freely; containers and
    // objects give an empty text, zero or false.
    std::string StringValue() const;
    std::int64_t Int64Value() const;
    std::int32_t Int32Value() const;
    double DoubleValue() const;
    bool BooleanValue() const;
    // Raises TypeMismatchException when neither a colour nor a colour text.
    Color ColorValue() const;
    // Raises TypeMismatchException when not a date.
    DateTime DateValue() const;

    // Typed access to the referenced object. A nil value gives nullptr; another kind raises
    // TypeMismatchException naming what was expected.
    std::shared_ptr<Array> AsArray() const;
    std::shared_ptr<Dictionary> AsDictionary() const;
    std::shared_ptr<Pair> AsPair() const;
    std::shared_ptr<ByteBuffer> AsByteBuffer() const;
    std::shared_ptr<FileItem> AsFileItem() const;
    std::shared_ptr<Object> AsObject() const;
    // The referenced object as T, or nullptr when it is not one.
    template <class T>
    std::shared_ptr<T> ObjectAs() const {
        return std::dynamic_pointer_cast<T>(AsObjectOrNull());
    }
    const std::string& StringRef() const;
    // The referenced dictionary, or object as T, without taking a reference to it: nullptr when
    // the value holds none. For loops over many values that only look at them; the pointer is
    // valid while the value holds it.
    const Dictionary* PeekDictionary() const;
    template <class T>
    const T* PeekObject() const {
        return dynamic_cast<const T*>(peekObject());
    }

    // The framework's comparison: numbers by value, strings ignoring letter case, dates by instant,
    // references by identity; values of unrelated kinds order by kind.
    static int Compare(const Value& a, const Value& b);
    friend bool operator==(const Value& a, const Value& b) { return Compare(a, b) == 0; }
    friend bool operator!=(const Value& a, const Value& b) { return Compare(a, b) != 0; }

    // Name of the kind, for messages ("String", "Dictionary").
    static const char* KindName(Kind kind);

  private:
    std::shared_ptr<Object> AsObjectOrNull() const;
    const Object* peekObject() const;

    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                 Color, DateTime, std::shared_ptr<Array>, std::shared_ptr<Dictionary>,
                 std::shared_ptr<Pair>, std::shared_ptr<ByteBuffer>, std::shared_ptr<FileItem>,
                 std::shared_ptr<Object>>
        mData;
};

struct Array {
    Array() = default;
    explicit Array(Value::Kind elementType) : ElementType(elementType) {}
    Array(Value::Kind elementType, std::vector<Value> items)
        : ElementType(elementType), Items(std::move(items)) {}
    Value::Kind ElementType = Value::Kind::Nil;
    std::vector<Value> Items;
};

// Two values; a chain nests to the right: a : (b : c).
struct Pair {
    Pair() = default;
    Pair(Value left, Value right) : Left(std::move(left)), Right(std::move(right)) {}
    Value Left;
    Value Right;
};

struct ByteBuffer {
    ByteBuffer() = default;
    explicit ByteBuffer(std::string bytes) : Bytes(std::move(bytes)) {}
    std::string Bytes;
};

inline std::shared_ptr<Pair> MakePair(Value left, Value right) {
    return std::make_shared<Pair>(std::move(left), std::move(right));
}
std::shared_ptr<Array> MakeArray(std::vector<Value> items,
                                 Value::Kind elementType = Value::Kind::Nil);
std::shared_ptr<Array> MakeStringArray(const std::vector<std::string>& items);

}  // namespace verbarium
