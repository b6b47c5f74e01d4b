// Every input of the fuzz corpora (the seeds, and the inputs that once made a reader crash, under
// fuzz/corpus/regressions) goes through its reader again here, so that the normal test suite, and
// its sanitizer build, keep checking them without libFuzzer. A reader may answer with nothing or
// with one of the framework's errors; any other exception fails the test, and the sanitizer build
// stops on a memory error.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "catalogue/formats/Formats.h"
#include "catalogue/formats/StringsFileReader.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/store/CatalogueCache.h"
#include "persistence/CoreFoundation.h"
#include "persistence/XMLDictionary.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;

// Climbs three levels from this source file: from tests/reliability/CorpusReplayTest.cpp to
// tests/reliability, then tests, then the folder that holds tests, where fuzz/corpus is expected.
// The path is fixed at compile time, so moving this file to another depth breaks it.
fs::path corpusRoot() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / "corpus";
}

// Binary mode and the stream buffer iterator keep every byte, white space and line ends included.
// A file that cannot be opened yields an empty string, which is then replayed as an empty input.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CorpusReplayTest : public ::testing::Test {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }

    // For readers that take a file rather than bytes: the input is written under a fixed name in
    // the fixture's temporary folder.
    std::shared_ptr<FileItem> asFile(const std::string& name, const std::string& bytes) {
        return FileItem::FromPath(fixtures::WriteFile(mDir / name, bytes).string());
    }

    // The reader of each corpus folder, on one input.
    std::map<std::string, std::function<void(const std::string&)>> readers() {
        auto all = builtIn();
        // format_mo, format_qm...: a reader of the formats table, strict and tolerant.
        for (const Formats::Format& f : Formats::All()) {
            // Dropping the first character of the extension turns ".mo" into the key "format_mo",
            // which is also the corpus folder's name. The lambda holds a reference to the table
            // entry, so the table must outlive the returned map.
            all["format_" + std::string(f.Extension.substr(1))] = [&f](const std::string& bytes) {
                for (const bool tolerant : {false, true}) {
                    // The try is inside the loop so that an error in the strict pass does not keep
                    // the tolerant pass from running.
                    try {
                        f.Read(bytes, {nullptr, "de", tolerant});
                    } catch (const CustomException&) {
                    }
                }
            };
        }
        return all;
    }

    std::map<std::string, std::function<void(const std::string&)>> builtIn() {
        return {
            {"strings_text",
             [](const std::string& bytes) {
                 try {
                     ParseStringsText(bytes, nullptr);
                 } catch (const CustomException&) {
                 }
             }},
            {"strings_text_tolerant",
             [](const std::string& bytes) {
                 try {
                     ParseStringsText(bytes, nullptr, true);
                 } catch (const CustomException&) {
                 } catch (const IllegalCastException&) {
                 }
             }},
            {"load_from_file",
             [this](const std::string& bytes) {
                 const auto file = asFile("Input.strings", bytes);
                 // The mode is two flags: bit 1 sets Tolerant, bit 0 is the second argument of
                 // LoadFromFile. Mode 2 is thus tolerant with false, mode 3 tolerant with true.
                 // Each mode starts with a new table.
                 for (const int mode : {0, 1, 2, 3}) {
                     Translations table("en", "Input");
                     table.Tolerant = mode & 2;
                     try {
                         table.LoadFromFile(file, mode & 1);
                         table.Find("", true, true);
                     } catch (const RuntimeException&) {
                     }
                 }
             }},
            {"property_list",
             [](const std::string& bytes) {
                 const CoreFoundation::CFData data(bytes);
                 // A null list must come with an error text. Nothing is caught here, so an
                 // exception of any kind counts as a failure.
                 for (const int mutability : {0, 1, 2}) {
                     std::string error;
                     if (auto list = CoreFoundation::NewCFPropertyList(&data, mutability, error))
                         list->VariantValue();
                     else
                         EXPECT_FALSE(error.empty());
                 }
             }},
            {"loctable",
             [this](const std::string& bytes) {
                 const auto file = asFile("Input.loctable", bytes);
                 AppTranslations app(FileItem::FromPath((mDir / "Input.app").string()));
                 try {
                     app.LoadLoctable(file, "en");
                 } catch (const RuntimeException& e) {
                     // A strict load may fail, but its error has to name the file.
                     EXPECT_EQ(e.Where, file->NativePath());
                 }
                 // A second object keeps what the strict load left behind out of this one. The
                 // tolerant load has no try, so it must not throw at all.
                 AppTranslations tolerant(FileItem::FromPath((mDir / "Input.app").string()));
                 tolerant.Tolerant = true;
                 tolerant.LoadLoctable(file, "en");
             }},
            {"catalogue_cache",
             [](const std::string& bytes) {
                 // As written, and past the checksum.
                 std::string resealed = bytes;
                 // Reseal changes its argument in place, hence the copy; the input as written is
                 // still checked first.
                 CatalogueCache::Reseal(resealed);
                 CatalogueCache::Check(bytes);
                 CatalogueCache::Check(resealed);
             }},
            {"xml_dictionary",
             [](const std::string& bytes) {
                 Dictionary dict;
                 try {
                     // Only a dictionary that loaded is exported again, once with each value of
                     // the first flag.
                     if (XMLDictionary::LoadXML(dict, bytes)) {
                         XMLDictionary::ExportXMLString(dict, true, true);
                         XMLDictionary::ExportXMLString(dict, false, true);
                     }
                 } catch (const RuntimeException&) {
                 }
             }},
        };
    }

    fixtures::TempDir mDir;
};

TEST_F(CorpusReplayTest, EveryCorpusInputIsReadWithoutCrashing) {
    const fs::path root = corpusRoot();
    // A missing corpus skips the test, while one that is there but yields no input fails at the
    // end.
    if (!fs::is_directory(root))
        GTEST_SKIP() << "no fuzz corpus next to the sources: " << root;
    int replayed = 0;
    for (const auto& [name, read] : readers()) {
        // The map key doubles as folder name, for seeds and regressions alike. Either folder may
        // be missing, so a new reader needs no corpus yet, but a folder whose name matches no key
        // is never replayed.
        for (const fs::path& folder : {root / name, root / "regressions" / name}) {
            if (!fs::is_directory(folder))
                continue;
            for (const auto& entry : fs::directory_iterator(folder)) {
                SCOPED_TRACE(entry.path().string());
                try {
                    // Caught per input, so one failure is reported with its path and the remaining
                    // inputs still run.
                    read(bytesOf(entry.path()));
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "unexpected exception: " << e.what();
                }
                ++replayed;
            }
        }
    }
    EXPECT_GT(replayed, 0) << "the seed corpora are empty";
}

}  // namespace
}  // namespace verbarium
