/*
 * Turns the JSON text of a string catalogue into tables, one for each pair of language and context
 * that receives entries. The bytes are parsed into a tree, which the reader class walks with
 * checks on the kind of each member it asks for. For each key and language it gathers labelled
 * variants, puts substitutions into them and hands them back to be joined into a single value. One
 * budget is shared by the parse, the new tables and the entries, and is charged before a table or
 * entry is added. The first malformed member it meets ends the whole read with an exception.
 */
#include "catalogue/formats/XcStringsReader.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

#include "catalogue/formats/JsonTree.h"
#include "catalogue/formats/PluralForms.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::Formats {

namespace {

using PluralForms::Variant;
using PluralForms::Variants;
using Type = JsonTree::Type;

// How deep variations may hold variations ("device" → "plural").
constexpr int kMaxVariationDepth = 4;

// Keeps no state between calls: it holds references to the tree and the source, so both must
// outlive it, and the node pointers it returns point into that tree.
class CatalogueReader {
  public:
    CatalogueReader(const JsonTree& tree, const Source& source) : mTree(tree), mSource(source) {}

    // Being noreturn, it lets callers use a pointer or node directly after the check that calls
    // it.
    [[noreturn]] void fail(const std::string& why) const {
        throw CustomException(why, mSource.File, false);
    }

    // The member name of object, which must be of kind type when present; nullptr when absent.
    const JsonTree::Node* member(const JsonTree::Node& object, std::string_view name, Type type,
                                 const std::string& where) const {
        const JsonTree::Node* found = mTree.Find(object, name);
        if (!found)
            return nullptr;
        if (found->Kind != type)
            fail(where + ": \"" + Text::EscapeControls(name) + "\" is " +
                 JsonTree::TypeName(found->Kind) + ", not " + JsonTree::TypeName(type));
        return found;
    }

    const JsonTree::Node& object(const JsonTree::Node& value, const std::string& where) const {
        if (value.Kind != Type::Object)
            fail(where + " is " + JsonTree::TypeName(value.Kind) + ", not an object");
        return value;
    }

    // The variants of a localization or of a variation's node: its unit, or its variations. A
    // source-language unit (anyState) gives its text whatever its state; a translation in state
    // "new" or "stale" is none yet.
    Variants node(const JsonTree::Node& value, int depth, const std::string& where,
                  bool anyState) const {
        // Bounds the recursion between node and labelled, which adds one for each device or plural
        // form entered. A plural inside a device, counted from a localization at 0, is read at
        // depth 2; depth 5 is refused.
        if (depth > kMaxVariationDepth)
            fail(where + ": variations nested deeper than " + std::to_string(kMaxVariationDepth) +
                 " levels");
        const JsonTree::Node& n = object(value, where);
        Variants out;
        // A unit takes precedence: when one is present, variations beside it are not looked at. An
        // empty result means "no translation", whereas a unit with an empty text still gives one
        // variant.
        if (const auto* unit = member(n, "stringUnit", Type::Object, where)) {
            if (const auto* state = member(*unit, "state", Type::String, where);
                state && !anyState && (state->Text == "new" || state->Text == "stale"))
                return out;
            const auto* text = member(*unit, "value", Type::String, where);
            if (!text)
                fail(where + ": a \"stringUnit\" without a \"value\"");
            out.push_back({"", text->Text});
            return out;
        }
        const auto* variations = member(n, "variations", Type::Object, where);
        if (!variations)
            return out;
        // Devices as the file lists them; plural forms in CLDR order.
        if (const auto* devices = member(*variations, "device", Type::Object, where))
            labelled(*devices, depth, where, anyState, out);
        if (const auto* plural = member(*variations, "plural", Type::Object, where)) {
            // Sorted in a list of their own, so that the device variants already in out keep their
            // places ahead of the plural forms.
            Variants forms;
            labelled(*plural, depth, where, anyState, forms);
            PluralForms::SortByRank(forms);
            out.insert(out.end(), forms.begin(), forms.end());
        }
        return out;
    }

