/*
 * Turns loaded catalogues into the bytes of one cache file and back. A header (magic, version,
 * length, checksum) precedes the payload: root, settings, then units, each behind its length.
 * Encode builds units with putHead and putCatalogue. Reading goes through PayloadOf and UnitsOf,
 * then takes a unit's observations (AllObservations), its head (ReadHead) or all of it (ReadUnit).
 * The put and get functions mirror each other field by field, so they must change together, and
 * kVersion with them. Bytes that do not fit the format raise Damaged, which KeyOf, ReadHead and
 * AllObservations pass on to their caller.
 */
#include "catalogue/store/CacheFileFormat.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "catalogue/model/Translations.h"
#include "platform/Dictionary.h"
#include "platform/Exceptions.h"
#include "platform/TextTable.h"

namespace verbarium {

namespace {

using Reader = CacheFileFormat::Reader;
using Writer = CacheFileFormat::Writer;
using Damaged = CacheFileFormat::Damaged;

constexpr char kMagic[8] = {'V', 'R', 'B', 'C', 'A', 'T', 'S', '\n'};

// Mixes one 8-byte word into a lane: multiply, rotate left by 31, multiply. Both multipliers are
// odd, so no step loses anything: for the same w, two different h stay different, and a changed
// word cannot vanish in the steps after it.
std::uint64_t step(std::uint64_t h, std::uint64_t w) {
    h ^= w * 0x87C37B91114253D5ULL;
    h = (h << 31) | (h >> 33);
    return h * 0x4CF5AD432745937FULL;
}

// Takes each byte as unsigned: a plain char may be signed, and non-ASCII paths would then hash
// differently from one platform to another. A change here gives every root another file name.
std::uint64_t pathHash(std::string_view path) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (unsigned char c : path)
        h = (h ^ c) * 0x100000001B3ULL;
    return h;
}

// Stores a path at or below root without the root, marked \x01, and any other path whole, marked
// \x02. With root /a/App.app, /a/App.app/Contents becomes \x01/Contents, while /a/App.apps stays
// whole, since the character after the root must be a slash. A path equal to root is the mark
// alone.
void putPath(Writer& w, const std::string& path, const std::string& root) {
    if (path.starts_with(root) && (path.size() == root.size() || path[root.size()] == '/')) {
        w.Str("\x01" + path.substr(root.size()));
    } else {
        w.Str("\x02" + path);
    }
}

// Puts the reader's root before a path marked \x01, so a unit written under one spelling of the
// root comes out under the spelling asked for. An empty text or another mark is damage, as putPath
// writes neither.
std::string getPath(Reader& r, const std::string& root) {
    const std::string_view s = r.View();
    if (s.empty() || (s[0] != '\x01' && s[0] != '\x02'))
        throw Damaged{};
    return s[0] == '\x01' ? root + std::string(s.substr(1)) : std::string(s.substr(1));
}

// These numbers are stored in the file. Inserting or reordering a tag changes the meaning of files
// already written, unless kVersion changes too.
enum class Tag : std::uint8_t { Nil, False, True, Int32, Int64, Single, Double, String };

// False when value is of a kind the cache does not keep (the unit is then not kept).
bool putValue(Writer& w, const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::String:
            w.U8(static_cast<std::uint8_t>(Tag::String));
            w.Str(value.StringRef());
            return true;
        case Value::Kind::Nil:
            w.U8(static_cast<std::uint8_t>(Tag::Nil));
            return true;
        case Value::Kind::Boolean:
            w.U8(static_cast<std::uint8_t>(value.BooleanValue() ? Tag::True : Tag::False));
            return true;
        case Value::Kind::Int32:
            w.U8(static_cast<std::uint8_t>(Tag::Int32));
            w.Number(value.Int32Value());
            return true;
        case Value::Kind::Int64:
            w.U8(static_cast<std::uint8_t>(Tag::Int64));
            w.Number(value.Int64Value());
            return true;
        case Value::Kind::Single:
            w.U8(static_cast<std::uint8_t>(Tag::Single));
            w.Number(static_cast<float>(value.DoubleValue()));
            return true;
        case Value::Kind::Double:
            w.U8(static_cast<std::uint8_t>(Tag::Double));
            w.Number(value.DoubleValue());
            return true;
        default:
            return false;
    }
}

