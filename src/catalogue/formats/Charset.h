#pragma once

#include <string>
#include <string_view>

// Text of a file in a declared charset (gettext's "charset=" header), brought to UTF-8 through
// iconv.
namespace verbarium::Formats {

class Utf8Converter {
  public:
    // charset: as a file declares it; empty, "CHARSET" (the template's placeholder), "UTF-8" and
    // "ASCII" need no conversion. Raises std::invalid_argument when iconv knows no such charset.
    explicit Utf8Converter(std::string_view charset);
    ~Utf8Converter();
    Utf8Converter(const Utf8Converter&) = delete;
    Utf8Converter& operator=(const Utf8Converter&) = delete;

    // text as UTF-8; raises std::invalid_argument when text is not valid in the charset (or,
    // without a conversion, not valid UTF-8).
    std::string Convert(std::string_view text);

    bool Converts() const { return mHandle != nullptr; }

  private:
    void* mHandle = nullptr;
};

}  // namespace verbarium::Formats
