// AppTranslations::LoadLoctable on a localization table holding arbitrary bytes. Strictly, a file
// that is no property list is logged and skipped, and one of the wrong shape raises a framework
// error naming the file. Tolerantly, nothing is raised: the file is skipped and listed. Anything
// else escaping is a bug.
#include <cstdlib>

#include "FuzzSupport.h"
#include "catalogue/model/AppTranslations.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbarium;
    auto& scratch = fuzz::ScratchFolder::Get();
    const auto file = scratch.Write("Localizable.loctable", fuzz::Bytes(data, size));
    const auto bundle = FileItem::FromPath((scratch.Path() / "Fuzz.app").string());
    // The diagnostics log keeps every entry of a run; start each input with an empty one.
    Debugging::ResetForTesting();
    {
        AppTranslations app(bundle);
        try {
            app.LoadLoctable(file, "en");
        } catch (const RuntimeException& e) {
            if (e.Where != file->NativePath())
                std::abort();  // an error must name the file it came from
        }
    }
    AppTranslations tolerant(bundle);
    tolerant.Tolerant = true;
    tolerant.LoadLoctable(file, "en");
    // A skipped table leaves nothing behind.
    if (!tolerant.Skipped.empty() && tolerant.perLang->Count() != 0)
        std::abort();
    return 0;
}
