/*
 * Builds a two-level map, language code to table name to Translations, from an application's
 * resources or a source tree, and searches it. Loading finds its tables through tablesFor and
 * tableFor, which make what is absent and replace a table shared with another catalogue before it
 * is written. Strings files and plural dictionaries are queued first and read by rank; loctables
 * and interface archives are merged as they are met. Searches walk the map through forEachTable.
 * The key hashes are built from the tables at first use and then kept, so loading has to be
 * finished before the first key lookup.
 */
#include "catalogue/model/AppTranslations.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "catalogue/formats/Formats.h"
#include "catalogue/formats/ValueCasts.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/language/LanguageFilter.h"
#include "catalogue/model/Translations.h"
#include "catalogue/sources/BundleLayout.h"
#include "catalogue/sources/ImportedPath.h"
#include "persistence/CoreFoundation.h"
#include "platform/Exceptions.h"
#include "platform/KeyIndex.h"
#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/Helpers.h"

namespace verbarium {

namespace {

// Records the file being read on an error that leaves a reader, so a report can name it.
template <class F>
void readingFile(const std::shared_ptr<FileItem>& file, F&& read) {
    // A place already recorded closer to the error is kept. The bare throw passes on the same
    // exception object with its own type, which readOrSkip's handlers need to tell a fatal error
    // or a syntax error from the rest.
    try {
        read();
    } catch (RuntimeException& e) {
        if (e.Where.empty())
            e.Where = file->NativePath();
        throw;
    }
}

}  // namespace

AppTranslations::AppTranslations(std::shared_ptr<FileItem> bundle)
    : AppLocation(std::move(bundle)),
      perLang(std::make_shared<Dictionary>()),
      transCodes(std::make_shared<Dictionary>()) {
    AppName = Files::NameWithoutExtension(AppLocation->Name());
    AppNameValue = Value(AppName);
    // LoadLproj looks folder names up in this map before it normalises them, so that
    // "German.lproj" is filed under "de".
    for (const auto& [name, code] : LanguageCodes::LegacyNames())
        transCodes->SetValue(std::string(name), std::string(code));
}

AppTranslations::AppTranslations(std::string name, std::shared_ptr<FileItem> location)
    : AppTranslations(std::move(location)) {
    // The constructor called first has set both members from the bundle's name. They must change
    // together, because result rows carry AppNameValue and not AppName.
    AppName = std::move(name);
    AppNameValue = Value(AppName);
}

// Merges entries into the table for code and context, making the table if needed. The count is
// taken before the merge, so that noteFile can tell which entries came from file.
void AppTranslations::AddTable(const std::string& code, const std::string& context,
                               const std::shared_ptr<TextTable>& entries,
                               const std::shared_ptr<FileItem>& file) {
    auto tables = tablesFor(code);
    auto table = tableFor(*tables, code, context);
    const std::size_t before = entryCount(*table);
    table->AddFromTable(entries, file);
    noteFile(*table, before, file);
}

// A table that has not taken any entries may have no perKey yet; it counts as empty.
std::size_t AppTranslations::entryCount(const Translations& table) {
    return table.perKey ? table.perKey->Count() : 0;
}

// Credits file with the entries from position before onwards: a table that grew from 10 entries to
// 14 notes the file at position 10. A file that added nothing, or a null file, leaves no note.
void AppTranslations::noteFile(Translations& table, std::size_t before,
                               const std::shared_ptr<FileItem>& file) const {
    if (file && entryCount(table) > before)
        table.NoteSource(before, relativePath(*file));
}

void AppTranslations::LoadAllTranslations(std::string baseLang) {
    if (baseLang.empty())
        baseLang = "en";
    // A source tree given explicitly goes before whatever kind of place AppLocation is. Only the
    // resources branch uses baseLang, as the language that "Base" folders stand for.
    if (FromSourceTree) {
        loadSourceTree(SourceTree::Catalogs(*FromSourceTree));
    } else if (ImportedPath::Classify(*AppLocation).What == ImportedPath::Kind::SourceTree) {
        loadSourceTree(BundleLayout::SourceCatalogues(AppLocation));
    } else {
        loadResources(baseLang);
    }
    // The tables are only read from now on: give back the room their growth left. The language
    // and context lists keep their indexes, which lookups use once the catalogue is published.
    for (std::size_t i = 0; i < perLang->Count(); ++i) {
        const auto tables = perLang->ValueAt(i).AsDictionary();
        for (std::size_t j = 0; j < tables->Count(); ++j) {
            const auto table = tables->ValueAt(j).ObjectAs<Translations>();
            if (table && table->perKey)
                table->perKey->Compact();
        }
    }
    ShareNotes();
}

// Groups the tables by context, across all languages, and hands each group to
// TextTable::ShareNotes. The raw pointers in byContext are good only while perLang holds the
// tables, which it does for the whole call.
void AppTranslations::ShareNotes() {
    // The files of one table name in every language carry the same comments.
    std::map<std::string, std::vector<TextTable*>> byContext;
    for (std::size_t i = 0; i < perLang->Count(); ++i) {
        const Dictionary* tables = perLang->ValueAt(i).PeekDictionary();
        if (!tables)
            continue;
        for (std::size_t j = 0; j < tables->Count(); ++j) {
            const auto* table = tables->ValueAt(j).PeekObject<Translations>();
            // A table still listed in mShared is also held by the catalogue this one was copied
            // from, so it is left out: sharing notes works on the table itself.
            if (table && table->perKey && table->perKey->HasNotes() &&
                std::find(mShared.begin(), mShared.end(), table) == mShared.end())
                byContext[table->Context].push_back(table->perKey.get());
        }
    }
    for (const auto& [context, tables] : byContext)
        TextTable::ShareNotes(tables);
}

void AppTranslations::loadResources(const std::string& baseLang) {
    auto resources = BundleLayout::ResourcesOf(AppLocation);
    if (!resources)
        return;
    // The language folders' files are read once all are listed, in the order that decides which
    // file gives a key several give (LoadAllTranslations).
    mDeferring = true;
    // Children are numbered from 1, so the last one is count itself.
    const std::int64_t count = resources->Count();
    for (std::int64_t i = 1; i <= count; ++i) {
        auto item = resources->Child(i);
        if (!item)
            continue;
        const std::string name = item->Name();
        const bool lproj = StringUtils::EndsIn(name, ".lproj");
        if (!lproj && !StringUtils::EndsIn(name, ".loctable"))
            continue;
        if (lproj) {
            LoadLproj(item, baseLang);
        } else {
            LoadLoctable(item, baseLang);
            if (Working)
                Working();
        }
    }
    mDeferring = false;
    readDeferred();
}

// Reads the catalogues in the order given. One file may hold tables for several languages and
// contexts, and each is merged by itself under its normalised code. In a tolerant load a file that
// fails is listed as skipped and the loop goes on with the next.
void AppTranslations::loadSourceTree(const std::vector<std::shared_ptr<FileItem>>& catalogs) {
    for (const auto& file : catalogs) {
        readOrSkip(file, [&] {
            for (const Formats::Table& t : Formats::ReadFile(file, Tolerant)) {
                const std::string code = LanguageCodes::Normalise(t.Lang);
                fillIn(*tableFor(*tablesFor(code), code, t.Context), t.Entries, file);
            }
        });
        if (Working)
            Working();
    }
}

// Merges entries into table by one of two ways: AddFromTable for a tolerant load or a table
// without perKey, otherwise entry by entry. Either way the file is noted for what the table
// gained.
void AppTranslations::fillIn(Translations& table, const std::shared_ptr<TextTable>& entries,
                             const std::shared_ptr<FileItem>& file) {
    const std::size_t before = entryCount(table);
    if (Tolerant || !table.perKey) {
        // Keeps the value there and logs the conflict.
        table.AddFromTable(entries, file);
    } else if (entries != table.perKey) {
        // The pointer test before this loop keeps a table from being added to itself while its
        // entries are being walked.
        for (std::size_t i = 0; i < entries->Count(); ++i)
            table.perKey->AddFrom(*entries, i);
    }
    noteFile(table, before, file);
}

void AppTranslations::readDeferred() {
    // Swapped out rather than copied, so that the queue is already empty for the next folder while
    // these files are read.
    std::vector<Deferred> files;
    files.swap(mDeferred);
    // The tables the folders' listing did not make yet, in the order met.
    for (const Deferred& d : files)
        tableFor(*tablesFor(d.Code), d.Code, d.Context);
    // The sort must be stable: files of equal rank keep the order in which they were listed, and
    // that order matters when two of them give the same key.
    std::stable_sort(files.begin(), files.end(),
                     [](const Deferred& a, const Deferred& b) { return a.Order < b.Order; });
    // The entries each table took from its language's plural dictionaries (first and end
    // position), which its strings files leave alone.
    std::map<const Translations*, std::pair<std::size_t, std::size_t>> plural;
    for (const Deferred& d : files) {
        // The loop above has already replaced shared tables by own copies, so this call returns
        // the same table for every file of one code and context. That is why the table's address
        // can serve as the key in plural.
        auto table = tableFor(*tablesFor(d.Code), d.Code, d.Context);
        if (d.Order == Deferred::StringsFile) {
            // Named plainly, not as a structured binding: the reader below captures them.
            const std::pair<std::size_t, std::size_t> taken =
                plural.count(table.get()) != 0 ? plural[table.get()]
                                               : std::pair<std::size_t, std::size_t>{0, 0};
            const std::size_t first = taken.first;
            const std::size_t end = taken.second;
            readInto(*table, d.File, [&] {
                // An empty range means that no plural dictionary gave this table entries, so the
                // file can be loaded straight into it. Otherwise it is read into a table of its
                // own and sifted first.
                if (first == end) {
                    table->LoadFromFile(d.File, false);
                    return;
                }
                Translations read(d.Code, d.Context);
                read.Tolerant = Tolerant;
                read.LoadFromFile(d.File, false);
                if (!read.perKey)
                    return;
                // The sifted table takes over the key case of the one read; with letter case
                // ignored, exact keys such as "Open" and "open" would fall together here.
                auto rest = std::make_shared<TextTable>(read.perKey->ExactKeys()
                                                            ? TextTable::KeyCase::Exact
                                                            : TextTable::KeyCase::Ignored);
                for (std::size_t i = 0; i < read.perKey->Count(); ++i) {
                    const std::string_view key = read.perKey->KeyAt(i);
                    // With 5 entries in the table before a plural dictionary added 3, the range is
                    // 5 to 8. A key found at position 6 is dropped, because the plural form holds;
                    // a key found at 2, or not found, goes on to AddFromTable.
                    const auto at = table->perKey->IndexOf(key);
                    if (!at || *at < first || *at >= end)
                        rest->AddFrom(*read.perKey, i);
                }
                table->AddFromTable(rest, d.File);
            });
        } else {
            const std::size_t before = entryCount(*table);
            // The file is read completely into entries before fillIn touches the table, so a file
            // that fails halfway in a tolerant load leaves nothing of itself in it.
            readOrSkip(d.File, [&] {
                std::shared_ptr<TextTable> entries;
                if (Formats::ForFile(d.File->Name())) {
                    entries = Formats::ReadFile(d.File, Tolerant).front().Entries;
                } else {
                    Translations read(d.Code, d.Context);
                    read.Tolerant = Tolerant;
                    read.LoadFromFile(d.File, false);
                    entries = read.perKey;
                }
                if (entries)
                    fillIn(*table, entries, d.File);
            });
            if (d.Order == Deferred::PluralDictionary) {
                // A second plural dictionary for the same table keeps the first start and only
                // moves the end: entries 0 to 4 and then 4 to 6 become 0 to 6. The sort puts files
                // of this rank side by side, so no other file's entries fall between them.
                // Dictionaries of a "Base" folder are not recorded, so they hold back no strings
                // file.
                const auto [at, added] = plural.try_emplace(table.get(), before, before);
                at->second.second = entryCount(*table);
            }
        }
        if (Working)
            Working();
    }
}

// A compiled interface saved as a folder keeps its archive inside: "keyedobjects.nib", or only
// variants such as "keyedobjects-101300.nib", of which the highest-numbered is the newest.
std::shared_ptr<FileItem> AppTranslations::NibFolderArchive(const FileItem& folder) {
    // The plain name wins over any numbered variant, and a folder under that name does not count.
    // The result is null when nothing fits, which LoadLproj takes as a reason to pass over the
    // interface.
    auto plain = folder.Child("keyedobjects.nib");
    if (plain->Exists() && !plain->IsFolder())
        return plain;
    std::shared_ptr<FileItem> best;
    long bestNumber = -1;
    for (std::int64_t i = 1; i <= folder.Count(); ++i) {
        auto child = folder.Child(i);
        const std::string name = child->Name();
        const std::string prefix = "keyedobjects-";
        // The length test asks for at least one character between the prefix and ".nib", so
        // "keyedobjects-.nib" is passed over and the substr below cannot run below zero.
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            !StringUtils::EndsIn(name, ".nib") || child->IsFolder()) {
            continue;
        }
        // "keyedobjects-101300.nib" has 23 characters; less 13 for the prefix and 4 for ".nib",
        // the 6 digits "101300" remain.
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.empty() ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const long number = std::strtol(digits.c_str(), nullptr, 10);
        // Compared as numbers, since as text "90000" would come after "101300". The start value of
        // -1 lets a variant numbered 0 be chosen, and of two equal numbers the first listed stays.
        if (number > bestNumber) {
            bestNumber = number;
            best = child;
        }
    }
    return best;
}

