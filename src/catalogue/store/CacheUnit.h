#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/model/SkippedFile.h"
#include "platform/FileItem.h"

namespace verbarium {

// What the catalogue cache keeps of one catalogue's load besides the catalogue itself: under which
// key, from which plan, what it skipped and logged, and what the file system told while it loaded
// (so that a later import can tell whether the catalogue would still load the same).
struct CacheUnit {
    // A file a catalogue is planned to be read from, before it is read (Linux sources), and
    // whether the import leaves it waiting for its language instead: a catalogue is the same only
    // when made of the same files and read for the same languages.
    struct PlannedFile {
        std::string Path;
        std::string Lang;
        bool Waits = false;
        friend bool operator==(const PlannedFile&, const PlannedFile&) = default;
    };

    // What the file system told while a catalogue loaded.
    struct Observation {
        enum class Type : std::uint8_t { Listed = 1, Read = 2, Probed = 3 };
        Type What = Type::Probed;
        std::string Path;  // absolute
        std::string Listing;
        FileItem::Stamp Stamp;
    };

    std::string Key;
    std::vector<PlannedFile> Plan;
    std::vector<SkippedFile> Skipped;
    // What the load logged (Debugging), logged again when the unit is taken.
    std::vector<std::string> Log;
    std::vector<Observation> Seen;
};

}  // namespace verbarium
