/*
 * Answers questions about one path: whether it exists, what kind it is, what a folder holds and
 * what a file contains. Folder listings are read once and kept in the item, and children taken by
 * index carry the kind found there, which spares a later look. All the content readers go through
 * read(), which opens the file, checks its kind and fills a buffer. Two slots per thread, one for
 * an observer and one for a collector of listing errors, are filled by scoped objects and told of
 * what is asked while these live.
 */
#include "platform/FileItem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace verbarium {

namespace fs = std::filesystem;

namespace {

// One slot per thread, null when nobody listens. The scoped objects put back the previous pointer
// when they go, so they must be destroyed on the thread that made them and in reverse order.
thread_local FileItem::Observer* tObserver = nullptr;
thread_local FileItem::ListingErrors* tListingErrors = nullptr;

// Only a regular file fills the fields beyond Type. Two stamps of a folder are therefore equal
// whatever it holds; a change inside shows in ListingSignature.
FileItem::Stamp stampFrom(const struct stat& st) {
    FileItem::Stamp stamp;
    if (S_ISDIR(st.st_mode)) {
        stamp.Type = FileItem::Stamp::Kind::Folder;
    } else if (S_ISREG(st.st_mode)) {
        stamp.Type = FileItem::Stamp::Kind::File;
        stamp.Size = static_cast<std::uint64_t>(st.st_size);
        // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005.
        stamp.Modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                         static_cast<std::int64_t>(st.st_mtim.tv_nsec);
        // The mask keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops
        // the file type.
        stamp.Mode = static_cast<std::uint32_t>(st.st_mode & 07777);
        stamp.Device = static_cast<std::uint64_t>(st.st_dev);
        stamp.Inode = static_cast<std::uint64_t>(st.st_ino);
        stamp.Changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 +
                        static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    } else {
        stamp.Type = FileItem::Stamp::Kind::Other;
    }
    return stamp;
}

void probed(const fs::path& path) {
    if (tObserver)
        tObserver->Probed(path);
}

}  // namespace

FileItem::ScopedObserver::ScopedObserver(Observer* observer) : mPrevious(tObserver) {
    tObserver = observer;
}

FileItem::ScopedObserver::~ScopedObserver() {
    tObserver = mPrevious;
}

FileItem::Stamp FileItem::StampOf(const fs::path& path) {
    return StampOf(path.c_str());
}

FileItem::Stamp FileItem::StampOf(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0) {
        Stamp stamp;
        // ENOENT and ENOTDIR mean that nothing is there, so the stamp stays Missing. Another
        // error, such as a parent folder without search permission, leaves the question open and
        // gives Unreadable.
        if (errno != ENOENT && errno != ENOTDIR)
            stamp.Type = Stamp::Kind::Unreadable;
        return stamp;
    }
    return stampFrom(st);
}

FileItem::ListingErrors::ListingErrors() : mPrevious(tListingErrors) {
    tListingErrors = this;
}

FileItem::ListingErrors::~ListingErrors() {
    tListingErrors = mPrevious;
}

void FileItem::ListingErrors::Note(const std::string& path, int error) {
    // A folder listed by several items (each asks once) is said once.
    for (const Failure& f : mFailures) {
        if (f.Path == path)
            return;
    }
    mFailures.push_back({path, error});
}

std::string FileItem::ListingErrors::Failure::Message() const {
    return "Can't list folder: " + Path + " (" + std::strerror(Error) + ")";
}

// A folder "a" and a file "b" give "da", NUL, "fb", NUL; a listing that failed with error 13
// starts with "!13" and NUL. A name can't contain NUL, so different listings can't run together
// into one text. The listing is the one this item keeps, so seeing a later change takes a new
// item.
std::string FileItem::ListingSignature() const {
    listChildren();
    std::string signature;
    if (mListError != 0)
        signature = "!" + std::to_string(mListError) + '\0';
    for (const auto& [name, kind] : mChildren) {
        signature += kind == KnownKind::Folder ? 'd' : kind == KnownKind::NotFolder ? 'f' : '?';
        signature += name;
        signature += '\0';
    }
    return signature;
}

