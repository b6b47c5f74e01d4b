#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// The preferences domain of the running application: property-list values by key (keys match
// exactly, letter case included), kept in memory, loaded on first use from the domain file
// $XDG_CONFIG_HOME/verbarium/preferences.plist (XDG_CONFIG_HOME defaults to ~/.config) and written
// back by Sync.
//
// The file is only ever replaced whole (a temporary file in the same folder, flushed to disk, then
// renamed over it), so a crash at any moment leaves either the old or the new file. A domain file
// that cannot be parsed, or whose root is not a dictionary, reads as an empty domain and is renamed
// aside to preferences.plist.damaged-<YYYYMMDD-HHMMSS> so that nothing is lost; if it cannot be
// renamed (or cannot be read at all), the domain is not written over it and Sync answers false.
// LoadProblem says what happened, for the user. In read-only mode (a program that only looks the
// preferences up) the file is read and nothing on disk is ever renamed, removed or written.
// When no folder can be named (neither XDG_CONFIG_HOME nor HOME set), there is no domain: reads
// find nothing, writes do nothing and do not set Dirty, and Sync answers false.
class CFPreferences {
  public:
    CFPreferences() = delete;

    // The value stored under key; nullptr when absent.
    static std::shared_ptr<CFPropertyList> Value(const std::string& key);
    // The assignment form: stores a copy of value's tree under key, or removes the key when value
    // is nil or a null wrapper; sets Dirty either way. Raises UnsupportedFormatException for a
    // value that is not a property list (null, URL, UID, error or bundle objects anywhere in it,
    // a dictionary key that is not a string, nesting deeper than kMaxPlistDepth) or that the
    // domain file cannot hold (text with a character XML 1.0 forbids, such as U+0001, or a date
    // outside the years 1 to 9999): nothing is stored then, so Sync can always write the rest.
    static void SetValue(const std::string& key, const CFType* value);
    // The stored value as dynamic values, or defaultValue when there is none.
    static ::verbarium::Value VariantValue(const std::string& key,
                                           const ::verbarium::Value& defaultValue);
    // Writes the domain when it has unsaved changes, merged with the file as it is now (under the
    // lock file "preferences.plist.lock", flock'ed, so that another process writing the same
    // domain waits): each key this process set or removed since its last write is laid over what
    // the file holds, every other key is taken from the file, so a change another process (the
    // command-line tool, a second window) wrote meanwhile is kept and read in. True on success
    // (Dirty becomes false) or when there was nothing to write; false when it could not be written
    // (Dirty stays as it was), or in read-only mode, or when the file could not be read and so must
    // not be replaced.
    [[nodiscard]] static bool Sync();
    // Reads in what the file holds now (under the lock), keeping this process's unsaved changes
    // over it, without writing. A missing or unreadable file changes nothing.
    static void Refresh();
    // A read-modify-write under the lock: reads in the file as Refresh does, runs change (which
    // reads and sets values), and writes the domain before letting go of the lock, so that no
    // other writer's change falls between the read and the write. Answers as Sync does; the
    // change stays held (and Dirty) when it could not be written.
    static bool Update(const std::function<void()>& change);
    // Why the last Sync answered false, in one sentence with the path and the system's reason
    // ("Can't write file: /…/preferences.plist (No space left on device)"); empty after a Sync
    // that succeeded.
    static std::string LastSyncError();
    // What went wrong when the domain file was loaded (loading it first if need be), in one
    // sentence for the user: "The preferences file /…/preferences.plist could not be read
    // (reason); it was kept as /…/preferences.plist.damaged-… and defaults are used." Empty when
    // the file was read, or does not exist yet.
    static std::string LoadProblem();

    // Read-only mode, for a program that only looks preferences up (the command-line tool): set
    // before the first use. The file is read, a damaged one is left where it is (LoadProblem says
    // so), stale temporary files are left alone, and Sync writes nothing and answers false. Values
    // may still be set, in memory only. Turning it off again loads the file anew at the next use.
    static void SetReadOnly(bool readOnly);
    static bool ReadOnly();
    // True after a write and until the next successful Sync.
    static bool Dirty();

    // Where the domain is kept; empty when no folder can be named.
    static std::filesystem::path DomainFile();

    // For tests only: forgets the in-memory domain, the dirty flag, read-only mode and the problems
    // noted, so that the next use loads the domain file again as a new process would (after a
    // change of XDG_CONFIG_HOME, too).
    static void ResetForTesting();
};

}  // namespace verbarium::CoreFoundation
