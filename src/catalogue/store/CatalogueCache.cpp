#include "catalogue/store/CatalogueCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "platform/AtomicFile.h"
#include "platform/Dictionary.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"

namespace verbarium {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'V', 'R', 'B', 'C', 'A', 'T', 'S', '\n'};
// Raised with every change of what the payload holds or how.
constexpr std::uint32_t kVersion = 4;
constexpr std::size_t kHeaderSize = 32;
constexpr const char* kExtension = ".catalogues";

// A 64-bit checksum over four interleaved lanes of words (so that the processor runs them side
// by side): every step is one-to-one in its lane's value and in the word, and the lanes are
// joined one-to-one in each, so a file that differs from the one written in a single word never
// passes.
std::uint64_t checksum(std::string_view bytes) {
    const auto step = [](std::uint64_t h, std::uint64_t w) {
        h ^= w * 0x87C37B91114253D5ULL;
        h = (h << 31) | (h >> 33);
        return h * 0x4CF5AD432745937FULL;
    };
    std::uint64_t lane[4] = {0x9E3779B97F4A7C15ULL ^ bytes.size(), 0x2545F4914F6CDD1DULL,
                             0x853C49E6748FEA9BULL, 0xDA3E39CB94B95BDBULL};
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 32; p += 32, n -= 32) {
        std::uint64_t w[4];
        std::memcpy(w, p, 32);
        for (int k = 0; k < 4; ++k)
            lane[k] = step(lane[k], w[k]);
    }
    for (int k = 0; n > 0; ++k) {
        std::uint64_t w = 0;
        const std::size_t take = std::min<std::size_t>(n, 8);
        std::memcpy(&w, p, take);
        lane[k] = step(lane[k], w);
        p += take;
        n -= take;
    }
    std::uint64_t h = lane[0] ^ (lane[1] * 0xC2B2AE3D27D4EB4FULL) ^
                      (lane[2] * 0x165667B19E3779F9ULL) ^ (lane[3] * 0x27D4EB2F165667C5ULL);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 33);
}

std::uint64_t pathHash(std::string_view path) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (unsigned char c : path)
        h = (h ^ c) * 0x100000001B3ULL;
    return h;
}

std::string absolutePath(const fs::path& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    if (ec)
        abs = path;
    std::string s = abs.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Raised inside the reader on anything that does not add up; the file or unit is then not used.
struct Damaged {};

struct Reader {
    const char* p;
    const char* end;

    explicit Reader(std::string_view bytes) : p(bytes.data()), end(bytes.data() + bytes.size()) {}
    std::size_t left() const { return static_cast<std::size_t>(end - p); }
    void need(std::size_t n) const {
        if (left() < n)
            throw Damaged{};
    }
    template <class T>
    T number() {
        need(sizeof(T));
        T v;
        std::memcpy(&v, p, sizeof(T));
        p += sizeof(T);
        return v;
    }
    std::uint8_t u8() { return number<std::uint8_t>(); }
    std::uint32_t u32() { return number<std::uint32_t>(); }
    std::uint64_t u64() { return number<std::uint64_t>(); }
    std::string_view bytes(std::size_t n) {
        need(n);
        std::string_view v(p, n);
        p += n;
        return v;
    }
    std::string_view view() { return bytes(u32()); }
    std::string str() { return std::string(view()); }
    // A count of items that take at least each bytes apiece: never more than what is left holds.
    std::size_t count(std::size_t each) {
        const std::size_t n = u32();
        if (n > left() / each)
            throw Damaged{};
        return n;
    }
};

struct Writer {
    std::string out;
    template <class T>
    void number(T v) {
        out.append(reinterpret_cast<const char*>(&v), sizeof(T));
    }
    void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v) { number(v); }
    void u64(std::uint64_t v) { number(v); }
    void str(std::string_view s) {
        u32(static_cast<std::uint32_t>(s.size()));
        out.append(s);
    }
    void count(std::size_t n) { u32(static_cast<std::uint32_t>(n)); }
};

