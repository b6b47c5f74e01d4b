#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Dictionary.h"
#include "platform/FileItem.h"
#include "platform/Value.h"

namespace verbarium {

namespace CoreFoundation {
class CFType;
}

// The program's settings: text keys to dynamic values, in one of two storage modes chosen at
// construction.
//
// Platform mode (useAppSupportFolder false): every read and write goes straight to the running
// application's preferences domain (CoreFoundation::CFPreferences); keys match exactly and the
// dirty state is that domain's process-wide flag. Values are stored as property-list objects:
// Booleans, numbers (integers as 64-bit integers, Single and Double as doubles), strings, colours
// (as their text "&hAARRGGBB"), dictionaries (keys by their text), arrays of those, and objects
// that already are property-list wrappers. Nil, dates and other objects cannot be stored.
//
// File mode (useAppSupportFolder true): the values live in memory, kept as assigned, and are read
// from and saved to "Preferences.plist" in a folder named after the application inside the user's
// application-data folder ($XDG_DATA_HOME, else ~/.local/share), as an indented XML property list.
// Keys ignore letter case. Failures of this mode go to the system log, never to the caller.
//
// Main thread only.
class SmartPreferences {
  public:
    // An empty appName raises RuntimeException (without a message). File mode reads the file now.
    SmartPreferences(std::string appName, bool useAppSupportFolder);
    // Synchronises when dirty.
    ~SmartPreferences();
    SmartPreferences(const SmartPreferences&) = delete;
    SmartPreferences& operator=(const SmartPreferences&) = delete;

    // The value under key. A found value is turned into a colour when defaultValue is a colour
    // (defaultValue itself when it cannot be). Nothing found: defaultValue, stored first under
    // the key when storeDefault is true (raising as SetValue does).
    ::verbarium::Value Value(const std::string& key, const ::verbarium::Value& defaultValue = {},
                             bool storeDefault = false);
    // Stores value under key unless an equal value is already there (then the dirty state stays).
    // Platform mode: a value that cannot be stored raises UnsupportedFormatException and nothing
    // is written: without a message for a kind of value the domain has no form for, with one
    // naming the key for text the domain file cannot hold (a control character such as U+0001).
    void SetValue(const std::string& key, const ::verbarium::Value& value);
    bool HasKey(const std::string& key) const;
    // Platform mode: removes the key and sets the dirty flag, present or not. File mode: removes a
    // present key and marks the store dirty; an absent key changes nothing.
    void Remove(const std::string& key);
    // Nothing stored: a new empty array; an array: that array; anything else: nullptr.
    std::shared_ptr<Array> ValueAsArray(const std::string& key);
    // Nothing stored: a new empty dictionary (not stored); a dictionary: that dictionary (in file
    // mode the stored object itself, whose changes do not mark the store dirty); else nullptr.
    std::shared_ptr<Dictionary> ValueAsDict(const std::string& key);
    bool IsDirty() const;
    // When force is true or the store is dirty: platform mode synchronises the domain (a failure
    // is ignored and the domain stays dirty); file mode saves the file when dirty, else reads it
    // again (keys in the file replace the values held, other keys stay).
    void Sync(bool force);
    // File mode's folder (the child mAppName of the application-data folder); created when create
    // is true, else possibly an item that does not exist. nullptr, with a line in the system log,
    // when there is no application-data folder, the item is not a folder, or it cannot be created.
    std::shared_ptr<FileItem> AppSupportFolder(bool create);

    // Where file mode's failures are reported: syslog(3) by default. For tests; an empty function
    // restores the default. Returns the previous function.
    using SystemLogFunction = std::function<void(const std::string&)>;
    static SystemLogFunction SetSystemLog(SystemLogFunction log);

  private:
    // Reads the file when the store is clean, saves it when dirty.
    void syncPrefsFile();
    static void systemLog(const std::string& message);
    // The property-list object for a value; raises UnsupportedFormatException (no message).
    static std::shared_ptr<CoreFoundation::CFType> toCFType(const ::verbarium::Value& value);

    bool mUseAppSupportFolder = false;
    bool mIsDirty = false;
    // A file that could not be read and could not be set aside either: saving would destroy it.
    bool mUnreadFileInPlace = false;
    std::shared_ptr<Dictionary> mPrefsDict;
    std::string mAppName;
};

}  // namespace verbarium
