/*
 * Turns each root entry of a plural dictionary into one text that lists its variants. EntryReader
 * walks an entry recursively: a plain text is a single unlabelled variant, a format wording is
 * expanded with its variables, and a width or device rule reads each of its values one level
 * deeper and puts its own label in front. The variants are then joined, charged to the budget and
 * stored under the entry's key. Any failure raises and gives up the whole file, so no partial
 * table is returned.
 */
#include "catalogue/formats/StringsDictReader.h"

#include <algorithm>
#include <charconv>

#include "catalogue/formats/PlistReaders.h"
#include "catalogue/formats/PluralForms.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::Formats {

namespace {

using PluralForms::Variant;
using PluralForms::Variants;

constexpr std::string_view kFormatKey = "NSStringLocalizedFormatKey";
constexpr std::string_view kWidthRule = "NSStringVariableWidthRuleType";
constexpr std::string_view kDeviceRule = "NSStringDeviceSpecificRuleType";

// How deep width and device rules may hold further rules.
constexpr int kMaxRuleDepth = 4;

// What a value is, as a message tells it.
std::string kindOf(const Value& value) {
    if (value.IsString())
        return "a text";
    if (value.IsNumeric())
        return "a number";
    switch (value.GetKind()) {
        case Value::Kind::Dictionary:
            return "a dictionary";
        case Value::Kind::Array:
            return "an array";
        default:
            return std::string("a ") + Value::KindName(value.GetKind());
    }
}

// Made anew for each root entry, with the entry's name as the prefix of its error messages. It
// keeps a reference to the source, which must outlive it.
class EntryReader {
  public:
    EntryReader(const Source& source, std::string what) : mSource(source), mWhat(std::move(what)) {}

    Variants Read(const Value& value, int depth) {
        // The root entry is depth 0 and each rule adds one, so depth 4 is still read and depth 5
        // raises. This bounds the recursion through readRule.
        if (depth > kMaxRuleDepth)
            fail("rules nested deeper than " + std::to_string(kMaxRuleDepth) + " levels");
        // The empty label tells readRule to use its own label alone.
        if (value.IsString())
            return {{"", value.StringRef()}};
        const Dictionary* entry = value.PeekDictionary();
        if (!entry)
            fail(kindOf(value) + " where a dictionary or a text belongs");
        // The first key found decides: an entry with both a format and a width rule is read as a
        // format, and the rule is ignored.
        if (const Value* format = entry->Find(std::string(kFormatKey)))
            return readFormat(*entry, *format);
        if (const Value* widths = entry->Find(std::string(kWidthRule)))
            return readRule(*widths, depth, true);
        if (const Value* devices = entry->Find(std::string(kDeviceRule)))
            return readRule(*devices, depth, false);
        fail("none of " + std::string(kFormatKey) + ", " + std::string(kWidthRule) + " or " +
             std::string(kDeviceRule));
    }

  private:
    [[noreturn]] void fail(const std::string& why) const {
        throw CustomException(mWhat + ": " + why, mSource.File, false);
    }

    const Dictionary& dictionaryAt(const Value& value, const std::string& name) const {
        const Dictionary* d = value.PeekDictionary();
        if (!d)
            fail(name + " is " + kindOf(value) + ", not a dictionary");
        return *d;
    }

    Variants readFormat(const Dictionary& entry, const Value& format) {
        if (!format.IsString())
            fail(std::string(kFormatKey) + " is " + kindOf(format) + ", not a text");
        // Each variable's forms, read once, when the wording first refers to it.
        std::vector<std::pair<std::string, Variants>> variables;
        // Gives the forms of the variable called name, or null when the entry has none. Variables
        // the wording never refers to are not looked at, so errors in them go unreported.
        auto lookup = [&](std::string_view name) -> const Variants* {
            for (const auto& [n, forms] : variables) {
                if (n == name)
                    return &forms;
            }
            const Value* variable = entry.Find(std::string(name));
            // The format key lives in the same dictionary but is a text; without this test, a
            // reference to that name would raise for not being a dictionary.
            if (!variable || name == kFormatKey)
                return nullptr;
            const std::string what = "variable \"" + Text::EscapeControls(name) + "\"";
            const Dictionary& d = dictionaryAt(*variable, what);
            Variants forms;
            for (std::size_t i = 0; i < d.Count(); ++i) {
                const std::string form = d.KeyAt(i).StringValue();
                // A variable also holds keys that are not plural forms, such as
                // NSStringFormatValueTypeKey. They are passed over before their values are
                // checked.
                if (PluralForms::Rank(form) < 0)
                    continue;
                const Value& text = d.ValueAt(i);
                if (!text.IsString())
                    fail(what + ", form \"" + form + "\" is " + kindOf(text) + ", not a text");
                forms.push_back({form, text.StringRef()});
            }
            PluralForms::SortByRank(forms);
            return &variables.emplace_back(std::string(name), std::move(forms)).second;
        };
        return PluralForms::Expand({"", format.StringRef()}, lookup, mSource, mWhat);
    }

