// Translations::LoadFromFile on a file holding arbitrary bytes, read as a file of a language folder
// and as a compiled interface of the base-language folder, each strictly and tolerantly. The errors
// a damaged file may raise are the framework's (RuntimeException and its kinds); anything else
// escaping is a bug.
#include "FuzzSupport.h"
#include "catalogue/model/Translations.h"
#include "platform/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbarium;
    const auto file = fuzz::ScratchFolder::Get().Write("Input.strings", fuzz::Bytes(data, size));
    for (const int mode : {0, 1, 2, 3}) {
        const bool isNib = mode & 1;
        Translations table("en", "Input");
        table.Tolerant = mode & 2;
        try {
            table.LoadFromFile(file, isNib);
            // What was merged must be searchable: every value converts to text.
            (void)table.Find("", true, true);
        } catch (const RuntimeException&) {
        }
    }
    return 0;
}
