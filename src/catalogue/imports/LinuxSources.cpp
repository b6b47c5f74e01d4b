#include "catalogue/imports/LinuxSources.h"

#include <algorithm>
#include <map>
#include <optional>

#include "catalogue/formats/Formats.h"
#include "catalogue/formats/PoReader.h"
#include "catalogue/formats/QmReader.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/sources/ImportedPath.h"
#include "catalogue/sources/LinuxLayout.h"
#include "catalogue/store/CatalogueCache.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/Helpers.h"
#include "support/ReadAhead.h"

namespace verbarium {

namespace {

// Language folders that hold no language of their own: English with other quotation marks, and
// the test locale that KDE fills with marked source texts.
bool isPseudoLanguage(const std::string& code) {
    return code == "en@quot" || code == "en@boldquot" || code == "x-test" || code == "x_test";
}

// Whether a file of language code is read for wanted: its own language is wanted, or it is a
// region or script of a wanted language that its catalogue has no file of ("ja_JP" for "ja"), as
// the platform's language matching picks it (LanguageCodes::Answers).
bool isWanted(const std::string& code, const std::function<bool(const std::string&)>& wanted,
              const std::function<bool(std::string_view)>& has) {
    if (wanted(code))
        return true;
    const std::string_view bare = LanguageCodes::BareLanguage(code);
    return bare.size() < code.size() && wanted(std::string(bare)) && !has(bare);
}

// One file to read, with what its place says: the catalogue it belongs to and its language
// (empty where the file says it itself).
struct Planned {
    std::shared_ptr<FileItem> File;
    std::string Lang;
};

// The catalogue and language a file's place gives it.
std::pair<std::string, std::string> placeOf(const FileItem& file) {
    const std::string stem = Files::NameWithoutExtension(file.Name());
    auto parent = file.Parent();
    if (parent && parent->Name() == LinuxLayout::kMessagesFolder) {
        auto langFolder = parent->Parent();
        return {stem, langFolder ? langFolder->Name() : std::string()};
    }
    if (StringUtils::EndsIn(file.Name(), ".qm")) {
        auto split = Formats::SplitQmName(stem);
        return {split.Catalogue, split.Lang};
    }
    if (!StringUtils::EndsIn(file.Name(), ".desktop") && Formats::LooksLikeLanguageCode(stem) &&
        parent) {
        // po/de.po: the project's folder names the catalogue.
        auto project = parent->Name() == "po" && parent->Parent() ? parent->Parent() : parent;
        return {project->Name(), stem};
    }
    return {stem, ""};
}

// Says each folder that could not be listed while the import was planned: one skipped entry
// naming the folder and the reason, logged, so that a folder without permissions is never taken
// for an empty one.
void sayListingErrors(const FileItem::ListingErrors& errors, const FileItem& root,
                      std::vector<SkippedFile>& skipped) {
    for (const auto& failure : errors.Failures()) {
        const std::string reason = failure.Message();
        Debugging::LogError(reason, nullptr, false, nullptr);
        skipped.push_back({failure.Path, reason, root.NativePath()});
    }
}

void planFolder(const FileItem& folder, std::map<std::string, std::vector<Planned>>& plan) {
    for (std::int64_t i = 1; i <= folder.Count(); ++i) {
        auto child = folder.Child(i);
        if (!child || !LinuxLayout::TranslationFile(*child))
            continue;
        auto [catalogue, lang] = placeOf(*child);
        plan[catalogue].push_back({child, lang});
    }
}

// The table of entries that catalogue holds for code and context, or null.
TextTable* existingTable(const AppTranslations& catalogue, const std::string& code,
                         const std::string& context) {
    const Value* tables = catalogue.perLang->Find(code);
    const Dictionary* byContext = tables ? tables->PeekDictionary() : nullptr;
    const Value* table = byContext ? byContext->Find(context) : nullptr;
    const Translations* t = table ? table->PeekObject<Translations>() : nullptr;
    return t ? t->perKey.get() : nullptr;
}

// Files entries, less the keys the table has already, so that files of one language and
// catalogue (a codeset variant such as ja.euc-jp beside ja) never conflict: the first stays.
void addNew(AppTranslations& catalogue, const std::string& code, const std::string& context,
            const std::shared_ptr<TextTable>& entries, const std::shared_ptr<FileItem>& file) {
    TextTable* held = existingTable(catalogue, code, context);
    if (!held || held->Count() == 0) {
        catalogue.AddTable(code, context, entries, file);
        return;
    }
    // Every key is looked up in it: hashed, not compared one by one.
    held->PrepareSharedLookups();
    auto fresh = std::make_shared<TextTable>(TextTable::KeyCase::Exact);
    for (std::size_t i = 0; i < entries->Count(); ++i) {
        if (!held->HasKey(entries->KeyAt(i)))
            fresh->AddFrom(*entries, i);
    }
    if (fresh->Count() > 0)
        catalogue.AddTable(code, context, fresh, file);
}

// The source texts of the files read, by context: the base language's tables, filed last.
using SourceTexts = std::vector<std::pair<std::string, std::shared_ptr<TextTable>>>;

// Reads one planned file into catalogue; its source-text tables are gathered into sources.
void readFile(AppTranslations& catalogue, const Planned& p, SourceTexts& sources) {
    for (Formats::Table& t : Formats::ReadFile(p.File, catalogue.Tolerant)) {
        if (t.SourceText) {
            auto it = std::find_if(sources.begin(), sources.end(),
                                   [&](const auto& s) { return s.first == t.Context; });
            if (it == sources.end()) {
                sources.emplace_back(t.Context, t.Entries);
            } else {
                for (std::size_t k = 0; k < t.Entries->Count(); ++k)
                    it->second->AddFrom(*t.Entries, k);
            }
            continue;
        }
        const std::string lang = t.Lang.empty() ? p.Lang : t.Lang;
        if (lang.empty())
            throw CustomException("No language: the file's name or folder names none", p.File,
                                  false);
        if (isPseudoLanguage(lang))
            continue;
        addNew(catalogue, LanguageCodes::Normalise(lang), t.Context, t.Entries, p.File);
    }
}

}  // namespace

bool LinuxSources::Holds(const FileItem& item) {
    return ImportedPath::Classify(item).IsLinuxSource();
}

std::vector<std::string> LinuxSources::SystemFolders() {
    std::vector<std::string> folders;
    for (const char* path :
         {"/usr/share/locale", "/usr/share/qt6/translations", "/usr/share/qt5/translations",
          "/usr/share/applications", "/usr/lib/libreoffice/program/resource"}) {
        auto folder = FileItem::FromPath(path);
        if (folder->Exists() && folder->IsFolder())
            folders.emplace_back(path);
    }
    return folders;
}

void LinuxSources::Import(const std::shared_ptr<FileItem>& item) {
    Import(item, ImportedPath::Classify(*item));
}

void LinuxSources::Import(const std::shared_ptr<FileItem>& item, const ImportedPath& what) {
    std::map<std::string, std::vector<Planned>> plan;
    FileItem::ListingErrors listing;
    switch (what.What) {
        case ImportedPath::Kind::TranslationFile: {
            auto [catalogue, lang] = placeOf(*item);
            plan[catalogue].push_back({item, lang});
            break;
        }
        case ImportedPath::Kind::LocaleTree:
            planFolder(*item, plan);
            for (std::int64_t i = 1; i <= item->Count(); ++i) {
                auto child = item->Child(i);
                if (!child || !child->IsFolder() || isPseudoLanguage(child->Name()))
                    continue;
                auto messages = child->Child(LinuxLayout::kMessagesFolder);
                if (messages->IsFolder()) {
                    planFolder(*messages, plan);
                } else if (const int err = messages->LastErrorCode(); err != 0) {
                    // A language folder that cannot be searched hides what it holds.
                    listing.Note(child->NativePath(), err);
                }
            }
            break;
        case ImportedPath::Kind::MessagesFolder:
        case ImportedPath::Kind::QtFolder:
        case ImportedPath::Kind::DesktopFolder:
        case ImportedPath::Kind::GettextFolder:
            // No language folders inside: the files at the top are all there is.
            planFolder(*item, plan);
            break;
        default:
            return;
    }
    sayListingErrors(listing, *item, Skipped);

    const std::string base = LanguageCodes::Normalise(BaseLang.empty() ? "en" : BaseLang);
    // Each catalogue is planned here, read on whichever thread reaches it first (helpers read
    // those the cache cannot give ahead of this thread) and filed here in order of name.
    struct Job {
        const std::vector<Planned>* Files = nullptr;
        std::shared_ptr<AppTranslations> Catalogue;
        std::string Key;
        std::vector<CatalogueCache::PlannedFile> Plan;
        std::vector<SkippedFile> Skipped;
        std::optional<ImportFailure> Failure;
        CatalogueCache::Recorded Recorded;
    };
    // Whether a file is left waiting for its language rather than read now.
    const auto waits = [&](const Planned& p, const std::vector<Planned>& files) {
        if (!Wanted || p.Lang.empty() || isPseudoLanguage(p.Lang))
            return false;
        const auto has = [&](std::string_view code) {
            return std::any_of(files.begin(), files.end(), [&](const Planned& f) {
                return !f.Lang.empty() && Text::Equals(LanguageCodes::Normalise(f.Lang), code);
            });
        };
        return !isWanted(LanguageCodes::Normalise(p.Lang), Wanted, has);
    };
    std::vector<Job> jobs;
    jobs.reserve(plan.size());
    std::vector<bool> readAhead;
    for (auto& [name, files] : plan) {
        Job& job = jobs.emplace_back();
        job.Files = &files;
        job.Catalogue = std::make_shared<AppTranslations>(name, item);
        job.Catalogue->Tolerant = Tolerant;
        if (Cache) {
            job.Key = Cache->UnitKey(*item, name);
            for (const Planned& p : files)
                job.Plan.push_back({p.File->NativePath(), p.Lang, waits(p, files)});
        }
        readAhead.push_back(!Cache || !Cache->Stores(job.Key));
    }

    const auto read = [&](std::size_t i, bool onCaller) {
        Job& job = jobs[i];
        AppTranslations& catalogue = *job.Catalogue;
        CatalogueCache::Recording recording(Cache);
        SourceTexts sources;
        for (const Planned& p : *job.Files) {
            if (waits(p, *job.Files)) {
                catalogue.Pending.push_back({LanguageCodes::Normalise(p.Lang), p.File});
                continue;
            }
            try {
                readFile(catalogue, p, sources);
            } catch (const FatalException&) {
                throw;
            } catch (const RuntimeException& e) {
                const std::string reason = e.Message().empty() ? e.TypeName() : e.Message();
                if (!Tolerant) {
                    job.Failure = ImportFailure{item->NativePath(), p.File->NativePath(), reason,
                                                std::current_exception()};
                    return;
                }
                Debugging::LogError(reason, p.File, false, nullptr);
                job.Skipped.push_back({p.File->NativePath(), reason, item->NativePath()});
                if (const auto* custom = dynamic_cast<const CustomException*>(&e)) {
                    job.Skipped.back().Line = custom->Line;
                    job.Skipped.back().Column = custom->Column;
                }
            }
            if (onCaller && Working)
                Working();
        }
        for (const auto& [context, entries] : sources)
            addNew(catalogue, base, context, entries, nullptr);
        catalogue.ShareNotes();
        job.Recorded = recording.Take();
    };
    // Working is called from this thread only, and while a catalogue loads: no helpers then.
    ReadAhead ahead(std::move(readAhead), Working ? 0 : ReadAhead::DefaultHelpers(), read);

    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (Stopping && Stopping()) {
            ahead.Stop();
            return;
        }
        Job& job = jobs[i];
        if (Progress)
            Progress(*job.Files->front().File, static_cast<int>(i + 1),
                     static_cast<int>(jobs.size()));
        if (Cache && Cache->Restore(job.Key, job.Plan, job.Catalogue, Skipped)) {
            Catalogues.push_back(std::move(job.Catalogue));
            continue;
        }
        ahead.Read(i);
        Skipped.insert(Skipped.end(), job.Skipped.begin(), job.Skipped.end());
        if (job.Failure) {
            Failures.push_back(std::move(*job.Failure));
            continue;
        }
        if (Cache)
            Cache->Keep(job.Key, std::move(job.Plan), job.Catalogue, std::move(job.Skipped),
                        std::move(job.Recorded));
        Catalogues.push_back(std::move(job.Catalogue));
    }
}

