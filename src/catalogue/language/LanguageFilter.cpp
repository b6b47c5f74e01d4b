#include "catalogue/language/LanguageFilter.h"

#include "platform/Text.h"

namespace verbarium {

bool LanguageFilter::TakesPart(const Value& code) const {
    if (Ignored && Ignored->HasKey(code))
        return false;
    if (!Only || Only->HasKey(code))
        return true;
    return !Always.empty() && code.IsString() && Text::Equals(code.StringRef(), Always);
}

}  // namespace verbarium