// Returns the tables of a language, adding an empty list under code when there is none. Callers
// put their tables into the returned dictionary, which is how these reach the catalogue.
std::shared_ptr<Dictionary> AppTranslations::tablesFor(const std::string& code) {
    if (const Value* found = perLang->Find(code))
        return found->AsDictionary();
    auto tables = std::make_shared<Dictionary>();
    perLang->SetValue(code, tables);
    return tables;
}

// Makes a catalogue that can be changed while this one stays as it is. Both dictionary levels are
// copied, but the Translations are still shared and only listed in mShared; tableFor copies one of
// them when it is first asked for. A change to one table therefore costs a copy of that table and
// not of all.
std::shared_ptr<AppTranslations> AppTranslations::CopyForChange() const {
    auto copy = std::make_shared<AppTranslations>(*this);
    copy->Working = nullptr;
    copy->perLang = std::make_shared<Dictionary>(*perLang);
    for (std::size_t i = 0; i < copy->perLang->Count(); ++i) {
        const auto tables = copy->perLang->ValueAt(i).AsDictionary();
        if (!tables)
            continue;
        auto own = std::make_shared<Dictionary>(*tables);
        for (std::size_t j = 0; j < own->Count(); ++j) {
            if (const auto* table = own->ValueAt(j).PeekObject<Translations>())
                copy->mShared.push_back(table);
        }
        copy->perLang->SetValue(copy->perLang->KeyAt(i), own);
    }
    return copy;
}

