/*
 * Turns two search indexes into one checked binary file and back. Write builds the payload first,
 * the fingerprint and then nine arrays, and puts a header with its length and checksum in front;
 * Read goes through the same parts and gives nullopt at the first mismatch. Both must name the
 * arrays in the same order, since nothing in the file tells one from another. The fingerprint
 * given to Read must come from the same inputs to Fingerprint as the one given to Write.
 */
#include "catalogue/views/MemoryIndexFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "catalogue/model/Translations.h"
#include "catalogue/store/CacheFileCheck.h"
#include "catalogue/store/CacheFileFormat.h"
#include "catalogue/store/CatalogueCache.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/FileDescriptor.h"
#include "platform/FileItem.h"
#include "support/Debugging.h"

namespace verbarium::MemoryIndexFile {

namespace {

constexpr char kMagic[8] = {'V', 'B', 'M', 'E', 'M', 'O', 'R', 'Y'};
using Format = CacheFileFormat;

// The result depends on the order in which values are mixed, so two entries changing places change
// the fingerprint. The arithmetic is unsigned and wraps.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDULL;
}

std::uint64_t mixText(std::uint64_t h, std::string_view text) {
    // The length goes in beside the checksum, so texts of different length feed different values
    // even where their checksums agree.
    return mix(mix(h, text.size()), Format::Checksum(text));
}

// The elements go out as their bytes in memory, so T must be trivially copyable, and the file
// suits the byte order of the machine that wrote it.
template <class T>
void putArray(Format::Writer& w, const std::vector<T>& items) {
    w.Count(items.size());
    w.Out.append(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T));
}

template <class T>
std::vector<T> getArray(Format::Reader& r) {
    const std::size_t n = r.Count(sizeof(T));
    const std::string_view bytes = r.Bytes(n * sizeof(T));
    std::vector<T> items(n);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (n > 0)
        std::memcpy(items.data(), bytes.data(), bytes.size());
    return items;
}

