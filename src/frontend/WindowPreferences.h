#pragma once

#include <memory>
#include <string>

#include "catalogue/views/AppFilter.h"
#include "platform/Dictionary.h"

namespace verbarium {
class SmartPreferences;
}

namespace verbarium::frontend {

// The language and import preferences the window reads, completed with their defaults.
class WindowPreferences {
  public:
    // Sets what a first launch (or a damaged file) lacks: the base, search and target languages,
    // tolerant reading and the folders imported at launch.
    static void CompleteDefaults(SmartPreferences& prefs);
    // The search language's code, normalised.
    static std::string SearchCode(SmartPreferences& prefs);
    // The target languages (null: every one).
    static std::shared_ptr<Dictionary> Targets(SmartPreferences& prefs);
    // The languages the window shows: the targets and the search language (null: every one).
    static std::shared_ptr<Dictionary> LanguagesShown(SmartPreferences& prefs);
    // The applications the window shows ("Applications shown", "Applications hidden": arrays of
    // glob patterns); a value of another kind reads as no patterns.
    static AppFilter ApplicationFilter(SmartPreferences& prefs);
    static void StoreApplicationFilter(SmartPreferences& prefs, const AppFilter& filter);
};

}  // namespace verbarium::frontend