// Returns the table for context, ready to be written, making it if it is absent. All writing has
// to go through here: a table taken straight from the dictionary may still be shared with another
// catalogue, which would then see the change.
std::shared_ptr<Translations> AppTranslations::tableFor(Dictionary& tables, const std::string& code,
                                                        const std::string& context) {
    if (const Value* found = tables.Find(context)) {
        auto table = found->ObjectAs<Translations>();
        const auto shared = std::find(mShared.begin(), mShared.end(), table.get());
        if (shared == mShared.end())
            return table;
        // The table is struck off the list before its copy takes its place, so the next call finds
        // an own table and returns it without copying again.
        mShared.erase(shared);
        auto own = std::make_shared<Translations>(*table);
        // The key is taken from the dictionary and not from context, so that the table keeps the
        // spelling it was first filed under when the two differ in letter case.
        const Value key = tables.KeyAt(*tables.IndexOf(context));
        tables.SetValue(key, own);
        return own;
    }
    auto table = std::make_shared<Translations>(code, context);
    table->Tolerant = Tolerant;
    tables.SetValue(context, table);
    return table;
}

// Runs read with the file named on any error. A strict load lets the error through to the caller;
// a tolerant one logs it, adds the file to Skipped and returns normally, so a caller that must
// know whether read finished has to keep a flag of its own, as LoadLoctable does.
void AppTranslations::readOrSkip(const std::shared_ptr<FileItem>& file,
                                 const std::function<void()>& read) {
    if (!Tolerant) {
        readingFile(file, read);
        return;
    }
    try {
        readingFile(file, read);
    } catch (const FatalException&) {
        throw;
    } catch (const RuntimeException& e) {
        skip(file, e.Message().empty() ? e.TypeName() : e.Message());
        // A syntax error says where: the list of skipped files shows it.
        if (const auto* custom = dynamic_cast<const CustomException*>(&e)) {
            // The skip call just above has appended the entry for this file, so the last one is
            // the one to complete.
            Skipped.back().Line = custom->Line;
            Skipped.back().Column = custom->Column;
        }
    }
}

