#include "catalogue/formats/Formats.h"

#include <array>
#include <new>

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

std::vector<Table> ReadFile(const std::shared_ptr<FileItem>& file, bool tolerant,
                            const Limits& limits) {
    if (!file)
        throw NilObjectException("Formats::ReadFile: no file given");
    const std::string name = file->Name();
    const Format* format = ForFile(name);
    if (!format)
        throw CustomException("No reader for this kind of file", file, false);
    // The readers copy what they keep: the bytes go to the buffer this thread reuses.
    const std::string_view bytes = ReadWithinCap(file, limits.SizeCap);
    const Source source{file, Files::NameWithoutExtension(name), tolerant, limits};
    try {
        return format->Read(bytes, source);
    } catch (const std::bad_alloc&) {
        // The budgets keep every reader far below what a machine holds; should memory still run
        // out, the file is reported like any other unreadable one rather than ending the program.
        throw CustomException("Not enough memory to read this " + std::string(format->Name) +
                                  " of " + SizeText(bytes.size()),
                              file, false);
    }
}

}  // namespace verbarium::Formats
