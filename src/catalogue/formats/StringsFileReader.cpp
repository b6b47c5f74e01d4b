#include "catalogue/formats/StringsFileReader.h"

#include <algorithm>
#include <string>

#include "catalogue/formats/PlistReaders.h"
#include "catalogue/formats/ReadBudget.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Text.h"
#include "support/Exceptions.h"
#include "support/TextPosition.h"

namespace verbarium {

namespace {

const char* const kBadEncoding = "File is not a valid text file or has unsupported encoding";
const char* const kDuplicateKey =
    "Duplicate Key used (keys must be case-insensitive) for use with Basalt: ";

const std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The scanner reads valid UTF-8 only, so that the text of a key or value can be copied as the
// bytes it is, and an ASCII byte is always a whole character. An invalid byte reads as U+FFFD.
// `bytes` itself is returned when it is valid already; otherwise its repaired copy, kept in
// `storage`.
std::string_view validUtf8(std::string_view bytes, std::string& storage) {
    if (Text::IsValidUtf8(bytes))
        return bytes;
    storage = Text::Sanitize(bytes);
    return storage;
}

// The bytes of the character whose lead byte is b, in valid UTF-8.
std::size_t sequenceLength(unsigned char b) {
    return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

bool isAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The offset of the first character from i on that is not white space (text.size() when none
// is). Only bytes from 0x80 on need decoding: they may be no-break or ideographic spaces.
std::size_t skipWhiteSpace(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (!isAsciiBlank(text[i]))
                break;
            ++i;
            continue;
        }
        std::size_t next = i;
        if (!Text::IsWhiteSpace(Text::DecodeAt(text, next)))
            break;
        i = next;
    }
    return i;
}

// The characters of a key or value written without quotes, as the platform's parser takes them.
bool isUnquoted(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

// The text from the byte-order mark or, without one, as UTF-8 whose first non-blank character is
// "/" or a double quote. UTF-16 comes out of its conversion as valid UTF-8.
std::string_view decode(std::string_view bytes, std::string& storage,
                        const std::shared_ptr<FileItem>& file) {
    if (bytes.starts_with(kUtf8Mark))
        return validUtf8(bytes.substr(3), storage);
    if (bytes.starts_with("\xFE\xFF"))
        return storage = Text::Utf16ToUtf8(bytes.substr(2), true);
    if (bytes.starts_with("\xFF\xFE"))
        return storage = Text::Utf16ToUtf8(bytes.substr(2), false);
    const std::string_view text = validUtf8(bytes, storage);
    const std::size_t first = skipWhiteSpace(text, 0);
    // An empty or blank file is an empty table, as one holding only comments is. A first key
    // written without quotes is text all the same: the scanner reports it where it stands, as it
    // does such a key further down. Anything else is no text this reader knows.
    if (first == text.size() || text[first] == '/' || text[first] == '"')
        return text;
    if (isUnquoted(text[first]) && text.data() == bytes.data() &&
        bytes.find('\0') == std::string_view::npos)
        return text;
    throw CustomException(kBadEncoding, file, false);
}

// Without a mark: a zero byte among the first two is UTF-16, which never begins with two
// characters of zero in a strings file; everything else is taken as UTF-8. A mark repeated after
// the first (files converted twice) is not part of the text.
std::string_view decodeTolerant(std::string_view bytes, std::string& storage) {
    std::string_view text;
    if (bytes.starts_with(kUtf8Mark)) {
        text = validUtf8(bytes.substr(3), storage);
    } else if (bytes.starts_with("\xFE\xFF")) {
        text = storage = Text::Utf16ToUtf8(bytes.substr(2), true);
    } else if (bytes.starts_with("\xFF\xFE")) {
        text = storage = Text::Utf16ToUtf8(bytes.substr(2), false);
    } else if (bytes.size() >= 2 && (bytes[0] == 0) != (bytes[1] == 0)) {
        text = storage = Text::Utf16ToUtf8(bytes, bytes[0] == 0);
    } else {
        text = validUtf8(bytes, storage);
    }
    while (text.starts_with(kUtf8Mark))
        text.remove_prefix(kUtf8Mark.size());
    return text;
}

enum class ParseState { AwaitingKey, AwaitingEquals, AwaitingValue, AwaitingSemicolon };

// Works on the bytes of valid UTF-8. Every character with a meaning here (quotes, backslash,
// comment marks, "=", ";", unquoted tokens) is ASCII, and no byte of a multi-byte character is,
// so the scan goes byte by byte and decodes only where a character from 0x80 on stands between
// tokens. Positions in messages count characters and are worked out only when raising.
class Scanner {
  public:
    Scanner(std::string_view text, const std::shared_ptr<FileItem>& file, bool tolerant)
        : mText(text), mFile(file), mTolerant(tolerant) {}

    std::shared_ptr<TextTable> Run() {
        // Tolerant reading keeps keys as the platform's parser does: exact, the last value of a
        // repeated key winning.
        auto result = std::make_shared<TextTable>(mTolerant ? TextTable::KeyCase::Exact
                                                            : TextTable::KeyCase::Ignored);
        // Keys and values take less than the file's text, which also holds quotes and comments.
        result->Reserve(likelyEntries(), mText.size());
        ParseState parse = ParseState::AwaitingKey;
        std::string pendingKey;
        // The comment read since the last entry with nothing but white space after it (the last
        // block comment, or the last run of line comments one under the other): the note of the
        // entry whose key comes next.
        std::string note;
        bool lineComments = false;
        std::size_t lineCommentsStart = 0, lineCommentsEnd = 0;
        const std::size_t n = mText.size();
        std::size_t i = 0;
        auto takeString = [&](std::string_view s) {
            if (parse == ParseState::AwaitingKey) {
                mLastKeyAt = i;
                pendingKey.assign(s);
                if (!mTolerant && result->HasKey(pendingKey)) {
                    throw CustomException(kDuplicateKey + Text::EscapeControls(pendingKey), mFile,
                                          false);
                }
                parse = ParseState::AwaitingEquals;
            } else {
                const std::size_t at = result->Set(pendingKey, s);
                // A key repeated (tolerant reading) takes the note of its last entry too.
                if (!note.empty() || result->HasNotes())
                    result->SetNote(at, note);
                note.clear();
                lineComments = false;
                parse = ParseState::AwaitingSemicolon;
            }
        };
        auto awaitingString = [&] {
            return parse == ParseState::AwaitingKey || parse == ParseState::AwaitingValue;
        };
        while (i < n) {
            const char c = mText[i];
            const char after = i + 1 < n ? mText[i + 1] : '\0';
            std::size_t next = i + 1;
            if (static_cast<unsigned char>(c) >= 0x80) {
                // Only white space may be written between tokens outside ASCII.
                next = skipWhiteSpace(mText, i);
                if (next == i)
                    syntaxError(i);
            } else if (isAsciiBlank(c)) {
                // nothing
            } else if (c == '/' && after == '*') {
                const std::size_t end = mText.find("*/", i + 2);
                if (end == std::string_view::npos && !mTolerant)
                    cutShort(i, "inside the comment that begins at");
                next = end == std::string_view::npos ? n : end + 2;
                if (parse == ParseState::AwaitingKey) {
                    // A block comment stands alone: only the last one above a key is its note.
                    note = commentText(
                        mText.substr(i + 2, (end == std::string_view::npos ? n : end) - i - 2));
                    lineComments = false;
                    if (isFileHeader(i, next))
                        note.clear();
                }
            } else if (c == '/' && after == '/') {
                const std::size_t end = mText.find_first_of("\n\r", i + 2);
                next = end == std::string_view::npos ? n : end + 1;
                if (next < n && mText[next - 1] == '\r' && mText[next] == '\n')
                    ++next;
                if (parse == ParseState::AwaitingKey) {
                    // Line comments one under the other make one note.
                    const std::string line = commentText(
                        mText.substr(i + 2, (end == std::string_view::npos ? n : end) - i - 2));
                    const std::string_view between =
                        mText.substr(lineCommentsEnd, i - std::min(i, lineCommentsEnd));
                    if (!lineComments || between.find_first_of("\n\r") != std::string_view::npos) {
                        note.clear();
                        lineCommentsStart = i;
                    }
                    if (!note.empty() && !line.empty())
                        note += '\n';
                    note += line;
                    lineComments = true;
                    lineCommentsEnd = next;
                    if (isFileHeader(lineCommentsStart, end == std::string_view::npos ? n : end))
                        note.clear();
                }
            } else if (c == '"' && awaitingString()) {
                bool closed = true;
                const std::string_view text = quoted(i + 1, next, closed);
                if (!closed && !mTolerant)
                    cutShort(i, "inside the string that begins at");
                takeString(text);
            } else if (mTolerant && isUnquoted(c) && awaitingString()) {
                while (next < n && isUnquoted(mText[next]))
                    ++next;
                takeString(mText.substr(i, next - i));
            } else if (c == '=' && parse == ParseState::AwaitingEquals) {
                parse = ParseState::AwaitingValue;
            } else if (c == ';' && parse == ParseState::AwaitingSemicolon) {
                parse = ParseState::AwaitingKey;
            } else {
                syntaxError(i);
            }
            i = next;
        }
        // A value read without its closing ";" at the very end is kept. A key left without its
        // value is what remains of a file cut short: strict reading says so, tolerant reading
        // drops the key.
        if (!mTolerant &&
            (parse == ParseState::AwaitingEquals || parse == ParseState::AwaitingValue))
            cutShort(mLastKeyAt, "after the key at", ", before its value");
        return result;
    }

  private:
    // The text of a comment as a note: each line without the white space around it (and without
    // the stars that decorate a block comment's lines), empty lines at either end left out.
    // genstrings' placeholder for a missing comment, and the comment of Xcode's template of
    // InfoPlist.strings, are no note.
    static std::string commentText(std::string_view body) {
        std::string out;
        std::size_t pendingBreaks = 0;
        std::size_t start = 0;
        while (start <= body.size()) {
            std::size_t end = body.find_first_of("\n\r", start);
            if (end == std::string_view::npos)
                end = body.size();
            std::string line = Text::Trim(body.substr(start, end - start));
            while (!line.empty() && line.front() == '*' && (line.size() == 1 || line[1] == ' '))
                line = Text::Trim(std::string_view(line).substr(1));
            if (line.empty()) {
                pendingBreaks += out.empty() ? 0 : 1;
            } else {
                if (!out.empty())
                    out.append(pendingBreaks + 1, '\n');
                pendingBreaks = 0;
                out += line;
            }
            // A CR LF pair is one line break.
            start =
                end + (end + 1 < body.size() && body[end] == '\r' && body[end + 1] == '\n' ? 2 : 1);
        }
        // What tools and file templates write where there is nothing to say.
        for (const char* none : {"No comment provided by engineer.", "No comment from engineer",
                                 "Localized versions of Info.plist keys"}) {
            if (out == none)
                out.clear();
        }
        return out;
    }

    // Whether the comment that begins at `at` and is followed by white space from `after` on
    // opens the file and has an empty line after it: the header that file templates begin with,
    // not the note of the first entry.
    bool isFileHeader(std::size_t at, std::size_t after) const {
        if (skipWhiteSpace(mText, 0) != at)
            return false;
        std::size_t breaks = 0;
        for (std::size_t k = after; k < mText.size() && isAsciiBlank(mText[k]); ++k) {
            // CR LF is one line break.
            if (mText[k] == '\n' ||
                (mText[k] == '\r' && (k + 1 == mText.size() || mText[k + 1] != '\n')))
                ++breaks;
        }
        return breaks >= 2;
    }

    // Entries usually stand one to a line, each line beginning with its key's quote: counting
    // such lines sizes the table once instead of growing it step by step.
    std::size_t likelyEntries() const {
        std::size_t lines = 0;
        for (std::size_t i = 0; i < mText.size();) {
            const std::size_t j = skipWhiteSpace(mText, i);
            if (j < mText.size() && mText[j] == '"')
                ++lines;
            const std::size_t end = mText.find('\n', j);
            if (end == std::string_view::npos)
                break;
            i = end + 1;
        }
        return lines;
    }

    // The quoted string whose first byte is at `from`; `next` receives the offset after its
    // closing quote (or the end of the text when it has none, and `closed` false). A string with
    // escapes is made in mUnescaped, so the view is valid until the next call.
    std::string_view quoted(std::size_t from, std::size_t& next, bool& closed) const {
        const std::size_t n = mText.size();
        // Most strings hold no escape: those are the text itself, copied only into the table.
        std::size_t end = from;
        while (end < n && mText[end] != '"' && mText[end] != '\\')
            ++end;
        if (end < n && mText[end] == '"') {
            next = end + 1;
            return mText.substr(from, end - from);
        }
        if (end == n) {
            next = n;
            closed = false;
            return mText.substr(from);
        }
        std::string& out = mUnescaped;
        out.clear();
        std::size_t j = from;
        while (j < n) {
            std::size_t stop = j;
            while (stop < n && mText[stop] != '"' && mText[stop] != '\\')
                ++stop;
            out.append(mText.substr(j, stop - j));
            if (stop == n) {
                j = n;
                closed = false;
                break;
            }
            if (mText[stop] == '"') {
                j = stop + 1;
                break;
            }
            if (stop + 1 == n) {
                j = n;  // a backslash that ends the text stands for nothing
                closed = false;
                break;
            }
            j = stop + 1 + appendEscaped(stop + 1, out);
        }
        next = j;
        return out;
    }

    // Appends what the character at `at`, after a backslash, stands for; returns its size in
    // bytes. An escaped character outside ASCII stands for itself as a whole.
    std::size_t appendEscaped(std::size_t at, std::string& out) const {
        switch (mText[at]) {
            case 'r':
            case 'R':
                out.push_back('\r');
                return 1;
            case 'n':
            case 'N':
                out.push_back('\n');
                return 1;
            case 't':
            case 'T':
                out.push_back('\t');
                return 1;
            default: {
                const std::size_t length = sequenceLength(static_cast<unsigned char>(mText[at]));
                out.append(mText.substr(at, length));
                return length;
            }
        }
    }

    [[noreturn]] void syntaxError(std::size_t at) const {
        // Characters before the offending one: every byte that does not continue a sequence.
        std::size_t index = 0;
        for (std::size_t k = 0; k < at; ++k) {
            if ((static_cast<unsigned char>(mText[k]) & 0xC0) != 0x80)
                ++index;
        }
        // The position reported is one more than the offending character's 1-based position;
        // the line and column (1-based, in characters) are for a reader looking in an editor.
        const TextPosition where = PositionOf(mText, at);
        CustomException error("Syntax error at pos " + std::to_string(index + 2) + ", " +
                                  PositionText(where) + ": " + excerpt(at),
                              mFile, false);
        error.Line = where.Line;
        error.Column = where.Column;
        throw error;
    }

    // The ten characters from the one at `at`, fit for a message of one line.
    std::string excerpt(std::size_t at) const {
        std::size_t end = at;
        for (int count = 0; count < 10 && end < mText.size(); ++count)
            end += sequenceLength(static_cast<unsigned char>(mText[end]));
        return Text::EscapeControls(mText.substr(at, end - at));
    }

    // The text ends where more was due: what begins at `at` (a string, a comment, a key) is not
    // whole.
    [[noreturn]] void cutShort(std::size_t at, std::string_view what,
                               std::string_view after = {}) const {
        const TextPosition where = PositionOf(mText, at);
        CustomException error("The file ends " + std::string(what) + " " + PositionText(where) +
                                  std::string(after) + ": " + excerpt(at),
                              mFile, false);
        error.Line = where.Line;
        error.Column = where.Column;
        throw error;
    }

    const std::string_view mText;
    const std::shared_ptr<FileItem>& mFile;
    const bool mTolerant;
    mutable std::string mUnescaped;
    // Where the last key read begins.
    std::size_t mLastKeyAt = 0;
};

std::shared_ptr<TextTable> fromList(const std::shared_ptr<Dictionary>& entries) {
    return entries ? TextTable::FromDictionary(*entries) : nullptr;
}

std::shared_ptr<TextTable> parseTolerant(std::string_view bytes,
                                         const std::shared_ptr<FileItem>& file) {
    // A property list saved under a .strings name, perhaps after a byte-order mark or blank lines:
    // handed over as the bytes it is, so that its own encoding declaration still holds.
    std::string_view rest = bytes;
    while (rest.starts_with(kUtf8Mark))
        rest.remove_prefix(kUtf8Mark.size());
    while (!rest.empty() && isAsciiBlank(rest.front()))
        rest.remove_prefix(1);
    if (rest.starts_with("bplist") || rest.starts_with("<"))
        return fromList(PlistReaders::ParsePlistStrings(rest, file));

    std::string storage;
    const std::string_view text = decodeTolerant(bytes, storage);
    const std::size_t first = skipWhiteSpace(text, 0);
    if (first == text.size())
        return std::make_shared<TextTable>(TextTable::KeyCase::Exact);
    // Only a UTF-16 property list gets here; it is read as the UTF-8 text it is now.
    if (text[first] == '<')
        return fromList(PlistReaders::ParsePlistStrings(text.substr(first), file));
    return Scanner(text, file, true).Run();
}

}  // namespace

std::shared_ptr<TextTable> ParseStringsText(std::string_view bytes,
                                            const std::shared_ptr<FileItem>& file, bool tolerant) {
    if (tolerant)
        return parseTolerant(bytes, file);
    std::string storage;
    const std::string_view text = decode(bytes, storage, file);
    return Scanner(text, file, false).Run();
}

std::shared_ptr<TextTable> ReadStringsText(const std::shared_ptr<FileItem>& file, bool tolerant) {
    if (!file)
        throw NilObjectException("ReadStringsText: no file given");
    return ParseStringsText(Formats::ReadWithinCap(file), file, tolerant);
}

}  // namespace verbarium
