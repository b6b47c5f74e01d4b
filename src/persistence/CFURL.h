#pragma once

#include <memory>
#include <string>

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// Wrapper of a platform URL, held as its text.
class CFURL : public CFType {
  public:
    CFURL(CFTypeRef ref, bool owned) : CFType(ref, owned, CFURLGetTypeID()) {}
    // A URL of the given text, taken as it stands.
    explicit CFURL(const std::string& text);

    // A file URL for a POSIX path ("file:///a%20b"); a relative path is taken from the current
    // folder. A trailing slash is added when isDirectory is true.
    static std::shared_ptr<CFURL> CreateFromPOSIXPath(const std::string& path,
                                                      bool isDirectory = false);
    // The same: this platform's file-system paths are POSIX paths.
    static std::shared_ptr<CFURL> CreateFromFilesystemPath(const std::string& path,
                                                           bool isDirectory = false) {
        return CreateFromPOSIXPath(path, isDirectory);
    }

    CFTypeID ClassID() const override { return CFURLGetTypeID(); }
    // The URL's text; nil for a null wrapper.
    ::verbarium::Value VariantValue() const override;

    // The URL's text; empty for a null wrapper.
    std::string StringValue() const;
    // The part before the first ":" ("file"); empty when there is none.
    std::string Scheme() const;
    // The decoded path of a file URL; empty for another kind.
    std::string Path() const;
};

}  // namespace verbarium::CoreFoundation
