/*
 * Builds file URLs from POSIX paths and takes URL text apart again. The URL is kept only as text,
 * so scheme and path are worked out anew on each call. Path undoes the percent-encoding that
 * CreateFromPOSIXPath applies, and both work byte by byte, so UTF-8 names survive the round trip.
 */
#include "persistence/CFURL.h"

#include <filesystem>

namespace verbarium::CoreFoundation {

namespace {

// Characters a path keeps as they are in a URL; every other byte is percent-encoded.
bool keepsInPath(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(c)) !=
               std::string_view::npos;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

CFURL::CFURL(const std::string& text) : CFType(PlistURL::Create(text), true, CFURLGetTypeID()) {}

std::shared_ptr<CFURL> CFURL::CreateFromPOSIXPath(const std::string& path, bool isDirectory) {
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    // When the path cannot be made absolute, it is used as given.
    if (ec)
        absolute = path;
    if (isDirectory && (absolute.empty() || absolute.back() != '/'))
        absolute += '/';
    static const char* const hex = "0123456789ABCDEF";
    std::string text = "file://";
    for (char ch : absolute) {
        // Without the unsigned cast, a byte above 0x7F could be negative and index outside the
        // digit table. A space (0x20) becomes "%20" and "é" (C3 A9) becomes "%C3%A9"; "%" itself
        // is encoded as "%25", so Path cannot mistake it for an escape.
        const auto c = static_cast<unsigned char>(ch);
        if (keepsInPath(c)) {
            text += ch;
        } else {
            text += '%';
            text += hex[c >> 4];
            text += hex[c & 15];
        }
    }
    return std::make_shared<CFURL>(text);
}

::verbarium::Value CFURL::VariantValue() const {
    if (mRef == nullptr)
        return {};
    return ::verbarium::Value(StringValue());
}

std::string CFURL::StringValue() const {
    return mRef == nullptr ? std::string() : static_cast<PlistURL*>(mRef)->Text();
}

std::string CFURL::Scheme() const {
    const std::string text = StringValue();
    const auto colon = text.find(':');
    return colon == std::string::npos ? std::string() : text.substr(0, colon);
}

std::string CFURL::Path() const {
    const std::string text = StringValue();
    if (text.rfind("file://", 0) != 0)
        return "";
    std::string path;
    for (std::size_t i = 7; i < text.size(); ++i) {
        // An escape is decoded only when two hexadecimal digits follow; otherwise the "%" is kept
        // literally, as in "%zz" or a final "%2". "%41" gives 4 * 16 + 1 = 65, the letter "A", and
        // the loop's own step then moves past the last digit.
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
            hexDigit(text[i + 2]) >= 0) {
            path += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            path += text[i];
        }
    }
    return path;
}

}  // namespace verbarium::CoreFoundation
