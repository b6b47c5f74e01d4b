#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/formats/Formats.h"

// What the plural dictionaries (.stringsdict) and String Catalogs (.xcstrings) share: a wording
// that varies with a number, a device or a width, written as one value that a translator can
// read whole and a search can find: each variant on a line of its own, "label: text".
namespace verbarium::Formats::PluralForms {

// One variant of a wording: its label ("one", "mac", "one, other"; empty when the wording does
// not vary) and its text.
struct Variant {
    std::string Label;
    std::string Text;
};
using Variants = std::vector<Variant>;

// The position of a plural category in the order CLDR gives them (zero, one, two, few, many,
// other); -1 for a name that is none of them.
int Rank(std::string_view form);

// Sorts variants labelled with plural categories into CLDR order (stable for equal ranks).
void SortByRank(Variants& variants);

// The variants of a variable named name (without its "%#@" and "@"); nullptr when there is none
// of that name.
using Lookup = std::function<const Variants*(std::string_view name)>;

// How deep variables may refer to variables, counting the reference in the wording itself.
inline constexpr int kMaxDepth = 4;
// The most text one wording may grow to once its variables are put in.
inline constexpr std::size_t kMaxValueBytes = 256 * 1024;

// Every variant of text with each variable reference ("%#@name@", "%1$#@name@") replaced by each
// of the variable's variants in turn, their labels joined with ", ". A reference to a variable
// that lookup does not know stays as it is. References deeper than kMaxDepth, or a result larger
// than kMaxValueBytes, raise CustomException naming source's file and what (the entry).
Variants Expand(const Variant& text, const Lookup& lookup, const Source& source,
                std::string_view what);

// The value that stands for variants: the text alone when it does not vary, else one
// "label: text" line per variant, in order.
std::string Join(const Variants& variants);

}  // namespace verbarium::Formats::PluralForms
