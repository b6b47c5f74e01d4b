#include "catalogue/StringsFileReader.h"

#include <string>

#include "catalogue/PlistReaders.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium {

namespace {

const char* const kBadEncoding = "File is not a valid text file or has unsupported encoding";
const char* const kDuplicateKey =
    "Duplicate Key used (keys must be case-insentive) for use with Basalt: ";

// The text as code points, from the byte-order mark or, without one, as UTF-8.
std::u32string decode(std::string_view bytes, const std::shared_ptr<FileItem>& file) {
    auto starts = [&](std::string_view mark) {
        return bytes.size() >= mark.size() && bytes.substr(0, mark.size()) == mark;
    };
    if (starts("\xEF\xBB\xBF"))
        return Text::ToUtf32(bytes.substr(3));
    if (starts("\xFE\xFF"))
        return Text::ToUtf32(Text::Utf16ToUtf8(bytes.substr(2), true));
    if (starts("\xFF\xFE"))
        return Text::ToUtf32(Text::Utf16ToUtf8(bytes.substr(2), false));
    std::u32string text = Text::ToUtf32(bytes);
    std::size_t i = 0;
    while (i < text.size() && Text::IsWhiteSpace(text[i]))
        ++i;
    if (i == text.size() || (text[i] != U'/' && text[i] != U'"')) {
        throw CustomException(kBadEncoding, file, false);
    }
    return text;
}

// Without a mark: a zero byte among the first two is UTF-16, which never begins with two
// characters of zero in a strings file; everything else is taken as UTF-8. A mark repeated after
// the first (files converted twice) is not part of the text.
std::u32string decodeTolerant(std::string_view bytes) {
    std::u32string text;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        text = Text::ToUtf32(bytes.substr(3));
    } else if (bytes.starts_with("\xFE\xFF")) {
        text = Text::ToUtf32(Text::Utf16ToUtf8(bytes.substr(2), true));
    } else if (bytes.starts_with("\xFF\xFE")) {
        text = Text::ToUtf32(Text::Utf16ToUtf8(bytes.substr(2), false));
    } else if (bytes.size() >= 2 && (bytes[0] == 0) != (bytes[1] == 0)) {
        text = Text::ToUtf32(Text::Utf16ToUtf8(bytes, bytes[0] == 0));
    } else {
        text = Text::ToUtf32(bytes);
    }
    std::size_t marks = 0;
    while (marks < text.size() && text[marks] == U'\uFEFF')
        ++marks;
    text.erase(0, marks);
    return text;
}

// The characters of a key or value written without quotes, as the platform's parser takes them.
bool isUnquoted(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           c == U'_' || c == U'$' || c == U'+' || c == U'/' || c == U':' || c == U'.' || c == U'-';
}

enum class ParseState { AwaitingKey, AwaitingEquals, AwaitingValue, AwaitingSemicolon };

class Scanner {
  public:
    Scanner(const std::u32string& text, const std::shared_ptr<FileItem>& file, bool tolerant)
        : mText(text), mFile(file), mTolerant(tolerant) {}

    std::shared_ptr<Dictionary> Run() {
        auto result = std::make_shared<Dictionary>();
        ParseState parse = ParseState::AwaitingKey;
        std::string pendingKey;
        // Tolerant mode: the pending key is already in the file, so its value is not stored.
        bool keepFirst = false;
        auto takeString = [&](std::string s) {
            if (parse == ParseState::AwaitingKey) {
                keepFirst = result->HasKey(s);
                if (keepFirst && !mTolerant)
                    throw CustomException(kDuplicateKey + s, mFile, false);
                pendingKey = std::move(s);
                parse = ParseState::AwaitingEquals;
            } else {
                if (!keepFirst)
                    result->SetValue(std::move(pendingKey), std::move(s));
                pendingKey.clear();
                keepFirst = false;
                parse = ParseState::AwaitingSemicolon;
            }
        };
        const std::size_t n = mText.size();
        std::size_t i = 0;  // 0-based: the character at position i + 1
        while (i < n) {
            const char32_t c = mText[i];
            std::size_t next = i + 1;
            const char32_t after = i + 1 < n ? mText[i + 1] : 0;
            if (Text::IsWhiteSpace(c)) {
                // nothing
            } else if (c == U'/' && after == U'*') {
                next = n;
                for (std::size_t j = i + 2; j + 1 < n; ++j) {
                    if (mText[j] == U'*' && mText[j + 1] == U'/') {
                        next = j + 2;
                        break;
                    }
                }
            } else if (c == U'/' && after == U'/') {
                next = n;
                for (std::size_t j = i + 2; j < n; ++j) {
                    if (mText[j] == U'\n' || mText[j] == U'\r') {
                        next = j + 1;
                        break;
                    }
                }
            } else if (c == U'"' &&
                       (parse == ParseState::AwaitingKey || parse == ParseState::AwaitingValue)) {
                takeString(quoted(i + 1, next));
            } else if (mTolerant && isUnquoted(c) &&
                       (parse == ParseState::AwaitingKey || parse == ParseState::AwaitingValue)) {
                while (next < n && isUnquoted(mText[next]))
                    ++next;
                takeString(Text::FromUtf32(std::u32string_view(mText).substr(i, next - i)));
            } else if (c == U'=' && parse == ParseState::AwaitingEquals) {
                parse = ParseState::AwaitingValue;
            } else if (c == U';' && parse == ParseState::AwaitingSemicolon) {
                parse = ParseState::AwaitingKey;
            } else {
                syntaxError(i);
            }
            i = next;
        }
        // A value read without its closing ";" at the very end is kept; a lone key is dropped.
        return result;
    }

