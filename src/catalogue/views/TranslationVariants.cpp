/*
 * Turns translation rows into variants in one pass over a sorted copy: rows of a language must be
 * adjacent, since a change of code closes that language's block in the result.
 */
#include "catalogue/views/TranslationVariants.h"

#include <algorithm>
#include <map>

#include "catalogue/views/LanguageSettings.h"
#include "platform/Text.h"

namespace verbarium {

std::vector<TranslationVariant> GroupTranslations(const std::vector<Tuple>& rows,
                                                  const std::string& searchCode) {
    std::vector<Tuple> ordered = rows;
    LanguageSettings::SortTranslations(ordered, searchCode);
    std::vector<TranslationVariant> all;
    std::size_t languageStart = 0;
    // Where each wording of the current language stands in `all`.
    std::map<std::string, std::size_t> seen;
    auto finishLanguage = [&] {
        // Most used first; stable, so ties keep the order met.
        std::stable_sort(all.begin() + static_cast<std::ptrdiff_t>(languageStart), all.end(),
                         [](const TranslationVariant& a, const TranslationVariant& b) {
                             return a.Apps.size() > b.Apps.size();
                         });
        languageStart = all.size();
        // The sort has moved the variants, so the stored positions are stale; the next language
        // also needs its own entry for an equal wording.
        seen.clear();
    };
    for (const Tuple& row : ordered) {
        const std::string lang = row[0].StringValue();
        if (languageStart < all.size() && !Text::Equals(all[languageStart].Lang, lang))
            finishLanguage();
        const std::string value = row[3].StringValue();
        const std::string app = row.Count() > 4 ? row[4].StringValue() : std::string();
        // The position is where a new variant would go; a wording already seen keeps its first
        // one.
        auto [at, added] = seen.emplace(value, all.size());
        if (added)
            all.push_back({lang, value, {}});
        auto& apps = all[at->second].Apps;
        // An application counts once per wording: "Datei" from A, B and A has two, ranking before
        // "Akte" from C alone.
        if (std::find(apps.begin(), apps.end(), app) == apps.end())
            apps.push_back(app);
    }
    // No later row closes the last language, so it is sorted here; without rows this does nothing.
    finishLanguage();
    return all;
}

}  // namespace verbarium
