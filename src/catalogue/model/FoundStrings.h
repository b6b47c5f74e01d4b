#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/model/Translations.h"
#include "platform/Value.h"
#include "support/Tuple.h"

namespace verbarium {

// The strings a term search found, held as references into the catalogue's tables instead of
// copies: the tables searched (kept alive here, each with its language code, context and
// application name) and, per result, which table and which of its entries, eight bytes a result.
// Result i's language, context, key, value, application, file and note are the elements 0 to 6 of
// the tuple a search returns (Row), read from the table when asked for.
//
// Threads: a FoundStrings is read only, and so are the tables it refers to, which belong to a
// published catalogue snapshot that nothing writes again: any number of threads may read one
// FoundStrings at once, whatever the registry does meanwhile. It holds the snapshot it was
// answered from (Keep) for as long as it lives.
class FoundStrings {
  public:
    // One table searched, as the results name it.
    struct Source {
        Value code;
        Value context;
        std::shared_ptr<Translations> table;
        Value app;
    };
    // Entry `entry` of the table sources[source].
    struct Ref {
        std::uint32_t source;
        std::uint32_t entry;
    };

    std::size_t Count() const { return mRefs.size(); }
    bool Empty() const { return mRefs.empty(); }

    // The elements of result i, 0 <= i < Count(); valid while this object lives and the table is
    // not written. The context, key and value are views of the table's own text; the context and
    // key are what a row shows (Translations::Shown): a gettext entry's msgctxt and msgid.
    const Value& Lang(std::size_t i) const { return source(i).code; }
    std::string_view Context(std::size_t i) const;
    std::string_view Key(std::size_t i) const;
    // The key as the table stores it, which a lookup of the entry asks for.
    std::string_view StoredKey(std::size_t i) const;
    std::string_view Text(std::size_t i) const;
    const Value& App(std::size_t i) const { return source(i).app; }
    const Value& File(std::size_t i) const;
    // What the file says of the string (Translations::NoteOf); empty when nothing.
    std::string_view Note(std::size_t i) const;
    // Element e (0 language, 1 context, 2 key, 3 value, 4 application, 5 file, 6 note) of result
    // i; an empty text for any other e.
    std::string_view Element(std::size_t i, int e) const;
    // Result i as the (language, context, key, value, application, file, note) tuple Find
    // returns.
    Tuple Row(std::size_t i) const;
    // Every result as a tuple, in order.
    std::vector<Tuple> Rows() const;

    // How many applications the results come from.
    std::size_t AppCount() const;

    // Whether the search was stopped before it was done; the results are then the part found
    // until then.
    bool Stopped() const { return mStopped; }

    // Filling, for the searches.
    // Adds a table the results refer to; returns its number.
    std::uint32_t AddSource(Source s);
    // Adds the tables of sources, in order (shared, not copied, when there are none yet); returns
    // the number of the first.
    std::uint32_t AddSources(std::shared_ptr<const std::vector<Source>> sources);
    void Add(std::uint32_t source, std::size_t entry) {
        mRefs.push_back({source, static_cast<std::uint32_t>(entry)});
    }
    void Reserve(std::size_t n) { mRefs.reserve(n); }
    void MarkStopped() { mStopped = true; }
    // Puts the results in another order: result i becomes the one at order[i] before (order holds
    // every position once).
    void Reorder(const std::vector<std::size_t>& order);
    // Holds what the results were answered from (a catalogue snapshot) for as long as they live.
    void Keep(std::shared_ptr<const void> snapshot) { mSnapshot = std::move(snapshot); }

    const std::vector<Source>& Sources() const;
    const std::vector<Ref>& Refs() const { return mRefs; }

  private:
    const Source& source(std::size_t i) const { return (*mSources)[mRefs[i].source]; }
    Translations::ShownKey shown(std::size_t i) const;
    // The sources, copied first when they are shared.
    std::vector<Source>& ownSources();

    // Shared with the search's copy of the strings, which lists the same tables for every search.
    std::shared_ptr<const std::vector<Source>> mSources;
    std::vector<Ref> mRefs;
    bool mStopped = false;
    std::shared_ptr<const void> mSnapshot;
};

}  // namespace verbarium