Value getValue(Reader& r) {
    switch (static_cast<Tag>(r.U8())) {
        case Tag::String:
            return Value(std::string(r.View()));
        case Tag::Nil:
            return Value();
        case Tag::False:
            return Value(false);
        case Tag::True:
            return Value(true);
        case Tag::Int32:
            return Value(static_cast<int>(r.Number<std::int32_t>()));
        case Tag::Int64:
            return Value(static_cast<long long>(r.Number<std::int64_t>()));
        case Tag::Single:
            return Value(r.Number<float>());
        case Tag::Double:
            return Value(r.Number<double>());
    }
    // Reached by a tag byte that names no Tag, as the switch has no default.
    throw Damaged{};
}

// Writes what a unit records besides its catalogue. The key comes first because KeyOf reads only
// the first text of a unit. The order here is followed by getHead and again by AllObservations, so
// a new field has to go into all three.
void putHead(Writer& w, const CacheUnit& u, const std::string& root) {
    w.Str(u.Key);
    w.Count(u.Plan.size());
    for (const auto& p : u.Plan) {
        putPath(w, p.Path, root);
        w.Str(p.Lang);
        w.U8(p.Waits ? 1 : 0);
    }
    w.Count(u.Skipped.size());
    for (const auto& s : u.Skipped) {
        putPath(w, s.Path, root);
        w.Str(s.Reason);
        putPath(w, s.Bundle, root);
        w.U32(static_cast<std::uint32_t>(s.Line));
        w.U32(static_cast<std::uint32_t>(s.Column));
    }
    w.Count(u.Log.size());
    for (const auto& entry : u.Log)
        w.Str(entry);
    w.Count(u.Seen.size());
    for (const auto& o : u.Seen) {
        w.U8(static_cast<std::uint8_t>(o.What));
        // Observed paths are stored whole, unlike those of Plan and Skipped: AllObservations hands
        // them out for checking and is given no root to put before them.
        w.Str(o.Path);
        if (o.What == CacheUnit::Observation::Type::Listed) {
            w.Str(o.Listing);
        } else {
            w.U8(static_cast<std::uint8_t>(o.Stamp.Type));
            w.U64(o.Stamp.Size);
            w.Number(o.Stamp.Modified);
            w.U32(o.Stamp.Mode);
            w.U64(o.Stamp.Device);
            w.U64(o.Stamp.Inode);
            w.Number(o.Stamp.Changed);
        }
    }
}

// A path as the unit stores it, checked but not copied.
void skipPath(Reader& r) {
    const std::string_view s = r.View();
    if (s.empty() || (s[0] != '\x01' && s[0] != '\x02'))
        throw Damaged{};
}

// An observation's kind, path and what it saw; texts are views of the unit's bytes.
CacheFileFormat::ObservationView getObservation(Reader& r) {
    CacheFileFormat::ObservationView o{};
    const std::uint8_t what = r.U8();
    // Checked before the cast, so that no value outside the known kinds gets into What. A new kind
    // of observation needs this range widened.
    if (what < 1 || what > 3)
        throw Damaged{};
    o.What = static_cast<CacheUnit::Observation::Type>(what);
    o.Path = r.View();
    if (o.What == CacheUnit::Observation::Type::Listed) {
        o.Listing = r.View();
        return o;
    }
    const std::uint8_t kind = r.U8();
    // Kinds up to Unreadable are accepted; one numbered above it would be refused as damage.
    if (kind > static_cast<std::uint8_t>(FileItem::Stamp::Kind::Unreadable))
        throw Damaged{};
    o.Stamp.Type = static_cast<FileItem::Stamp::Kind>(kind);
    o.Stamp.Size = r.U64();
    o.Stamp.Modified = r.Number<std::int64_t>();
    o.Stamp.Mode = r.U32();
    o.Stamp.Device = r.U64();
    o.Stamp.Inode = r.U64();
    o.Stamp.Changed = r.Number<std::int64_t>();
    return o;
}

