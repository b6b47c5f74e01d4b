#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/model/FoldedIndex.h"
#include "platform/Dictionary.h"
#include "platform/Mutex.h"
#include "platform/TextTable.h"
#include "platform/Value.h"

namespace verbarium {

class FileItem;

// One string table: the key-to-text entries of one language and one context (the resource they come
// from) of one bundle. Keys ignore letter case, except in a table read tolerantly, whose keys are
// exact as the files spell them (see the readers); an entry, once present, keeps its first value.
//
// Threads: the const calls change no entry (a search or lookup on a table not prepared with
// PrepareKeySearch folds or compares what it needs for that call alone), so any number of them may
// run at once; the loads, merges and NoteSource may run with no other call on the table, that is
// only before the table is published in a catalogue snapshot (a table to change after that is
// copied first). PrepareKeySearch is const: it makes the key indexes aside, once, under a lock of
// its own, and lookups use them once they are whole, so it may run beside any reading.
class Translations : public Object {
  public:
    Translations(std::string langCode, std::string context);
    // A copy to change while the original stays published: its own entries (TextTable's copy), the
    // same sources; the indexes are made again when asked for.
    Translations(const Translations& other);
    Translations& operator=(const Translations&) = delete;
    ~Translations() override;

    // Reads one resource file and merges what it holds. The first six bytes choose the reader:
    // "NIBArc" (letter case ignored) is a binary archive form that is not read; otherwise a file of
    // the base-language folder (isNib) is a compiled interface, a "bplist" file a property-list
    // strings file, and anything else goes to the text reader. Errors of the file and of the
    // readers pass through; a property list that cannot be parsed merges nothing. With Tolerant the
    // readers read in their tolerant form (ReadStringsText, PlistReaders) and a property list that
    // cannot be parsed raises CustomException with the parser's reason.
    void LoadFromFile(const std::shared_ptr<FileItem>& file, bool isNib);

    // Merges entries into the table. The first table merged into an empty one becomes perKey
    // itself (not a copy; null leaves the table empty); later ones add their missing keys. A key
    // already present whose value differs beyond letter case raises InternalError ("Assertion
    // failed: Conflicting values for same key: <new> vs <kept>") after recording it in the
    // diagnostics log; the table keeps its value and everything merged before, and the entries
    // after that key are not merged. Null entries change nothing. With Tolerant a conflict raises
    // nothing: it is recorded with Debugging::LogError
    // ("Conflicting values for same key \"<key>\": <new> vs <kept>", with `from`, the file the
    // entries come from, when given), the table keeps its value, and the merge goes on.
    void AddFromTable(const std::shared_ptr<TextTable>& entries,
                      const std::shared_ptr<FileItem>& from = nullptr);
    // AddFromTable for the entries of a property list: keys and values as their texts.
    void AddFromDict(const std::shared_ptr<Dictionary>& entries,
                     const std::shared_ptr<FileItem>& from = nullptr);

    // The entries whose key (inKeys) or value (inValues) contains text, letter case ignored, as
    // pairs of key and value-as-string, in the table's key order, each entry once. An empty text is
    // found in every entry; both flags false finds nothing.
    std::vector<Pair> Find(std::string_view text, bool inKeys, bool inValues) const;
    // Find with a term already case-folded (Text::Fold), so a search over many tables folds it
    // once.
    std::vector<Pair> FindFolded(const std::string& foldedText, bool inKeys, bool inValues) const;
    // The positions in perKey (ascending) of the entries FindFolded finds, for a caller that builds
    // its own results from the entries.
    std::vector<std::size_t> MatchingEntries(const std::string& foldedText, bool inKeys,
                                             bool inValues) const;
    // Makes the key index that KeyMatch looks up, so that it is not made again for each call.
    // (Lookups take keys as written; the folded copy of the keys that a search of keys scans is
    // made by the first such search, and kept.)
    void PrepareKeySearch() const;

    // The position in perKey of the entry whose key is key, spelt exactly so: a key that differs
    // only in letter case is another string, even in a table that ignores letter case when it
    // merges (the entry it kept is found by its own spelling only).
    std::optional<std::size_t> KeyMatch(std::string_view key) const;

    // What a result shows of an entry, and what a lookup asks a table for. A gettext catalogue
    // keeps a message's context in its key, "msgctxt\x04msgid", and a Qt translation a repeated
    // source text's disambiguating comment, "comment\x04source"; neither separator is ever shown.
    struct ShownKey {
        // The row's context: the msgctxt of a gettext entry (empty when it has none), else the
        // table's name.
        std::string_view Context;
        // The row's key: the msgid, the Qt source text, or the key as stored.
        std::string_view Key;
    };
    // The context and key of the entry with key stored in the table named tableName, read from
    // file (the path a result names; see FileOf): a gettext file's, or one of the table named
    // Formats::kGettextContext that names no file (the source texts gettext files give), is a
    // gettext message. The views are into tableName and key.
    static ShownKey Shown(std::string_view tableName, std::string_view key, std::string_view file);
    // Whether file (a path or name) is a gettext catalogue, whose entries the table named
    // Formats::kGettextContext holds with their msgctxt in the key.
    static bool IsGettextFile(std::string_view file);
    // The key a gettext table stores for msgid in context msgctxt (empty for none).
    static std::string GettextKey(std::string_view msgctxt, std::string_view msgid);

    // The note of the entry at position entry (what its file says of it for translators); empty
    // when it has none.
    std::string_view NoteOf(std::size_t entry) const {
        return perKey ? perKey->NoteAt(entry) : std::string_view();
    }

    // Records that the entries from position firstEntry on were read from file (a path relative
    // to the bundle), so that a result can name it.
    void NoteSource(std::size_t firstEntry, std::string file);
    // The file the entry at position entry was read from; empty when none was noted.
    const Value& FileOf(std::size_t entry) const;
    // What NoteSource recorded: (first entry, file), ascending by first entry.
    const std::vector<std::pair<std::size_t, Value>>& Sources() const { return mSources; }

    std::string LangCode;
    // The entries, or null until the first dictionary is merged.
    std::shared_ptr<TextTable> perKey;
    std::string Context;
    // Reads what the strict readers reject, where that can be done, and keeps the first value of a
    // conflicting key instead of raising; see LoadFromFile and AddFromDict. Off by default.
    bool Tolerant = false;

  private:
    // Ascending by first entry; a table is usually read from one file.
    std::vector<std::pair<std::size_t, Value>> mSources;

    // The folded copy of the keys that a search of keys alone scans, made by the first one. Held
    // apart so that a table never searched on its own (the registry's term search has its own
    // copy) carries only a pointer. Made once, under mPrepareMutex; mIndex points at mIndexMade
    // once it is whole.
    mutable Mutex mPrepareMutex;
    mutable std::unique_ptr<FoldedIndex> mIndexMade VERBARIUM_GUARDED_BY(mPrepareMutex);
    mutable std::atomic<const FoldedIndex*> mIndex = nullptr;
    // The folded copy of the keys, made first when there is none.
    const FoldedIndex* foldedKeys() const;
    // Forgets the indexes before a write.
    void dropIndex();
};

}  // namespace verbarium
