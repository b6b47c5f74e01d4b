/*
 * Reads the text of a .po catalogue line by line and collects its messages in a GettextTables.
 * parseLine takes a line as a comment, a keyword or a continued string, and mField remembers which
 * buffer the decoded text belongs to. A message has no end mark of its own: a comment after its
 * msgstr, the next msgctxt or msgid, or the end of the input closes it. finishMessage then checks
 * it, passes it on through addMessage and clears the buffers for the next. Any syntax error leaves
 * through fail, which raises with the number of the line being read.
 */
#include "catalogue/formats/PoReader.h"

#include <cctype>
#include <string>

#include "catalogue/formats/GettextTables.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::Formats {

namespace {

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
// The cast is needed because std::isalnum is undefined for negative values, which a plain char can
// hold for bytes above 0x7F.
bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Good for one Parse call, since line count and tables are not reset. It keeps a view of the bytes
// and a reference to the source, so both must outlive it.
class PoParser {
  public:
    PoParser(std::string_view bytes, const Source& source, bool withFuzzy)
        : mBytes(bytes), mSource(source), mWithFuzzy(withFuzzy), mTables(source, bytes.size()) {}

    std::vector<Table> Parse() {
        std::size_t start = 0;
        while (start < mBytes.size()) {
            std::size_t end = mBytes.find('\n', start);
            // A last line without a line break is still parsed; start then moves past the size and
            // ends the loop.
            if (end == std::string_view::npos)
                end = mBytes.size();
            ++mLine;
            std::string_view line = mBytes.substr(start, end - start);
            // Files with CRLF line ends would otherwise leave a '\r' after the closing quote,
            // which parseString refuses as text after the string.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            parseLine(line);
            start = end + 1;
        }
        // Nothing follows the last message to close it, so without this call it would be lost. It
        // must also come before HeaderField, as the header may be the only entry.
        finishMessage();
        std::string lang;
        if (LooksLikeLanguageCode(mSource.Context))
            lang = mSource.Context;
        else if (auto field = mTables.HeaderField("Language"); field && !field->empty())
            lang = *field;
        return mTables.Take(lang);
    }

  private:
    // The last keyword of the open message. It also limits what may follow: msgctxt needs a msgid
    // next, msgid_plural must come straight after msgid, and msgstr may follow msgid, msgid_plural
    // or another msgstr.
    enum class Field { None, Context, Id, Plural, Str };

    [[noreturn]] void fail(const std::string& message) const {
        CustomException e("Syntax error on line " + std::to_string(mLine) + ": " + message,
                          mSource.File, false);
        e.Line = mLine;
        throw e;
    }

    void parseLine(std::string_view line) {
        const std::string_view trimmed = trimLeft(line);
        if (trimmed.empty())
            return;
        if (trimmed[0] == '#') {
            // A comment ends the message before it; obsolete messages are comments to us.
            if (mField == Field::Str)
                finishMessage();
            // Flags and notes gather before the message they describe is started. Comments with
            // other marks, such as "#~" or "#|", match none of these tests and are skipped.
            if (trimmed.starts_with("#,") && trimmed.find("fuzzy") != std::string_view::npos)
                mFuzzy = true;
            else if (trimmed.starts_with("#."))
                addLine(mExtracted, trimmed.substr(2));
            else if (trimmed.starts_with("#:"))
                addReferences(trimmed.substr(2));
            return;
        }
        if (trimmed[0] == '"') {
            if (mField == Field::None)
                fail("a string without a keyword before it");
            append(parseString(trimmed));
            return;
        }
        // The quote is among the delimiters so that a keyword written right against its string, as
        // in msgid"Open", is still recognised.
        const std::size_t space = trimmed.find_first_of(" \t\"");
        const std::string_view keyword = trimmed.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : trimLeft(trimmed.substr(space));
        if (keyword == "msgctxt" || (keyword == "msgid" && mField != Field::Context)) {
            // Only a message still open is finished here: one that a comment ended has had its
            // flags reset, and the comments since belong to this one.
            if (mStarted)
                finishMessage();
            mStarted = true;
        }
        if (keyword == "msgctxt") {
            mField = Field::Context;
            mHasContext = true;
        } else if (keyword == "msgid") {
            mField = Field::Id;
        } else if (keyword == "msgid_plural") {
            // A second msgid_plural fails here too, because mField is Plural by then.
            requireAfter(Field::Id, keyword);
            mField = Field::Plural;
            mHasPlural = true;
        } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
            if (mField != Field::Id && mField != Field::Plural && mField != Field::Str)
                fail("msgstr without a msgid before it");
            std::size_t index = 0;
            if (keyword != "msgstr") {
                // For a bare "msgstr[" of 7 characters the count wraps round to npos and digits
                // comes out empty, which is refused below. At most four digits are let through, so
                // std::stoul cannot overflow.
                const std::string_view digits = keyword.substr(7, keyword.size() - 8);
                if (!keyword.ends_with("]") || digits.empty() || digits.size() > 4 ||
                    digits.find_first_not_of("0123456789") != std::string_view::npos)
                    fail("a malformed plural index \"" + Text::EscapeControls(keyword) + "\"");
                index = std::stoul(std::string(digits));
                // Forms must be numbered 0, 1, 2 without gaps or repeats, because each one is
                // appended and its place in mForms is its index.
                if (index != mForms.size())
                    fail("msgstr[" + std::to_string(index) + "] out of order");
                mIndexed = true;
            } else if (!mForms.empty()) {
                fail("a second msgstr");
            }
            // The new form must exist before mField becomes Str: append writes to mForms.back().
            mForms.emplace_back();
            mField = Field::Str;
        } else {
            fail("unknown keyword \"" + Text::EscapeControls(keyword) + "\"");
        }
        // The string must begin on the keyword's own line, if only as ""; further lines may
        // continue it.
        if (rest.empty() || rest[0] != '"')
            fail("a keyword without its string");
        append(parseString(rest));
    }

