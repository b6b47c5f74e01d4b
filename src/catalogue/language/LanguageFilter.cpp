/*
 * Decides whether a language code takes part in a search: the one-argument form goes by the exact
 * code, and the two-argument form falls back on the code's bare language.
 */
#include "catalogue/language/LanguageFilter.h"

#include "catalogue/language/LanguageCodes.h"
#include "platform/Text.h"

namespace verbarium {

bool LanguageFilter::TakesPart(const Value& code) const {
    if (Ignored && Ignored->HasKey(code))
        return false;
    if (!Only || Only->HasKey(code))
        return true;
    return !Always.empty() && code.IsString() && Text::Equals(code.StringRef(), Always);
}

bool LanguageFilter::TakesPart(const Value& code, const Dictionary& codes) const {
    if (TakesPart(code))
        return true;
    // The call above also fails for an ignored code, so Ignored is asked again before the bare
    // language can let it in.
    if (!code.IsString() || (Ignored && Ignored->HasKey(code)))
        return false;
    const std::string_view text = code.StringRef();
    const std::string_view bare = LanguageCodes::BareLanguage(text);
    if (bare.size() == text.size())
        return false;
    const Value bareCode{std::string(bare)};
    const bool wanted = (Only && Only->HasKey(bareCode)) || Text::Equals(Always, bare);
    return wanted && !codes.HasKey(bareCode);
}

}  // namespace verbarium
