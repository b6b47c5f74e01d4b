#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/formats/ReadBudget.h"
#include "platform/FileItem.h"
#include "platform/TextTable.h"

// The translation file formats that are read by extension, one reader each (a plain function over
// the file's bytes, in a file of its own in this folder), listed in one table.
//
// A reader returns the tables the file holds and never trusts a count, length or offset in it;
// anything it cannot read raises CustomException (message, file, false) naming what is wrong and
// where, in one line of valid UTF-8. Its tables compare keys exactly (TextTable::KeyCase::Exact).
// It keeps within the budget of ReadBudget.h, so that no file can make it exhaust memory.
namespace verbarium::Formats {

// One table of a file: its language (empty: the language that the file's place gives it, such as
// its folder's name), its context, and its entries (key to value, both strings).
struct Table {
    std::string Lang;
    std::string Context;
    std::shared_ptr<TextTable> Entries;
    // A table a reader builds from the file's source texts (gettext msgids, Qt source texts,
    // untranslated desktop-entry values), key to source: an import files it under the base
    // language of the settings, whatever Lang says.
    bool SourceText = false;
};

// What a reader is told besides the bytes.
struct Source {
    // The file, named by errors; may be null.
    std::shared_ptr<FileItem> File;
    // The context the file's name gives: the name without its extension.
    std::string Context;
    // Read what can be read of a damaged file instead of raising, where the format allows it.
    bool Tolerant = false;
    // What the reader may make of the bytes (ReadBudget).
    Limits Budget{};
};

using Reader = std::vector<Table> (*)(std::string_view bytes, const Source& source);

struct Format {
    // The file-name extension, with its dot (".mo"); letter case ignored.
    std::string_view Extension;
    // What the format is called in messages ("gettext catalogue").
    std::string_view Name;
    Reader Read;
};

// Every format of the table.
std::span<const Format> All();
// The format that reads a file of this name, by its extension; nullptr when none does.
const Format* ForFile(std::string_view fileName);
// Reads the whole file with its format (ForFile); a file no format reads, or one larger than its
// kind's cap (CheckSize), raises CustomException.
std::vector<Table> ReadFile(const std::shared_ptr<FileItem>& file, bool tolerant,
                            const Limits& limits = {});

}  // namespace verbarium::Formats