FileItem::FileItem(fs::path path) : mPath(std::move(path)) {
    // A trailing separator would make the name empty and the parent the item itself.
    std::string s = mPath.string();
    // "/a/b//" becomes "/a/b"; the size test leaves "/" itself alone.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    mPath = s;
}

FileItem::FileItem(fs::path path, KnownKind kind) : FileItem(std::move(path)) {
    mKind = kind;
}

std::shared_ptr<FileItem> FileItem::FromPath(const std::string& nativePath) {
    return std::make_shared<FileItem>(fs::path(nativePath));
}

std::string FileItem::Name() const {
    const std::string name = mPath.filename().string();
    // The root has no file name, so its whole path "/" stands in.
    return name.empty() ? mPath.string() : name;
}

bool FileItem::Exists() const {
    probed(mPath);
    std::error_code ec;
    const bool e = fs::exists(mPath, ec);
    // A missing item is an answer, not an error: exists() clears ec then, and mLastError keeps
    // what it had.
    if (ec)
        mLastError = ec.value();
    return e;
}

std::string FileItem::ReasonText(int err) {
    // The system's own words, where they mislead about a path, replaced.
    switch (err) {
        case ELOOP:
            return "a loop of symbolic links, or too many of them on the way";
        case ENAMETOOLONG:
            return "the path is too long";
        case ENOTDIR:
            return "a part of the path is not a folder";
        default:
            return std::strerror(err);
    }
}

std::string FileItem::SpecialKind(unsigned mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link that leads too far";
    return "not a regular file";
}

std::string FileItem::WhyMissing() const {
    struct stat st {};
    // Asks again rather than reading mLastError, which Exists() leaves unset for a missing item.
    // errno is copied at once, before another call can change it.
    if (::stat(mPath.c_str(), &st) == 0)
        return "it is there";
    const int err = errno;
    return err == ENOENT ? "No such file or folder" : ReasonText(err);
}

bool FileItem::IsFolder() const {
    // A kind known from the parent's listing is returned without asking or telling the observer.
    // It is as old as that listing.
    if (mKind != KnownKind::Unknown)
        return mKind == KnownKind::Folder;
    probed(mPath);
    std::error_code ec;
    const bool d = fs::is_directory(mPath, ec);
    // is_directory() reports a missing path through ec as well, so ENOENT is left out to keep it
    // from counting as a failure.
    if (ec && ec.value() != ENOENT)
        mLastError = ec.value();
    return d;
}

bool FileItem::IsBundle() const {
    if (!IsFolder())
        return false;
    static const char* const kExtensions[] = {".app",    ".bundle", ".framework",
                                              ".plugin", ".appex",  ".kext"};
    const std::string name = Name();
    for (const char* ext : kExtensions) {
        const std::size_t n = std::strlen(ext);
        // The name must be longer than the extension: "Foo.APP" passes, a folder named just ".app"
        // does not and goes on to the Info.plist test.
        if (name.size() > n && Text::Equals(std::string_view(name).substr(name.size() - n), ext)) {
            return true;
        }
    }
    // The observer hears of the plist path whether or not it is there, so a cache can notice one
    // that appears later.
    probed(mPath / "Contents" / "Info.plist");
    std::error_code ec;
    return fs::is_regular_file(mPath / "Contents" / "Info.plist", ec);
}

