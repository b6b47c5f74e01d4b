#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "catalogue/model/ImportFailure.h"
#include "catalogue/model/SkippedFile.h"
#include "catalogue/views/LanguageCounts.h"

namespace verbarium::frontend {

// What the registry holds, as the worker saw it after its last change.
struct CatalogueState {
    std::int64_t Count = 0;
    std::vector<LanguageCount> Languages;
};

// What an import job (or the reading of the languages chosen) hands back to the window.
struct ImportOutcome {
    // What the notices are about: the path of the item imported.
    QString Key;
    // The bundle read last, and its path, which an error concerns.
    QString Name;
    std::string BundlePath;
    std::exception_ptr Error;
    std::vector<ImportFailure> Failures;
    std::vector<SkippedFile> Skipped;
    bool Stopped = false;
    std::string PrepareError;
    CatalogueState State;
    // The catalogues the import filed anew, and the strings they brought (every language).
    std::vector<std::string> Filed;
    long long Strings = 0;
};

}  // namespace verbarium::frontend