std::optional<std::string> readOwnFile(const std::filesystem::path& file) {
    const FileDescriptor d{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW)};
    if (d.fd < 0)
        return std::nullopt;
    const auto size = CacheFileCheck::ReadableSize(d.fd);
    if (!size)
        return std::nullopt;
    std::string bytes(*size, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(d.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the size measured above; the part read so far is
        // dropped.
        if (n <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

}  // namespace

std::uint64_t Fingerprint(const std::vector<WordingIndex::Source>& sources,
                          const std::vector<bool>& keysOnly) {
    std::uint64_t h = mix(kVersion, sources.size());
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const WordingIndex::Source& source = sources[s];
        h = mixText(h, source.app.StringValue());
        h = mixText(h, source.code.StringValue());
        h = mixText(h, source.context.StringValue());
        // A keysOnly shorter than sources counts as false for the rest.
        h = mix(h, s < keysOnly.size() && keysOnly[s] ? 1 : 0);
        const TextTable* table = source.table ? source.table->perKey.get() : nullptr;
        // A missing table counts as an empty one. The count goes in ahead of the entries, so that
        // an entry moved from the end of one source to the next changes the sequence mixed.
        h = mix(h, table ? table->Count() : 0);
        for (std::size_t e = 0; table && e < table->Count(); ++e) {
            h = mixText(h, table->KeyAt(e));
            h = mixText(h, table->ValueAt(e));
        }
    }
    return h;
}

// The name for "*" starts "memory-%2a", as 0x2A gives the digits 2 and a. A '%' in the code is
// itself written "%25", so an encoded character can't be mistaken for a plain one.
std::filesystem::path FileFor(const std::filesystem::path& folder, const std::string& searchCode) {
    // The code as a file name: letters, digits, '-' and '_' as they are, anything else as its
    // hexadecimal value.
    std::string name = "memory-";
    for (const unsigned char c : searchCode) {
        if (std::isalnum(c) || c == '-' || c == '_') {
            name.push_back(static_cast<char>(c));
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            name += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return folder / (name + std::string(Format::kMemoryExtension));
}

std::optional<Contents> Read(const std::filesystem::path& file, std::uint64_t fingerprint) {
    const std::optional<std::string> bytes = readOwnFile(file);
    // The size is tested first: memcmp and the header reader need those bytes to be there.
    if (!bytes || bytes->size() < Format::kHeaderSize ||
        std::memcmp(bytes->data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    try {
        Format::Reader head(std::string_view(*bytes).substr(sizeof kMagic, Format::kHeaderSize));
        if (head.U32() != kVersion || head.U32() != 0)
            return std::nullopt;
        const std::uint64_t length = head.U64();
        const std::uint64_t sum = head.U64();
        const std::string_view payload = std::string_view(*bytes).substr(Format::kHeaderSize);
        if (length != payload.size() || Format::Checksum(payload) != sum)
            return std::nullopt;
        Format::Reader r(payload);
        // The fingerprint lies inside the payload, so the checksum above covers it too.
        if (r.U64() != fingerprint)
            return std::nullopt;
        Contents c;
        // This order is the one Write puts the arrays in; a change to either needs the same change
        // in the other and a new kVersion.
        c.Wordings.FirstEntry = getArray<std::uint32_t>(r);
        c.Wordings.Hashes = getArray<std::uint32_t>(r);
        c.Wordings.Starts = getArray<std::uint32_t>(r);
        c.Wordings.Entries = getArray<std::uint32_t>(r);
        c.Fuzzy.Keys = getArray<std::uint32_t>(r);
        c.Fuzzy.KeyStarts = getArray<std::uint32_t>(r);
        c.Fuzzy.Postings = getArray<std::uint8_t>(r);
        c.Fuzzy.Weights = getArray<std::uint16_t>(r);
        c.Fuzzy.KeyCounts = getArray<std::uint16_t>(r);
        // Bytes left over mean the arrays read are not laid out as Write lays them out.
        if (r.Left() != 0)
            return std::nullopt;
        return c;
    } catch (const Format::Damaged&) {
        return std::nullopt;
    }
}

void Write(const std::filesystem::path& file, std::uint64_t fingerprint,
           const WordingIndex& wordings, const FuzzyIndex& fuzzy) {
    const std::filesystem::path folder = file.parent_path();
    try {
        Format::Writer p;
        p.U64(fingerprint);
        const WordingIndex::Stored w = wordings.Parts();
        putArray(p, w.FirstEntry);
        putArray(p, w.Hashes);
        putArray(p, w.Starts);
        putArray(p, w.Entries);
        const FuzzyIndex::Stored f = fuzzy.Parts();
        putArray(p, f.Keys);
        putArray(p, f.KeyStarts);
        putArray(p, f.Postings);
        putArray(p, f.Weights);
        putArray(p, f.KeyCounts);
        Format::Writer out;
        // The header can only be written now, as it holds the size and the checksum of the
        // finished payload.
        out.Out.append(kMagic, sizeof kMagic);
        out.U32(kVersion);
        out.U32(0);
        out.U64(p.Out.size());
        out.U64(Format::Checksum(p.Out));
        out.Out += p.Out;

        // An empty answer means the folder can be used; otherwise it is the reason, which goes to
        // the log.
        if (const std::string why = CatalogueCache::MakeFolder(folder); !why.empty()) {
            Debugging::LogError("The translation memory's indexes are not kept: " + why,
                                FileItem::FromPath(folder.string()), false, nullptr);
            return;
        }
        AtomicFile::WriteOwn(file, out.Out);
    } catch (const RuntimeException& e) {
        Debugging::LogError("Can't keep the translation memory's indexes: " + e.Message(),
                            FileItem::FromPath(file.string()), false, nullptr);
    }
}

}  // namespace verbarium::MemoryIndexFile
