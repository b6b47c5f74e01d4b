#include "catalogue/store/CacheFileCheck.h"

#include <sys/stat.h>

#include "catalogue/store/CacheFileFormat.h"

namespace verbarium {

std::optional<std::size_t> CacheFileCheck::ReadableSize(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size < static_cast<off_t>(CacheFileFormat::kHeaderSize))
        return std::nullopt;
    return static_cast<std::size_t>(st.st_size);
}

namespace {

// Whether the item at path still answers what was recorded of it.
bool stillHolds(CacheUnit::Observation::Type what, const std::string& path,
                std::string_view listing, const FileItem::Stamp& stamp) {
    if (what == CacheUnit::Observation::Type::Listed)
        return FileItem(path).ListingSignature() == listing;
    return FileItem::StampOf(path.c_str()) == stamp;
}

}  // namespace

bool CacheFileCheck::Holds(const CacheUnit::Observation& o) {
    return stillHolds(o.What, o.Path, o.Listing, o.Stamp);
}

bool CacheFileCheck::UnitHolds(std::string_view unit) {
    // Tens of thousands of files are asked after on a relaunch: their paths are read where the
    // unit holds them, copied only into one buffer that keeps its room.
    std::string path;
    try {
        return CacheFileFormat::AllObservations(
            unit, [&path](const CacheFileFormat::ObservationView& o) {
                path.assign(o.Path);
                return stillHolds(o.What, path, o.Listing, o.Stamp);
            });
    } catch (const CacheFileFormat::Damaged&) {
        return false;
    }
}

bool CacheFileCheck::Sound(std::string_view bytes) {
    const auto payload = CacheFileFormat::PayloadOf(bytes, true);
    if (!payload)
        return false;
    try {
        CacheFileFormat::Reader r(*payload);
        const std::string root = r.Str();
        const std::string settings = r.Str();
        const auto units = CacheFileFormat::UnitsOf(*payload, root, settings);
        if (!units)
            return false;
        for (const auto& [key, unit] : *units) {
            CacheUnit head;
            CacheFileFormat::UnitContents contents;
            if (!CacheFileFormat::ReadUnit(unit, root, nullptr, head, contents))
                return false;
        }
    } catch (const CacheFileFormat::Damaged&) {
        return false;
    }
    return true;
}

}  // namespace verbarium
