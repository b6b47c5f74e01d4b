#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/model/FoundStrings.h"
#include "catalogue/model/SkippedFile.h"
#include "catalogue/sources/SourceTree.h"
#include "platform/Dictionary.h"
#include "platform/FileItem.h"
#include "platform/TextTable.h"
#include "platform/Value.h"
#include "support/Tuple.h"

namespace verbarium {

class Translations;
struct LanguageFilter;

// The catalogue of one bundle: every string table of its "Contents/Resources", indexed by language
// code and context. Filled once by LoadAllTranslations, then only read.
//
// Threads: the const calls write nothing, so any number of them may run at once, also with reads
// of the public members. The loads and AddTable may run with no other call on the catalogue or its
// tables, that is only before the catalogue is published in a snapshot; to change a published
// catalogue, change CopyForChange's copy and publish that.
class AppTranslations : public Object {
  public:
    // Records the bundle and builds the empty indexes; reads nothing. The catalogue is named after
    // the bundle, without its extension.
    explicit AppTranslations(std::shared_ptr<FileItem> bundle);
    // A catalogue of another source (a text domain, a set of translation files) named name, whose
    // files lie in or below location; filled with AddTable.
    AppTranslations(std::string name, std::shared_ptr<FileItem> location);

    // A copy to change while this one stays published: its own lists of languages and tables,
    // sharing every table until the copy first writes it (the copy then writes a copy of it).
    std::shared_ptr<AppTranslations> CopyForChange() const;

    // Merges entries into the table of language code (as the catalogue files it: normalised by
    // the caller, LanguageCodes::Normalise) and context, as reading file into it would
    // (Translations::AddFromTable, with this catalogue's Tolerant), and notes file on the entries
    // it added.
    void AddTable(const std::string& code, const std::string& context,
                  const std::shared_ptr<TextTable>& entries, const std::shared_ptr<FileItem>& file);

    // Reads every language folder and localization table of the bundle (BundleLayout::ResourcesOf),
    // the String Catalogs of one target of a source tree (FromSourceTree), or every String Catalog
    // of a source tree (ImportedPath::Classify). baseLang is the code
    // the base-language folder stands for ("en" when empty). Where files give one key of one
    // table, the platform's loader decides: a language folder's plural dictionary (.stringsdict)
    // over its strings file, and both over the base-language folder's (its plural dictionary, then
    // its strings file); a file read later only adds the keys its table lacks (a conflict with
    // another rank is logged in the tolerant mode; two strings files of one table conflict as
    // Translations::AddFromTable says). The base-language folder's compiled interfaces are read
    // first, as the folders are listed, and conflict so with the strings files. Any error of
    // a file ends the load and travels to the caller; its Where names the file. With Tolerant, a
    // file (a strings file, a compiled interface, a localization table) that raises is skipped
    // instead: recorded with Debugging::LogError (the reason and the file) and in Skipped, and the
    // load goes on with the next file. Only a broken invariant (FatalException) still ends the
    // load.
    void LoadAllTranslations(std::string baseLang);

    // Makes the tables of one name in all languages share their notes' text, each distinct note
    // held once (TextTable::ShareNotes); done by LoadAllTranslations. Tables still shared with the
    // catalogue this one was copied from are left alone.
    void ShareNotes();

    // Appends to results a (language, context, key, value, application, file, note) tuple for each
    // string of a language that passes filter whose key (inKeys) or value (inValues, only in
    // language lang) contains text, letter case ignored. lang: empty for every language, else only
    // that one; context: empty for every table, else only that one.
    void Find(const std::string& lang, const std::string& context, const std::string& text,
              bool inKeys, bool inValues, std::vector<Tuple>& results,
              const LanguageFilter& filter) const;
    // The same, adding references to found. When *stop (if given) turns true, the tables not
    // visited yet are left out and found is marked stopped.
    void Find(const std::string& lang, const std::string& context, const std::string& text,
              bool inKeys, bool inValues, FoundStrings& found, const LanguageFilter& filter,
              const std::atomic<bool>* stop = nullptr) const;

    // Appends to tables the tables of the languages that pass filter, whose key indexes
    // (Translations::PrepareKeySearch) the caller makes, on several threads at once if it likes.
    void KeyTables(const LanguageFilter& filter,
                   std::vector<std::shared_ptr<Translations>>& tables) const;
    // Indexes the language and context lists, for a catalogue about to be published: from then on
    // they are only read.
    void IndexLists();

    // Appends to results, for each language that passes filter, the entry of the table named
    // context (every table when empty) whose stored key is key, spelt exactly so
    // (Translations::KeyMatch).
    void FindKey(const std::string& context, const Value& key, std::vector<Tuple>& results,
                 const LanguageFilter& filter) const;

    // The (language, context, key, value, application, file, note) tuple for entry k of table,
    // filed under code and context x; its context and key as a
    // row shows them (Translations::Shown).
    Tuple ResultRow(const Value& code, const Value& x, const Translations& table,
                    std::size_t k) const;