    // Variants by width (ascending, numbers first) or by device (in file order).
    Variants readRule(const Value& rule, int depth, bool widths) {
        const Dictionary& d = dictionaryAt(rule, std::string(widths ? kWidthRule : kDeviceRule));
        std::vector<std::pair<std::string, const Value*>> labelled;
        // Only pointers to the values are kept, so sorting moves labels and pointers and leaves
        // the dictionary as it is.
        for (std::size_t i = 0; i < d.Count(); ++i)
            labelled.emplace_back(d.KeyAt(i).StringValue(), &d.ValueAt(i));
        if (widths) {
            // Sorting by number puts "20" before "100", which a comparison of texts would reverse.
            // Being stable, the sort leaves labels of equal width in file order.
            std::stable_sort(labelled.begin(), labelled.end(), [](const auto& a, const auto& b) {
                return widthOf(a.first) < widthOf(b.first);
            });
        }
        Variants out;
        for (const auto& [label, value] : labelled) {
            for (Variant& v : Read(*value, depth + 1)) {
                // Labels build up from the inside out: a device rule gives "mac" for a text, and
                // the width rule around it makes that "20, mac".
                v.Label = v.Label.empty() ? label : label + ", " + v.Label;
                out.push_back(std::move(v));
            }
        }
        return out;
    }

    static unsigned long long widthOf(const std::string& label) {
        // from_chars leaves n as it is when the label does not begin with a number or the number
        // is too large, so such labels sort last. Digits followed by other characters count by
        // their number.
        unsigned long long n = ~0ULL;
        std::from_chars(label.data(), label.data() + label.size(), n);
        return n;
    }

    const Source& mSource;
    std::string mWhat;
};

}  // namespace

std::vector<Table> ReadStringsDict(std::string_view bytes, const Source& source) {
    std::shared_ptr<Dictionary> root;
    try {
        // Only the failed cast is reworded; other errors of the parser pass through unchanged.
        root = PlistReaders::ParsePlistStrings(bytes, source.File);
    } catch (const IllegalCastException&) {
        throw CustomException("The root of the plural dictionary is not a dictionary", source.File,
                              false);
    }
    // Each wording may grow to many lines once its variables are put in: what the entries take
    // is counted, so that a small file of many such wordings stays within its budget.
    ReadBudget budget(bytes.size(), source.Budget, source.File);
    auto entries = std::make_shared<TextTable>(TextTable::KeyCase::Exact);
    entries->Reserve(root->Count(), 0);
    for (std::size_t i = 0; i < root->Count(); ++i) {
        const std::string key = root->KeyAt(i).StringValue();
        // The key comes from the file and may hold line breaks or other control characters, so it
        // is escaped for messages, while the table keeps it unchanged.
        const std::string what = "Entry \"" + Text::EscapeControls(key) + "\"";
        EntryReader reader(source, what);
        const std::string value = PluralForms::Join(reader.Read(root->ValueAt(i), 0));
        // The size is known only once the variants are joined, so the charge comes after that but
        // before the table takes the text. A 10-byte key with a 100-byte value costs 158 with the
        // fixed 48.
        budget.ChargeEntry(key.size(), value.size(), what);
        entries->Set(key, value);
    }
    return {{"", source.Context, std::move(entries)}};
}

}  // namespace verbarium::Formats