// Paths inside the root are kept relative to it, so that the same root named another way (from
// another working folder) gives the same paths as its import would.
void putPath(Writer& w, const std::string& path, const std::string& root) {
    if (path.starts_with(root) && (path.size() == root.size() || path[root.size()] == '/')) {
        w.str("\x01" + path.substr(root.size()));
    } else {
        w.str("\x02" + path);
    }
}

std::string getPath(Reader& r, const std::string& root) {
    const std::string_view s = r.view();
    if (s.empty() || (s[0] != '\x01' && s[0] != '\x02'))
        throw Damaged{};
    return s[0] == '\x01' ? root + std::string(s.substr(1)) : std::string(s.substr(1));
}

enum class Tag : std::uint8_t { Nil, False, True, Int32, Int64, Single, Double, String };

// False when value is of a kind the cache does not keep (the unit is then not kept).
bool putValue(Writer& w, const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::String:
            w.u8(static_cast<std::uint8_t>(Tag::String));
            w.str(value.StringRef());
            return true;
        case Value::Kind::Nil:
            w.u8(static_cast<std::uint8_t>(Tag::Nil));
            return true;
        case Value::Kind::Boolean:
            w.u8(static_cast<std::uint8_t>(value.BooleanValue() ? Tag::True : Tag::False));
            return true;
        case Value::Kind::Int32:
            w.u8(static_cast<std::uint8_t>(Tag::Int32));
            w.number(value.Int32Value());
            return true;
        case Value::Kind::Int64:
            w.u8(static_cast<std::uint8_t>(Tag::Int64));
            w.number(value.Int64Value());
            return true;
        case Value::Kind::Single:
            w.u8(static_cast<std::uint8_t>(Tag::Single));
            w.number(static_cast<float>(value.DoubleValue()));
            return true;
        case Value::Kind::Double:
            w.u8(static_cast<std::uint8_t>(Tag::Double));
            w.number(value.DoubleValue());
            return true;
        default:
            return false;
    }
}

Value getValue(Reader& r) {
    switch (static_cast<Tag>(r.u8())) {
        case Tag::String: {
            const std::string_view s = r.view();
            return Value(std::string(s));
        }
        case Tag::Nil:
            return Value();
        case Tag::False:
            return Value(false);
        case Tag::True:
            return Value(true);
        case Tag::Int32:
            return Value(static_cast<int>(r.number<std::int32_t>()));
        case Tag::Int64:
            return Value(static_cast<long long>(r.number<std::int64_t>()));
        case Tag::Single:
            return Value(r.number<float>());
        case Tag::Double:
            return Value(r.number<double>());
    }
    throw Damaged{};
}

bool putCatalogue(Writer& w, const AppTranslations& catalogue, const std::string& root) {
    w.count(catalogue.Pending.size());
    for (const auto& p : catalogue.Pending) {
        w.str(p.Lang);
        putPath(w, p.File->NativePath(), root);
    }
    const Dictionary& perLang = *catalogue.perLang;
    w.count(perLang.Count());
    for (std::size_t i = 0; i < perLang.Count(); ++i) {
        const Dictionary* tables = perLang.ValueAt(i).PeekDictionary();
        if (!tables || !putValue(w, perLang.KeyAt(i)))
            return false;
        w.count(tables->Count());
        for (std::size_t j = 0; j < tables->Count(); ++j) {
            const Translations* table = tables->ValueAt(j).PeekObject<Translations>();
            if (!table || !putValue(w, tables->KeyAt(j)))
                return false;
            w.str(table->LangCode);
            w.str(table->Context);
            w.u8(table->Tolerant ? 1 : 0);
            const TextTable* entries = table->perKey.get();
            w.u8(!entries ? 0 : entries->ExactKeys() ? 2 : 1);
            // The table as it is held: its text, then its entries, which a restore takes as they
            // are (the text where it lies in the mapped file).
            const std::string_view text = entries ? entries->Text() : std::string_view();
            const auto list = entries ? entries->Entries() : std::span<const TextTable::Entry>();
            w.count(list.size());
            w.u64(text.size());
            w.out.append(text);
            w.out.append(reinterpret_cast<const char*>(list.data()), list.size_bytes());
            w.count(table->Sources().size());
            for (const auto& [first, file] : table->Sources()) {
                w.u64(first);
                if (!putValue(w, file))
                    return false;
            }
        }
    }
    return true;
}