// In a tolerant load the noting also runs after a failed read, so entries that got into the table
// before the error still name their file.
void AppTranslations::readInto(Translations& table, const std::shared_ptr<FileItem>& file,
                               const std::function<void()>& read) {
    const std::size_t before = entryCount(table);
    readOrSkip(file, read);
    noteFile(table, before, file);
}

std::string AppTranslations::relativePath(const FileItem& file) const {
    const std::string path = file.NativePath();
    // The slash at the end keeps a neighbour from matching: with "/Apps/A.app/" as root,
    // "/Apps/A.app/Contents/x" becomes "Contents/x", while "/Apps/A.app2/x" keeps its full path.
    const std::string root = AppLocation->NativePath() + "/";
    return path.starts_with(root) ? path.substr(root.size()) : path;
}

void AppTranslations::skip(const std::shared_ptr<FileItem>& file, const std::string& reason) {
    Debugging::LogError(reason, file, false, nullptr);
    Skipped.push_back({file->NativePath(), reason, AppLocation->NativePath()});
}

// Queues the strings files and plural dictionaries of one language folder and reads the interfaces
// of a "Base" folder at once. Called outside loadResources, it also reads the queue before it
// returns.
void AppTranslations::LoadLproj(const std::shared_ptr<FileItem>& folder,
                                const std::string& baseLang) {
    const std::string name = Files::NameWithoutExtension(folder->Name());
    // A folder whose name is no language code holds no language.
    if (!LanguageCodes::IsCode(name))
        return;
    const bool isBase = Text::Equals(name, "Base");
    std::string code = isBase ? baseLang : name;
    // Lookup gives the name back when it is no legacy name, so "German" becomes "de", while
    // "pt-BR" passes through and is then normalised to "pt_BR".
    code = LanguageCodes::Normalise(transCodes->Lookup(code, code).StringValue());
    // Made before any file is looked at, so a folder without usable files still lists its language
    // in perLang. LanguageFilter sees such a language as present.
    auto tables = tablesFor(code);

    const std::int64_t count = folder->Count();
    for (std::int64_t i = 1; i <= count; ++i) {
        auto item = folder->Child(i);
        if (!item)
            continue;
        const std::string itemName = item->Name();
        const bool strings = StringUtils::EndsIn(itemName, ".strings");
        const bool dictionary = StringUtils::EndsIn(itemName, ".stringsdict");
        if ((strings || dictionary) && !item->IsFolder()) {
            // Read once the folders are all listed, in the order of their rank; the strings
            // files' tables are made now, in the folder's order.
            const std::string context = Files::NameWithoutExtension(itemName);
            Deferred::Rank order = Deferred::StringsFile;
            if (dictionary)
                order = isBase ? Deferred::BasePluralDictionary : Deferred::PluralDictionary;
            else if (isBase)
                order = Deferred::BaseStringsFile;
            else
                tableFor(*tables, code, context);
            mDeferred.push_back({item, code, context, order});
            continue;
        }
        // Interfaces are taken from "Base" folders only. They are read now, even while other files
        // are being queued, so their entries are in the table before any queued file is read.
        if (!isBase || !StringUtils::EndsIn(itemName, ".nib"))
            continue;
        std::shared_ptr<FileItem> source = item;
        if (item->IsFolder()) {
            // A compiled interface folder holds its archive.
            source = NibFolderArchive(*item);
            if (!source)
                continue;
        }
        // "MainMenu.nib" and a "MainMenu.strings" of the base language share the context
        // "MainMenu", so both fill one table.
        const std::string context = Files::NameWithoutExtension(itemName);
        auto table = tableFor(*tables, code, context);
        readInto(*table, source, [&] { table->LoadFromFile(source, true); });
    }
    if (!mDeferring)
        readDeferred();
}