// Reads the head into texts of its own, so the result does not depend on the unit's bytes
// afterwards. Leaves r at the start of the catalogue, where getCatalogue goes on.
CacheUnit getHead(Reader& r, const std::string& root) {
    CacheUnit u;
    u.Key = r.Str();
    u.Plan.resize(r.Count(10));
    for (auto& p : u.Plan) {
        p.Path = getPath(r, root);
        p.Lang = r.Str();
        const std::uint8_t waits = r.U8();
        if (waits > 1)
            throw Damaged{};
        p.Waits = waits == 1;
    }
    u.Skipped.resize(r.Count(20));
    for (auto& s : u.Skipped) {
        s.Path = getPath(r, root);
        s.Reason = r.Str();
        s.Bundle = getPath(r, root);
        s.Line = r.U32();
        s.Column = r.U32();
    }
    u.Log.resize(r.Count(4));
    for (auto& entry : u.Log)
        entry = r.Str();
    u.Seen.resize(r.Count(9));
    for (auto& o : u.Seen) {
        const CacheFileFormat::ObservationView seen = getObservation(r);
        o.What = seen.What;
        o.Path = std::string(seen.Path);
        o.Listing = std::string(seen.Listing);
        o.Stamp = seen.Stamp;
    }
    return u;
}

// Writes the pending files, then language by language the tables with their text, entries, notes
// and sources. Returns false at the first thing the cache cannot keep, with part of the catalogue
// already in w; Encode then drops the whole buffer.
bool putCatalogue(Writer& w, const AppTranslations& catalogue, const std::string& root) {
    w.Count(catalogue.Pending.size());
    for (const auto& p : catalogue.Pending) {
        w.Str(p.Lang);
        putPath(w, p.File->NativePath(), root);
    }
    const Dictionary& perLang = *catalogue.perLang;
    // The note texts written so far, by where they are held: tables that share one (the tables
    // of one name in many languages) write it once and share it again when restored.
    std::vector<const char*> noteTexts;
    w.Count(perLang.Count());
    for (std::size_t i = 0; i < perLang.Count(); ++i) {
        const Dictionary* tables = perLang.ValueAt(i).PeekDictionary();
        if (!tables || !putValue(w, perLang.KeyAt(i)))
            return false;
        w.Count(tables->Count());
        for (std::size_t j = 0; j < tables->Count(); ++j) {
            const Translations* table = tables->ValueAt(j).PeekObject<Translations>();
            if (!table || !putValue(w, tables->KeyAt(j)))
                return false;
            w.Str(table->LangCode);
            w.Str(table->Context);
            w.U8(table->Tolerant ? 1 : 0);
            const TextTable* entries = table->perKey.get();
            // 0 stands for a table without entries of its own, 1 for keys compared without letter
            // case, 2 for exact keys. getCatalogue picks the KeyCase from it.
            w.U8(!entries ? 0 : entries->ExactKeys() ? 2 : 1);
            // The table as it is held: its text, then its entries, which a restore takes as they
            // are (the text where it lies in the unit's bytes).
            const std::string_view text = entries ? entries->Text() : std::string_view();
            const auto list = entries ? entries->Entries() : std::span<const TextTable::Entry>();
            w.Count(list.size());
            w.U64(text.size());
            w.Out.append(text);
            // Entries go out as they lie in memory, and NoteRefs below likewise, so their layout
            // is part of the file format. A change to either struct needs a new kVersion.
            w.Out.append(reinterpret_cast<const char*>(list.data()), list.size_bytes());
            // The notes: their places, then the text they are in, by its number when an earlier
            // table wrote it already.
            const auto notes =
                entries ? entries->NoteRefs() : std::span<const TextTable::NoteRef>();
            w.Count(notes.size());
            if (!notes.empty()) {
                const std::string_view noteText = entries->NoteText();
                // Texts are compared by address, not by content. If three languages share one note
                // text, the first writes number 0 and the text, the other two only 0; the next
                // different text gets number 1. Numbering starts again in each unit, so that a
                // unit can be read without the others.
                const auto known = std::find(noteTexts.begin(), noteTexts.end(), noteText.data());
                w.Count(static_cast<std::size_t>(known - noteTexts.begin()));
                if (known == noteTexts.end()) {
                    noteTexts.push_back(noteText.data());
                    w.Str(noteText);
                }
                w.Out.append(reinterpret_cast<const char*>(notes.data()), notes.size_bytes());
            }
            w.Count(table->Sources().size());
            for (const auto& [first, file] : table->Sources()) {
                w.U64(first);
                if (!putValue(w, file))
                    return false;
            }
        }
    }
    return true;
}

