#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dictionary.h"

namespace verbarium {

// A case-folded copy of a table's keys and values, laid out as two texts (every key, every value,
// each followed by a zero byte) so that a term search is one substring scan over each text instead
// of a fold and a search per entry. Answers exactly what folding each entry and searching it would.
class FoldedIndex {
  public:
    // Folds the keys and values (as text) of entries, in their key order.
    void Build(const Dictionary& entries);
    // True when built from this dictionary in its current state.
    bool IsFor(const Dictionary& entries) const {
        return mSource == &entries && mVersion == entries.Version() && mBuilt;
    }
    void Clear();

    // The indexes, ascending, of the entries whose key (inKeys) or value (inValues) contains the
    // already folded needle. An empty needle is found in every entry.
    std::vector<std::size_t> Matches(std::string_view foldedNeedle, bool inKeys,
                                     bool inValues) const;

    std::size_t MemoryUse() const;

  private:
    struct Column {
        std::string text;
        std::vector<std::uint32_t> starts;  // where entry i begins; one more at the end
        void matches(std::string_view needle, std::vector<std::size_t>& out) const;
    };

    Column mKeys;
    Column mValues;
    const Dictionary* mSource = nullptr;
    std::uint64_t mVersion = 0;
    bool mBuilt = false;
};

}  // namespace verbarium
