// The catalogue cache's reader on arbitrary bytes: CatalogueCache::Check on the bytes as they
// come and again with their length and checksum made right (so that the fuzzer reaches the
// payload's reader), then an import of a small bundle whose cache file holds the bytes. Whatever
// the bytes, nothing may escape or crash; a file whose checksum does not match must leave the
// import exactly as reading the files makes it.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/store/CatalogueCache.h"
#include "support/Debugging.h"

namespace {

using namespace verbarium;

// Every catalogue, table and entry, in order.
std::string contents(const TranslatedApps& apps) {
    std::string out;
    for (std::int64_t a = 0; a < apps.Count(); ++a) {
        const auto app = apps.App(a);
        out += "app " + app->AppName + "\n";
        for (std::size_t i = 0; i < app->perLang->Count(); ++i) {
            const auto tables = app->perLang->ValueAt(i).AsDictionary();
            for (std::size_t j = 0; j < tables->Count(); ++j) {
                const auto t = tables->ValueAt(j).ObjectAs<Translations>();
                out += app->perLang->KeyAt(i).StringValue() + "/" + t->Context + "\n";
                for (std::size_t k = 0; t->perKey && k < t->perKey->Count(); ++k)
                    out += std::string(t->perKey->KeyAt(k)) + "=" +
                           std::string(t->perKey->ValueAt(k)) + " " + t->FileOf(k).StringValue() +
                           "\n";
            }
        }
    }
    return out;
}

struct Setup {
    std::shared_ptr<FileItem> bundle;
    std::filesystem::path cache;
    std::filesystem::path file;
    std::string fresh;

    Setup() {
        auto& scratch = fuzz::ScratchFolder::Get();
        std::filesystem::create_directories(scratch.Path() /
                                            "Fuzz.app/Contents/Resources/de.lproj");
        scratch.Write("Fuzz.app/Contents/Resources/de.lproj/Localizable.strings",
                      "\"Open\" = \"Öffnen\";\n\"Save\" = \"Sichern\";\n");
        bundle = FileItem::FromPath((scratch.Path() / "Fuzz.app").string());
        cache = scratch.Path() / "cache";
        file = CatalogueCache::FileFor(cache, bundle->NativePath());
        fresh = run();
    }

    std::string run() const {
        TranslatedApps apps;
        apps.Tolerant = true;
        apps.CacheFolder = cache;
        apps.AddDir(bundle);
        return contents(apps);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setup setup;
    Debugging::ResetForTesting();
    std::string bytes(fuzz::Bytes(data, size));
    const bool sound = CatalogueCache::Check(bytes);
    std::string resealed = bytes;
    CatalogueCache::Reseal(resealed);
    CatalogueCache::Check(resealed);

    auto& scratch = fuzz::ScratchFolder::Get();
    const auto name = std::filesystem::relative(setup.file, scratch.Path()).string();
    // Bytes as they come: unless they are a sound file, what the files hold is imported.
    scratch.Write(name, bytes);
    if (!sound && setup.run() != setup.fresh)
        std::abort();
    // Made to pass the checksum: whatever they hold is checked before it is used.
    scratch.Write(name, resealed);
    setup.run();
    return 0;
}
