#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/model/FoundStrings.h"
#include "platform/TextTable.h"

namespace verbarium {

class Translations;

// The entries of a language's tables grouped by the wording of their text (SourceWording), so
// that every entry saying "Open Recent", under whatever key, in whatever application and with
// whatever mnemonic, is found from any one of them.
//
// Each distinct wording is numbered (0 to Count() - 1) and holds the entries having it, in the
// order of the sources and of their entries. The index keeps no text of its own: a wording is
// known by a 32-bit hash, and a lookup confirms the wordings with that hash by reading the text
// of one of their entries again; an entry costs four bytes and a wording eight.
//
// Threads: the const calls write nothing and may run on several threads at once; Build may run
// with no other call.
class WordingIndex {
  public:
    using Source = FoundStrings::Source;
    using Ref = FoundStrings::Ref;
    // The text of entry `entry` of a source's table whose wording counts: its value by default (a
    // table of the source language holds the source texts as values).
    using TextOf = std::function<std::string_view(const Source&, std::size_t entry)>;
    static std::string_view ValueOf(const Source& source, std::size_t entry);

    // Groups the entries of sources by the wording of textOf; entries whose text is empty (or
    // white space) have no wording and are left out.
    void Build(std::vector<Source> sources, TextOf textOf = ValueOf);

    // What the index is made of besides its sources, as a file keeps it (the entries numbered
    // across the sources in their order).
    struct Stored {
        std::vector<std::uint32_t> FirstEntry;
        std::vector<std::uint32_t> Hashes;
        std::vector<std::uint32_t> Starts;
        std::vector<std::uint32_t> Entries;
    };
    Stored Parts() const { return {mFirstEntry, mHashes, mStarts, mEntries}; }
    // Makes the index of sources from what Build made of them before (Parts), without reading
    // their texts: for an index kept in a file. False, leaving the index as it was, when stored
    // does not fit sources (another number of entries) or does not hold together (hashes out of
    // order, a list outside the entries, an entry that is no entry of the sources). Whether it was
    // made of the same texts is the caller's to know.
    bool Adopt(std::vector<Source> sources, TextOf textOf, Stored stored);

    // Whether Build made the index and none of its tables has changed since.
    bool Current() const;

    const std::vector<Source>& Sources() const;
    // The sources as results share them (FoundStrings::AddSources).
    const std::shared_ptr<const std::vector<Source>>& SharedSources() const { return mSources; }

    // The number of distinct wordings.
    std::size_t Count() const { return mHashes.size(); }
    // The number of the wording (as SourceWording::Of gives it), or -1 when no entry has it.
    std::int64_t Find(std::string_view wording) const;
    // The number of the wording of text (any source text, SourceWording::Of is applied), or -1.
    std::int64_t FindText(std::string_view text) const;
    // The entries having wording w, in the order of the sources and their entries.
    std::vector<Ref> Entries(std::size_t w) const;
    std::size_t EntryCount(std::size_t w) const { return mStarts[w + 1] - mStarts[w]; }
    // The wording w, read again from its first entry.
    std::string Wording(std::size_t w) const;
    // The text (textOf) of an entry.
    std::string_view TextOfEntry(Ref ref) const;

    std::size_t MemoryUse() const;

  private:
    Ref refOf(std::uint32_t entry) const;

    std::shared_ptr<const std::vector<Source>> mSources;
    TextOf mTextOf;
    // What was indexed: each source's entries and their version, held so that their address is
    // not taken by a new table while the index stands.
    std::vector<std::shared_ptr<TextTable>> mTables;
    std::vector<std::uint64_t> mVersions;
    // Source s's entries are numbered from mFirstEntry[s] on; one more at the end.
    std::vector<std::uint32_t> mFirstEntry;
    // Per wording, in ascending order of hash (wordings of one hash in the order first met): its
    // hash, and where its entries start in mEntries (one more at the end).
    std::vector<std::uint32_t> mHashes;
    std::vector<std::uint32_t> mStarts;
    // The entries of each wording in turn, by number.
    std::vector<std::uint32_t> mEntries;
};

}  // namespace verbarium
