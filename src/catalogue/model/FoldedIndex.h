#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextTable.h"

namespace verbarium {

// A case-folded copy of a table's keys and of its values, each laid out as one text (every key, or
// every value, followed by a zero byte), so that a term search is one substring scan instead of a
// fold and a search per entry. Each of the two copies is made by Prepare (the translations lookup
// searches keys only, so only they are usually made); a search that finds its copy missing or made
// before the table changed folds the table for that call alone. Answers exactly what folding each
// entry and searching it would.
//
// Threads: Matches may run on several threads at once; Prepare with no other call.
class FoldedIndex {
  public:
    // The indexes, ascending, of the entries whose key (inKeys) or value (inValues) contains the
    // already folded needle, which must hold no zero character. An empty needle is found in every
    // entry.
    std::vector<std::size_t> Matches(const TextTable& entries, std::string_view foldedNeedle,
                                     bool inKeys, bool inValues) const;

    // Makes the folded copies of the keys and (values) of the values now, where they do not stand
    // for entries as they are.
    void Prepare(const TextTable& entries, bool keys, bool values);

    std::size_t MemoryUse() const;

  private:
    struct Column {
        std::string text;
        std::vector<std::uint32_t> starts;  // where entry i begins; one more at the end
        const TextTable* source = nullptr;
        std::uint64_t version = 0;

        bool current(const TextTable& entries) const {
            return source == &entries && version == entries.Version() && !starts.empty();
        }
        void build(const TextTable& entries, bool keys);
        void matches(std::string_view needle, std::vector<std::size_t>& out) const;
        // Matches over this copy when it stands for entries, else over one folded for the call.
        void matchesIn(const TextTable& entries, bool keys, std::string_view needle,
                       std::vector<std::size_t>& out) const;
    };

    Column mKeys;
    Column mValues;
};

}  // namespace verbarium
