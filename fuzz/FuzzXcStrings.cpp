// The String Catalog reader on arbitrary bytes: it gives tables, the source language's first, each
// of one language and context (the catalog's, or its stale keys') and with text values, or raises
// CustomException naming the file. Anything else escaping is a bug.
#include <cstdlib>
#include <set>
#include <utility>

#include "FuzzSupport.h"
#include "catalogue/formats/XcStringsReader.h"
#include "support/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbarium;
    const auto file = FileItem::FromPath("/fuzz/Localizable.xcstrings");
    try {
        const auto tables =
            Formats::ReadXcStrings(fuzz::Bytes(data, size), {file, "Localizable", true});
        if (tables.empty())
            std::abort();
        std::set<std::pair<std::string, std::string>> tablesMet;
        for (const auto& t : tables) {
            if (!t.Entries || !tablesMet.insert({t.Lang, t.Context}).second)
                std::abort();
            for (std::size_t i = 0; i < t.Entries->Count(); ++i) {
                if (t.Entries->IndexOf(t.Entries->KeyAt(i)) != i)
                    std::abort();
            }
        }
    } catch (const CustomException& e) {
        if (e.File != file)
            std::abort();
    }
    return 0;
}
