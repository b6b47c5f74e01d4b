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

class TermMatcher;

// A copy of every key and value of one language across all imported catalogues, in the form a
// term search compares (case-folded and normalised, or not: see TermMatcher::Prepare), laid out as
// one text in the order a term search visits them (catalogue, table, entry), so that a search in
// that language is one substring scan however many tables the catalogues hold. The copy is made on
// the first search and made again when the tables it was made from change.
class SearchIndex {
  public:
    // The form of the copy: folded, normalised, or both (the usual search).
    SearchIndex(bool fold, bool normalise) : mFold(fold), mNormalise(normalise) {}

    // One table as the search visits it: its language code and context as the catalogue spells
    // them, the table, and the name of its catalogue.
    struct Source {
        Value code;
        Value context;
        std::shared_ptr<Translations> table;
        Value app;
    };

    // Appends a (language, context, key, value, application, file) tuple for each entry of
    // sources that matcher accepts (its key or value, as the matcher's scope says), in the order
    // of sources and of their entries, each entry once: what testing the entries one by one
    // gives. The matcher's form must be this copy's, and its needle hold no zero character.
    // A regular expression that runs into its limits raises CustomException.
    void Find(const std::vector<Source>& sources, const TermMatcher& matcher,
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

    bool mFold;
    bool mNormalise;
    std::vector<Made> mMade;
    // Each entry as its folded key, a zero byte, its folded value, a zero byte.
    std::string mText;
    // Where entry i begins in mText; one more at the end.
    std::vector<std::size_t> mStarts;
};

}  // namespace verbarium
