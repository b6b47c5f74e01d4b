// The translation memory's index file on arbitrary bytes: the bytes are the file's arrays, put
// behind a sound header and the fingerprint of the tables the memory is made of (so that the
// fuzzer reaches the arrays' checks), then a memory of those tables is made with the file in its
// cache folder and asked what a window asks. Whatever the arrays hold, nothing may escape or
// crash: arrays that do not hold together are made again from the tables.
//
// VERBARIUM_FUZZ_DUMP_SEED=FILE writes the arrays of the sound file to FILE (the seed corpus).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/store/CacheFileFormat.h"
#include "catalogue/views/MemoryIndexFile.h"
#include "catalogue/views/TranslationMemory.h"
#include "support/Debugging.h"

namespace {

using namespace verbarium;

constexpr std::size_t kHeader = CacheFileFormat::kHeaderSize;

struct Setup {
    TranslatedApps apps;
    std::filesystem::path file;
    // The sound file's magic, version and fingerprint.
    std::string magicAndVersion;
    std::string fingerprint;

    Setup() {
        auto& scratch = fuzz::ScratchFolder::Get();
        const std::filesystem::path cache = scratch.Path() / "cache";
        apps.CacheFolder = cache;
        const auto bundle = [&](const std::string& name, const std::string& en,
                                const std::string& de) {
            const std::string resources = name + ".app/Contents/Resources/";
            std::filesystem::create_directories(scratch.Path() / (resources + "en.lproj"));
            std::filesystem::create_directories(scratch.Path() / (resources + "de.lproj"));
            scratch.Write(resources + "en.lproj/Localizable.strings", en);
            scratch.Write(resources + "de.lproj/Localizable.strings", de);
            apps.AddDir(FileItem::FromPath((scratch.Path() / (name + ".app")).string()));
        };
        bundle("Editor", "\"open\" = \"_Open\";\n\"save\" = \"Save the document as PDF\";\n",
               "\"open\" = \"_Öffnen\";\n\"save\" = \"Dokument als PDF sichern\";\n");
        bundle("Mail", "\"m.open\" = \"Open…\";\n\"m.quit\" = \"Quit Mail\";\n",
               "\"m.open\" = \"Öffnen…\";\n\"m.quit\" = \"Mail beenden\";\n");
        file = MemoryIndexFile::FileFor(cache, "en");
        // The sound file, as the first memory writes it.
        const TranslationMemory made(apps.Snapshot(), "en");
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() < kHeader + 8)
            std::abort();
        magicAndVersion = bytes.substr(0, 16);
        fingerprint = bytes.substr(kHeader, 8);
        if (const char* seed = std::getenv("VERBARIUM_FUZZ_DUMP_SEED"))
            std::ofstream(seed, std::ios::binary) << bytes.substr(kHeader + 8);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setup setup;
    Debugging::ResetForTesting();
    const std::string payload = setup.fingerprint + std::string(fuzz::Bytes(data, size));
    CacheFileFormat::Writer header;
    header.Out = setup.magicAndVersion;
    header.U64(payload.size());
    header.U64(CacheFileFormat::Checksum(payload));
    auto& scratch = fuzz::ScratchFolder::Get();
    scratch.Write(std::filesystem::relative(setup.file, scratch.Path()).string(),
                  header.Out + payload);

    const TranslationMemory memory(setup.apps.Snapshot(), "en");
    memory.Exact("Open");
    memory.ExactRows("Quit Mail");
    memory.Similar("Save the document as a PDF file", 0);
    memory.SimilarEntries("Open the mail", 0);
    const WordingIndex& wordings = memory.Wordings();
    for (std::size_t w = 0; w < wordings.Count(); ++w) {
        wordings.Wording(w);
        wordings.Entries(w);
    }
    return 0;
}
