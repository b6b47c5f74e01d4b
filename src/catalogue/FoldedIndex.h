#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dictionary.h"

namespace verbarium {

// A case-folded copy of a table's keys and of its values, each laid out as one text (every key, or
// every value, followed by a zero byte), so that a term search is one substring scan instead of a
// fold and a search per entry. Each of the two copies is made when a search first needs it (the
// translations lookup searches keys only) and made again after the table changes. Answers exactly
// what folding each entry and searching it would.
class FoldedIndex {
  public:
    // The indexes, ascending, of the entries whose key (inKeys) or value (inValues) contains the
    // already folded needle, which must hold no zero character. An empty needle is found in every
    // entry.
    std::vector<std::size_t> Matches(const Dictionary& entries, std::string_view foldedNeedle,
                                     bool inKeys, bool inValues);

    // Makes the folded copy of the keys now, when it does not stand yet.
    void PrepareKeys(const Dictionary& entries) { mKeys.ensure(entries, true); }

    std::size_t MemoryUse() const;

  private:
    struct Column {
        std::string text;
        std::vector<std::uint32_t> starts;  // where entry i begins; one more at the end
        const Dictionary* source = nullptr;
        std::uint64_t version = 0;

        void ensure(const Dictionary& entries, bool keys);
        void matches(std::string_view needle, std::vector<std::size_t>& out) const;
    };

    Column mKeys;
    Column mValues;
};

}  // namespace verbarium