    // Reads one language folder; called on its own, it reads its files at the end, in the order
    // LoadAllTranslations gives.
    void LoadLproj(const std::shared_ptr<FileItem>& folder, const std::string& baseLang);
    void LoadLoctable(const std::shared_ptr<FileItem>& file, const std::string& baseLang);

    // The archive inside a compiled interface saved as a folder: its "keyedobjects.nib", else the
    // highest-numbered "keyedobjects-N.nib"; nullptr when it holds neither as a file.
    static std::shared_ptr<FileItem> NibFolderArchive(const FileItem& folder);

    std::string AppName;
    // AppName as results carry it.
    Value AppNameValue;
    std::shared_ptr<FileItem> AppLocation;
    // language code -> (context -> Translations); keys ignore letter case.
    std::shared_ptr<Dictionary> perLang;
    // language name -> language code ("German" -> "de").
    std::shared_ptr<Dictionary> transCodes;
    // Set before loading; passed on to every table (Translations::Tolerant).
    bool Tolerant = false;
    // Set before loading a catalogue of a source tree: the target whose String Catalogs it reads
    // (AppLocation is the target's project).
    std::shared_ptr<const SourceTree::Target> FromSourceTree;
    // When set, called after each localization table and each file of a language folder while
    // loading, so that a front end can keep its window painted during a long load.
    std::function<void()> Working;
    // The files a tolerant load went past, in the order met.
    std::vector<SkippedFile> Skipped;

    // Whether a table of this catalogue may hold key, spelt exactly so: false when none does, so
    // that a lookup over thousands of catalogues visits the tables of those that may. The keys
    // are hashed at the first question (or PrepareKeyLookups), once: the catalogues asked are
    // those of a published snapshot, which nothing changes (a change goes to a copy, which
    // hashes its own keys).
    bool MayHoldKey(std::string_view key) const;
    void PrepareKeyLookups() const;

    // A file of one language not read yet (see TranslatedApps::LoadOnly).
    struct PendingFile {
        std::string Lang;
        std::shared_ptr<FileItem> File;
    };
    std::vector<PendingFile> Pending;

  private:
    // A language folder's file, read once the folders are all listed, into the table of Code and
    // Context; files of a lower rank are read first and give the value of a key they share.
    struct Deferred {
        enum Rank { PluralDictionary, StringsFile, BasePluralDictionary, BaseStringsFile };
        std::shared_ptr<FileItem> File;
        std::string Code;
        std::string Context;
        Rank Order = StringsFile;
    };
    void loadResources(const std::string& baseLang);
    void loadSourceTree(const std::vector<std::shared_ptr<FileItem>>& catalogs);
    void readDeferred();
    // Merges the entries table lacks (Tolerant: through AddFromTable, which logs conflicts).
    void fillIn(Translations& table, const std::shared_ptr<TextTable>& entries,
                const std::shared_ptr<FileItem>& file);
    std::vector<Deferred> mDeferred;
    bool mDeferring = false;

    std::shared_ptr<Dictionary> tablesFor(const std::string& code);
    // The table of context in tables (of language code), made when missing; a table still shared
    // with the catalogue this one was copied from is copied first.
    std::shared_ptr<Translations> tableFor(Dictionary& tables, const std::string& code,
                                           const std::string& context);
    // The hashes of every key of every table, sorted, each once; made when first asked for. A
    // copy of the catalogue starts without them.
    class KeyHashes {
      public:
        KeyHashes() = default;
        KeyHashes(const KeyHashes&) {}
        KeyHashes& operator=(const KeyHashes&);
        const std::vector<std::uint64_t>& Of(const AppTranslations& catalogue) const;

      private:
        mutable std::mutex mMutex;
        mutable std::shared_ptr<const std::vector<std::uint64_t>> mHashes;
    };
    KeyHashes mKeyHashes;
    // The tables CopyForChange shared with the original, not written yet.
    std::vector<const Translations*> mShared;
    // Runs read, which reads file. An error names the file in its Where; in tolerant mode it is
    // recorded as a skipped file instead of travelling on, unless it is a FatalException.
    void readOrSkip(const std::shared_ptr<FileItem>& file, const std::function<void()>& read);
    void skip(const std::shared_ptr<FileItem>& file, const std::string& reason);
    // Reads file into table with read, and notes the file on the entries it added.
    void readInto(Translations& table, const std::shared_ptr<FileItem>& file,
                  const std::function<void()>& read);
    static std::size_t entryCount(const Translations& table);
    // Notes file on the entries table gained beyond the first `before` (nothing for a null file).
    void noteFile(Translations& table, std::size_t before,
                  const std::shared_ptr<FileItem>& file) const;
    // The path of file relative to the bundle.
    std::string relativePath(const FileItem& file) const;
    // Calls visit (code, context, table, the value holding the table) for each table of a language
    // that passes filter and equals lang (when given), named context (when given), in the
    // catalogue's order.
    void forEachTable(const std::string& lang, const std::string& context,
                      const LanguageFilter& filter,
                      const std::function<void(const Value&, const Value&, const Translations&,
                                               const Value&)>& visit) const;
};

}  // namespace verbarium
