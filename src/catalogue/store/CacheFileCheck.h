#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/store/CacheUnit.h"

namespace verbarium {

// Tells whether what a catalogue cache file holds may be used: whether the item opened is a file
// to read at all, whether its bytes are a sound file (header, checksum, every unit read), and
// whether a unit is fresh, every answer the file system gave while its catalogue loaded answering
// the same now.
class CacheFileCheck {
  public:
    // The size of what is open at fd when it is a regular file that can hold a file's header;
    // nullopt for anything else (a folder, a pipe or device that would block or never end, a file
    // too short).
    static std::optional<std::size_t> ReadableSize(int fd);

    // Whether observation still holds: the folder lists the same children (or fails to be listed
    // the same way), the item has the same kind, size, modification time and permissions, and is
    // the same file, unchanged since (device, inode, change time).
    static bool Holds(const CacheUnit::Observation& observation);
    // Whether every answer recorded in a unit's bytes still holds; false when they do not read.
    static bool UnitHolds(std::string_view unit);

    // Whether bytes are a sound cache file, of whatever root and settings it names, its checksum
    // right and every unit read whole.
    static bool Sound(std::string_view bytes);
};

}  // namespace verbarium
