#include "catalogue/Translations.h"

#include "catalogue/FoldedIndex.h"
#include "catalogue/PlistReaders.h"
#include "catalogue/StringsFileReader.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Text.h"
#include "support/Debugging.h"

namespace verbarium {

Translations::Translations(std::string langCode, std::string context)
    : LangCode(std::move(langCode)), Context(std::move(context)) {}

void Translations::AddFromDict(const std::shared_ptr<Dictionary>& entries,
                               const std::shared_ptr<FileItem>& from) {
    if (!perKey) {
        perKey = entries;
        return;
    }
    if (!entries || entries == perKey)
        return;
    for (std::size_t i = 0; i < entries->Count(); ++i) {
        const Value& key = entries->KeyAt(i);
        std::string v = entries->ValueAt(i).StringValue();
        if (const Value* existing = perKey->Find(key)) {
            const std::string e = existing->StringValue();
            // The message is only built for a real conflict: merges of millions of entries pass
            // here.
            if (!Text::Equals(e, v)) {
                if (Tolerant) {
                    Debugging::LogError("Conflicting values for same key \"" + key.StringValue() +
                                            "\": <" + v + "> vs <" + e + ">",
                                        from, false, nullptr);
                    continue;
                }
                Debugging::Assert(false,
                                  "Conflicting values for same key: <" + v + "> vs <" + e + ">");
            }
            continue;
        }
        perKey->SetValue(key, std::move(v));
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
        found.emplace_back(perKey->KeyAt(i), perKey->ValueAt(i).StringValue());
    return found;
}

std::vector<std::size_t> Translations::MatchingEntries(const std::string& needle, bool inKeys,
                                                       bool inValues) const {
    if (!perKey || (!inKeys && !inValues))
        return {};
    // The usual way: one scan of the table's folded keys and values, folded once per change.
    if (needle.find('\0') == std::string::npos)
        return index().Matches(*perKey, needle, inKeys, inValues);
    // A term holding a zero character could span the index's separators: fold entry by entry.
    std::vector<std::size_t> matches;
    for (std::size_t i = 0; i < perKey->Count(); ++i) {
        if ((inKeys && Text::ContainsFolded(Text::Fold(perKey->KeyAt(i).StringValue()), needle)) ||
            (inValues &&
             Text::ContainsFolded(Text::Fold(perKey->ValueAt(i).StringValue()), needle))) {
            matches.push_back(i);
        }
    }
    return matches;
}

void Translations::PrepareKeySearch() const {
    if (perKey)
        index().PrepareKeys(*perKey);
}

FoldedIndex& Translations::index() const {
    if (!mIndex)
        mIndex = std::make_unique<FoldedIndex>();
    return *mIndex;
}

void Translations::LoadFromFile(const std::shared_ptr<FileItem>& file, bool isNib) {
    if (!file)
        throw NilObjectException("Translations.LoadFromFile: no file given");
    // Read once, into a buffer that the files read on this thread share (their bytes are only
    // parsed, never kept); the first six bytes choose the reader of the bytes in hand.
    thread_local std::string buffer;
    struct Release {
        // A buffer grown by an unusually large file is not kept.
        ~Release() {
            if (buffer.size() > (std::size_t{8} << 20))
                std::string().swap(buffer);
        }
    } release;
    const std::string_view bytes = file->ReadAllInto(buffer);
    const std::string_view header = bytes.substr(0, 6);
    std::shared_ptr<Dictionary> entries;
    if (Text::Equals(header, "NIBArc")) {
        // A compiled interface in the binary archive form, which holds nothing we read.
    } else if (isNib) {
        entries = PlistReaders::NibStrings(bytes, file, Tolerant);
    } else if (Text::Equals(header, "bplist")) {
        entries = PlistReaders::PlistStrings(bytes, file, Tolerant);
    } else {
        entries = ParseStringsText(bytes, file, Tolerant);
    }
    AddFromDict(entries, file);
}

}  // namespace verbarium
