// The property-list parser on arbitrary bytes (binary "bplist00" or XML): a wrapper whose whole
// tree converts to values, or nil with a reason. Nothing may be raised for bad bytes.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "persistence/CoreFoundation.h"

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
    return 0;
}
