/*
 * Brings text in a declared charset to UTF-8. The constructor leaves mHandle null for names that
 * need no conversion, and Convert then only validates; otherwise it opens an iconv descriptor that
 * Convert uses and the destructor closes. One converter can serve many texts, but one at a time,
 * because the descriptor carries state between iconv calls.
 */
#include "catalogue/formats/Charset.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "platform/Text.h"

namespace verbarium::Formats {

namespace {

iconv_t handleOf(void* h) {
    return static_cast<iconv_t>(h);
}

}  // namespace

Utf8Converter::Utf8Converter(std::string_view charset) {
    const std::string name(charset);
    if (name.empty() || Text::Equals(name, "CHARSET") || Text::Equals(name, "UTF-8") ||
        Text::Equals(name, "UTF8") || Text::Equals(name, "ASCII") ||
        Text::Equals(name, "US-ASCII")) {
        return;
    }
    iconv_t h = iconv_open("UTF-8", name.c_str());
    // iconv_open reports failure as -1 cast to a handle, not as null.
    if (h == reinterpret_cast<iconv_t>(-1))
        throw std::invalid_argument("Unknown charset \"" + Text::EscapeControls(name) + "\"");
    mHandle = h;
}

Utf8Converter::~Utf8Converter() {
    if (mHandle)
        iconv_close(handleOf(mHandle));
}

std::string Utf8Converter::Convert(std::string_view text) {
    if (!mHandle) {
        if (!Text::IsValidUtf8(text))
            throw std::invalid_argument("Text that is not valid UTF-8");
        return std::string(text);
    }
    // Puts the descriptor back in its initial shift state, since an earlier Convert that threw may
    // have left it midway through a text.
    iconv(handleOf(mHandle), nullptr, nullptr, nullptr, nullptr);
    std::string out;
    // UTF-8 takes at most four bytes for any character of the legacy charsets' one or two.
    out.resize(text.size() * 4 + 16);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(handleOf(mHandle), &in, &inLeft, &outPtr, &outLeft) !=
            static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG) {
            // Resizing can move the buffer, so outPtr is rebuilt from the bytes already written.
            // With 56 bytes and 3 left, used is 53; after doubling to 112, 59 are left.
            const std::size_t used = out.size() - outLeft;
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // Reached for an invalid sequence and for one cut short at the end of the text. The
        // position counts from 0: 10 bytes with 4 unread gives byte 6.
        throw std::invalid_argument("Text that is not valid in its charset at byte " +
                                    std::to_string(text.size() - inLeft));
    }
    // Ends a shift state of stateful charsets (ISO-2022).
    while (iconv(handleOf(mHandle), nullptr, nullptr, &outPtr, &outLeft) ==
               static_cast<std::size_t>(-1) &&
           errno == E2BIG) {
        const std::size_t used = out.size() - outLeft;
        out.resize(out.size() * 2);
        outPtr = out.data() + used;
        outLeft = out.size() - used;
    }
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace verbarium::Formats