void FileItem::listChildren() const {
    if (mListed)
        return;
    // Set before anything is told: an observer may call ListingSignature() from Listed(), which
    // comes back here and must return at once instead of listing again.
    mListed = true;
    mChildren.clear();
    // Told whatever the outcome: a listing that failed is an answer too, which a cache must see
    // change when the folder becomes readable.
    const auto told = [this](int error) {
        if (error != 0) {
            mListError = mLastError = error;
            if (tListingErrors)
                tListingErrors->Note(NativePath(), error);
        }
        if (tObserver)
            tObserver->Listed(*this);
    };
    std::error_code ec;
    if (!fs::is_directory(mPath, ec)) {
        // Missing, no folder or a link that loops (as a dangling one) lists nothing; a folder
        // that could not even be looked at (a parent without search permission) is an error.
        const bool absent =
            !ec || ec.value() == ENOENT || ec.value() == ENOTDIR || ec.value() == ELOOP;
        told(absent ? 0 : ec.value());
        return;
    }
    fs::directory_iterator it(mPath, ec);
    if (ec) {
        // A folder may be recognised as one and still refuse to be opened, for instance without
        // read permission.
        told(ec.value());
        return;
    }
    // When increment(ec) fails, the iterator becomes the end and the loop stops; the children read
    // so far are kept and the error is told below.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // The listing tells folders from files without a further look, except for links, which
        // are followed when asked.
        // The entry's type as the listing gave it costs no further call; only a file system that
        // leaves types out makes these two look.
        std::error_code typeError;
        KnownKind kind = KnownKind::Unknown;
        // A link stays Unknown, shown as '?' in the signature, and IsFolder() follows it when
        // asked.
        if (!it->is_symlink(typeError) && !typeError) {
            const bool folder = it->is_directory(typeError);
            if (!typeError)
                kind = folder ? KnownKind::Folder : KnownKind::NotFolder;
        }
        mChildren.emplace_back(it->path().filename().string(), kind);
    }
    // The file system returns names in no fixed order; Child(index) and ListingSignature() need a
    // stable one. Names in a folder are unique, so the kind never decides.
    std::sort(mChildren.begin(), mChildren.end());
    // Told last, because the observer may read the finished, sorted listing.
    told(ec ? ec.value() : 0);
}

std::int64_t FileItem::Count() const {
    listChildren();
    return static_cast<std::int64_t>(mChildren.size());
}

std::shared_ptr<FileItem> FileItem::Child(std::int64_t index) const {
    listChildren();
    // With three children, 1 to 3 are valid, and 0 and 4 give nullptr.
    if (index < 1 || index > static_cast<std::int64_t>(mChildren.size()))
        return nullptr;
    const auto& [name, kind] = mChildren[static_cast<std::size_t>(index - 1)];
    // The constructor taking a kind is private and out of make_shared's reach, hence the plain
    // new.
    return std::shared_ptr<FileItem>(new FileItem(mPath / name, kind));
}

std::shared_ptr<FileItem> FileItem::Child(std::string_view name) const {
    return std::make_shared<FileItem>(mPath / fs::path(std::string(name)));
}

std::shared_ptr<FileItem> FileItem::Parent() const {
    fs::path abs = mPath.is_absolute() ? mPath : fs::absolute(mPath);
    // Works on the text alone and follows no links. "/x/y/.." becomes "/x/", whose last slash must
    // go, or the parent would come out as "/x" instead of "/".
    abs = abs.lexically_normal();
    std::string s = abs.string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    abs = s;
    if (!abs.has_parent_path() || abs.parent_path() == abs)
        return nullptr;
    return std::make_shared<FileItem>(abs.parent_path());
}

