#pragma once

#include <memory>
#include <string>

#include "platform/Dictionary.h"
#include "platform/Value.h"

namespace verbarium {

// The value as a dictionary; anything else raises IllegalCastException naming what was expected
// ("The root is Array, not a dictionary").
std::shared_ptr<Dictionary> DictionaryOrCastError(const Value& value, const std::string& what);
// The value as an array; anything else raises TypeMismatchException in the same form.
std::shared_ptr<Array> ArrayOrTypeError(const Value& value, const std::string& what);

}  // namespace verbarium
