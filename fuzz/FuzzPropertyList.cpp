// The property-list parser on arbitrary bytes (binary "bplist00" or XML): a wrapper whose whole
// tree converts to values, or nil with a reason. Nothing may be raised for bad bytes. The shortcut
// for binary strings files must read nothing the parser refuses, and read it alike.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "persistence/BinaryPlistReader.h"
#include "persistence/CoreFoundation.h"
#include "platform/Dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbarium;
    using namespace verbarium::CoreFoundation;
    const CFData bytes(fuzz::Bytes(data, size));
    // The mutable forms build other objects; the first byte picks one so all three are covered.
    const int mutability = size > 0 ? data[0] % 3 : 0;
    std::string errorText = "unset";
    const auto list = NewCFPropertyList(&bytes, mutability, errorText);
    if (list) {
        if (!errorText.empty())
            std::abort();
        (void)list->VariantValue();
        if (auto* object = dynamic_cast<CFType*>(list.get()))
            (void)object->Description();
    } else if (errorText.empty() || errorText == "unset") {
        std::abort();  // a failure must say why
    }
    Dictionary shortcut;
    if (ReadBinaryStringTable(fuzz::Bytes(data, size), shortcut)) {
        // The immutable form: the one the strings reader uses.
        std::string reason;
        const auto general = NewCFPropertyList(&bytes, 0, reason);
        if (!general)
            std::abort();
        const auto d = general->VariantValue().AsDictionary();
        if (!d || d->Count() != shortcut.Count())
            std::abort();
        for (std::size_t i = 0; i < d->Count(); ++i) {
            if (d->KeyAt(i).StringValue() != shortcut.KeyAt(i).StringValue() ||
                d->ValueAt(i).StringValue() != shortcut.ValueAt(i).StringValue())
                std::abort();
        }
    }
    return 0;
}
