// The plural-dictionary reader on arbitrary bytes, strict and tolerant: it gives one table whose
// values are text, or raises CustomException naming the file. Anything else escaping is a bug.
#include <cstdlib>

#include "FuzzSupport.h"
#include "catalogue/formats/StringsDictReader.h"
#include "support/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbarium;
    const auto file = FileItem::FromPath("/fuzz/Localizable.stringsdict");
    for (const bool tolerant : {false, true}) {
        try {
            const auto tables =
                Formats::ReadStringsDict(fuzz::Bytes(data, size), {file, "Localizable", tolerant});
            if (tables.size() != 1 || !tables[0].Entries)
                std::abort();
            for (std::size_t i = 0; i < tables[0].Entries->Count(); ++i) {
                if (tables[0].Entries->IndexOf(tables[0].Entries->KeyAt(i)) != i)
                    std::abort();
            }
        } catch (const CustomException& e) {
            if (e.File != file)
                std::abort();  // an error must name the file it came from
        }
    }
    return 0;
}