    // A comment line is in the file's charset, converted with the message: blanks are trimmed
    // byte by byte.
    static void addLine(std::string& to, std::string_view line) {
        std::string_view text = trimLeft(line);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        if (text.empty())
            return;
        if (!to.empty())
            to += '\n';
        to += text;
    }

    // "#: src/main.c:12 src/menu.c:40": places separated by blanks; a name holding blanks stands
    // between U+2068 and U+2069, as xgettext writes it.
    void addReferences(std::string_view line) {
        constexpr std::string_view kOpen = "\xE2\x81\xA8", kClose = "\xE2\x81\xA9";
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i == line.size())
                break;
            std::string place;
            std::size_t end;
            if (line.substr(i).starts_with(kOpen)) {
                // Without a closing mark the rest of the line is taken as the name. With one, a
                // marked "my file.c" followed by ":12" becomes the single place "my file.c:12".
                const std::size_t close = line.find(kClose, i + kOpen.size());
                const std::size_t nameEnd = close == std::string_view::npos ? line.size() : close;
                place.assign(line.substr(i + kOpen.size(), nameEnd - i - kOpen.size()));
                end = close == std::string_view::npos ? line.size() : close + kClose.size();
                // The line number follows the closing mark.
                while (end < line.size() && line[end] != ' ' && line[end] != '\t')
                    place += line[end++];
            } else {
                end = line.find_first_of(" \t", i);
                if (end == std::string_view::npos)
                    end = line.size();
                place.assign(line.substr(i, end - i));
            }
            if (!place.empty()) {
                if (!mReferences.empty())
                    mReferences += ", ";
                mReferences += place;
            }
            // end always lies beyond i, since i stood on a character that is no blank, so the loop
            // moves on at every turn.
            i = end;
        }
    }

    // What the comments before the message say of it: its extracted comments, then the places
    // it is used in.
    std::string note() const {
        if (mReferences.empty())
            return mExtracted;
        return mExtracted.empty() ? "Used in: " + mReferences
                                  : mExtracted + "\nUsed in: " + mReferences;
    }

    void requireAfter(Field before, std::string_view keyword) {
        if (mField != before)
            fail(std::string(keyword) + " in the wrong place");
    }

    void append(const std::string& text) {
        switch (mField) {
            case Field::Context:
                mContext += text;
                break;
            case Field::Id:
                mId += text;
                break;
            case Field::Plural:
                mPlural += text;
                break;
            case Field::Str:
                mForms.back() += text;
                break;
            case Field::None:
                break;
        }
    }

    static std::string_view trimLeft(std::string_view s) {
        while (!s.empty() && (s[0] == ' ' || s[0] == '\t'))
            s.remove_prefix(1);
        return s;
    }

    // A quoted string with nothing but blanks after it.
    std::string parseString(std::string_view s) {
        std::string out;
        // Starts behind the opening quote, which both callers have checked is there.
        std::size_t i = 1;
        for (;; ++i) {
            if (i >= s.size())
                fail("a string without its closing quote");
            const char c = s[i];
            if (c == '"')
                break;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character of the line escapes nothing and leaves the string
            // open.
            if (++i >= s.size())
                fail("a string without its closing quote");
            const char e = s[i];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'a':
                    out += '\a';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'v':
                    out += '\v';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '"':
                    out += '"';
                    break;
                case 'x': {
                    int value = 0, digits = 0;
                    // Takes hexadecimal digits as long as they come, so a third one is an error
                    // instead of ordinary text. Setting bit 0x20 makes a letter lowercase: "\x4F"
                    // gives 4 * 16 + 15 = 79, the letter O.
                    while (i + 1 < s.size() &&
                           std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
                        const char h = s[++i];
                        value = value * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                        if (++digits > 2)
                            fail("a \\x escape beyond one byte");
                    }
                    if (digits == 0)
                        fail("\\x without hexadecimal digits");
                    out += static_cast<char>(value);
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        // Up to three octal digits belong to the escape and a fourth is plain
                        // text: "\1012" gives 64 + 0 + 1 = 65, the letter A, and then "2". "\400"
                        // would be 256 and is refused.
                        int value = e - '0';
                        for (int n = 1;
                             n < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7'; ++n)
                            value = value * 8 + (s[++i] - '0');
                        if (value > 0xff)
                            fail("an octal escape beyond one byte");
                        out += static_cast<char>(value);
                        break;
                    }
                    fail("invalid escape \"\\" + Text::EscapeControls(std::string(1, e)) + "\"");
            }
        }
        if (!trimLeft(s.substr(i + 1)).empty())
            fail("text after a string's closing quote");
        return out;
    }

    // Harmless when no message is open: the checks are skipped and only the buffers are cleared.
    // Comments gathered so far are cleared as well, which is why parseLine calls it only for a
    // message that has begun.
    void finishMessage() {
        if (mStarted) {
            if (mField != Field::Str)
                fail("a message without msgstr");
            // msgid_plural and numbered forms must come together; either one without the other is
            // an error.
            if (mHasPlural != mIndexed)
                fail(mHasPlural ? "msgid_plural without msgstr[N]"
                                : "msgstr[N] without msgid_plural");
            addMessage();
        }
        // mHeaderSeen is left out, since it holds for the whole file and not for one message.
        mStarted = mHasContext = mHasPlural = mFuzzy = mIndexed = false;
        mField = Field::None;
        mContext.clear();
        mExtracted.clear();
        mReferences.clear();
        mId.clear();
        mPlural.clear();
        mForms.clear();
    }

    void addMessage() {
        const std::string where = "line " + std::to_string(mLine);
        // U+0004 separates context and id in the key built below, so one inside either part would
        // make the key ambiguous.
        if (mId.find('\x04') != std::string::npos || mContext.find('\x04') != std::string::npos)
            fail("a msgid or msgctxt holding the character U+0004");
        // Only the first entry with an empty id and no context gives the header; later ones are
        // dropped. The test stands before the fuzzy one, so a header marked fuzzy still counts.
        if (!mHasContext && mId.empty()) {
            if (!mHeaderSeen)
                mTables.SetHeader(mForms.empty() ? std::string() : mForms.front());
            mHeaderSeen = true;
            return;
        }
        // The first form alone decides whether a message is translated; later empty forms are
        // kept.
        if ((mFuzzy && !mWithFuzzy) || mForms.empty() || mForms.front().empty())
            return;
        // The key has the form that compiled catalogues use: context "menu" and id "Open" give
        // "menu", U+0004, "Open", and a plural follows the id after a NUL.
        std::string id = mHasContext ? mContext + '\x04' + mId : mId;
        if (mHasPlural)
            id += '\0' + mPlural;
        // The plural forms go into one string with a NUL between them, none after the last:
        // "Datei", NUL, "Dateien".
        std::string str;
        for (std::size_t i = 0; i < mForms.size(); ++i) {
            if (i)
                str += '\0';
            str += mForms[i];
        }
        mTables.Add(id, str, where, note());
    }

    std::string_view mBytes;
    const Source& mSource;
    bool mWithFuzzy;
    GettextTables mTables;
    // Raised before each line is parsed, so the first line is 1.
    std::size_t mLine = 0;
    Field mField = Field::None;
    bool mStarted = false, mHasContext = false, mHasPlural = false, mFuzzy = false;
    // mIndexed records that a msgstr[N] was met, to be compared with mHasPlural when the message
    // ends.
    bool mIndexed = false, mHeaderSeen = false;
    std::string mContext, mId, mPlural;
    // The message's extracted comments ("#.", a line each) and references ("#:", joined by
    // commas).
    std::string mExtracted, mReferences;
    // One entry for each msgstr met, in index order; a message without plural has just one.
    std::vector<std::string> mForms;
};

}  // namespace

// The part from '@' on is cut off unchecked. "zh_Hans" passes with two lowercase letters and a
// part of four, while "messages" fails because it starts with eight lowercase letters. An empty
// name fails as well.
bool LooksLikeLanguageCode(std::string_view name) {
    if (const std::size_t at = name.find('@'); at != std::string_view::npos)
        name = name.substr(0, at);
    std::size_t i = 0;
    while (i < name.size() && isLower(name[i]))
        ++i;
    if (i < 2 || i > 3)
        return false;
    while (i < name.size()) {
        if (name[i] != '_' && name[i] != '-')
            return false;
        // Steps over the separator first, so that j == i below means an empty part, as in "de_" or
        // "pt__BR". A part may have at most eight characters.
        std::size_t j = ++i;
        while (j < name.size() && isAlnum(name[j]))
            ++j;
        if (j == i || j - i > 8)
            return false;
        i = j;
    }
    return true;
}

std::vector<Table> ReadPo(std::string_view bytes, const Source& source, bool withFuzzy) {
    return PoParser(bytes, source, withFuzzy).Parse();
}

std::vector<Table> ReadPoFile(std::string_view bytes, const Source& source) {
    return ReadPo(bytes, source, false);
}

}  // namespace verbarium::Formats
