#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verbarium {

// A file-system item, which need not exist. A folder's children are listed sorted by name (byte
// order) and numbered from 1; the listing is read once, on first use.
class FileItem : public std::enable_shared_from_this<FileItem> {
  public:
    explicit FileItem(std::filesystem::path path);
    static std::shared_ptr<FileItem> FromPath(const std::string& nativePath);

    std::string Name() const;
    std::string NativePath() const { return mPath.string(); }
    const std::filesystem::path& Path() const { return mPath; }

    bool Exists() const;
    // Why the item cannot be reached, for a message after Exists() said false: "No such file or
    // folder", or ReasonText's words for the system's reason.
    std::string WhyMissing() const;
    // The system's words for a reason (an errno), except where they mislead about a path: a loop
    // of symbolic links, a path too long, a part of the path that is not a folder.
    static std::string ReasonText(int err);
    // What an item of the given st_mode is when it is not a regular file ("a named pipe", "a
    // device", "a folder"...), for a message; empty for a regular file.
    static std::string SpecialKind(unsigned mode);
    bool IsFolder() const;
    // The platform's package test: a folder named *.app, *.bundle, *.framework, *.plugin, *.appex
    // or
    // *.kext (letter case ignored), or a folder holding Contents/Info.plist.
    bool IsBundle() const;

    // Number of direct children (0 for a file, a missing item or an unreadable folder).
    std::int64_t Count() const;
    // The child at a 1-based index of the sorted listing; nullptr outside 1 ... Count().
    std::shared_ptr<FileItem> Child(std::int64_t index) const;
    // The child of that name; it need not exist.
    std::shared_ptr<FileItem> Child(std::string_view name) const;
    // The enclosing folder; nullptr at the top of the file system.
    std::shared_ptr<FileItem> Parent() const;

    // The errno of the last operation on this item that failed, 0 when none did.
    int LastErrorCode() const { return mLastError; }

    // The whole content. Raises IOException ("Can't read file: <path> (<reason>)") when it cannot
    // be opened or read; only regular files are read, so a folder or a FIFO never blocks.
    std::string ReadAll() const;
    // The first n bytes (fewer when the file is shorter); raises as ReadAll.
    std::string ReadPrefix(std::size_t n) const;
    // ReadAll into buffer, whose room is kept and reused from one call to the next (a reader of
    // thousands of files then allocates and clears no memory per file). The view of the content
    // stays valid until buffer changes. Raises as ReadAll.
    std::string_view ReadAllInto(std::string& buffer) const;
    // ReadAllInto a buffer of the calling thread that every call on that thread reuses: the view
    // is valid until the thread's next call. For files whose bytes are parsed, never kept. A
    // buffer grown past 8 MB by an unusually large file is given back at the next call.
    std::string_view ReadAllReused() const;
    // ReadAllReused, unless the file is larger than sizeCap when opened: then nothing is read,
    // the answer is empty and size holds the file's size. Asks the file system once (no separate
    // look at its size first).
    std::optional<std::string_view> ReadAllReusedWithin(std::uint64_t sizeCap,
                                                        std::uint64_t& size) const;

    // What the file system said of an item at one moment: enough to tell, later, that it changed.
    struct Stamp {
        enum class Kind : std::uint8_t { Missing, File, Folder, Other, Unreadable };
        Kind Type = Kind::Missing;
        // For a file only (0 otherwise): its size, modification time (ns) and permission bits.
        std::uint64_t Size = 0;
        std::int64_t Modified = 0;
        std::uint32_t Mode = 0;
        // For a file only: which file it is (device, inode) and when its inode last changed (ns).
        // A modification time can be set back at will, the change time cannot: a file written in
        // place and given back its old time, or another file renamed over it with the same size
        // and time, differs here.
        std::uint64_t Device = 0;
        std::uint64_t Inode = 0;
        std::int64_t Changed = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    // The item's stamp now (links followed).
    static Stamp StampOf(const std::filesystem::path& path);
    // The same for a path as text: a cache checking tens of thousands of files asks this way,
    // without splitting each path into its parts first.
    static Stamp StampOf(const char* path);
    // The folder's listing as one text (each child's kind and name), as it reads it now; what
    // told the same listing apart from another. A folder that cannot be listed gives its error.
    std::string ListingSignature() const;

    // Notes, while it lives, every folder that could not be listed on this thread (whole or in
    // part, or not even looked at), each once, so that an import can say which folders it went
    // past rather than take them silently for empty. Collectors nest: the innermost is told.
    class ListingErrors {
      public:
        ListingErrors();
        ~ListingErrors();
        ListingErrors(const ListingErrors&) = delete;
        ListingErrors& operator=(const ListingErrors&) = delete;

        struct Failure {
            std::string Path;
            int Error = 0;
            // "Can't list folder: <path> (<reason>)".
            std::string Message() const;
        };
        const std::vector<Failure>& Failures() const { return mFailures; }
        // Called by the listing.
        void Note(const std::string& path, int error);

      private:
        ListingErrors* mPrevious;
        std::vector<Failure> mFailures;
    };

    // Told of every question a FileItem asks the file system on the thread where it is in force,
    // so that a cache can note what a result was made of and check it later.
    class Observer {
      public:
        virtual ~Observer() = default;
        // A folder was listed, or failed to be (item.ListingSignature() gives what was seen, the
        // error included).
        virtual void Listed(const FileItem& folder) = 0;
        // A file was read; stamp is what it was when opened.
        virtual void Read(const FileItem& file, const Stamp& stamp) = 0;
        // Whether something is at path, and what, was asked (also a file that failed to open).
        virtual void Probed(const std::filesystem::path& path) = 0;
    };
    // Puts observer in force on this thread for its lifetime (null: none), then the one before.
    class ScopedObserver {
      public:
        explicit ScopedObserver(Observer* observer);
        ~ScopedObserver();
        ScopedObserver(const ScopedObserver&) = delete;
        ScopedObserver& operator=(const ScopedObserver&) = delete;

      private:
        Observer* mPrevious;
    };

  private:
    // What the listing of the parent said the item was; it saves asking the file system again.
    enum class KnownKind : unsigned char { Unknown, Folder, NotFolder };
    FileItem(std::filesystem::path path, KnownKind kind);

    void listChildren() const;
    // Reads at most limit bytes (all without a limit) into buffer from its start, growing it when
    // needed; returns the number of bytes read.
    // Reads up to limit bytes into buffer. A file larger than sizeCap is not read: its size goes
    // to *tooLarge and the answer is 0.
    std::size_t read(std::optional<std::size_t> limit, std::string& buffer,
                     std::uint64_t sizeCap = UINT64_MAX, std::uint64_t* tooLarge = nullptr) const;

    std::filesystem::path mPath;
    mutable int mLastError = 0;
    mutable int mListError = 0;
    mutable bool mListed = false;
    mutable std::vector<std::pair<std::string, KnownKind>> mChildren;
    KnownKind mKind = KnownKind::Unknown;
};

}  // namespace verbarium