// Returns how many bytes at the start of out are content; out itself may be longer and hold older
// bytes beyond them, so callers must cut it to that number. Each way out after the open has to
// close fd by hand.
std::size_t FileItem::read(std::optional<std::size_t> limit, std::string& out,
                           std::uint64_t sizeCap, std::uint64_t* tooLarge) const {
    // Doesn't return: the result type only lets callers write "return fail(err)".
    auto fail = [&](int err) -> std::size_t {
        mLastError = err;
        throw IOException("Can't read file: " + NativePath() + " (" + ReasonText(err) + ")", err);
    };
    // Non-blocking open so that a FIFO or a device never stalls the import; only regular files
    // pass.
    const int fd = ::open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved first, since the observer or close() may overwrite it. A failed open is
        // told as a probe, so a cache can see when the path becomes readable.
        const int err = errno;
        probed(mPath);
        return fail(err);
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the stamp describes the very file being
    // read even if another is renamed over it meanwhile.
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        probed(mPath);
        return fail(err);
    }
    // Told before the kind and size are checked, so a file that is then refused is noted too.
    if (tObserver)
        tObserver->Read(*this, stampFrom(st));
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        // Not a file that holds text: say what it is.
        mLastError = EINVAL;
        throw IOException(
            "Can't read file: " + NativePath() + " (" + SpecialKind(st.st_mode) + ", not a file)",
            EINVAL);
    }
    // The cap counts only when the caller passes tooLarge; a file of exactly sizeCap bytes is
    // read.
    if (tooLarge != nullptr && static_cast<std::uint64_t>(st.st_size) > sizeCap) {
        ::close(fd);
        *tooLarge = static_cast<std::uint64_t>(st.st_size);
        return 0;
    }
    // Read straight into the buffer. The size from fstat is only a first guess (the file may grow
    // or shrink while it is read); one byte more lets the read that meets the end find room.
    const std::size_t want =
        limit ? *limit : std::max<std::size_t>(static_cast<std::size_t>(st.st_size) + 1, 256);
    // The buffer grows but isn't shrunk, so a reused one isn't cleared again. A 1000-byte file
    // asks for 1001: the first read can take 1000 bytes, and the next finds the end in the spare
    // one without growing.
    if (out.size() < want)
        out.resize(want);
    std::size_t used = 0;
    while (!limit || used < *limit) {
        // Reached only without a limit, as the buffer is otherwise at least limit bytes long. It
        // holds 256 or more here, so doubling makes progress.
        if (used == out.size())
            out.resize(out.size() * 2);
        // A buffer may be longer than the limit, so the room is counted up to the limit: with 4 of
        // 10 bytes read, 6 are asked for.
        const std::size_t room = (limit ? std::min(out.size(), *limit) : out.size()) - used;
        const ssize_t n = ::read(fd, out.data() + used, room);
        if (n < 0) {
            // A signal interrupted the read before it took any bytes, so it is simply repeated.
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return fail(err);
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return used;
}

std::string FileItem::ReadAll() const {
    std::string out;
    out.resize(read(std::nullopt, out));
    return out;
}

// Even with n = 0 the file is opened and checked, so a missing file or a folder raises here too.
std::string FileItem::ReadPrefix(std::size_t n) const {
    std::string out;
    out.resize(read(n, out));
    return out;
}

std::string_view FileItem::ReadAllInto(std::string& buffer) const {
    // Read first: the buffer may move as it grows.
    const std::size_t used = read(std::nullopt, buffer);
    return std::string_view(buffer.data(), used);
}

namespace {
std::string& reusedBuffer() {
    thread_local std::string buffer;
    // Swapping with an empty string gives the memory back, where clear() would keep it. The limit
    // is 8388608 bytes, tested before the buffer is used again, so a large file's view lasts until
    // the next call.
    if (buffer.capacity() > (std::size_t{8} << 20))
        std::string().swap(buffer);
    return buffer;
}
}  // namespace

std::string_view FileItem::ReadAllReused() const {
    return ReadAllInto(reusedBuffer());
}

std::optional<std::string_view> FileItem::ReadAllReusedWithin(std::uint64_t sizeCap,
                                                              std::uint64_t& size) const {
    std::string& buffer = reusedBuffer();
    std::uint64_t tooLarge = 0;
    const std::size_t used = read(std::nullopt, buffer, sizeCap, &tooLarge);
    // A file over the cap has at least one byte, so 0 here means that the file was read, even an
    // empty one.
    if (tooLarge != 0) {
        size = tooLarge;
        return std::nullopt;
    }
    size = used;
    return std::string_view(buffer.data(), used);
}

}  // namespace verbarium
