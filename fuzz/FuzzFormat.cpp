// One reader of the formats table (chosen at build time by FUZZ_FORMAT_EXTENSION, ".mo") on
// arbitrary bytes, strict and tolerant: it returns tables of string entries in valid UTF-8 or
// raises its own CustomException, nothing else.
#include <cstdlib>

#include "FuzzSupport.h"
#include "catalogue/formats/Formats.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbarium;
    static const Formats::Format* format = Formats::ForFile("Input" FUZZ_FORMAT_EXTENSION);
    if (!format)
        std::abort();
    for (const bool tolerant : {false, true}) {
        try {
            for (const Formats::Table& t :
                 format->Read(fuzz::Bytes(data, size), {nullptr, "de", tolerant})) {
                if (!t.Entries || !t.Entries->ExactKeys())
                    std::abort();
                for (std::size_t i = 0; i < t.Entries->Count(); ++i) {
                    const std::string_view k = t.Entries->KeyAt(i);
                    if (!Text::IsValidUtf8(k) || !Text::IsValidUtf8(t.Entries->ValueAt(i)) ||
                        t.Entries->IndexOf(k) != i)
                        std::abort();
                }
            }
        } catch (const CustomException&) {
        }
    }
    return 0;
}