void AppTranslations::LoadLoctable(const std::shared_ptr<FileItem>& file,
                                   const std::string& /*baseLang*/) {
    // A file far larger than any table is refused before it is read, as every reader does.
    bool withinCap = false;
    // readOrSkip swallows the error of a tolerant load, so the flag is what tells that the size
    // check passed. In a strict load the error leaves this method instead.
    readOrSkip(file, [&] {
        Formats::CheckSize(file);
        withinCap = true;
    });
    if (!withinCap)
        return;
    auto list = CoreFoundation::NewCFPropertyList(file);
    if (!list) {
        if (Tolerant) {
            skip(file, "Can't open");
        } else {
            // A strict load only logs a file that gives no property list; it neither throws nor
            // adds the file to Skipped.
            Debugging::LogError("Can't open", file, false, nullptr);
        }
        return;
    }
    // The extension stays in the context, unlike that of a strings file, so "Localizable.loctable"
    // and "Localizable.strings" fill separate tables.
    const std::string context = file->Name();
    readOrSkip(file, [&] {
        // A tolerant load keeps keys that differ only in letter case apart, as the table does.
        auto root = DictionaryOrCastError(
            Tolerant ? CoreFoundation::PlistToValue(list->Reference(), Dictionary::KeyCase::Exact)
                     : list->VariantValue(),
            "root");
        auto provenance =
            DictionaryOrCastError(root->Value("LocProvenance"), "\"LocProvenance\" entry");
        // A tolerant load checks every language before it merges any, so that a table it skips
        // leaves nothing behind.
        std::vector<std::pair<std::string, std::shared_ptr<Dictionary>>> checked;
        auto merge = [&](const std::string& c, const std::shared_ptr<Dictionary>& strings) {
            AddTable(c, context, TextTable::FromDictionary(*strings), file);
        };
        for (const Value& key : provenance->Keys()) {
            const std::string name = key.StringValue();
            if (Text::Equals(name, "none"))
                continue;
            // The entry is looked up by the name as written and filed under the normalised code:
            // "pt-BR" is read from the root under that name and merged into "pt_BR".
            const std::string c = LanguageCodes::Normalise(name, false);
            auto strings = DictionaryOrCastError(root->Value(name), "\"" + name + "\" entry");
            if (Tolerant) {
                checked.emplace_back(c, strings);
            } else {
                merge(c, strings);
            }
        }
        for (const auto& [c, strings] : checked)
            merge(c, strings);
    });
}

