#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Dictionary.h"
#include "platform/Value.h"
#include "support/Tuple.h"

namespace verbarium {

class Translations;

// A case-folded copy of every key and value of one language across all imported catalogues, laid
// out as one text in the order a term search visits them (catalogue, table, entry), so that a
// search in that language is one substring scan however many tables the catalogues hold. The copy
// is made on the first search and made again when the tables it was made from change.
class SearchIndex {
  public:
    // One table as the search visits it: its language code and context as the catalogue spells
    // them, the table, and the name of its catalogue.
    struct Source {
        Value code;
        Value context;
        std::shared_ptr<Translations> table;
        Value app;
    };

    // Appends a (language, context, key, value, application, file) tuple for each entry of sources
    // whose key or value contains the folded needle (which holds no zero character), in the order
    // of sources and of their entries, each entry once: what searching the tables one by one gives.
    void Find(const std::vector<Source>& sources, std::string_view foldedNeedle,
              std::vector<Tuple>& results);

    // Makes the folded copy of sources when it does not stand yet, so that the first search does
    // not have to.
    void Prepare(const std::vector<Source>& sources);

    std::size_t MemoryUse() const;

  private:
    // What the copy was made from: a source's table, its entries and their version. Both are held,
    // so that neither address can be taken by a new table while the copy stands.
    struct Made {
        std::shared_ptr<Translations> table;
        std::shared_ptr<Dictionary> entries;
        std::uint64_t version;
        std::size_t firstEntry;  // number of the table's first entry in the text
        friend bool operator==(const Made&, const Made&) = default;
    };
    static std::vector<Made> describe(const std::vector<Source>& sources);
    void build(const std::vector<Source>& sources, std::vector<Made> made);

    std::vector<Made> mMade;
    // Each entry as its folded key, a zero byte, its folded value, a zero byte.
    std::string mText;
    // Where entry i begins in mText; one more at the end.
    std::vector<std::size_t> mStarts;
};

}  // namespace verbarium