void LinuxSources::LoadPending(AppTranslations& catalogue,
                               const std::function<bool(const std::string&)>& wanted,
                               const std::string& baseLang, std::vector<SkippedFile>& skipped) {
    const std::string base = LanguageCodes::Normalise(baseLang.empty() ? "en" : baseLang);
    SourceTexts sources;
    std::vector<AppTranslations::PendingFile> still;
    const auto has = [&](std::string_view code) {
        return catalogue.perLang->HasKey(std::string(code)) ||
               std::any_of(catalogue.Pending.begin(), catalogue.Pending.end(),
                           [&](const AppTranslations::PendingFile& f) {
                               return Text::Equals(f.Lang, code);
                           });
    };
    for (const AppTranslations::PendingFile& f : catalogue.Pending) {
        if (wanted && !isWanted(f.Lang, wanted, has)) {
            still.push_back(f);
            continue;
        }
        try {
            readFile(catalogue, {f.File, f.Lang}, sources);
        } catch (const FatalException&) {
            throw;
        } catch (const RuntimeException& e) {
            // The catalogue is registered already: a file read late is passed over, never the
            // catalogue.
            const std::string reason = e.Message().empty() ? e.TypeName() : e.Message();
            Debugging::LogError(reason, f.File, false, nullptr);
            skipped.push_back({f.File->NativePath(), reason, catalogue.AppLocation->NativePath()});
        }
    }
    catalogue.Pending = std::move(still);
    for (const auto& [context, entries] : sources)
        addNew(catalogue, base, context, entries, nullptr);
    catalogue.ShareNotes();
}

}  // namespace verbarium
