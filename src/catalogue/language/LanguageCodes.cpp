#include "catalogue/language/LanguageCodes.h"

#include <array>
#include <utility>

#include "platform/Text.h"

namespace verbarium::LanguageCodes {

namespace {

// The language names that older bundles use as folder names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kLegacyNames{{
    {"German", "de"},
    {"Dutch", "nl"},
    {"English", "en"},
    {"French", "fr"},
    {"Italian", "it"},
    {"Spanish", "es"},
    {"Japanese", "ja"},
    {"Swedish", "sv"},
    {"Danish", "da"},
    {"Portuguese", "pt"},
    {"Norwegian", "no"},
    {"Polish", "pl"},
    {"Russian", "ru"},
}};

// The locale modifiers that name a script: glibc's words ("sr_RS@latin", "sd_IN@devanagari") and
// the script codes people write in their place ("sr@Latn"), with the code each stands for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kScriptModifiers{{
    {"latin", "Latn"},
    {"cyrillic", "Cyrl"},
    {"devanagari", "Deva"},
    {"Latn", "Latn"},
    {"Cyrl", "Cyrl"},
    {"Deva", "Deva"},
    {"Arab", "Arab"},
    {"Hans", "Hans"},
    {"Hant", "Hant"},
    {"Grek", "Grek"},
}};

// The script a modifier names, or "" for any other modifier ("valencia", "quot", "euro").
std::string_view ModifierScript(std::string_view modifier) {
    for (const auto& [name, script] : kScriptModifiers) {
        if (Text::Equals(modifier, name))
            return script;
    }
    return {};
}

}  // namespace

std::span<const std::pair<std::string_view, std::string_view>> LegacyNames() {
    return kLegacyNames;
}

bool IsCode(std::string_view name) {
    constexpr std::size_t kMaxLength = 64;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (name.empty() || name.size() > kMaxLength || !letter(name[0]))
        return false;
    for (const char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '_' && c != '.' && c != '@')
            return false;
    }
    return true;
}

std::string_view BareLanguage(std::string_view code) {
    return code.substr(0, code.find('_'));
}

bool Answers(std::string_view code, std::string_view wanted,
             const std::function<bool(std::string_view)>& has) {
    if (Text::Equals(code, wanted))
        return true;
    return !wanted.empty() && wanted.find('_') == std::string_view::npos &&
           code.size() > wanted.size() && code[wanted.size()] == '_' &&
           Text::Equals(code.substr(0, wanted.size()), wanted) && !has(wanted);
}

std::string_view LegacyNameCode(std::string_view name) {
    for (const auto& [legacy, code] : kLegacyNames) {
        if (Text::Equals(name, legacy))
            return code;
    }
    return {};
}

std::string Normalise(std::string_view name, bool legacyNames) {
    std::string text(name);
    if (const std::string_view legacy = LegacyNameCode(text); legacyNames && !legacy.empty())
        return std::string(legacy);
    // ll_CC.codeset@modifier: the codeset says how a file is encoded, not which language it holds.
    std::string modifier;
    if (const std::size_t at = text.find('@'); at != std::string::npos) {
        modifier = text.substr(at + 1);
        text.erase(at);
    }
    if (const std::size_t dot = text.find('.'); dot != std::string::npos)
        text.erase(dot);
    for (char& c : text) {
        if (c == '-')
            c = '_';
    }
    if (modifier.empty())
        return text;
    const std::string_view script = ModifierScript(modifier);
    if (script.empty())
        return text + "@" + modifier;
    // The script goes right after the language: sr_RS@latin is sr_Latn_RS.
    const std::size_t underscore = text.find('_');
    if (underscore == std::string::npos)
        return text + "_" + std::string(script);
    return text.substr(0, underscore) + "_" + std::string(script) + text.substr(underscore);
}

}  // namespace verbarium::LanguageCodes
