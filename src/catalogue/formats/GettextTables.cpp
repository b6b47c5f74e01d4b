#include "catalogue/formats/GettextTables.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::Formats {

GettextTables::GettextTables(const Source& source, std::uint64_t inputBytes)
    : mSource(source),
      mBudget(inputBytes, source.Budget, source.File),
      mConverter(std::make_unique<Utf8Converter>("")),
      mTranslated(std::make_shared<TextTable>(TextTable::KeyCase::Exact)),
      mSourceTexts(std::make_shared<TextTable>(TextTable::KeyCase::Exact)) {}

void GettextTables::Fail(const std::string& message, const std::string& where) const {
    throw CustomException(where.empty() ? message : message + " (" + where + ")", mSource.File,
                          false);
}

void GettextTables::SetHeader(std::string_view header) {
    mHeader = std::string(header);
    std::string charset;
    if (auto type = HeaderField("Content-Type")) {
        const std::size_t at = type->find("charset=");
        if (at != std::string::npos) {
            charset = type->substr(at + 8);
            const std::size_t end = charset.find_first_of("; \t");
            if (end != std::string::npos)
                charset.erase(end);
        }
    }
    try {
        mConverter = std::make_unique<Utf8Converter>(charset);
    } catch (const std::invalid_argument& e) {
        Fail(e.what(), "header");
    }
}

std::optional<std::string> GettextTables::HeaderField(std::string_view name) const {
    std::size_t start = 0;
    while (start < mHeader.size()) {
        std::size_t end = mHeader.find('\n', start);
        if (end == std::string::npos)
            end = mHeader.size();
        const std::string_view line(mHeader.data() + start, end - start);
        if (line.size() > name.size() && line[name.size()] == ':' &&
            Text::Equals(line.substr(0, name.size()), name)) {
            return Text::Trim(line.substr(name.size() + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::string_view GettextTables::convert(std::string_view text, std::string& scratch,
                                        const std::string& where) {
    try {
        // UTF-8 text needs only checking: the view is the text itself.
        if (!mConverter->Converts()) {
            if (Text::IsValidUtf8(text))
                return text;
            throw std::invalid_argument("Text that is not valid UTF-8");
        }
        scratch = mConverter->Convert(text);
    } catch (const std::invalid_argument& e) {
        if (!mSource.Tolerant)
            Fail(e.what(), where);
        scratch = Text::Sanitize(text);
    }
    return scratch;
}

void GettextTables::Reserve(std::size_t messages, std::size_t idBytes, std::size_t strBytes) {
    // The counts come from the file: room beyond the budget would be taken before any message
    // is charged.
    const std::uint64_t room = mBudget.Allowance() / 2;
    messages = static_cast<std::size_t>(std::min<std::uint64_t>(messages, room / kEntryCost));
    idBytes = static_cast<std::size_t>(std::min<std::uint64_t>(idBytes, room / 2));
    strBytes = static_cast<std::size_t>(std::min<std::uint64_t>(strBytes, room / 2));
    // Keys that come sorted need no index while they do.
    mTranslated->Reserve(messages, idBytes + strBytes, !mSorted);
    // The source table holds each msgid twice: as the key and, less its context, as the value.
    // It is filled with AppendNew and left without an index: whoever merges it hashes its keys.
    mSourceTexts->Reserve(messages, 2 * idBytes, false);
}

void GettextTables::Add(std::string_view msgid, std::string_view msgstr, const std::string& where,
                        std::string_view note) {
    const std::size_t nul = msgid.find('\0');
    const std::string_view key = convert(msgid.substr(0, nul), mKey, where);
    // The source text: the msgid without its context, and msgid_plural on a second line.
    std::string_view source = key;
    if (const std::size_t eot = source.find('\x04'); eot != std::string_view::npos)
        source.remove_prefix(eot + 1);
    if (nul != std::string_view::npos) {
        std::string plural;
        const std::string_view second = convert(msgid.substr(nul + 1), plural, where);
        mSourceText.assign(source);
        mSourceText += '\n';
        mSourceText += second;
        source = mSourceText;
    }
    // Plural forms: one value, a form a line.
    std::string_view value = convert(msgstr, mValue, where);
    if (value.find('\0') != std::string_view::npos) {
        if (value.data() != mValue.data())
            mValue.assign(value);
        for (char& c : mValue) {
            if (c == '\0')
                c = '\n';
        }
        value = mValue;
    }
    // A comment is no part of the catalogue to msgfmt: one it cannot convert is shown repaired.
    std::string noteScratch;
    if (!note.empty()) {
        try {
            if (mConverter->Converts())
                note = noteScratch = mConverter->Convert(note);
            else if (!Text::IsValidUtf8(note))
                note = noteScratch = Text::Sanitize(note);
        } catch (const std::invalid_argument&) {
            note = noteScratch = Text::Sanitize(note);
        }
    }
    // Both tables take the key and the note; the source table its source text, the translation
    // its value.
    mBudget.Charge(2 * (key.size() + kEntryCost + note.size()) + source.size() + value.size(),
                   where);
    const auto noted = [&](std::size_t translated, std::size_t sourceText) {
        if (note.empty())
            return;
        mTranslated->SetNote(translated, note);
        mSourceTexts->SetNote(sourceText, note);
    };
    // Keys in ascending order, each the caller's bytes as they stand, are distinct: appended.
    if (mSorted) {
        if (key.data() == msgid.data() && key > mLastKey) {
            mTranslated->AppendNew(key, value);
            mSourceTexts->AppendNew(key, source);
            noted(mTranslated->Count() - 1, mSourceTexts->Count() - 1);
            mLastKey = key;
            return;
        }
        // Out of order or converted: from here on every key is looked up (the first Add indexes
        // those appended).
        mSorted = false;
    }
    // The translation table says whether a key is new, so the source table needs no index of
    // its own: it takes each key once, with the source text the key came with first.
    if (mTranslated->Add(key, value)) {
        mSourceTexts->AppendNew(key, source);
        noted(mTranslated->Count() - 1, mSourceTexts->Count() - 1);
    } else if (mSource.Tolerant) {
        // The last message keeps its note too; the source table keeps the first's.
        const std::size_t at = mTranslated->Set(key, value);
        if (mTranslated->HasNotes() || !note.empty())
            mTranslated->SetNote(at, note);
    } else {
        Fail("Message defined twice: \"" + Text::EscapeControls(key) + "\"", where);
    }
}

std::vector<Table> GettextTables::Take(std::string lang) {
    std::vector<Table> tables;
    tables.push_back({std::move(lang), kGettextContext, std::move(mTranslated)});
    tables.push_back({"en", kGettextContext, std::move(mSourceTexts), true});
    return tables;
}

}  // namespace verbarium::Formats
