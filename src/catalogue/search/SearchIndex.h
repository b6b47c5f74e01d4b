#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/model/FoundStrings.h"
#include "platform/TextTable.h"

namespace verbarium {

class Translations;

class TermMatcher;

// A copy of every key and value of one language across all imported catalogues, in the form a
// term search compares (case-folded and normalised, or not: see TermMatcher::Prepare), laid out as
// one text in the order a term search visits them (catalogue, table, entry), so that a search in
// that language is one substring scan however many tables the catalogues hold. The copy is made by
// Prepare, and made again by Prepare when the tables it was made from have changed.
//
// Threads: StandsFor, Current, Find and MemoryUse write nothing and may run on several threads at
// once; Prepare may run with no other call.
class SearchIndex {
  public:
    // The form of the copy: folded, normalised, or both (the usual search).
    SearchIndex(bool fold, bool normalise) : mFold(fold), mNormalise(normalise) {}

    // One table as the search visits it: its language code and context as the catalogue spells
    // them, the table, and the name of its catalogue.
    using Source = FoundStrings::Source;

    // Whether a copy was made and none of the tables it was made from has changed since (a
    // caller that knows the list of tables is the same).
    bool Current() const;
    // Whether the copy stands for the run of sources from first on that is as long as the copy's
    // own list: the same tables under the same names, as they are now.
    bool StandsFor(const std::vector<Source>& sources, std::size_t first) const;

    // Hands the sources of the copy to found and adds a reference to each of their entries that
    // matcher accepts (its key or value, as the matcher's scope says), in the order of the sources
    // and of their entries, each entry once: what testing the entries one by one gives. The
    // matcher's form must be this copy's, and its needle hold no zero character. When *stop (if
    // given) turns true the search ends early and marks found stopped. A regular expression that
    // runs into its limits raises CustomException.
    void Find(const TermMatcher& matcher, FoundStrings& found,
              const std::atomic<bool>* stop = nullptr) const;

    // Makes the folded copy of sources when it does not stand for them yet (StandsFor).
    void Prepare(std::vector<Source> sources);
    // Indexes the two- and three-byte sequences of the copy's keys and values (when not done
    // since the copy was made), so that Find answers a term of two bytes or more from the entries
    // that hold its rarest sequence (and its next rarest, when the rarest is common) instead of
    // scanning the whole copy: for a copy searched many times (the window's), not for one search.
    void IndexSequences();

    std::size_t MemoryUse() const;
    // The bytes of the copy's text.
    std::size_t TextBytes() const { return mText.size(); }

    // The form of the copy.
    bool Folds() const { return mFold; }
    bool Normalises() const { return mNormalise; }
    // The sources of the copy, as Find hands them to its results (null before Prepare).
    const std::shared_ptr<const std::vector<Source>>& SharedSources() const { return mSources; }
    // The key and the value of entry `entry` of source `source` as the copy holds them (folded
    // and normalised as its form says); source and entry as Find's results number them.
    std::pair<std::string_view, std::string_view> PreparedEntry(std::size_t source,
                                                                std::size_t entry) const;

  private:
    // What the copy was made from: a source's table, its entries and their version. Both are held,
    // so that neither address can be taken by a new table while the copy stands.
    struct Made {
        std::shared_ptr<Translations> table;
        std::shared_ptr<TextTable> entries;
        std::uint64_t version;
        std::size_t firstEntry;  // number of the table's first entry in the text
        friend bool operator==(const Made&, const Made&) = default;
    };
    // The entries holding each two- or three-byte sequence of a key or value, by a hash of the
    // sequence into a power-of-two number of buckets (sequences that share a bucket share its
    // list, so a list names the entries that may hold a sequence): each list is its ascending
    // entry numbers, as differences in variable-length bytes.
    struct Sequences {
        unsigned bits = 0;
        // Where each bucket's list begins in lists; one more at the end. A list's length in bytes
        // tells how long it is.
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint8_t> lists;
    };
    // The entries that may hold needle, in ascending order: those in the list of its rarest
    // sequence, or, where that list is long, those in both it and the next rarest; false when the
    // index does not help: none made, a one-byte needle, or lists so long that scanning the copy is
    // as quick.
    bool candidates(std::string_view needle, std::vector<std::uint32_t>& entries) const;
    static std::vector<Made> describe(const std::vector<Source>& sources);
    void build(const std::vector<Source>& sources, std::vector<Made> made);

    bool mFold;
    bool mNormalise;
    // The tables the copy was made from, as results name them; shared with the results.
    std::shared_ptr<const std::vector<Source>> mSources;
    std::vector<Made> mMade;
    // Each entry as its folded key, a zero byte, its folded value, a zero byte.
    std::string mText;
    // Where entry i begins in mText; one more at the end.
    std::vector<std::size_t> mStarts;
    // Shared by the copies of this index; null until IndexSequences.
    std::shared_ptr<const Sequences> mSequences;
};

}  // namespace verbarium
