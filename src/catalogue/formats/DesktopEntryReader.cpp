/*
 * Reads a desktop entry in two passes. The first walks the lines and keeps the untranslated values
 * apart from the localised ones; the second builds the tables. They cannot be merged, because a
 * translation is stored under its untranslated value, which may stand further down the file.
 * Source tables are built first, which puts them ahead of the translated ones in the result.
 */
#include "catalogue/formats/DesktopEntryReader.h"

#include <map>
#include <string>
#include <tuple>

#include "catalogue/language/LanguageCodes.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::Formats {

namespace {

// Names must match exactly, including letter case. In a group "Desktop Action New", Name is taken
// but Comment is not.
bool isLocalised(std::string_view group, std::string_view key) {
    if (group == "Desktop Entry")
        return key == "Name" || key == "GenericName" || key == "Comment" || key == "Keywords";
    return group.starts_with("Desktop Action ") && key == "Name";
}

// Works in a single pass, so an escaped backslash followed by n gives a backslash and an n, not a
// line break. Unknown escapes keep their backslash.
std::string unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has no partner and is kept; without the size test the switch
        // below would read past the value.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            // "\;" separates nothing in a list: it is part of the value, as written.
            default:
                out += '\\';
                out += value[i];
        }
    }
    return out;
}

}  // namespace

std::vector<Table> ReadDesktopEntry(std::string_view bytes, const Source& source) {
    // Checked for the whole input before any line is read, and raised even when reading
    // tolerantly.
    if (!Text::IsValidUtf8(bytes))
        throw CustomException("A desktop entry that is not valid UTF-8", source.File, false);
    struct Localised {
        std::string Group, Key, Lang, Value;
    };
    std::vector<Localised> lines;
    // (group, key) -> untranslated value
    std::map<std::pair<std::string, std::string>, std::string> untranslated;
    // The untranslated keys in file order, so that the source table keeps it.
    std::vector<std::pair<std::string, std::string>> order;
    std::string group;
    std::size_t number = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        ++number;
        const std::string line = Text::Trim(bytes.substr(start, end - start));
        start = end + 1;
        // Returns normally when reading tolerantly, so each call must be followed by a continue
        // that passes over the line.
        auto bad = [&](const std::string& what) {
            if (source.Tolerant)
                return;
            CustomException e("Line " + std::to_string(number) + ": " + what, source.File, false);
            e.Line = number;
            throw e;
        };
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            if (line.back() != ']') {
                bad("a group header without its \"]\"");
                continue;
            }
            group = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            bad("neither a group, a comment nor key=value");
            continue;
        }
        if (group.empty()) {
            bad("a key before any group");
            continue;
        }
        std::string key = Text::Trim(std::string_view(line).substr(0, eq));
        // Trimmed before unescaping, so that a space written as \s at either end of the value
        // survives.
        std::string value = unescape(Text::Trim(std::string_view(line).substr(eq + 1)));
        std::string lang;
        if (const std::size_t open = key.find('['); open != std::string::npos) {
            if (key.back() != ']') {
                bad("a key whose locale has no \"]\"");
                continue;
            }
            // For "Name[de]" open is 4 and the size 8, so two characters are taken. "Name[]" gives
            // an empty lang and counts as untranslated.
            lang = key.substr(open + 1, key.size() - open - 2);
            key.erase(open);
        }
        // Comes after the syntax checks, so a malformed line raises even in a group whose keys are
        // not wanted.
        if (!isLocalised(group, key))
            continue;
        if (lang.empty()) {
            // When a key is repeated in a group, the last value wins but the key keeps its first
            // place in order.
            auto [it, added] = untranslated.insert_or_assign({group, key}, std::move(value));
            if (added)
                order.push_back(it->first);
        } else if (lang != "x-test" && !value.empty())
            lines.push_back({group, key, std::move(lang), std::move(value)});
    }

    std::vector<Table> tables;
    // Holds positions in tables, not pointers, because push_back may move the elements. The bool
    // keeps the source table apart from a translated "en" table of the same group.
    std::map<std::tuple<std::string, std::string, bool>, std::size_t> index;
    auto tableOf = [&](const std::string& lang, const std::string& context, bool sourceText) {
        const auto [it, added] =
            index.emplace(std::tuple{lang, context, sourceText}, tables.size());
        if (!added)
            return tables[it->second].Entries;
        tables.push_back(
            {lang, context, std::make_shared<TextTable>(TextTable::KeyCase::Exact), sourceText});
        return tables.back().Entries;
    };
    for (const auto& where : order) {
        const std::string& value = untranslated[where];
        if (!value.empty())
            tableOf("en", where.first, true)->Set(value, value);
    }
    for (const Localised& l : lines) {
        // A translation whose untranslated value is absent or empty has no key to be stored under
        // and is left out.
        const auto it = untranslated.find({l.Group, l.Key});
        if (it == untranslated.end() || it->second.empty())
            continue;
        // With Name=Files and Name[de]=Dateien, the German table gets "Files" as key and "Dateien"
        // as value. Codes that normalise alike share a table.
        tableOf(LanguageCodes::Normalise(l.Lang), l.Group, false)->Set(it->second, l.Value);
    }
    return tables;
}

}  // namespace verbarium::Formats