// Collects the matches as table and entry positions first and turns them into rows at the end. The
// rows are appended; whatever results held before stays.
void AppTranslations::Find(const std::string& lang, const std::string& context,
                           const std::string& text, bool inKeys, bool inValues,
                           std::vector<Tuple>& results, const LanguageFilter& filter) const {
    FoundStrings found;
    Find(lang, context, text, inKeys, inValues, found, filter);
    results.reserve(results.size() + found.Count());
    for (std::size_t i = 0; i < found.Count(); ++i)
        results.push_back(found.Row(i));
}

void AppTranslations::Find(const std::string& lang, const std::string& context,
                           const std::string& text, bool inKeys, bool inValues, FoundStrings& found,
                           const LanguageFilter& filter, const std::atomic<bool>* stop) const {
    const std::string folded = Text::Fold(text);
    forEachTable(
        lang, context, filter,
        [&](const Value& code, const Value& x, const Translations& table, const Value& held) {
            // forEachTable has no way to break off, so after a stop each remaining visit returns
            // here at once. The flag is looked at between tables, not within one.
            if (found.Stopped())
                return;
            if (stop && stop->load(std::memory_order_relaxed)) {
                found.MarkStopped();
                return;
            }
            // With an empty lang the walk covers every language the filter admits, but no real
            // code equals it, so only keys are searched. Values are matched just in the language
            // that was asked for.
            const bool searchValues = inValues && Text::Equals(code.StringRef(), lang);
            const std::vector<std::size_t> matches =
                table.MatchingEntries(folded, inKeys, searchValues);
            if (matches.empty())
                return;
            // A source is added only for a table with matches, and once for all of them; each
            // match then costs no more than the source number and its position.
            const std::uint32_t s =
                found.AddSource({code, x.IsString() ? x : Value(x.StringValue()),
                                 held.ObjectAs<Translations>(), AppNameValue});
            for (std::size_t k : matches)
                found.Add(s, k);
        });
}