// Rebuilds what putCatalogue wrote. Tables take their text, entries and notes as views of the
// unit's bytes, handed over together with keeper. With a null keeper, as in CacheFileCheck::Sound,
// the result must be dropped while those bytes are still there.
CacheFileFormat::UnitContents getCatalogue(Reader& r, const std::string& root,
                                           const std::shared_ptr<const void>& keeper) {
    std::vector<AppTranslations::PendingFile> pending(r.Count(8));
    for (auto& p : pending) {
        p.Lang = r.Str();
        p.File = FileItem::FromPath(getPath(r, root));
    }
    auto perLang = std::make_shared<Dictionary>();
    // The note texts met so far, in the order written.
    std::vector<std::string_view> noteTexts;
    const std::size_t langs = r.Count(5);
    perLang->Reserve(langs, false);
    for (std::size_t i = 0; i < langs; ++i) {
        Value code = getValue(r);
        auto tables = std::make_shared<Dictionary>();
        const std::size_t count = r.Count(20);
        tables->Reserve(count, false);
        for (std::size_t j = 0; j < count; ++j) {
            Value context = getValue(r);
            std::string langCode = r.Str();
            std::string name = r.Str();
            auto table = std::make_shared<Translations>(std::move(langCode), std::move(name));
            table->Tolerant = r.U8() != 0;
            const std::uint8_t keys = r.U8();
            if (keys > 2)
                throw Damaged{};
            const std::size_t n = r.Count(sizeof(TextTable::Entry));
            const std::uint64_t textBytes = r.U64();
            // A table marked as having no entries may not bring any. The length is compared with
            // what is left while it still has 64 bits, before the cast to size_t could shorten it.
            if ((keys == 0 && (n != 0 || textBytes != 0)) || textBytes > r.Left())
                throw Damaged{};
            const std::string_view text = r.Bytes(static_cast<std::size_t>(textBytes));
            const std::string_view entries = r.Bytes(n * sizeof(TextTable::Entry));
            if (keys != 0) {
                table->perKey = std::make_shared<TextTable>(
                    keys == 2 ? TextTable::KeyCase::Exact : TextTable::KeyCase::Ignored);
                try {
                    // Adopt reports entries that do not fit the text by an exception of its own.
                    // It becomes Damaged, the one ReadUnit catches.
                    table->perKey->Adopt(keeper, text, entries, n);
                } catch (const OutOfBoundsException&) {
                    throw Damaged{};
                }
            }
            const std::size_t notes = r.Count(sizeof(TextTable::NoteRef));
            if (notes > 0) {
                if (!table->perKey)
                    throw Damaged{};
                const std::size_t number = r.U32();
                // After two texts, 0 and 1 name those already met and 2 says that a new one
                // follows. A 3 is never written at that point, and would index past the list.
                if (number > noteTexts.size())
                    throw Damaged{};
                if (number == noteTexts.size())
                    noteTexts.push_back(r.View());
                const std::string_view refs = r.Bytes(notes * sizeof(TextTable::NoteRef));
                try {
                    table->perKey->AdoptNotes(keeper, noteTexts[number], refs, notes);
                } catch (const OutOfBoundsException&) {
                    throw Damaged{};
                }
            }
            const std::size_t sources = r.Count(9);
            for (std::size_t s = 0; s < sources; ++s) {
                const std::uint64_t first = r.U64();
                Value file = getValue(r);
                // StringRef below needs a string, but getValue returns whatever kind the tag
                // names.
                if (!file.IsString())
                    throw Damaged{};
                table->NoteSource(static_cast<std::size_t>(first), file.StringRef());
            }
            tables->AppendNew(std::move(context), std::move(table));
        }
        perLang->AppendNew(std::move(code), std::move(tables));
    }
    return {std::move(perLang), std::move(pending)};
}

