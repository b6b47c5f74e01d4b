#include "catalogue/formats/QmReader.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

#include "catalogue/formats/PoReader.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::Formats {

namespace {

constexpr unsigned char kMagic[16] = {0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95,
                                      0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD};
constexpr unsigned char kMessagesSection = 0x69;

enum Tag : unsigned char {
    End = 1,
    SourceText16 = 2,
    Translation = 3,
    Context16 = 4,
    Obsolete1 = 5,
    SourceText = 6,
    Context = 7,
    Comment = 8,
};

// One message as the scan meets it: its texts are views of the file's bytes (or of the
// message's own repaired copies), valid until the next message.
struct Message {
    std::string_view Context, Source, Comment;
    std::string Value;
    int Forms = 0;
    std::string ContextCopy, SourceCopy, CommentCopy;

    void clear() {
        Context = Source = Comment = {};
        Value.clear();
        Forms = 0;
    }
};

class QmFile {
  public:
    QmFile(std::string_view bytes, const Source& source) : mBytes(bytes), mSource(source) {}

    [[noreturn]] void fail(const std::string& message, std::uint64_t at) const {
        throw CustomException(message + " (at byte " + std::to_string(at) + ")", mSource.File,
                              false);
    }

    std::uint32_t word(std::uint64_t at, std::uint64_t end) const {
        if (at + 4 > end)
            fail("A length runs past the end of its section", at);
        const auto* p = reinterpret_cast<const unsigned char*>(mBytes.data() + at);
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
               p[3];
    }

    // The messages section's bytes, [begin, end); an empty range when there is none.
    std::pair<std::uint64_t, std::uint64_t> messagesSection() const {
        if (mBytes.size() < 16 ||
            mBytes.compare(0, 16, std::string_view(reinterpret_cast<const char*>(kMagic), 16)) != 0)
            fail("Not a Qt translation file: bad magic number", 0);
        std::pair<std::uint64_t, std::uint64_t> messages{0, 0};
        for (std::uint64_t at = 16; at < mBytes.size();) {
            const unsigned char tag = static_cast<unsigned char>(mBytes[at]);
            const std::uint64_t length = word(at + 1, mBytes.size());
            const std::uint64_t begin = at + 5;
            if (begin + length > mBytes.size())
                fail("A section of " + std::to_string(length) +
                         " bytes runs past the end of the file",
                     at);
            // Qt reads the sections it knows and passes over the others.
            if (tag == kMessagesSection)
                messages = {begin, begin + length};
            at = begin + length;
        }
        return messages;
    }

    // Calls take(message) for each message with a source text and a translation, in file order.
    // Nothing is kept from one message to the next, so a file of millions of messages takes no
    // more than the tables made of them.
    template <class Take>
    void forEachMessage(Take&& take) {
        const auto [begin, end] = messagesSection();
        Message m;
        bool translated = false;
        for (std::uint64_t at = begin; at < end;) {
            const unsigned char tag = static_cast<unsigned char>(mBytes[at++]);
            switch (tag) {
                case End:
                    if (!m.Source.empty() && translated)
                        take(std::as_const(m));
                    m.clear();
                    translated = false;
                    break;
                case Obsolete1:
                    if (at + 4 > end)
                        fail("A field runs past the end of the messages", at);
                    at += 4;
                    break;
                case Translation: {
                    const std::uint32_t length = word(at, end);
                    at += 4;
                    // 0xFFFFFFFF is a null translation: a form nobody translated.
                    if (length == 0xFFFFFFFF)
                        break;
                    if (length % 2 != 0)
                        fail("A translation of an odd number of bytes", at - 4);
                    if (at + length > end)
                        fail("A translation runs past the end of the messages", at - 4);
                    // Plural forms come one after the other; the first is the singular.
                    const std::string form = Text::Utf16ToUtf8(mBytes.substr(at, length), true);
                    if (!form.empty())
                        translated = true;
                    if (m.Forms++ > 0)
                        m.Value += '\n';
                    m.Value += form;
                    at += length;
                    break;
                }
                case SourceText16:
                case Context16:
                case SourceText:
                case Context:
                case Comment: {
                    const std::uint32_t length = word(at, end);
                    at += 4;
                    if (at + length > end)
                        fail("A field runs past the end of the messages", at - 4);
                    const std::string_view text = mBytes.substr(at, length);
                    at += length;
                    // Qt's own files hold no UTF-16 source or context any more; they are
                    // passed over as Qt passes over them.
                    if (tag == SourceText)
                        m.Source = utf8(text, at, m.SourceCopy);
                    else if (tag == Context)
                        m.Context = utf8(text, at, m.ContextCopy);
                    else if (tag == Comment)
                        m.Comment = utf8(text, at, m.CommentCopy);
                    break;
                }
                default:
                    fail("Unknown message field " + std::to_string(tag), at - 1);
            }
        }
        if (!m.Source.empty() || m.Forms > 0)
            fail("The last message is not ended", end);
    }