// Gives at most one row for each table, in the order of the walk. The empty language means every
// language the filter admits.
void AppTranslations::FindKey(const std::string& context, const Value& key,
                              std::vector<Tuple>& results, const LanguageFilter& filter) const {
    // The key's text once, not once for every table visited.
    const std::string text = key.StringValue();
    forEachTable("", context, filter,
                 [&](const Value& code, const Value& x, const Translations& table, const Value&) {
                     if (const auto k = table.KeyMatch(text))
                         results.push_back(ResultRow(code, x, table, *k));
                 });
}

// Takes nothing from the other side and drops the hashes kept here, since they describe the tables
// from before the assignment; the next call of Of builds them anew.
AppTranslations::KeyHashes& AppTranslations::KeyHashes::operator=(const KeyHashes&) {
    std::lock_guard lock(mMutex);
    mHashes = nullptr;
    return *this;
}

const std::vector<std::uint64_t>& AppTranslations::KeyHashes::Of(
    const AppTranslations& catalogue) const {
    // The lock is held through the whole build, so threads that ask at the same time wait for one
    // result. The reference returned is used after the lock is gone and must not outlast an
    // assignment, which clears mHashes.
    std::lock_guard lock(mMutex);
    if (!mHashes) {
        std::size_t entries = 0;
        catalogue.forEachTable(
            "", "", {}, [&](const Value&, const Value&, const Translations& table, const Value&) {
                entries += table.perKey->Count();
            });
        // A key is in many tables (one per language): each hash is kept once through an
        // open-addressed set at most half full, then the few left are sorted.
        std::size_t slots = 16;
        // The size stays a power of two, which the mask in the probe below relies on: 100 entries
        // ask for 200 slots and get 256. A catalogue without entries keeps the 16 and ends with an
        // empty list.
        while (slots < 2 * entries)
            slots *= 2;
        std::vector<std::uint64_t> set(slots, 0);
        auto hashes = std::make_shared<std::vector<std::uint64_t>>();
        catalogue.forEachTable(
            "", "", {}, [&](const Value&, const Value&, const Translations& table, const Value&) {
                const TextTable& keys = *table.perKey;
                for (std::size_t k = 0; k < keys.Count(); ++k) {
                    // 0 marks a free slot; the one key hashed to it is filed under 1.
                    const std::uint64_t h =
                        std::max<std::uint64_t>(KeyHash::Bytes(keys.KeyAt(k)), 1);
                    // Probes slot by slot and wraps at the end: with 16 slots, hash 31 starts at
                    // 15 and goes on at 0. The loop ends because at least half the slots stay
                    // free.
                    for (std::size_t i = h & (slots - 1);; i = (i + 1) & (slots - 1)) {
                        if (set[i] == h)
                            break;
                        if (set[i] == 0) {
                            set[i] = h;
                            hashes->push_back(h);
                            break;
                        }
                    }
                }
            });
        // MayHoldKey searches this list by halving, which needs it sorted.
        std::sort(hashes->begin(), hashes->end());
        hashes->shrink_to_fit();
        mHashes = std::move(hashes);
    }
    return *mHashes;
}