    // A localization's variants with its substitutions put in.
    Variants localization(const JsonTree::Node& value, const std::string& where,
                          bool anyState) const {
        Variants base = node(value, 0, where, anyState);
        const auto* substitutions = member(value, "substitutions", Type::Object, where);
        // node has already checked that value is an object. Without base variants there is no text
        // to expand, so the substitutions are left unread.
        if (!substitutions || base.empty())
            return base;
        // Each substitution is read on first use and kept for the other variants. The lookup hands
        // out pointers into this map, which stay valid when further names are added, as a std::map
        // does not move its elements.
        std::map<std::string, Variants, std::less<>> variables;
        auto lookup = [&](std::string_view name) -> const Variants* {
            if (const auto known = variables.find(name); known != variables.end())
                return &known->second;
            const JsonTree::Node* found = mTree.Find(*substitutions, name);
            if (!found)
                return nullptr;
            const std::string at = where + ", substitution \"" + Text::EscapeControls(name) + "\"";
            Variants forms = node(*found, 1, at, anyState);
            // "%arg" in a substitution's forms stands for its argument, whose format the
            // substitution gives.
            if (const auto* spec = member(*found, "formatSpecifier", Type::String, at)) {
                const std::string put = "%" + spec->Text;
                for (Variant& f : forms) {
                    // With the specifier "lld", "%arg files" becomes "%lld files" and the search
                    // goes on behind the inserted "%lld". Searching from p again would never end
                    // for a specifier that itself begins with "arg".
                    for (std::size_t p = f.Text.find("%arg"); p != std::string::npos;
                         p = f.Text.find("%arg", p + put.size()))
                        f.Text.replace(p, 4, put);
                }
            }
            return &variables.emplace(std::string(name), std::move(forms)).first->second;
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
    void labelled(const JsonTree::Node& forms, int depth, const std::string& where, bool anyState,
                  Variants& out) const {
        for (const JsonTree::Member& m : forms.Members) {
            for (Variant& v : node(mTree.At(m.Child), depth + 1,
                                   where + ", \"" + Text::EscapeControls(m.Key) + "\"", anyState)) {
                // Inner labels are set first and outer ones put in front, so "one" inside "iphone"
                // ends as "iphone, one".
                v.Label = v.Label.empty() ? m.Key : m.Key + ", " + v.Label;
                out.push_back(std::move(v));
            }
        }
    }

    const JsonTree& mTree;
    const Source& mSource;
};

}  // namespace

std::vector<Table> ReadXcStrings(std::string_view bytes, const Source& source) {
    ReadBudget budget(bytes.size(), source.Budget, source.File);
    const JsonTree tree = JsonTree::Parse(bytes, source, budget, "Not a String Catalog: ");
    const CatalogueReader reader(tree, source);
    const JsonTree::Node& root = reader.object(tree.Root(), "The catalogue");
    const auto* sourceLanguage =
        reader.member(root, "sourceLanguage", Type::String, "The catalogue");
    if (!sourceLanguage || sourceLanguage->Text.empty())
        reader.fail("The catalogue names no \"sourceLanguage\"");
    const auto* strings = reader.member(root, "strings", Type::Object, "The catalogue");
    if (!strings)
        reader.fail("The catalogue has no \"strings\"");

    // Keys whose extraction state is "stale" (no longer found in the code) are kept in tables of
    // their own, whose context says so.
    const std::string staleContext = source.Context + std::string(kStaleContextSuffix);
    std::vector<Table> tables;
    // Finds or creates the table for a language and its stale state. The reference returned stays
    // good when the vector grows, since the entries live behind a shared pointer.
    auto tableOf = [&](const std::string& lang, bool stale) -> TextTable& {
        const std::string& context = stale ? staleContext : source.Context;
        for (Table& t : tables) {
            if (t.Lang == lang && t.Context == context)
                return *t.Entries;
        }
        budget.Charge(kTableCost + lang.size());
        tables.push_back(
            Table{lang, context, std::make_shared<TextTable>(TextTable::KeyCase::Exact)});
        return *tables.back().Entries;
    };
    const std::string& sourceLang = sourceLanguage->Text;
    // Made before any key is read, so the source language comes first in the result, and is there
    // even when "strings" is empty.
    tableOf(sourceLang, false);

    for (const JsonTree::Member& m : strings->Members) {
        const std::string& key = m.Key;
        const std::string where = "Key \"" + Text::EscapeControls(key) + "\"";
        const JsonTree::Node& entry = reader.object(tree.At(m.Child), where);
        // Only an explicit false skips the key, before its other members are checked; an absent
        // flag means it is translated.
        if (const auto* translate = reader.member(entry, "shouldTranslate", Type::Boolean, where);
            translate && !translate->Flag)
            continue;
        const auto* extraction = reader.member(entry, "extractionState", Type::String, where);
        const bool stale = extraction && extraction->Text == "stale";
        // The developer's comment on the string, which every language's entry carries.
        const auto* comment = reader.member(entry, "comment", Type::String, where);
        const std::string note = comment ? Text::Trim(comment->Text) : std::string();
        const auto put = [&](TextTable& table, const std::string& value) {
            const std::size_t at = table.Set(key, value);
            if (!note.empty())
                table.SetNote(at, note);
        };
        bool sourceGiven = false;
        if (const auto* localizations =
                reader.member(entry, "localizations", Type::Object, where)) {
            for (const JsonTree::Member& l : localizations->Members) {
                const std::string& lang = l.Key;
                const bool isSource = lang == sourceLang;
                Variants variants = reader.localization(
                    tree.At(l.Child), where + ", \"" + Text::EscapeControls(lang) + "\"", isSource);
                // Skipping before tableOf is called keeps a language with nothing but untranslated
                // units from getting an empty table.
                if (variants.empty())
                    continue;
                const std::string value = PluralForms::Join(variants);
                budget.ChargeEntry(key.size(), value.size() + note.size(), where);
                put(tableOf(lang, stale), value);
                sourceGiven = sourceGiven || isSource;
            }
        }
        // With no usable source text the key serves as its own: "Cancel" without localizations is
        // entered as "Cancel" = "Cancel". The key's size is therefore charged twice, as key and as
        // value.
        if (!sourceGiven) {
            budget.ChargeEntry(key.size(), key.size() + note.size(), where);
            put(tableOf(sourceLang, stale), key);
        }
    }
    return tables;
}

}  // namespace verbarium::Formats
