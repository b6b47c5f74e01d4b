#include "catalogue/formats/QmReader.h"

#include <cstdint>
#include <map>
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

struct Message {
    std::string Context, Source, Comment, Value;
    int Forms = 0;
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

    std::vector<Message> messages() const {
        const auto [begin, end] = messagesSection();
        std::vector<Message> list;
        Message m;
        bool translated = false;
        for (std::uint64_t at = begin; at < end;) {
            const unsigned char tag = static_cast<unsigned char>(mBytes[at++]);
            switch (tag) {
                case End:
                    if (!m.Source.empty() && translated)
                        list.push_back(std::move(m));
                    m = Message();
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
                    std::string form = Text::Utf16ToUtf8(mBytes.substr(at, length), true);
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
                        m.Source = utf8(text, at);
                    else if (tag == Context)
                        m.Context = utf8(text, at);
                    else if (tag == Comment)
                        m.Comment = utf8(text, at);
                    break;
                }
                default:
                    fail("Unknown message field " + std::to_string(tag), at - 1);
            }
        }
        if (!m.Source.empty() || m.Forms > 0)
            fail("The last message is not ended", end);
        return list;
    }

  private:
    std::string utf8(std::string_view text, std::uint64_t at) const {
        if (Text::IsValidUtf8(text))
            return std::string(text);
        if (!mSource.Tolerant)
            fail("Text that is not valid UTF-8", at);
        return Text::Sanitize(text);
    }

    std::string_view mBytes;
    const Source& mSource;
};

}  // namespace

std::vector<Table> ReadQm(std::string_view bytes, const Source& source) {
    const std::vector<Message> messages = QmFile(bytes, source).messages();
    // How often each (context, source) pair occurs: only a repeated one needs its comment in
    // the key.
    std::map<std::pair<std::string, std::string>, int> uses;
    for (const Message& m : messages)
        ++uses[{m.Context, m.Source}];
    std::vector<Table> tables;
    std::vector<Table> sources;
    std::map<std::string, std::size_t> byContext;
    for (const Message& m : messages) {
        auto [it, added] = byContext.emplace(m.Context, tables.size());
        if (added) {
            tables.push_back(
                {"", m.Context, std::make_shared<TextTable>(TextTable::KeyCase::Exact)});
            sources.push_back(
                {"en", m.Context, std::make_shared<TextTable>(TextTable::KeyCase::Exact), true});
        }
        const bool repeated = uses[{m.Context, m.Source}] > 1 && !m.Comment.empty();
        std::string key = repeated ? m.Comment + '\x04' + m.Source : m.Source;
        sources[it->second].Entries->Set(key, m.Source);
        tables[it->second].Entries->Set(std::move(key), m.Value);
    }
    for (Table& t : sources)
        tables.push_back(std::move(t));
    return tables;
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
