#include "catalogue/model/Translations.h"

#include "catalogue/formats/GettextTables.h"
#include "catalogue/formats/PlistReaders.h"
#include "catalogue/formats/ReadBudget.h"
#include "catalogue/formats/StringsFileReader.h"
#include "catalogue/model/FoldedIndex.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Text.h"
#include "support/Debugging.h"

namespace verbarium {

Translations::Translations(std::string langCode, std::string context)
    : LangCode(std::move(langCode)), Context(std::move(context)) {}

Translations::Translations(const Translations& other)
    : Object(other),
      LangCode(other.LangCode),
      perKey(other.perKey ? std::make_shared<TextTable>(*other.perKey) : nullptr),
      Context(other.Context),
      Tolerant(other.Tolerant),
      mSources(other.mSources) {}

Translations::~Translations() = default;

void Translations::dropIndex() {
    const MutexLock lock(mPrepareMutex);
    mIndex.store(nullptr, std::memory_order_relaxed);
    mIndexMade.reset();
}

void Translations::AddFromDict(const std::shared_ptr<Dictionary>& entries,
                               const std::shared_ptr<FileItem>& from) {
    AddFromTable(entries ? TextTable::FromDictionary(*entries) : nullptr, from);
}

void Translations::AddFromTable(const std::shared_ptr<TextTable>& entries,
                                const std::shared_ptr<FileItem>& from) {
    if (!perKey) {
        dropIndex();
        perKey = entries;
        return;
    }
    if (!entries || entries == perKey)
        return;
    dropIndex();
    // Every key is looked up in it: hashed, not compared one by one.
    perKey->PrepareLookups();
    for (std::size_t i = 0; i < entries->Count(); ++i) {
        const std::string_view key = entries->KeyAt(i);
        const std::string_view v = entries->ValueAt(i);
        if (const auto existing = perKey->Find(key)) {
            const std::string_view e = *existing;
            // The message is only built for a real conflict: merges of millions of entries pass
            // here.
            if (!Text::Equals(e, v)) {
                if (Tolerant) {
                    Debugging::LogError(
                        "Conflicting values for same key \"" + Text::EscapeControls(key) + "\": <" +
                            Text::EscapeControls(v) + "> vs <" + Text::EscapeControls(e) + ">",
                        from, false, nullptr);
                    continue;
                }
                Debugging::Assert(false, "Conflicting values for same key: <" +
                                             Text::EscapeControls(v) + "> vs <" +
                                             Text::EscapeControls(e) + ">");
            }
            continue;
        }
        perKey->AddFrom(*entries, i);
    }
}

std::vector<Pair> Translations::Find(std::string_view text, bool inKeys, bool inValues) const {
    return FindFolded(Text::Fold(text), inKeys, inValues);
}

std::vector<Pair> Translations::FindFolded(const std::string& needle, bool inKeys,
                                           bool inValues) const {
    std::vector<Pair> found;
    const std::vector<std::size_t> matches = MatchingEntries(needle, inKeys, inValues);
    found.reserve(matches.size());
    for (std::size_t i : matches)
        found.emplace_back(std::string(perKey->KeyAt(i)), std::string(perKey->ValueAt(i)));
    return found;
}

std::vector<std::size_t> Translations::MatchingEntries(const std::string& needle, bool inKeys,
                                                       bool inValues) const {
    if (!perKey || (!inKeys && !inValues))
        return {};
    // The usual way: one scan of the table's folded keys and values, folded once per change.
    // The keys' folded copy is kept from the first search of keys alone (a lookup of similar
    // keys) on: a user who asks for similar keys once asks again at the next row.
    if (needle.find('\0') == std::string::npos) {
        const FoldedIndex* index = mIndex.load(std::memory_order_acquire);
        if (!index && inKeys && !inValues)
            index = foldedKeys();
        return index ? index->Matches(*perKey, needle, inKeys, inValues)
                     : FoldedIndex().Matches(*perKey, needle, inKeys, inValues);
    }
    // A term holding a zero character could span the index's separators: fold entry by entry.
    std::vector<std::size_t> matches;
    for (std::size_t i = 0; i < perKey->Count(); ++i) {
        if ((inKeys && Text::ContainsFolded(Text::Fold(perKey->KeyAt(i)), needle)) ||
            (inValues && Text::ContainsFolded(Text::Fold(perKey->ValueAt(i)), needle))) {
            matches.push_back(i);
        }
    }
    return matches;
}

std::optional<std::size_t> Translations::KeyMatch(std::string_view key) const {
    if (!perKey)
        return std::nullopt;
    // A table that ignores letter case answers with the spelling it kept, which may be another.
    const auto at = perKey->IndexOf(key);
    if (at && (perKey->ExactKeys() || perKey->KeyAt(*at) == key))
        return at;
    return std::nullopt;
}

namespace {

bool endsWithFolded(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           Text::Equals(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

bool Translations::IsGettextFile(std::string_view file) {
    return endsWithFolded(file, ".mo") || endsWithFolded(file, ".po");
}

std::string Translations::GettextKey(std::string_view msgctxt, std::string_view msgid) {
    if (msgctxt.empty())
        return std::string(msgid);
    std::string key;
    key.reserve(msgctxt.size() + 1 + msgid.size());
    key.append(msgctxt);
    key += '\x04';
    key.append(msgid);
    return key;
}

Translations::ShownKey Translations::Shown(std::string_view tableName, std::string_view key,
                                           std::string_view file) {
    const std::size_t eot = key.find('\x04');
    // The base language's table of source texts that gettext catalogues gather names no file.
    if (IsGettextFile(file) || (file.empty() && tableName == Formats::kGettextContext)) {
        if (eot == std::string_view::npos)
            return {std::string_view(), key};
        return {key.substr(0, eot), key.substr(eot + 1)};
    }
    // A Qt source text told apart by its comment keeps its Qt context (so does one of the source
    // texts a Qt file gives, which name no file).
    if (eot != std::string_view::npos && (file.empty() || endsWithFolded(file, ".qm")))
        return {tableName, key.substr(eot + 1)};
    return {tableName, key};
}

void Translations::NoteSource(std::size_t firstEntry, std::string file) {
    if (!mSources.empty() && mSources.back().first >= firstEntry)
        mSources.pop_back();
    mSources.emplace_back(firstEntry, Value(std::move(file)));
}

const Value& Translations::FileOf(std::size_t entry) const {
    static const Value kNone{std::string()};
    const Value* file = &kNone;
    for (const auto& [first, name] : mSources) {
        if (first > entry)
            break;
        file = &name;
    }
    return *file;
}

void Translations::PrepareKeySearch() const {
    if (perKey)
        perKey->PrepareSharedLookups();
}

const FoldedIndex* Translations::foldedKeys() const {
    if (const FoldedIndex* made = mIndex.load(std::memory_order_acquire))
        return made;
    const MutexLock lock(mPrepareMutex);
    if (const FoldedIndex* made = mIndex.load(std::memory_order_relaxed))
        return made;
    auto index = std::make_unique<FoldedIndex>();
    index->Prepare(*perKey, true, false);
    mIndexMade = std::move(index);
    mIndex.store(mIndexMade.get(), std::memory_order_release);
    return mIndexMade.get();
}

void Translations::LoadFromFile(const std::shared_ptr<FileItem>& file, bool isNib) {
    if (!file)
        throw NilObjectException("Translations.LoadFromFile: no file given");
    // Read once, into the buffer that the files read on this thread share (their bytes are only
    // parsed, never kept), unless larger than any resource file; the first six bytes choose the
    // reader of the bytes in hand.
    const std::string_view bytes = Formats::ReadWithinCap(file);
    const std::string_view header = bytes.substr(0, 6);
    if (Text::Equals(header, "NIBArc")) {
        // A compiled interface in the binary archive form, which holds nothing we read.
    } else if (isNib) {
        AddFromDict(PlistReaders::NibStrings(bytes, file, Tolerant), file);
    } else if (Text::Equals(header, "bplist")) {
        AddFromDict(PlistReaders::PlistStrings(bytes, file, Tolerant), file);
    } else {
        AddFromTable(ParseStringsText(bytes, file, Tolerant), file);
    }
}

}  // namespace verbarium