  private:
    // The quoted string whose first character is at `from`; `next` receives the index after its
    // closing quote (or the end of the text when it has none).
    std::string quoted(std::size_t from, std::size_t& next) const {
        std::string out;
        const std::size_t n = mText.size();
        std::size_t j = from;
        while (j < n) {
            const char32_t c = mText[j];
            if (c == U'"') {
                ++j;
                break;
            }
            if (c == U'\\') {
                if (j + 1 >= n) {
                    ++j;  // a backslash that ends the text stands for nothing
                    break;
                }
                const char32_t x = mText[j + 1];
                switch (x) {
                    case U'r':
                    case U'R':
                        out.push_back('\r');
                        break;
                    case U'n':
                    case U'N':
                        out.push_back('\n');
                        break;
                    case U't':
                    case U'T':
                        out.push_back('\t');
                        break;
                    default:
                        Text::AppendUtf8(out, x);
                        break;
                }
                j += 2;
                continue;
            }
            Text::AppendUtf8(out, c);
            ++j;
        }
        next = j;
        return out;
    }

    [[noreturn]] void syntaxError(std::size_t i) const {
        const std::u32string_view rest = std::u32string_view(mText).substr(i, 10);
        // The position reported is one more than the offending character's 1-based position.
        throw CustomException(
            "Syntax error at pos " + std::to_string(i + 2) + ": " + Text::FromUtf32(rest), mFile,
            false);
    }

    const std::u32string& mText;
    const std::shared_ptr<FileItem>& mFile;
    const bool mTolerant;
};

bool isAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::shared_ptr<Dictionary> parseTolerant(std::string_view bytes,
                                          const std::shared_ptr<FileItem>& file) {
    // A property list saved under a .strings name, perhaps after a byte-order mark or blank lines:
    // handed over as the bytes it is, so that its own encoding declaration still holds.
    std::string_view rest = bytes;
    while (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    while (!rest.empty() && isAsciiBlank(rest.front()))
        rest.remove_prefix(1);
    if (rest.starts_with("bplist") || rest.starts_with("<"))
        return PlistReaders::ParsePlistStrings(rest, file);

    std::u32string text = decodeTolerant(bytes);
    std::size_t first = 0;
    while (first < text.size() && Text::IsWhiteSpace(text[first]))
        ++first;
    if (first == text.size())
        return std::make_shared<Dictionary>();
    // Only a UTF-16 property list gets here; it is read as the UTF-8 text it is now.
    if (text[first] == U'<') {
        return PlistReaders::ParsePlistStrings(
            Text::FromUtf32(std::u32string_view(text).substr(first)), file);
    }
    return Scanner(text, file, true).Run();
}

}  // namespace

std::shared_ptr<Dictionary> ParseStringsText(std::string_view bytes,
                                             const std::shared_ptr<FileItem>& file, bool tolerant) {
    if (tolerant)
        return parseTolerant(bytes, file);
    const std::u32string text = decode(bytes, file);
    return Scanner(text, file, false).Run();
}

std::shared_ptr<Dictionary> ReadStringsText(const std::shared_ptr<FileItem>& file, bool tolerant) {
    if (!file)
        throw NilObjectException("ReadStringsText: no file given");
    return ParseStringsText(file->ReadAll(), file, tolerant);
}

}  // namespace verbarium
