#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/SkippedFile.h"
#include "platform/Dictionary.h"
#include "platform/FileItem.h"
#include "platform/Value.h"
#include "support/Tuple.h"

namespace verbarium {

class TranslatedApps;
class Translations;

// The catalogue of one bundle: every string table of its "Contents/Resources", indexed by language
// code and context. Filled once by LoadAllTranslations, then only read.
class AppTranslations : public Object {
  public:
    // Records the bundle and builds the empty indexes; reads nothing.
    explicit AppTranslations(std::shared_ptr<FileItem> bundle);

    // Reads every language folder and localization table of the bundle. baseLang is the code the
    // base-language folder stands for ("en" when empty). Any error of a file ends the load and
    // travels to the caller; its Where names the file. With Tolerant, a file (a strings file, a
    // compiled interface, a localization table) that raises is skipped instead: recorded with
    // Debugging::LogError (the reason and the file) and in Skipped, and the load goes on with the
    // next file. Only a broken invariant (FatalException) still ends the load.
    void LoadAllTranslations(std::string baseLang);

    // Appends to results a (language, context, key, value) tuple for each matching string; see the
    // registry for the two ways it is called. apps supplies the language filters and must not be
    // null.
    void Find(const std::string& lang, const std::string& context, const std::string& text,
              bool inKeys, bool inValues, std::vector<Tuple>& results,
              const TranslatedApps* apps) const;

    void LoadLproj(const std::shared_ptr<FileItem>& folder, const std::string& baseLang);
    void LoadLoctable(const std::shared_ptr<FileItem>& file, const std::string& baseLang);

    // The archive inside a compiled interface saved as a folder: its "keyedobjects.nib", else the
    // highest-numbered "keyedobjects-N.nib"; nullptr when it holds neither as a file.
    static std::shared_ptr<FileItem> NibFolderArchive(const FileItem& folder);

    std::string AppName;
    std::shared_ptr<FileItem> AppLocation;
    // language code -> (context -> Translations); keys ignore letter case.
    std::shared_ptr<Dictionary> perLang;
    // language name -> language code ("German" -> "de").
    std::shared_ptr<Dictionary> transCodes;
    // Set before loading; passed on to every table (Translations::Tolerant).
    bool Tolerant = false;
    // When set, called after each language folder and localization table while loading, so that
    // a front end can keep its window painted during a long load.
    std::function<void()> Working;
    // The files a tolerant load went past, in the order met.
    std::vector<SkippedFile> Skipped;

  private:
    std::shared_ptr<Dictionary> tablesFor(const std::string& code);
    std::shared_ptr<Translations> tableFor(Dictionary& tables, const std::string& code,
                                           const std::string& context) const;
    // Runs read, which reads file. An error names the file in its Where; in tolerant mode it is
    // recorded as a skipped file instead of travelling on, unless it is a FatalException.
    void readOrSkip(const std::shared_ptr<FileItem>& file, const std::function<void()>& read);
    void skip(const std::shared_ptr<FileItem>& file, const std::string& reason);
};

}  // namespace verbarium
