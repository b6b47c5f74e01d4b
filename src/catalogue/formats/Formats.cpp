#include "catalogue/formats/Formats.h"

#include <array>

#include "catalogue/formats/DesktopEntryReader.h"
#include "catalogue/formats/MoReader.h"
#include "catalogue/formats/PoReader.h"
#include "catalogue/formats/QmReader.h"
#include "catalogue/formats/StringsDictReader.h"
#include "catalogue/formats/XcStringsReader.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Exceptions.h"
#include "support/Helpers.h"

namespace verbarium::Formats {

namespace {

// One row per format, in no particular order: extensions do not overlap.
constexpr std::array<Format, 6> kFormats{{
    {".mo", "gettext catalogue", &ReadMo},
    {".po", "gettext source catalogue", &ReadPoFile},
    {".qm", "Qt translation", &ReadQm},
    {".desktop", "desktop entry", &ReadDesktopEntry},
    {".stringsdict", "plural dictionary", &ReadStringsDict},
    {".xcstrings", "String Catalog", &ReadXcStrings},
}};

}  // namespace

std::span<const Format> All() {
    return kFormats;
}

const Format* ForFile(std::string_view fileName) {
    for (const Format& f : kFormats) {
        if (fileName.size() > f.Extension.size() &&
            Text::Equals(fileName.substr(fileName.size() - f.Extension.size()), f.Extension)) {
            return &f;
        }
    }
    return nullptr;
}

std::vector<Table> ReadFile(const std::shared_ptr<FileItem>& file, bool tolerant) {
    if (!file)
        throw NilObjectException("Formats::ReadFile: no file given");
    const std::string name = file->Name();
    const Format* format = ForFile(name);
    if (!format)
        throw CustomException("No reader for this kind of file", file, false);
    // The readers copy what they keep: the bytes go to the buffer this thread reuses.
    return format->Read(file->ReadAllReused(), {file, Files::NameWithoutExtension(name), tolerant});
}

}  // namespace verbarium::Formats
