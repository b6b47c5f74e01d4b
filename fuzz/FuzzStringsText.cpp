// The strings-file text reader on arbitrary bytes: it returns a dictionary or raises its own
// CustomException, nothing else, and every entry it returns is a string key with a string value.
#include <cstdlib>

#include "FuzzSupport.h"
#include "catalogue/formats/StringsFileReader.h"
#include "support/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbarium;
    try {
        const auto dict = ParseStringsText(fuzz::Bytes(data, size), nullptr);
        if (!dict)
            std::abort();
        for (std::size_t i = 0; i < dict->Count(); ++i) {
            // Every key is found where it stands.
            if (dict->IndexOf(dict->KeyAt(i)) != i)
                std::abort();
        }
    } catch (const CustomException&) {
        // The reader's own errors: the input is not a strings file.
    }
    return 0;
}
