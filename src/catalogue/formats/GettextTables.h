#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/formats/Charset.h"
#include "catalogue/formats/Formats.h"

// What the .mo and .po readers share: gettext's messages mapped onto tables. Every message of
// every text domain goes to one context, so that a lookup crosses applications; the key is the
// msgid, or "msgctxt\x04msgid" for a message with a context; plural forms are one value, joined
// by line feeds. A source table (Table::SourceText) maps each key to its msgid (and msgid_plural
// on a second line).
namespace verbarium::Formats {

inline constexpr const char* kGettextContext = "messages";

class GettextTables {
  public:
    // inputBytes: the size of the file, which sets the budget of what its messages may take.
    GettextTables(const Source& source, std::uint64_t inputBytes);

    // Takes the header entry's msgstr (raw, as in the file): its charset converts every text
    // added afterwards. An unknown charset raises.
    void SetHeader(std::string_view header);
    // A header field ("Language"), trimmed; nullopt when absent.
    std::optional<std::string> HeaderField(std::string_view name) const;

    // Makes room for messages messages whose msgids take idBytes and translations strBytes in
    // all, so that adding them moves nothing; never for more than the budget allows.
    void Reserve(std::size_t messages, std::size_t idBytes, std::size_t strBytes);

    // What the file's messages take so far; a reader charges here too what it builds on the way.
    ReadBudget& Budget() { return mBudget; }

    // Adds one message. msgid: "[msgctxt\x04]msgid[\0msgid_plural]"; msgstr: the forms separated
    // by NULs, both in the file's charset. where says which message it is for errors ("message
    // 12"). A message repeated raises unless the source is tolerant, which keeps the last. note
    // (in the file's charset too): what the file says of the message for its translators, which
    // both tables carry with it.
    void Add(std::string_view msgid, std::string_view msgstr, const std::string& where,
             std::string_view note = {});

    // Says that the msgids given to Add from now on stay where they are until EndOfSortedKeys
    // (the bytes of a compiled catalogue). While each key is UTF-8 as it stands and sorts after
    // the one before, as msgfmt writes them, the keys are known to be distinct without looking
    // them up: the tables take them unindexed, and their key index is made when a lookup first
    // needs it (a language a search never shows is never indexed). The first key that breaks
    // the order (or is converted) indexes what came before and is looked up like any other, as
    // are all after it. Call it before Reserve.
    void BeginSortedKeys() { mSorted = true; }
    void EndOfSortedKeys() { mSorted = false; }

    // The translation table (language lang) and the source table, whose key index is left to
    // be made when it is first looked up in or written to.
    std::vector<Table> Take(std::string lang);

    // Raises CustomException for the source's file, message first and where after.
    [[noreturn]] void Fail(const std::string& message, const std::string& where) const;

  private:
    // text as UTF-8: text itself when it is UTF-8 already, else converted into scratch. A text
    // that is not valid raises, or in a tolerant source comes back with U+FFFD in its place.
    std::string_view convert(std::string_view text, std::string& scratch, const std::string& where);

    const Source& mSource;
    ReadBudget mBudget;
    std::string mHeader;
    std::unique_ptr<Utf8Converter> mConverter;
    std::shared_ptr<TextTable> mTranslated;
    std::shared_ptr<TextTable> mSourceTexts;
    // Room reused from message to message for texts that are not the file's bytes as they stand.
    std::string mKey;
    std::string mSourceText;
    std::string mValue;
    // While keys come sorted (BeginSortedKeys): the last key appended, in the caller's bytes (an
    // empty key never sorts after it, so it is looked up).
    bool mSorted = false;
    std::string_view mLastKey;
};

}  // namespace verbarium::Formats