// What a unit holds of its catalogue.
struct Contents {
    std::shared_ptr<Dictionary> PerLang;
    std::vector<AppTranslations::PendingFile> Pending;
};

// Reads a catalogue's contents (raises Damaged).
// keeper keeps the bytes r reads alive, so that the tables can read their texts where they lie;
// null: the tables copy them.
Contents readCatalogue(Reader& r, const std::string& root,
                       const std::shared_ptr<const void>& keeper = nullptr) {
    std::vector<AppTranslations::PendingFile> pending(r.count(8));
    for (auto& p : pending) {
        p.Lang = r.str();
        p.File = FileItem::FromPath(getPath(r, root));
    }
    auto perLang = std::make_shared<Dictionary>();
    const std::size_t langs = r.count(5);
    perLang->Reserve(langs, false);
    for (std::size_t i = 0; i < langs; ++i) {
        Value code = getValue(r);
        auto tables = std::make_shared<Dictionary>();
        const std::size_t count = r.count(20);
        tables->Reserve(count, false);
        for (std::size_t j = 0; j < count; ++j) {
            Value context = getValue(r);
            std::string langCode = r.str();
            std::string name = r.str();
            auto table = std::make_shared<Translations>(std::move(langCode), std::move(name));
            table->Tolerant = r.u8() != 0;
            const std::uint8_t keys = r.u8();
            if (keys > 2)
                throw Damaged{};
            const std::size_t n = r.count(sizeof(TextTable::Entry));
            const std::uint64_t textBytes = r.u64();
            if ((keys == 0 && (n != 0 || textBytes != 0)) || textBytes > r.left())
                throw Damaged{};
            const std::string_view text = r.bytes(static_cast<std::size_t>(textBytes));
            const std::string_view entries = r.bytes(n * sizeof(TextTable::Entry));
            if (keys != 0) {
                table->perKey = std::make_shared<TextTable>(
                    keys == 2 ? TextTable::KeyCase::Exact : TextTable::KeyCase::Ignored);
                try {
                    table->perKey->Adopt(keeper, text, entries, n);
                } catch (const OutOfBoundsException&) {
                    throw Damaged{};
                }
            }
            const std::size_t sources = r.count(9);
            for (std::size_t s = 0; s < sources; ++s) {
                const std::uint64_t first = r.u64();
                Value file = getValue(r);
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

// Whether one of the files waiting for a language is of a language that wanted accepts now
// (every one when wanted is empty): the import would read it now.
bool waitsForWanted(const Contents& c, const std::function<bool(const std::string&)>& wanted) {
    return std::any_of(c.Pending.begin(), c.Pending.end(),
                       [&](const auto& p) { return !wanted || wanted(p.Lang); });
}

struct UnitHead {
    std::string Key;
    std::vector<CatalogueCache::PlannedFile> Plan;
    std::vector<SkippedFile> Skipped;
    std::vector<std::string> Log;
    std::vector<CatalogueCache::Observation> Seen;
};

void putHead(Writer& w, const UnitHead& u, const std::string& root) {
    w.str(u.Key);
    w.count(u.Plan.size());
    for (const auto& p : u.Plan) {
        putPath(w, p.Path, root);
        w.str(p.Lang);
    }
    w.count(u.Skipped.size());
    for (const auto& s : u.Skipped) {
        putPath(w, s.Path, root);
        w.str(s.Reason);
        putPath(w, s.Bundle, root);
    }
    w.count(u.Log.size());
    for (const auto& entry : u.Log)
        w.str(entry);
    w.count(u.Seen.size());
    for (const auto& o : u.Seen) {
        w.u8(static_cast<std::uint8_t>(o.What));
        w.str(o.Path);
        if (o.What == CatalogueCache::Observation::Type::Listed) {
            w.str(o.Listing);
        } else {
            w.u8(static_cast<std::uint8_t>(o.Stamp.Type));
            w.u64(o.Stamp.Size);
            w.number(o.Stamp.Modified);
            w.u32(o.Stamp.Mode);
        }
    }
}

UnitHead getHead(Reader& r, const std::string& root) {
    UnitHead u;
    u.Key = r.str();
    u.Plan.resize(r.count(8));
    for (auto& p : u.Plan) {
        p.Path = getPath(r, root);
        p.Lang = r.str();
    }
    u.Skipped.resize(r.count(12));
    for (auto& s : u.Skipped) {
        s.Path = getPath(r, root);
        s.Reason = r.str();
        s.Bundle = getPath(r, root);
    }
    u.Log.resize(r.count(4));
    for (auto& entry : u.Log)
        entry = r.str();
    u.Seen.resize(r.count(9));
    for (auto& o : u.Seen) {
        const std::uint8_t what = r.u8();
        if (what < 1 || what > 3)
            throw Damaged{};
        o.What = static_cast<CatalogueCache::Observation::Type>(what);
        o.Path = r.str();
        if (o.What == CatalogueCache::Observation::Type::Listed) {
            o.Listing = r.str();
        } else {
            const std::uint8_t kind = r.u8();
            if (kind > static_cast<std::uint8_t>(FileItem::Stamp::Kind::Unreadable))
                throw Damaged{};
            o.Stamp.Type = static_cast<FileItem::Stamp::Kind>(kind);
            o.Stamp.Size = r.u64();
            o.Stamp.Modified = r.number<std::int64_t>();
            o.Stamp.Mode = r.u32();
        }
    }
    return u;
}

// The payload of a sound file, or nullopt; without verify, the checksum is left to the caller.
std::optional<std::string_view> payloadOf(std::string_view bytes, bool verify = true) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    Reader r(bytes.substr(sizeof kMagic));
    if (r.u32() != kVersion || r.u32() != 0)
        return std::nullopt;
    const std::uint64_t length = r.u64();
    const std::uint64_t sum = r.u64();
    if (length != bytes.size() - kHeaderSize)
        return std::nullopt;
    const std::string_view payload = bytes.substr(kHeaderSize);
    if (verify && checksum(payload) != sum)
        return std::nullopt;
    return payload;
}

// The units of payload in order (key, bytes); nullopt when it is not of root and settings or does
// not add up.
using UnitList = std::vector<std::pair<std::string, std::string_view>>;
std::optional<UnitList> readUnits(std::string_view payload, const std::string& root,
                                  const std::string& settings) {
    try {
        Reader r(payload);
        if (r.view() != root || r.view() != settings)
            return std::nullopt;
        UnitList list(r.count(12));
        for (auto& [key, bytes] : list) {
            const std::uint64_t length = r.u64();
            if (length > r.left())
                throw Damaged{};
            bytes = r.bytes(static_cast<std::size_t>(length));
            Reader head(bytes);
            key = head.str();
        }
        if (r.left() != 0)
            throw Damaged{};
        return list;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

std::string header(std::string_view payload) {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.u32(kVersion);
    w.u32(0);
    w.u64(payload.size());
    w.u64(checksum(payload));
    return std::move(w.out);
}

}  // namespace

// A cache file read for an import: its bytes, mapped, and its units. Three threads share the work:
// the import reads units (every length checked) from the first on; a second thread reads them from
// the last back until the two meet, then checks units from the last back; a third sums the file,
// then checks units from the first on. A unit is checked by asking the file system about the items
// it was made of, and is taken only once it is found sound.
struct CatalogueCache::StoredFile {
    struct Unit {
        std::string_view Bytes;
        bool Checked = false;
        bool Holds = false;
    };

    // A unit read by the second thread, which reads from the last unit back while the import
    // takes them from the first on, until the two meet.
    struct Read {
        bool Ready = false;
        bool Ok = false;
        UnitHead Head;
        Contents Body;
    };

    ~StoredFile() {
        Stop = true;
        if (Worker.joinable())
            Worker.join();
        if (Reading.joinable())
            Reading.join();
    }

    // Maps file; false when it is missing or cannot be read.
    bool map(const fs::path& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
            ::close(fd);
            return false;
        }
        Size = static_cast<std::size_t>(st.st_size);
        // Files are replaced whole, never cut short in place, so the mapping stays whole.
        void* data = ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        ::close(fd);
        if (data == MAP_FAILED)
            return false;
        Data = data;
        // Unmapped when the last table reading its text here is gone.
        const std::size_t size = Size;
        Mapping = std::shared_ptr<const void>(
            data, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
        return true;
    }
    std::string_view bytes() const { return {static_cast<const char*>(Data), Data ? Size : 0}; }

    // Asks the file system about unit i's items.
    void validate(std::size_t i, const std::string& given) {
        bool holds = false;
        try {
            Reader r(Units[i].Bytes);
            const UnitHead head = getHead(r, given);
            holds = std::all_of(head.Seen.begin(), head.Seen.end(),
                                [](const auto& o) { return Holds(o); });
        } catch (const Damaged&) {
        }
        std::lock_guard lock(Mutex);
        Units[i].Holds = holds;
        Units[i].Checked = true;
        Ready.notify_all();
    }
    // The checksum, then the units from the first on until they meet those the other thread
    // checks from the last back.
    void check(const std::string& given) {
        const bool sound = payloadOf(bytes()).has_value();
        {
            std::lock_guard lock(Mutex);
            Summed = true;
            Sound = sound;
            Ready.notify_all();
        }
        for (std::size_t i = 0; i < Units.size() && !Stop; ++i) {
            if (CheckClaimed[i].exchange(true))
                return;
            validate(i, given);
        }
    }
    // Reads unit i; false when it does not add up.
    bool read(std::string_view bytes, const std::string& given, UnitHead& head,
              Contents& body) const {
        try {
            Reader r(bytes);
            head = getHead(r, given);
            body = readCatalogue(r, given, Mapping);
            return r.left() == 0;
        } catch (const Damaged&) {
            return false;
        }
    }
    void readFromEnd(const std::string& given) {
        for (std::size_t i = Units.size(); i-- > 0 && !Stop;) {
            if (Claimed[i].exchange(true))
                break;
            Read done;
            done.Ok = read(Units[i].Bytes, given, done.Head, done.Body);
            done.Ready = true;
            std::lock_guard lock(Mutex);
            Reads[i] = std::move(done);
            Ready.notify_all();
        }
        // Then it checks units from the last back.
        for (std::size_t i = Units.size(); i-- > 0 && !Stop;) {
            if (CheckClaimed[i].exchange(true))
                return;
            validate(i, given);
        }
    }
    // Unit i as the second thread read it, once it has.
    Read take(std::size_t i) {
        std::unique_lock lock(Mutex);
        Ready.wait(lock, [&] { return Reads[i].Ready; });
        return std::move(Reads[i]);
    }

    void start(const std::string& given) {
        Reads.resize(Units.size());
        Claimed.reset(new std::atomic<bool>[Units.size()]());
        CheckClaimed.reset(new std::atomic<bool>[Units.size()]());
        try {
            Worker = std::thread([this, given] { check(given); });
        } catch (const std::system_error&) {
            check(given);
        }
        try {
            Reading = std::thread([this, given] { readFromEnd(given); });
        } catch (const std::system_error&) {
            // The import reads every unit itself.
        }
    }
    // Whether unit i is sound, once the thread has told.
    bool holds(std::size_t i) {
        std::unique_lock lock(Mutex);
        Ready.wait(lock, [&] { return Summed && Units[i].Checked; });
        return Sound && Units[i].Holds;
    }

    void* Data = nullptr;
    std::size_t Size = 0;
    // The mapping, shared with the tables that read their texts in it.
    std::shared_ptr<const void> Mapping;
    std::vector<Unit> Units;
    std::unordered_map<std::string, std::size_t> ByKey;
    std::thread Worker;
    std::thread Reading;
    std::vector<Read> Reads;
    std::unique_ptr<std::atomic<bool>[]> Claimed;
    std::unique_ptr<std::atomic<bool>[]> CheckClaimed;
    std::atomic<bool> Stop{false};
    std::mutex Mutex;
    std::condition_variable Ready;
    bool Summed = false;
    bool Sound = false;
};

CatalogueCache::CatalogueCache(fs::path folder) : mFolder(std::move(folder)) {}

CatalogueCache::~CatalogueCache() = default;

fs::path CatalogueCache::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "verbarium";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "verbarium";
    return {};
}

fs::path CatalogueCache::FileFor(const fs::path& folder, const std::string& root) {
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(pathHash(root)));
    return folder / (std::string(name) + kExtension);
}

std::size_t CatalogueCache::Forget(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return 0;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The files, and the temporary files of a writer that was stopped (".<file>.tmp-…").
        if (name.ends_with(kExtension) ||
            (name.starts_with(".") && name.find(std::string(kExtension) + ".tmp-") != name.npos))
            files.push_back(it->path());
    }
    if (ec)
        throw IOException("Can't list folder: " + folder.string() + " (" + ec.message() + ")",
                          ec.value());
    for (const fs::path& file : files) {
        if (!fs::remove(file, ec) && ec)
            throw IOException("Can't remove file: " + file.string() + " (" + ec.message() + ")",
                              ec.value());
    }
    return files.size();
}

void CatalogueCache::Open(const FileItem& root, const std::string& settings) {
    // An import that ended without Close (an error) lets go of its file.
    if (mOpen)
        mOpen->Stored = nullptr;
    mOpen = nullptr;
    const std::string absolute = absolutePath(root.Path());
    // A root imported again starts over.
    std::erase_if(mRoots, [&](const auto& r) { return r->Absolute == absolute; });
    auto state = std::make_unique<Root>();
    state->Given = root.NativePath();
    state->Absolute = absolute;
    state->Settings = settings;
    auto stored = std::make_unique<StoredFile>();
    std::optional<UnitList> units;
    if (stored->map(FileFor(mFolder, absolute))) {
        if (const auto payload = payloadOf(stored->bytes(), false))
            units = readUnits(*payload, absolute, settings);
    }
    if (units) {
        for (auto& [key, bytes] : *units) {
            if (stored->ByKey.emplace(std::move(key), stored->Units.size()).second)
                stored->Units.push_back({bytes, false, false});
        }
        state->StoredUnits = units->size();
        stored->start(state->Given);
        state->Stored = std::move(stored);
    } else {
        // None yet, foreign, stale or damaged: written anew.
        state->Changed = true;
    }
    mOpen = mRoots.emplace_back(std::move(state)).get();
}

void CatalogueCache::Close() {
    if (!mOpen)
        return;
    Root& root = *mOpen;
    mOpen = nullptr;
    // Units that were there and are no more (a bundle removed) are left out too.
    if (root.StoredUnits != root.Units.size())
        root.Changed = true;
    root.Stored = nullptr;
    if (root.Changed)
        write(root);
}

std::string CatalogueCache::UnitKey(const FileItem& location, const std::string& name) const {
    Writer w;
    putPath(w, location.NativePath(), mOpen ? mOpen->Given : std::string());
    w.str(name);
    return std::move(w.out);
}

bool CatalogueCache::Holds(const Observation& o) {
    if (o.What == Observation::Type::Listed)
        return FileItem(o.Path).ListingSignature() == o.Listing;
    return FileItem::StampOf(o.Path) == o.Stamp;
}

bool CatalogueCache::Restore(const std::string& key, const std::vector<PlannedFile>& plan,
                             const std::function<bool(const std::string&)>& wanted,
                             const std::shared_ptr<AppTranslations>& catalogue,
                             std::vector<SkippedFile>& skipped) {
    if (!mOpen || !mOpen->Stored || !catalogue)
        return false;
    StoredFile& stored = *mOpen->Stored;
    const auto found = stored.ByKey.find(key);
    if (found == stored.ByKey.end())
        return false;
    const std::size_t i = found->second;
    // Read here, or by the second thread; taken once the first thread has found it sound. The
    // three run side by side.
    UnitHead head;
    Contents body;
    if (!stored.Claimed[i].exchange(true)) {
        if (!stored.read(stored.Units[i].Bytes, mOpen->Given, head, body))
            return false;
    } else {
        StoredFile::Read done = stored.take(i);
        if (!done.Ok)
            return false;
        head = std::move(done.Head);
        body = std::move(done.Body);
    }
    if (head.Key != key || head.Plan != plan || waitsForWanted(body, wanted) || !stored.holds(i))
        return false;
    catalogue->perLang = std::move(body.PerLang);
    catalogue->Pending = std::move(body.Pending);
    for (const std::string& entry : head.Log)
        Debugging::LogError(entry, nullptr, false, nullptr);
    skipped.insert(skipped.end(), head.Skipped.begin(), head.Skipped.end());
    mOpen->Units.push_back({std::move(head.Key), std::move(head.Plan), std::move(head.Skipped),
                            std::move(head.Log), std::move(head.Seen), catalogue});
    return true;
}

void CatalogueCache::write(Root& root) {
    root.Changed = false;
    Writer w;
    // The header goes in front once the payload is known.
    w.out.assign(kHeaderSize, '\0');
    w.str(root.Absolute);
    w.str(root.Settings);
    const std::size_t countAt = w.out.size();
    w.u32(0);
    std::uint32_t units = 0;
    for (const Unit& unit : root.Units) {
        const std::size_t lengthAt = w.out.size();
        w.u64(0);
        putHead(w, {unit.Key, unit.Plan, unit.Skipped, unit.Log, unit.Seen}, root.Given);
        if (!unit.Catalogue || !putCatalogue(w, *unit.Catalogue, root.Given)) {
            // Holds what the cache does not keep: imported each time.
            w.out.resize(lengthAt);
            continue;
        }
        const std::uint64_t length = w.out.size() - lengthAt - 8;
        std::memcpy(w.out.data() + lengthAt, &length, 8);
        ++units;
    }
    std::memcpy(w.out.data() + countAt, &units, 4);
    const fs::path file = FileFor(mFolder, root.Absolute);
    try {
        std::error_code ec;
        fs::create_directories(mFolder, ec);
        const std::string head = header(std::string_view(w.out).substr(kHeaderSize));
        std::memcpy(w.out.data(), head.data(), kHeaderSize);
        AtomicFile::Write(file, w.out);
    } catch (const RuntimeException& e) {
        Debugging::LogError("Can't keep the imported catalogues: " + e.Message(),
                            FileItem::FromPath(file.string()), false, nullptr);
    }
}

void CatalogueCache::WriteChanged() {
    for (const auto& root : mRoots) {
        if (root.get() != mOpen && root->Changed)
            write(*root);
    }
}

struct CatalogueCache::Recording::Seen {
    std::vector<Observation> List;
    std::vector<std::string> Log;
    std::unordered_set<std::string> Known;
    void add(Observation o) {
        std::string id = static_cast<char>(o.What) + o.Path;
        if (Known.insert(std::move(id)).second)
            List.push_back(std::move(o));
    }
};

CatalogueCache::Recording::Recording(CatalogueCache* cache)
    : mCache(cache), mScope(cache ? this : nullptr) {
    if (!mCache)
        return;
    mSeen = std::make_unique<Seen>();
    // Only what this import logs: the window logs from its own thread meanwhile.
    mListener =
        Debugging::AddListener([this, self = std::this_thread::get_id()](const std::string& entry) {
            if (std::this_thread::get_id() == self && mSeen)
                mSeen->Log.push_back(entry);
        });
}

CatalogueCache::Recording::~Recording() {
    if (mCache)
        Debugging::RemoveListener(mListener);
}

void CatalogueCache::Recording::Listed(const FileItem& folder) {
    mSeen->add(
        {Observation::Type::Listed, absolutePath(folder.Path()), folder.ListingSignature(), {}});
}

void CatalogueCache::Recording::Read(const FileItem& file, const FileItem::Stamp& stamp) {
    mSeen->add({Observation::Type::Read, absolutePath(file.Path()), {}, stamp});
}

void CatalogueCache::Recording::Probed(const fs::path& path) {
    mSeen->add({Observation::Type::Probed, absolutePath(path), {}, FileItem::StampOf(path)});
}

void CatalogueCache::Recording::Keep(const std::string& key, std::vector<PlannedFile> plan,
                                     const std::shared_ptr<AppTranslations>& catalogue,
                                     std::vector<SkippedFile> skipped) {
    if (mCache)
        mCache->Keep(key, std::move(plan), catalogue, std::move(skipped), Take());
}

CatalogueCache::Recorded CatalogueCache::Recording::Take() {
    if (!mSeen)
        return {};
    Recorded taken{std::move(mSeen->List), std::move(mSeen->Log)};
    mSeen = std::make_unique<Seen>();
    return taken;
}

void CatalogueCache::Keep(const std::string& key, std::vector<PlannedFile> plan,
                          const std::shared_ptr<AppTranslations>& catalogue,
                          std::vector<SkippedFile> skipped, Recorded recorded) {
    if (!mOpen)
        return;
    mOpen->Units.push_back({key, std::move(plan), std::move(skipped), std::move(recorded.Log),
                            std::move(recorded.Seen), catalogue});
    mOpen->Changed = true;
}

bool CatalogueCache::Stores(const std::string& key) const {
    return mOpen && mOpen->Stored && mOpen->Stored->ByKey.count(key) > 0;
}

void CatalogueCache::Recording::Grew(const AppTranslations& catalogue, bool complete) {
    if (!mCache)
        return;
    for (const auto& root : mCache->mRoots) {
        for (auto unit = root->Units.begin(); unit != root->Units.end(); ++unit) {
            if (unit->Catalogue.get() != &catalogue)
                continue;
            if (complete) {
                unit->Seen.insert(unit->Seen.end(), mSeen->List.begin(), mSeen->List.end());
            } else {
                root->Units.erase(unit);
            }
            root->Changed = true;
            mSeen = std::make_unique<Seen>();
            return;
        }
    }
}

bool CatalogueCache::Check(std::string_view bytes) {
    const auto payload = payloadOf(bytes);
    if (!payload)
        return false;
    try {
        Reader r(*payload);
        const std::string root = r.str();
        const std::string settings = r.str();
        const auto units = readUnits(*payload, root, settings);
        if (!units)
            return false;
        for (const auto& [key, unit] : *units) {
            Reader u(unit);
            getHead(u, root);
            readCatalogue(u, root);
            if (u.left() != 0)
                return false;
        }
    } catch (const Damaged&) {
        return false;
    }
    return true;
}

void CatalogueCache::Reseal(std::string& bytes) {
    if (bytes.size() < kHeaderSize)
        return;
    const std::uint64_t length = bytes.size() - kHeaderSize;
    const std::uint64_t sum = checksum(std::string_view(bytes).substr(kHeaderSize));
    std::memcpy(bytes.data() + 16, &length, 8);
    std::memcpy(bytes.data() + 24, &sum, 8);
}

}  // namespace verbarium
