/*
 * Supplies default language settings, turns typed or stored codes into lists and filter sets, and
 * orders translation rows for display. Stored text goes through CleanupCodes, while a stored array
 * is taken item by item; TargetSet then normalises the codes and builds the filter through
 * ToBoolDict.
 */
#include "catalogue/views/LanguageSettings.h"

#include <algorithm>
#include <tuple>

#include "catalogue/imports/LinuxSources.h"
#include "catalogue/language/LanguageCodes.h"
#include "platform/Text.h"

namespace verbarium::LanguageSettings {

std::vector<std::string> DefaultTargetCodes() {
    return {"en", "de", "fr", "it", "es", "es_419", "pt", "pt_PT", "ja"};
}

std::vector<std::string> DefaultImportsAtLaunch() {
    return {"/System/Library/CoreServices/CoreTypes.bundle",
            "/System/Library/CoreServices/Finder.app"};
}

std::vector<std::string> DefaultImportsAtLaunchOnThisComputer() {
    std::vector<std::string> imports = DefaultImportsAtLaunch();
    for (std::string& folder : LinuxSources::SystemFolders())
        imports.push_back(std::move(folder));
    return imports;
}

std::vector<std::string> CleanupCodes(const std::string& text) {
    std::string s = Text::Trim(text);
    std::replace(s.begin(), s.end(), ',', ' ');
    std::string single;
    single.reserve(s.size());
    // One pass only halves longer runs: "en,  de" has three spaces once the comma is replaced, and
    // two remain. The split then yields an empty part between the codes, which erase_if removes.
    for (std::size_t i = 0; i < s.size(); ++i) {
        single += s[i];
        if (s[i] == ' ' && i + 1 < s.size() && s[i + 1] == ' ')
            ++i;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the last character so that the final part is stored too.
    for (std::size_t i = 0; i <= single.size(); ++i) {
        if (i == single.size() || single[i] == ' ') {
            parts.push_back(single.substr(start, i - start));
            start = i + 1;
        }
    }
    std::erase_if(parts, [](const std::string& p) { return Text::Trim(p).empty(); });
    return parts;
}

std::vector<std::string> StoredTargetCodes(const Value& stored) {
    std::vector<std::string> codes;
    if (stored.GetKind() == Value::Kind::Array) {
        for (const Value& v : stored.AsArray()->Items) {
            // Items that are not strings are skipped, and the others are taken as they stand,
            // without trimming or splitting.
            if (v.GetKind() == Value::Kind::String)
                codes.push_back(v.StringValue());
        }
    } else if (stored.GetKind() == Value::Kind::String) {
        codes = CleanupCodes(stored.StringRef());
    }
    return codes;
}

std::shared_ptr<Dictionary> ToBoolDict(const std::vector<std::string>& codes) {
    auto set = std::make_shared<Dictionary>();
    for (const auto& code : codes)
        set->SetValue(code, true);
    return set;
}

std::shared_ptr<Dictionary> TargetSet(const std::vector<std::string>& codes) {
    std::vector<std::string> normal;
    for (const auto& code : codes) {
        // A "*" at any position wins, even after other codes were collected. An empty list is
        // different: it gives an empty set, not nullptr.
        if (Text::Trim(code) == "*")
            return nullptr;
        normal.push_back(LanguageCodes::Normalise(code));
    }
    return ToBoolDict(normal);
}

void SortTranslations(std::vector<Tuple>& rows, const std::string& searchCode) {
    // The search language is marked apart rather than given a sort text of its own: a code may
    // hold any characters, so no text is sure to come before every other.
    struct SortKey {
        // False sorts before true, which puts the search language first.
        bool other;
        std::string code;
        std::size_t row;
    };
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string code = rows[i][0].StringValue();
        const bool isSearch = Text::Equals(code, searchCode);
        keys.push_back({!isSearch, isSearch ? std::string() : Text::Fold(code), i});
    }
    // With "en" as the search language, rows in de, en, fr, de come out as 1, 0, 3, 2 by their old
    // positions.
    std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        return std::tie(a.other, a.code) < std::tie(b.other, b.code);
    });
    std::vector<Tuple> sorted;
    sorted.reserve(rows.size());
    // Each position occurs in exactly one key, so no row is moved from twice.
    for (const auto& k : keys)
        sorted.push_back(std::move(rows[k.row]));
    rows = std::move(sorted);
}

}  // namespace verbarium::LanguageSettings
