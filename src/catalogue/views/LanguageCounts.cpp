#include "catalogue/views/LanguageCounts.h"

#include <algorithm>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "platform/Text.h"

namespace verbarium {

std::vector<LanguageCount> CountStringsPerLanguage(const TranslatedApps& apps) {
    return CountStringsPerLanguage(*apps.Snapshot());
}

std::vector<LanguageCount> CountStringsPerLanguage(const CatalogueSnapshot& apps) {
    std::vector<LanguageCount> counts;
    for (const std::string& code : apps.Languages())
        counts.push_back({code, 0});
    for (std::int64_t a = 0; a < apps.Count(); ++a) {
        const auto app = apps.App(a);
        for (std::size_t i = 0; i < app->perLang->Count(); ++i) {
            const std::string code = app->perLang->KeyAt(i).StringValue();
            auto it = std::find_if(counts.begin(), counts.end(), [&](const LanguageCount& c) {
                return Text::Equals(c.Code, code);
            });
            if (it == counts.end())
                continue;
            const auto tables = app->perLang->ValueAt(i).AsDictionary();
            for (std::size_t j = 0; j < tables->Count(); ++j) {
                const auto table = tables->ValueAt(j).ObjectAs<Translations>();
                if (table->perKey)
                    it->Strings += static_cast<std::int64_t>(table->perKey->Count());
            }
        }
    }
    return counts;
}

}  // namespace verbarium
