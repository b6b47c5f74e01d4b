#include "catalogue/formats/GettextTables.h"

#include <stdexcept>

#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::Formats {

GettextTables::GettextTables(const Source& source)
    : mSource(source),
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

std::string GettextTables::convert(std::string_view text, const std::string& where) {
    try {
        return mConverter->Convert(text);
    } catch (const std::invalid_argument& e) {
        if (!mSource.Tolerant)
            Fail(e.what(), where);
        return Text::Sanitize(text);
    }
}

void GettextTables::Add(std::string_view msgid, std::string_view msgstr, const std::string& where) {
    const std::size_t nul = msgid.find('\0');
    std::string key = convert(msgid.substr(0, nul), where);
    std::string source = key;
    if (const std::size_t eot = source.find('\x04'); eot != std::string::npos)
        source.erase(0, eot + 1);
    if (nul != std::string_view::npos)
        source += "\n" + convert(msgid.substr(nul + 1), where);
    std::string value = convert(msgstr, where);
    for (char& c : value) {
        if (c == '\0')
            c = '\n';
    }
    if (mSource.Tolerant) {
        mTranslated->Set(key, value);
    } else if (!mTranslated->Add(key, value)) {
        Fail("Message defined twice: \"" + Text::EscapeControls(key) + "\"", where);
    }
    mSourceTexts->Set(key, source);
}

std::vector<Table> GettextTables::Take(std::string lang) {
    std::vector<Table> tables;
    tables.push_back({std::move(lang), kGettextContext, std::move(mTranslated)});
    tables.push_back({"en", kGettextContext, std::move(mSourceTexts), true});
    return tables;
}

}  // namespace verbarium::Formats
