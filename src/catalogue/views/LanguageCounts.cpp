/*
 * Tallies strings and unread files per language over a whole catalogue. Every application's
 * languages are normalised and looked up in one shared list, which gains an entry when a language
 * is first met; tables add to the string count, pending files to the other, and the list is sorted
 * at the end.
 */
#include "catalogue/views/LanguageCounts.h"

#include <algorithm>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "platform/Text.h"

namespace verbarium {

std::vector<LanguageCount> CountStringsPerLanguage(const TranslatedApps& apps) {
    return CountStringsPerLanguage(*apps.Snapshot());
}

std::vector<LanguageCount> CountStringsPerLanguage(const CatalogueSnapshot& apps) {
    std::vector<LanguageCount> counts;
    // The reference returned lasts only until the next call, because emplace_back may move the
    // list.
    auto entry = [&](const std::string& code) -> LanguageCount& {
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const LanguageCount& c) { return Text::Equals(c.Code, code); });
        if (it != counts.end())
            return *it;
        return counts.emplace_back(LanguageCount{code, 0, 0});
    };
    for (std::int64_t a = 0; a < apps.Count(); ++a) {
        const auto app = apps.App(a);
        for (std::size_t i = 0; i < app->perLang->Count(); ++i) {
            // Fetched before the tables are looked at, so a language with no usable table is still
            // listed, with 0 strings.
            LanguageCount& count =
                entry(LanguageCodes::Normalise(app->perLang->KeyAt(i).StringValue()));
            const auto tables = app->perLang->ValueAt(i).AsDictionary();
            for (std::size_t j = 0; tables && j < tables->Count(); ++j) {
                const auto table = tables->ValueAt(j).ObjectAs<Translations>();
                if (table && table->perKey)
                    count.Strings += static_cast<std::int64_t>(table->perKey->Count());
            }
        }
        // Two pending files of a language without tables list it with 0 strings and 2 unread
        // files.
        for (const AppTranslations::PendingFile& file : app->Pending)
            ++entry(LanguageCodes::Normalise(file.Lang)).UnreadFiles;
    }
    std::sort(counts.begin(), counts.end(), [](const LanguageCount& a, const LanguageCount& b) {
        return Text::Fold(a.Code) < Text::Fold(b.Code);
    });
    return counts;
}

}  // namespace verbarium