// A false answer means that no table's key has this hash. A true one can come from two keys
// sharing a hash, so it has to be confirmed by a lookup. The 0 must be turned into 1 here just as
// in Of, or a key with that hash would be missed.
bool AppTranslations::MayHoldKey(std::string_view key) const {
    const std::vector<std::uint64_t>& hashes = mKeyHashes.Of(*this);
    return std::binary_search(hashes.begin(), hashes.end(),
                              std::max<std::uint64_t>(KeyHash::Bytes(key), 1));
}

// Builds the hashes ahead of time, so that the first MayHoldKey does not have to wait for the walk
// over all tables.
void AppTranslations::PrepareKeyLookups() const {
    mKeyHashes.Of(*this);
}

// Appends the tables of the languages the filter admits, as owning pointers. Unlike forEachTable
// it also hands out tables without perKey, so the caller has to check for that.
void AppTranslations::KeyTables(const LanguageFilter& filter,
                                std::vector<std::shared_ptr<Translations>>& keyTables) const {
    for (std::size_t i = 0; i < perLang->Count(); ++i) {
        const Dictionary* tables = perLang->ValueAt(i).PeekDictionary();
        if (!tables || !filter.TakesPart(perLang->KeyAt(i), *perLang))
            continue;
        for (std::size_t j = 0; j < tables->Count(); ++j) {
            if (auto table = tables->ValueAt(j).ObjectAs<Translations>())
                keyTables.push_back(std::move(table));
        }
    }
}

// Does the indexing of both list levels up front; the searches use them through HasKey on perLang
// and IndexOf on a language's tables.
void AppTranslations::IndexLists() {
    perLang->PrepareLookups();
    for (std::size_t i = 0; i < perLang->Count(); ++i) {
        if (const auto tables = perLang->ValueAt(i).AsDictionary())
            tables->PrepareLookups();
    }
}

Tuple AppTranslations::ResultRow(const Value& code, const Value& x, const Translations& table,
                                 std::size_t k) const {
    const Value context = x.IsString() ? x : Value(x.StringValue());
    const Value& file = table.FileOf(k);
    // The parts of shown are views, so they are copied into strings for the row. Equal addresses
    // below mean that Shown gave the context back as it was.
    const Translations::ShownKey shown =
        Translations::Shown(context.StringRef(), table.perKey->KeyAt(k), file.StringRef());
    // The table's name is shared, not copied, where it is the row's context.
    return Tuple::Of(code,
                     shown.Context.data() == context.StringRef().data()
                         ? context
                         : Value(std::string(shown.Context)),
                     std::string(shown.Key), std::string(table.perKey->ValueAt(k)), AppNameValue,
                     file, std::string(table.NoteOf(k)));
}

// Walks languages and then tables in their stored order, and calls visit for each that passes. An
// empty lang or context admits all; the filter applies even to a language named in lang. A table
// without perKey is passed over, so visitors may use perKey unchecked. They get references into
// the catalogue and must not add or replace tables during the walk.
void AppTranslations::forEachTable(
    const std::string& lang, const std::string& context, const LanguageFilter& filter,
    const std::function<void(const Value&, const Value&, const Translations&, const Value&)>& visit)
    const {
    const Value contextKey(context);
    for (std::size_t i = 0; i < perLang->Count(); ++i) {
        const Value& code = perLang->KeyAt(i);
        if (!lang.empty() && !Text::Equals(code.StringRef(), lang))
            continue;
        if (!filter.TakesPart(code, *perLang))
            continue;
        // Looked at, not held: a lookup passes thousands of tables.
        const Dictionary* tables = perLang->ValueAt(i).PeekDictionary();
        if (!tables)
            continue;
        // The table names ignore letter case, so a context names one table at most.
        std::size_t first = 0, end = tables->Count();
        if (!context.empty()) {
            const auto at = tables->IndexOf(contextKey);
            if (!at)
                continue;
            // A named context narrows the loop to one step: found at position 3, it runs from 3 to
            // 4.
            first = *at;
            end = *at + 1;
        }
        for (std::size_t j = first; j < end; ++j) {
            const Value& held = tables->ValueAt(j);
            const Translations* table = held.PeekObject<Translations>();
            if (table && table->perKey)
                visit(code, tables->KeyAt(j), *table, held);
        }
    }
}

}  // namespace verbarium
