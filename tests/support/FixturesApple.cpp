/*
 * Writes plural dictionaries and String Catalogs as text. A catalogue is built from the inside
 * out: XcUnit or XcPlural makes a localization, XcEntry gathers these into an entry, and XcStrings
 * gathers the entries into a file. Each step pastes the finished JSON of the one before it
 * unchanged, and only keys, values and states pass through JsonText. Plural dictionaries go from
 * PluralEntry through StringsDict to the XML writer.
 */
#include "support/FixturesApple.h"

#include <cstdio>

namespace verbarium::fixtures {

PlistNode PluralEntry(const std::string& format, const std::vector<PluralVariable>& variables) {
    std::vector<std::pair<std::string, PlistNode>> entry{
        {"NSStringLocalizedFormatKey", PlistNode::String(format)}};
    for (const PluralVariable& v : variables) {
        std::vector<std::pair<std::string, PlistNode>> rule{
            {"NSStringFormatSpecTypeKey", PlistNode::String("NSStringPluralRuleType")},
            {"NSStringFormatValueTypeKey", PlistNode::String("d")}};
        for (const auto& [form, text] : v.Forms)
            rule.emplace_back(form, PlistNode::String(text));
        // The variable's name becomes the key of its rule, so it has to match the name used in the
        // format: "%#@n@" needs a variable called "n".
        entry.emplace_back(v.Name, PlistNode::Dict(std::move(rule)));
    }
    return PlistNode::Dict(std::move(entry));
}

std::string StringsDict(const std::vector<std::pair<std::string, PlistNode>>& entries) {
    return XmlPlist(PlistNode::Dict(entries));
}

std::string JsonText(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string XcUnit(const std::string& value, const std::string& state) {
    return "{\n  \"stringUnit\" : {\n    \"state\" : " + JsonText(state) +
           ",\n    \"value\" : " + JsonText(value) + "\n  }\n}";
}

std::string XcPlural(const StringEntries& forms, const std::string& state) {
    std::string out = "{\n  \"variations\" : {\n    \"plural\" : {\n";
    for (std::size_t i = 0; i < forms.size(); ++i)
        out += (i ? ",\n" : "") + JsonText(forms[i].first) + " : " + XcUnit(forms[i].second, state);
    return out + "\n    }\n  }\n}";
}

std::string XcEntry(const std::vector<std::pair<std::string, std::string>>& localizations,
                    const std::string& extra) {
    // The second part of each localization must already be JSON, such as the result of XcUnit;
    // plain text would break the file.
    std::string out = "{\n  \"localizations\" : {\n";
    for (std::size_t i = 0; i < localizations.size(); ++i)
        out +=
            (i ? ",\n" : "") + JsonText(localizations[i].first) + " : " + localizations[i].second;
    out += "\n  }";
    // The comma is added here, so extra must not begin with one, and an empty extra leaves no
    // trailing comma behind.
    if (!extra.empty())
        out += ",\n  " + extra;
    return out + "\n}";
}

std::string XcStrings(const std::string& sourceLanguage,
                      const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out =
        "{\n  \"sourceLanguage\" : " + JsonText(sourceLanguage) + ",\n  \"strings\" : {\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        out += (i ? ",\n" : "") + JsonText(entries[i].first) + " : " + entries[i].second;
    return out + "\n  },\n  \"version\" : \"1.0\"\n}\n";
}

}  // namespace verbarium::fixtures
