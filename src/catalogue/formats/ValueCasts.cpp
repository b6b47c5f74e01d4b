/*
 * Checks the kind of a value before unwrapping it, so that a wrong kind ends in an exception whose
 * message gives `what` and the kind found; the two functions differ in the exception type a caller
 * must catch.
 */
#include "catalogue/formats/ValueCasts.h"

#include "platform/Exceptions.h"

namespace verbarium {

std::shared_ptr<Dictionary> DictionaryOrCastError(const Value& value, const std::string& what) {
    if (value.GetKind() == Value::Kind::Dictionary)
        return value.AsDictionary();
    throw IllegalCastException("The " + what + " is " + Value::KindName(value.GetKind()) +
                               ", not a dictionary");
}

std::shared_ptr<Array> ArrayOrTypeError(const Value& value, const std::string& what) {
    if (value.GetKind() == Value::Kind::Array)
        return value.AsArray();
    throw TypeMismatchException("The " + what + " is " +
                                std::string(Value::KindName(value.GetKind())) + ", not an array");
}

}  // namespace verbarium
