/*
 * Flattens a wording with variable references into labelled variants, and joins such variants into
 * one string. Expand hands the work to expandInto, which replaces the first known reference by
 * each form in turn and recurses from the same position until none is left. The variable replaced
 * first therefore varies slowest: two variables with "one" and "other" give "one, one", "one,
 * other", "other, one", "other, other". One byte total runs through the whole recursion.
 */
#include "catalogue/formats/PluralForms.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::Formats::PluralForms {

namespace {

constexpr std::array<std::string_view, 6> kCategories{"zero", "one", "two", "few", "many", "other"};

// A variable reference: where it starts, how long it is, and the variable's name.
struct Reference {
    std::size_t Start = 0;
    std::size_t Length = 0;
    std::string_view Name;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first "%#@name@" or "%N$#@name@" from position from on.
std::optional<Reference> findReference(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find('%', from); at != std::string_view::npos;
         at = text.find('%', at + 1)) {
        std::size_t i = at + 1;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        // Digits count only as an argument position, so they need a '$' after them. In
        // "%1$#@files@" the name starts at 5 and ends before the '@' at 10, which makes Length 11.
        if (i > at + 1) {
            if (i >= text.size() || text[i] != '$')
                continue;
            ++i;
        }
        // i is at most text.size(), where substr gives an empty view instead of throwing, so a '%'
        // at the very end is simply passed over.
        if (text.substr(i, 2) != "#@")
            continue;
        const std::size_t nameStart = i + 2;
        const std::size_t end = text.find('@', nameStart);
        if (end == std::string_view::npos || end == nameStart)
            continue;
        return Reference{at, end + 1 - at, text.substr(nameStart, end - nameStart)};
    }
    return std::nullopt;
}

[[noreturn]] void fail(const Source& source, std::string_view what, const std::string& why) {
    throw CustomException(std::string(what) + ": " + why, source.File, false);
}

void expandInto(const Variant& variant, std::size_t from, int depth, const Lookup& lookup,
                const Source& source, std::string_view what, Variants& out, std::size_t& bytes) {
    std::optional<Reference> ref = findReference(variant.Text, from);
    const Variants* forms = nullptr;
    // References to unknown variables are left as they stand.
    while (ref && !(forms = lookup(ref->Name)))
        ref = findReference(variant.Text, ref->Start + ref->Length);
    if (!ref) {
        // The 3 stands for the ": " and line break that Join puts around each variant: "one" with
        // "1 file" counts 3 + 6 + 3 = 12.
        bytes += variant.Label.size() + variant.Text.size() + 3;
        if (bytes > kMaxValueBytes)
            fail(source, what,
                 "its forms grow larger than " + std::to_string(kMaxValueBytes) + " bytes");
        out.push_back(variant);
        return;
    }
    // This also ends the recursion for a variable whose form refers to itself.
    if (depth >= kMaxDepth)
        fail(source, what, "variables nested deeper than " + std::to_string(kMaxDepth) + " levels");
    const std::string_view text = variant.Text;
    for (const Variant& form : *forms) {
        Variant next;
        // The comma goes in only between two labels, so a wording without a label takes the form's
        // label as it is.
        next.Label = variant.Label.empty() || form.Label.empty()
                         ? variant.Label + form.Label
                         : variant.Label + ", " + form.Label;
        next.Text.reserve(text.size() + form.Text.size());
        next.Text.append(text.substr(0, ref->Start));
        next.Text.append(form.Text);
        next.Text.append(text.substr(ref->Start + ref->Length));
        // The form's own text may hold references (nested variables); the rest of the wording
        // after it may hold the next variable.
        expandInto(next, ref->Start, depth + 1, lookup, source, what, out, bytes);
    }
}

}  // namespace

int Rank(std::string_view form) {
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        if (kCategories[i] == form)
            return static_cast<int>(i);
    }
    return -1;
}

// Labels that are no category rank -1 and so come before "zero", in the order they had; a joined
// label such as "one, other" is one of these.
void SortByRank(Variants& variants) {
    std::stable_sort(variants.begin(), variants.end(), [](const Variant& a, const Variant& b) {
        return Rank(a.Label) < Rank(b.Label);
    });
}

Variants Expand(const Variant& text, const Lookup& lookup, const Source& source,
                std::string_view what) {
    Variants out;
    std::size_t bytes = 0;
    expandInto(text, 0, 0, lookup, source, what, out, bytes);
    return out;
}

std::string Join(const Variants& variants) {
    if (variants.size() == 1 && variants.front().Label.empty())
        return variants.front().Text;
    std::string value;
    for (const Variant& v : variants) {
        // After the first variant value holds at least ": ", so the line break is never left out
        // between two variants, even when label and text are empty.
        if (!value.empty())
            value += '\n';
        value += v.Label;
        value += ": ";
        value += v.Text;
    }
    return value;
}

}  // namespace verbarium::Formats::PluralForms
