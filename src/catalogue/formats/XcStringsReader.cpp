#include "catalogue/formats/XcStringsReader.h"

#include <nlohmann/json.hpp>

#include "catalogue/formats/PluralForms.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::Formats {

namespace {

using Json = nlohmann::ordered_json;
using PluralForms::Variant;
using PluralForms::Variants;

// Real catalogues nest about ten levels; the parser gives up far above that, before a hostile
// file can make the tree (or its destruction) costly.
constexpr int kMaxJsonDepth = 64;
// How deep variations may hold variations ("device" → "plural").
constexpr int kMaxVariationDepth = 4;

struct TooDeep {};

class CatalogueReader {
  public:
    explicit CatalogueReader(const Source& source) : mSource(source) {}

    [[noreturn]] void fail(const std::string& why) const {
        throw CustomException(why, mSource.File, false);
    }

    // The member name of object, which must be of kind type when present; nullptr when absent.
    const Json* member(const Json& object, std::string_view name, Json::value_t type,
                       const std::string& where) const {
        const auto it = object.find(name);
        if (it == object.end())
            return nullptr;
        if (it->type() != type &&
            !(type == Json::value_t::number_integer && it->is_number_integer()))
            fail(where + ": \"" + std::string(name) + "\" is " + it->type_name() + ", not " +
                 Json(type).type_name());
        return &*it;
    }

    const Json& object(const Json& value, const std::string& where) const {
        if (!value.is_object())
            fail(where + " is " + value.type_name() + ", not an object");
        return value;
    }

    // The variants of a localization or of a variation's node: its unit, or its variations.
    Variants node(const Json& value, int depth, const std::string& where) const {
        if (depth > kMaxVariationDepth)
            fail(where + ": variations nested deeper than " + std::to_string(kMaxVariationDepth) +
                 " levels");
        const Json& n = object(value, where);
        Variants out;
        if (const Json* unit = member(n, "stringUnit", Json::value_t::object, where)) {
            if (const Json* state = member(*unit, "state", Json::value_t::string, where)) {
                const auto& s = state->get_ref<const std::string&>();
                if (s == "new" || s == "stale")
                    return out;
            }
            const Json* text = member(*unit, "value", Json::value_t::string, where);
            if (!text)
                fail(where + ": a \"stringUnit\" without a \"value\"");
            out.push_back({"", text->get<std::string>()});
            return out;
        }
        const Json* variations = member(n, "variations", Json::value_t::object, where);
        if (!variations)
            return out;
        // Devices as the file lists them; plural forms in CLDR order.
        if (const Json* devices = member(*variations, "device", Json::value_t::object, where))
            labelled(*devices, depth, where, out);
        if (const Json* plural = member(*variations, "plural", Json::value_t::object, where)) {
            Variants forms;
            labelled(*plural, depth, where, forms);
            PluralForms::SortByRank(forms);
            out.insert(out.end(), forms.begin(), forms.end());
        }
        return out;
    }

    // A localization's variants with its substitutions put in.
    Variants localization(const Json& value, const std::string& where) const {
        Variants base = node(value, 0, where);
        const Json* substitutions = member(value, "substitutions", Json::value_t::object, where);
        if (!substitutions || base.empty())
            return base;
        std::vector<std::pair<std::string, Variants>> variables;
        auto lookup = [&](std::string_view name) -> const Variants* {
            for (const auto& [n, forms] : variables) {
                if (n == name)
                    return &forms;
            }
            const auto it = substitutions->find(name);
            if (it == substitutions->end())
                return nullptr;
            const std::string at = where + ", substitution \"" + std::string(name) + "\"";
            Variants forms = node(*it, 1, at);
            // "%arg" in a substitution's forms stands for its argument, whose format the
            // substitution gives.
            if (const Json* spec = member(*it, "formatSpecifier", Json::value_t::string, at)) {
                const std::string put = "%" + spec->get<std::string>();
                for (Variant& f : forms) {
                    for (std::size_t p = f.Text.find("%arg"); p != std::string::npos;
                         p = f.Text.find("%arg", p + put.size()))
                        f.Text.replace(p, 4, put);
                }
            }
            return &variables.emplace_back(std::string(name), std::move(forms)).second;
        };
        Variants out;
        for (const Variant& v : base) {
            Variants expanded = PluralForms::Expand(v, lookup, mSource, where);
            out.insert(out.end(), std::make_move_iterator(expanded.begin()),
                       std::make_move_iterator(expanded.end()));
        }
        return out;
    }

