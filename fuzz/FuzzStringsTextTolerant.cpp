// The strings-file text reader in its tolerant mode on arbitrary bytes: it returns a dictionary or
// raises its own CustomException (or, for a property list saved as .strings whose root is not a
// dictionary, IllegalCastException), nothing else. A property list's values keep their kinds, so
// only the dictionary itself is checked here.
#include <cstdlib>

#include "FuzzSupport.h"
#include "catalogue/formats/StringsFileReader.h"
#include "platform/Exceptions.h"
#include "support/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbarium;
    try {
        if (!ParseStringsText(fuzz::Bytes(data, size), nullptr, true))
            std::abort();
    } catch (const CustomException&) {
        // The reader's own errors: the input is not a strings file even for the tolerant mode.
    } catch (const IllegalCastException&) {
        // A property list whose root is not a dictionary.
    }
    return 0;
}