// Builds the header: 8 bytes of magic, version, a zero, payload length and checksum. ReadHeader
// refuses a file whose second number is not 0. Length and sum cover the payload only, not the
// header.
std::string header(std::uint64_t length, std::uint64_t sum) {
    Writer w;
    w.Out.append(kMagic, sizeof kMagic);
    w.U32(CacheFileFormat::kVersion);
    w.U32(0);
    w.U64(length);
    w.U64(sum);
    return std::move(w.Out);
}

}  // namespace

// Takes exactly 32 bytes, one 8-byte word to each of the four lanes. The copy with memcpy lets p
// have any alignment.
void CacheFileFormat::Summer::block(const char* p) {
    std::uint64_t w[4];
    std::memcpy(w, p, 32);
    for (int k = 0; k < 4; ++k)
        mLane[k] = step(mLane[k], w[k]);
}

// Gives the same sum however the bytes are cut into calls. Whole blocks of 32 are mixed in at once
// and the rest waits in mTail: after 40 bytes, 8 wait; 30 more fill it with 24, which makes a
// block, and 6 wait. On return mTailSize is below 32.
void CacheFileFormat::Summer::Add(std::string_view bytes) {
    mLength += bytes.size();
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    if (mTailSize > 0) {
        const std::size_t take = std::min(n, sizeof mTail - mTailSize);
        std::memcpy(mTail + mTailSize, p, take);
        mTailSize += take;
        p += take;
        n -= take;
        if (mTailSize < sizeof mTail)
            return;
        block(mTail);
        mTailSize = 0;
    }
    for (; n >= 32; p += 32, n -= 32)
        block(p);
    std::memcpy(mTail, p, n);
    mTailSize = n;
}

// Works on a copy of the lanes, so more bytes may be added after asking for the sum. A waiting
// tail of 20 bytes goes as 8, 8 and 4 to lanes 0, 1 and 2, the last word filled up with zeros.
std::uint64_t CacheFileFormat::Summer::Sum() const {
    std::uint64_t lane[4] = {mLane[0], mLane[1], mLane[2], mLane[3]};
    const char* p = mTail;
    std::size_t n = mTailSize;
    for (int k = 0; n > 0; ++k) {
        std::uint64_t w = 0;
        const std::size_t take = std::min<std::size_t>(n, 8);
        std::memcpy(&w, p, take);
        lane[k] = step(lane[k], w);
        p += take;
        n -= take;
    }
    // Without the length, a tail and the same tail with zero bytes after it could give one sum, as
    // the last word is padded with zeros.
    lane[0] = step(lane[0], mLength);
    std::uint64_t h = lane[0] ^ (lane[1] * 0xC2B2AE3D27D4EB4FULL) ^
                      (lane[2] * 0x165667B19E3779F9ULL) ^ (lane[3] * 0x27D4EB2F165667C5ULL);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 33);
}