  private:
    void labelled(const Json& forms, int depth, const std::string& where, Variants& out) const {
        for (const auto& [label, value] : forms.items()) {
            for (Variant& v : node(value, depth + 1, where + ", \"" + label + "\"")) {
                v.Label = v.Label.empty() ? label : label + ", " + v.Label;
                out.push_back(std::move(v));
            }
        }
    }

    const Source& mSource;
};

Json parse(std::string_view bytes, const Source& source) {
    try {
        return Json::parse(bytes.begin(), bytes.end(), [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxJsonDepth)
                throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        throw CustomException("Not a String Catalog: JSON nested deeper than " +
                                  std::to_string(kMaxJsonDepth) + " levels",
                              source.File, false);
    } catch (const Json::exception& e) {
        // The library's messages start with its own tag, "[json.exception.parse_error.101] ".
        std::string why = e.what();
        if (const auto end = why.find("] "); why.starts_with("[json.") && end != std::string::npos)
            why.erase(0, end + 2);
        throw CustomException("Not a String Catalog: " + why, source.File, false);
    }
}

}  // namespace

std::vector<Table> ReadXcStrings(std::string_view bytes, const Source& source) {
    const CatalogueReader reader(source);
    const Json doc = parse(bytes, source);
    const Json& root = reader.object(doc, "The catalogue");
    const Json* sourceLanguage =
        reader.member(root, "sourceLanguage", Json::value_t::string, "The catalogue");
    if (!sourceLanguage || sourceLanguage->get_ref<const std::string&>().empty())
        reader.fail("The catalogue names no \"sourceLanguage\"");
    const Json* strings = reader.member(root, "strings", Json::value_t::object, "The catalogue");
    if (!strings)
        reader.fail("The catalogue has no \"strings\"");

    std::vector<Table> tables;
    auto tableOf = [&](const std::string& lang) -> TextTable& {
        for (Table& t : tables) {
            if (t.Lang == lang)
                return *t.Entries;
        }
        tables.push_back(
            Table{lang, source.Context, std::make_shared<TextTable>(TextTable::KeyCase::Exact)});
        return *tables.back().Entries;
    };
    const std::string& sourceLang = sourceLanguage->get_ref<const std::string&>();
    TextTable& sourceTable = tableOf(sourceLang);

    for (const auto& [key, value] : strings->items()) {
        const std::string where = "Key \"" + Text::EscapeControls(key) + "\"";
        const Json& entry = reader.object(value, where);
        if (const Json* translate =
                reader.member(entry, "shouldTranslate", Json::value_t::boolean, where);
            translate && !translate->get<bool>())
            continue;
        if (const Json* state =
                reader.member(entry, "extractionState", Json::value_t::string, where);
            state && state->get_ref<const std::string&>() == "stale")
            continue;
        bool sourceGiven = false;
        if (const Json* localizations =
                reader.member(entry, "localizations", Json::value_t::object, where)) {
            for (const auto& [lang, localization] : localizations->items()) {
                Variants variants = reader.localization(localization, where + ", \"" + lang + "\"");
                if (variants.empty())
                    continue;
                tableOf(lang).Set(key, PluralForms::Join(variants));
                sourceGiven = sourceGiven || lang == sourceLang;
            }
        }
        if (!sourceGiven)
            sourceTable.Set(key, key);
    }
    return tables;
}

}  // namespace verbarium::Formats
