/*
 * A language is looked up in two steps: the code is turned into a position in the app's language
 * list, then the key or the value at that position is read. Of and CodeOf share this search, so
 * for the same app and lang they speak of the same entry, and Named accepts the result of Of as it
 * is, null included.
 */
#include "catalogue/views/LanguageTables.h"

#include <optional>
#include <string>

#include "catalogue/language/LanguageCodes.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "platform/Dictionary.h"

namespace verbarium::LanguageTables {

namespace {

// The position in app's list of languages of the code standing for lang, or none.
std::optional<std::size_t> positionOf(const AppTranslations& app, std::string_view lang) {
    const Dictionary& langs = *app.perLang;
    // An exact key is taken before the scan, so a list with "de_DE" ahead of "de" still gives "de"
    // its own tables.
    if (const auto at = langs.IndexOf(Value(std::string(lang))))
        return at;
    const auto has = [&](std::string_view code) { return langs.HasKey(Value(std::string(code))); };
    for (std::size_t i = 0; i < langs.Count(); ++i) {
        const Value& code = langs.KeyAt(i);
        if (code.IsString() && LanguageCodes::Answers(code.StringRef(), lang, has))
            return i;
    }
    return std::nullopt;
}

}  // namespace

const Dictionary* Of(const AppTranslations& app, std::string_view lang) {
    if (!app.perLang)
        return nullptr;
    const auto at = positionOf(app, lang);
    return at ? app.perLang->ValueAt(*at).PeekDictionary() : nullptr;
}

std::string_view CodeOf(const AppTranslations& app, std::string_view lang) {
    if (!app.perLang)
        return {};
    const auto at = positionOf(app, lang);
    if (!at || !app.perLang->KeyAt(*at).IsString())
        return {};
    return app.perLang->KeyAt(*at).StringRef();
}

const Translations* Named(const Dictionary* tables, std::string_view context) {
    if (!tables)
        return nullptr;
    const Value* table = tables->Find(Value(std::string(context)));
    return table ? table->PeekObject<Translations>() : nullptr;
}

}  // namespace verbarium::LanguageTables