std::uint64_t CacheFileFormat::Checksum(std::string_view bytes) {
    Summer summer;
    summer.Add(bytes);
    return summer.Sum();
}

// Names a root's file by the hash of its path, in 16 hexadecimal digits (the buffer's 17th place
// is for the closing null). Two roots could share a name; UnitsOf compares the root stored inside
// and refuses the other's file.
std::string CacheFileFormat::FileName(std::string_view root) {
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(pathHash(root)));
    return std::string(name) + std::string(kExtension);
}

bool CacheFileFormat::IsCacheFileName(std::string_view name) {
    // The files, and the temporary files of a writer that was stopped (".<file>.tmp-…").
    for (const std::string_view extension : {kExtension, kMemoryExtension}) {
        // A temporary name must begin with a dot and have the extension directly before .tmp-, so
        // other hidden files do not match.
        if (name.ends_with(extension) ||
            (name.starts_with(".") &&
             name.find(std::string(extension) + ".tmp-") != std::string_view::npos))
            return true;
    }
    return false;
}

// Looks at the first kHeaderSize bytes only, so the start of a file is enough. Length and sum are
// returned as they stand; PayloadOf compares them with the bytes.
std::optional<CacheFileFormat::Header> CacheFileFormat::ReadHeader(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    Reader r(bytes.substr(sizeof kMagic, kHeaderSize - sizeof kMagic));
    if (r.U32() != kVersion || r.U32() != 0)
        return std::nullopt;
    Header h;
    h.PayloadLength = r.U64();
    h.Sum = r.U64();
    return h;
}

std::optional<std::string_view> CacheFileFormat::PayloadOf(std::string_view bytes, bool verify) {
    const auto h = ReadHeader(bytes);
    // The length must match exactly: a file cut short or with bytes added is refused even when
    // verify is false. The subtraction cannot wrap, as ReadHeader returned nothing for fewer bytes
    // than a header.
    if (!h || h->PayloadLength != bytes.size() - kHeaderSize)
        return std::nullopt;
    const std::string_view payload = bytes.substr(kHeaderSize);
    if (verify && Checksum(payload) != h->Sum)
        return std::nullopt;
    return payload;
}

// Puts the length and checksum right after the payload was changed in place. They lie at 16 and
// 24, behind 8 bytes of magic and two 4-byte numbers, in the order header writes them. Magic and
// version stay as they are.
void CacheFileFormat::Reseal(std::string& bytes) {
    if (bytes.size() < kHeaderSize)
        return;
    const std::uint64_t length = bytes.size() - kHeaderSize;
    const std::uint64_t sum = Checksum(std::string_view(bytes).substr(kHeaderSize));
    std::memcpy(bytes.data() + 16, &length, 8);
    std::memcpy(bytes.data() + 24, &sum, 8);
}