  private:
    std::string_view utf8(std::string_view text, std::uint64_t at, std::string& copy) const {
        if (Text::IsValidUtf8(text))
            return text;
        if (!mSource.Tolerant)
            fail("Text that is not valid UTF-8", at);
        copy = Text::Sanitize(text);
        return copy;
    }

    std::string_view mBytes;
    const Source& mSource;
};

// The tables of one context, made as the messages come.
class QmTables {
  public:
    QmTables(std::uint64_t inputBytes, const Source& source)
        : mBudget(inputBytes, source.Budget, source.File) {}

    // Adds the message under key (the source text, or comment and source text); false when its
    // context holds the key already, in which case the value given last is kept.
    bool add(const Message& m, std::string_view key) {
        const std::size_t i = contextIndex(m.Context);
        mBudget.ChargeEntry(key.size(), m.Value.size());
        mBudget.ChargeEntry(key.size(), m.Source.size());
        mBudget.Charge(2 * m.Comment.size());
        const std::size_t source = mSources[i].Entries->Set(key, m.Source);
        note(*mSources[i].Entries, source, m.Comment);
        if (mTables[i].Entries->Add(key, m.Value)) {
            note(*mTables[i].Entries, mTables[i].Entries->Count() - 1, m.Comment);
            return true;
        }
        note(*mTables[i].Entries, mTables[i].Entries->Set(key, m.Value), m.Comment);
        return false;
    }

    std::vector<Table> take() {
        for (Table& t : mSources)
            mTables.push_back(std::move(t));
        return std::move(mTables);
    }

  private:
    // The message's comment (what tells a source text apart, and says what it is) is its note;
    // an entry given again takes the last message's.
    static void note(TextTable& table, std::size_t entry, std::string_view comment) {
        if (!comment.empty() || table.HasNotes())
            table.SetNote(entry, comment);
    }

    std::size_t contextIndex(std::string_view context) {
        if (!mTables.empty() && mTables[mLast].Context == context)
            return mLast;
        const auto it = mByContext.find(std::string(context));
        if (it != mByContext.end())
            return mLast = it->second;
        mBudget.Charge(2 * (kTableCost + context.size()));
        mByContext.emplace(std::string(context), mTables.size());
        mTables.push_back(
            {"", std::string(context), std::make_shared<TextTable>(TextTable::KeyCase::Exact)});
        mSources.push_back({"en", std::string(context),
                            std::make_shared<TextTable>(TextTable::KeyCase::Exact), true});
        return mLast = mTables.size() - 1;
    }

    ReadBudget mBudget;
    std::vector<Table> mTables;
    std::vector<Table> mSources;
    std::unordered_map<std::string, std::size_t> mByContext;
    std::size_t mLast = 0;
};

}  // namespace

std::vector<Table> ReadQm(std::string_view bytes, const Source& source) {
    QmFile file(bytes, source);
    // Nearly every file holds each source text once per context: it is its own key, and one
    // pass makes the tables. A source text met twice in a context is told apart by its comment,
    // in all its messages: the few files that hold one are read again with that known.
    std::set<std::pair<std::string, std::string>> repeated;
    {
        QmTables tables(bytes.size(), source);
        file.forEachMessage([&](const Message& m) {
            if (!tables.add(m, m.Source))
                repeated.emplace(m.Context, m.Source);
        });
        if (repeated.empty())
            return tables.take();
    }
    QmTables tables(bytes.size(), source);
    std::string key;
    file.forEachMessage([&](const Message& m) {
        if (!m.Comment.empty() &&
            repeated.contains({std::string(m.Context), std::string(m.Source)})) {
            key.assign(m.Comment);
            key += '\x04';
            key += m.Source;
            tables.add(m, key);
        } else {
            tables.add(m, m.Source);
        }
    });
    return tables.take();
}

QmName SplitQmName(std::string_view name) {
    // The language is the longest run of "_" parts at the end that reads as a code.
    std::size_t cut = name.find('_');
    while (cut != std::string_view::npos) {
        if (cut > 0 && LooksLikeLanguageCode(name.substr(cut + 1)))
            return {std::string(name.substr(0, cut)), std::string(name.substr(cut + 1))};
        cut = name.find('_', cut + 1);
    }
    return {std::string(name), ""};
}

}  // namespace verbarium::Formats
