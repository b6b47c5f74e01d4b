#include "persistence/XMLDictionary.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "platform/Text.h"

namespace verbarium::XMLDictionary {

namespace {

using Kind = ::verbarium::Value::Kind;

// is the one in force at that instant, so that a summer date read in winter keeps its fields.
std::optional<DateTime> localDate(std::int64_t year, int month, int day, int hour, int minute,
                                  int second) {
    if (year < 1 || year > 9999 || !DateTime::ValidFields(year, month, day, hour, minute, second)) {
        return std::nullopt;
    }
    const int y = static_cast<int>(year);
    const double guess = DateTime::LocalOffset();
    DateTime d(y, month, day, hour, minute, second, guess);
    const auto unix = static_cast<std::int64_t>(d.UtcSeconds1904() - DateTime::kUnixEpoch1904);
    const double offset = DateTime::LocalOffset(unix);
    if (offset != guess) {
        d = DateTime(y, month, day, hour, minute, second, offset);
    }
    return d;
}

// The locale's own date form ("%x", with or without a time), the whole text.
std::optional<DateTime> localeDate(const std::string& text) {
    for (const char* format : {"%x %X", "%x %H:%M", "%x"}) {
        std::tm tm{};
        const char* end = ::strptime(text.c_str(), format, &tm);
        if (end == nullptr || !Text::Trim(end).empty()) {
            continue;
        }
        return localDate(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                         tm.tm_sec);
    }
    return std::nullopt;
}

// A text that is its own whole number, written without grouping or leading zeros: a year.
std::optional<DateTime> plainYear(const std::string& text) {
    if (text.empty() || text.size() > 4 || text[0] == '0') {
        return std::nullopt;
    }
    int year = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), year);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return localDate(year, 1, 1, 0, 0, 0);
}

// The numbers of text[at...] when it has the shape of pattern, where '#' stands for a digit and a
// space for a space or a "T"; each run of digits is one number.
std::optional<std::array<int, 6>> fieldsAt(std::string_view text, std::size_t at,
                                           std::string_view pattern) {
    if (text.size() - at < pattern.size()) {
        return std::nullopt;
    }
    std::array<int, 6> fields{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char p = pattern[i];
        const char c = text[at + i];
        if (p == '#') {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            fields[k] = fields[k] * 10 + (c - '0');
            if (i + 1 < pattern.size() && pattern[i + 1] != '#') {
                ++k;
            }
        } else if (p == ' ' ? (c != ' ' && c != 'T') : c != p) {
            return std::nullopt;
        }
    }
    return fields;
}

// The first place in text with the shape of pattern, as fieldsAt reads it.
std::optional<std::array<int, 6>> findFields(std::string_view text, std::string_view pattern) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (auto fields = fieldsAt(text, at, pattern)) {
            return fields;
        }
    }
    return std::nullopt;
}

}  // namespace

::verbarium::Value SmartDateValue(const ::verbarium::Value& value) {
    if (value.GetKind() == Kind::Date) {
        return value;
    }
    const std::string text = Text::Trim(value.StringValue());
    if (text.empty()) {
        return {};
    }
    if (auto d = localeDate(text)) {
        return *d;
    }
    if (auto d = plainYear(text)) {
        return *d;
    }
    // The SQL date-time first: the date form alone would also match it and lose the time.
    auto f = findFields(text, "####-##-## ##:##:##");
    if (!f) {
        f = findFields(text, "####-##-##");
    }
    if (f) {
        if (auto d = localDate((*f)[0], (*f)[1], (*f)[2], (*f)[3], (*f)[4], (*f)[5])) {
            return *d;
        }
    }
    return {};
}

}  // namespace verbarium::XMLDictionary