// Lists the units as views of payload with their keys, and reads no further into them. Another
// root or other settings give nullopt, as does damage: one unit with a bad length or key refuses
// the whole list.
std::optional<CacheFileFormat::UnitList> CacheFileFormat::UnitsOf(std::string_view payload,
                                                                  const std::string& root,
                                                                  const std::string& settings) {
    try {
        Reader r(payload);
        if (r.View() != root || r.View() != settings)
            return std::nullopt;
        UnitList list;
        while (r.Left() > 0) {
            const std::uint64_t length = r.U64();
            if (length > r.Left())
                throw Damaged{};
            const std::string_view bytes = r.Bytes(static_cast<std::size_t>(length));
            list.emplace_back(KeyOf(bytes), bytes);
        }
        return list;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

// Location and name are written as two separate texts, so "ab" with "c" and "a" with "bc" give
// different keys. The location is relative to root where it lies below it, so the key stays the
// same when root is spelt another way.
std::string CacheFileFormat::UnitKey(const std::string& location, const std::string& name,
                                     const std::string& root) {
    Writer w;
    putPath(w, location, root);
    w.Str(name);
    return std::move(w.Out);
}

// Hands the file to out piece by piece and returns the header, which can only be known at the end.
// The payload names absolute as its root, while paths within units are shortened by given, the
// spelling they were loaded under.
std::string CacheFileFormat::Encode(const std::string& absolute, const std::string& settings,
                                    const std::string& given, const std::vector<UnitToWrite>& units,
                                    const std::function<void(std::string_view)>& out) {
    Summer summer;
    std::uint64_t length = 0;
    auto put = [&](std::string_view bytes) {
        summer.Add(bytes);
        length += bytes.size();
        out(bytes);
    };
    // Zeros hold the header's place and are left out of length and sum. Until the returned header
    // takes their place, ReadHeader refuses the file for want of the magic.
    out(std::string(kHeaderSize, '\0'));
    Writer w;
    w.Str(absolute);
    w.Str(settings);
    put(w.Out);
    for (const UnitToWrite& unit : units) {
        // One unit at a time, its buffer used again for the next.
        w.Out.clear();
        // Room for the unit's length, filled in below once the unit is complete.
        w.U64(0);
        putHead(w, *unit.Unit, given);
        // A catalogue that holds what the cache does not keep is imported each time.
        if (!unit.Catalogue || !putCatalogue(w, *unit.Catalogue, given))
            continue;
        // The stored length does not count itself: a unit of 100 bytes takes 108 in the file.
        // UnitsOf reads the 8 bytes and then takes the next 100.
        const std::uint64_t unitLength = w.Out.size() - kUnitLengthSize;
        std::memcpy(w.Out.data(), &unitLength, kUnitLengthSize);
        put(w.Out);
    }
    return header(length, summer.Sum());
}

std::string CacheFileFormat::KeyOf(std::string_view unit) {
    Reader r(unit);
    return r.Str();
}

CacheUnit CacheFileFormat::ReadHead(std::string_view unit, const std::string& root) {
    Reader r(unit);
    return getHead(r, root);
}

// Stops at the first observation that holds refuses, so the rest are then not read or checked for
// damage. A unit without observations gives true. The views passed to holds point into unit.
bool CacheFileFormat::AllObservations(std::string_view unit,
                                      const std::function<bool(const ObservationView&)>& holds) {
    // The same walk as getHead, past everything but the observations.
    Reader r(unit);
    r.View();
    for (std::size_t n = r.Count(10); n > 0; --n) {
        skipPath(r);
        r.View();
        // The same limit on Waits as in getHead, so that both refuse the same bytes.
        if (r.U8() > 1)
            throw Damaged{};
    }
    for (std::size_t n = r.Count(20); n > 0; --n) {
        skipPath(r);
        r.View();
        skipPath(r);
        r.U32();
        r.U32();
    }
    for (std::size_t n = r.Count(4); n > 0; --n)
        r.View();
    for (std::size_t n = r.Count(9); n > 0; --n) {
        if (!holds(getObservation(r)))
            return false;
    }
    return true;
}

// Reads head and catalogue together and returns false for damage instead of throwing. When it
// returns false, head and contents may already be filled in and are not to be used.
bool CacheFileFormat::ReadUnit(std::string_view unit, const std::string& root,
                               const std::shared_ptr<const void>& keeper, CacheUnit& head,
                               UnitContents& contents) {
    try {
        Reader r(unit);
        head = getHead(r, root);
        contents = getCatalogue(r, root, keeper);
        // Bytes left over mean that the unit's length and its content disagree, which counts as
        // damage too.
        return r.Left() == 0;
    } catch (const Damaged&) {
        return false;
    }
}

}  // namespace verbarium
