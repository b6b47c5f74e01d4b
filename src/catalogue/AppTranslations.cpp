/*
 * Loads the translation files of one application bundle into memory and searches them.
 * LoadAllTranslations walks the bundle's Resources folder and hands language folders to LoadLproj
 * and combined tables to LoadLoctable. Both file their entries in perLang, which leads from a
 * language code to a dictionary of tables by name, and tablesFor and tableFor create what is
 * absent, so several sources can fill one table. In a tolerant load, readOrSkip notes an
 * unreadable file in Skipped and goes on; in a strict one the error reaches the caller. Find reads
 * what has been loaded so far, so loading comes first.
 */
#include "catalogue/AppTranslations.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/TranslatedApps.h"
#include "catalogue/Translations.h"
#include "catalogue/ValueCasts.h"
#include "persistence/CoreFoundation.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/Helpers.h"

namespace verbarium {

namespace {

// The language names that older bundles use as folder names, one "name:code" row per line.
const char* const kLanguageNames =
    "German:de\rDutch:nl\rEnglish:en\rFrench:fr\rItalian:it\rSpanish:es\rJapanese:ja\r"
    "Swedish:sv\rDanish:da\rPortuguese:pt\rNorwegian:no\rPolish:pl\rRussian:ru";

// A lone CR, a lone LF and a CR LF pair each count as one line end, so "a\r\nb\rc" gives a, b and
// c. Empty lines are kept, and empty text gives one empty line.
std::vector<std::string> splitLines(std::string text) {
    // Normalise every line end to one form first, then split.
    std::string normal;
    normal.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            normal += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            normal += text[i];
        }
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Runs one step past the last character, so that the final line is added without needing a
    // line end.
    for (std::size_t i = 0; i <= normal.size(); ++i) {
        if (i == normal.size() || normal[i] == '\n') {
            lines.push_back(normal.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// Records the file being read on an error that leaves a reader, so a report can name it.
template <class F>
void readingFile(const std::shared_ptr<FileItem>& file, F&& read) {
    // The bare throw passes on the original exception with its own type, which the handlers in
    // readOrSkip depend on. A place already recorded by an inner reader is kept.
    try {
        read();
    } catch (RuntimeException& e) {
        if (e.Where.empty())
            e.Where = file->NativePath();
        throw;
    }
}

}  // namespace

// Fills transCodes from the name rows, so "German:de" lets a folder called German be found as
// "de". The bundle must not be null, since its name is read here.
AppTranslations::AppTranslations(std::shared_ptr<FileItem> bundle)
    : AppLocation(std::move(bundle)),
      perLang(std::make_shared<Dictionary>()),
      transCodes(std::make_shared<Dictionary>()) {
    AppName = Files::NameWithoutExtension(AppLocation->Name());
    for (const std::string& line : splitLines(kLanguageNames)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        transCodes->SetValue(Text::Trim(line.substr(0, colon)), Text::Trim(line.substr(colon + 1)));
    }
}

void AppTranslations::LoadAllTranslations(std::string baseLang) {
    if (baseLang.empty())
        baseLang = "en";
    auto resources = AppLocation->Child("Contents")->Child("Resources");
    const std::int64_t count = resources->Count();
    // Child counts from 1, so the last item has the number count.
    for (std::int64_t i = 1; i <= count; ++i) {
        auto item = resources->Child(i);
        if (!item)
            continue;
        const std::string name = item->Name();
        if (StringUtils::EndsIn(name, ".lproj")) {
            LoadLproj(item, baseLang);
        } else if (StringUtils::EndsIn(name, ".loctable")) {
            LoadLoctable(item, baseLang);
        } else {
            continue;
        }
        // Reached once per language folder or combined table, after it was handled. Other items
        // have already gone on to the next round.
        if (Working)
            Working();
    }
    // The tables and their lists are only read from now on: give back the room their growth
    // left.
    for (std::size_t i = 0; i < perLang->Count(); ++i) {
        const auto tables = perLang->ValueAt(i).AsDictionary();
        for (std::size_t j = 0; j < tables->Count(); ++j) {
            const auto table = tables->ValueAt(j).ObjectAs<Translations>();
            if (table && table->perKey)
                table->perKey->Compact();
        }
        tables->Compact();
    }
    perLang->Compact();
}

// A compiled interface saved as a folder keeps its archive inside: "keyedobjects.nib", or only
// variants such as "keyedobjects-101300.nib", of which the highest-numbered is the newest.
std::shared_ptr<FileItem> AppTranslations::NibFolderArchive(const FileItem& folder) {
    // The plain archive wins over numbered ones. The result is null when the folder has neither,
    // and LoadLproj then passes the folder over.
    auto plain = folder.Child("keyedobjects.nib");
    if (plain->Exists() && !plain->IsFolder())
        return plain;
    std::shared_ptr<FileItem> best;
    long bestNumber = -1;
    for (std::int64_t i = 1; i <= folder.Count(); ++i) {
        auto child = folder.Child(i);
        const std::string name = child->Name();
        const std::string prefix = "keyedobjects-";
        // The prefix has 13 characters and ".nib" has 4, so a name needs at least 18 to have a
        // digit between them. This also keeps the length computed below from going under zero.
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            !StringUtils::EndsIn(name, ".nib") || child->IsFolder()) {
            continue;
        }
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.empty() ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const long number = std::strtol(digits.c_str(), nullptr, 10);
        // "keyedobjects-101300.nib" gives 101300. Starting from -1 lets a variant numbered 0
        // count, and of two equal numbers the first found stays.
        if (number > bestNumber) {
            bestNumber = number;
            best = child;
        }
    }
    return best;
}

// The returned dictionary is the one stored in perLang, so tables added to it later belong to the
// language without another store.
std::shared_ptr<Dictionary> AppTranslations::tablesFor(const std::string& code) {
    if (const Value* found = perLang->Find(code))
        return found->AsDictionary();
    auto tables = std::make_shared<Dictionary>();
    perLang->SetValue(code, tables);
    return tables;
}

// The table takes over the Tolerant setting when it is created, so the setting has to be made
// before loading starts.
std::shared_ptr<Translations> AppTranslations::tableFor(Dictionary& tables, const std::string& code,
                                                        const std::string& context) const {
    if (const Value* found = tables.Find(context))
        return found->ObjectAs<Translations>();
    auto table = std::make_shared<Translations>(code, context);
    table->Tolerant = Tolerant;
    tables.SetValue(context, table);
    return table;
}

void AppTranslations::readOrSkip(const std::shared_ptr<FileItem>& file,
                                 const std::function<void()>& read) {
    // A strict load lets the error through, with the file recorded on it.
    if (!Tolerant) {
        readingFile(file, read);
        return;
    }
    try {
        readingFile(file, read);
    } catch (const FatalException&) {
        // Even a tolerant load does not carry on after a fatal error.
        throw;
    } catch (const RuntimeException& e) {
        skip(file, e.Message().empty() ? e.TypeName() : e.Message());
    }
}

// The entry also names the bundle, so a list gathered from several bundles stays readable.
void AppTranslations::skip(const std::shared_ptr<FileItem>& file, const std::string& reason) {
    Debugging::LogError(reason, file, false, nullptr);
    Skipped.push_back({file->NativePath(), reason, AppLocation->NativePath()});
}

void AppTranslations::LoadLproj(const std::shared_ptr<FileItem>& folder,
                                const std::string& baseLang) {
    const std::string name = Files::NameWithoutExtension(folder->Name());
    const bool isBase = Text::Equals(name, "Base");
    std::string code = isBase ? baseLang : name;
    // Names missing from the map are kept as they are. "German.lproj" and "de.lproj" both end as
    // "de" and share their tables, and the base language goes through the same map.
    code = transCodes->Lookup(code, code).StringValue();
    auto tables = tablesFor(code);

    const std::int64_t count = folder->Count();
    for (std::int64_t i = 1; i <= count; ++i) {
        auto item = folder->Child(i);
        if (!item)
            continue;
        const std::string itemName = item->Name();
        // The base folder gives its compiled interfaces and the other folders give their strings
        // files.
        const bool wanted = isBase ? StringUtils::EndsIn(itemName, ".nib")
                                   : StringUtils::EndsIn(itemName, ".strings");
        if (!wanted)
            continue;
        std::shared_ptr<FileItem> source = item;
        if (item->IsFolder()) {
            // A folder named like a strings file holds nothing to read; a compiled interface folder
            // holds its archive.
            if (!isBase)
                continue;
            source = NibFolderArchive(*item);
            if (!source)
                continue;
        }
        // Taken from the item, not from the archive inside it, so "MainMenu.nib" as a folder is
        // still called "MainMenu".
        const std::string context = Files::NameWithoutExtension(itemName);
        // The table exists before the file is read, so a skipped file can leave an empty one.
        auto table = tableFor(*tables, code, context);
        readOrSkip(source, [&] { table->LoadFromFile(source, isBase); });
    }
}

void AppTranslations::LoadLoctable(const std::shared_ptr<FileItem>& file,
                                   const std::string& /*baseLang*/) {
    auto list = CoreFoundation::NewCFPropertyList(file);
    // No property list means a log entry in both modes and no exception. A tolerant load also adds
    // the file to Skipped.
    if (!list) {
        if (Tolerant) {
            skip(file, "Can't open");
        } else {
            Debugging::LogError("Can't open", file, false, nullptr);
        }
        return;
    }
    // Keeps the extension, unlike the names LoadLproj gives, so the two kinds of source do not
    // share a table by their base name.
    const std::string context = file->Name();
    readOrSkip(file, [&] {
        auto root = DictionaryOrCastError(list->VariantValue(), "root");
        auto provenance =
            DictionaryOrCastError(root->Value("LocProvenance"), "\"LocProvenance\" entry");
        // A tolerant load checks every language before it merges any, so that a table it skips
        // leaves nothing behind.
        std::vector<std::pair<std::string, std::shared_ptr<Dictionary>>> checked;
        auto merge = [&](const std::string& c, const std::shared_ptr<Dictionary>& strings) {
            auto tables = tablesFor(c);
            tableFor(*tables, c, context)->AddFromDict(strings, file);
        };
        for (const Value& key : provenance->Keys()) {
            const std::string c = key.StringValue();
            if (Text::Equals(c, "none"))
                continue;
            auto strings = DictionaryOrCastError(root->Value(c), "\"" + c + "\" entry");
            // A strict load merges at once. If "en" is sound and "ja" is no dictionary, "en" stays
            // merged when the error is raised, while a tolerant load has merged neither.
            if (Tolerant) {
                checked.emplace_back(c, strings);
            } else {
                merge(c, strings);
            }
        }
        for (const auto& [c, strings] : checked)
            merge(c, strings);
    });
}

// Matches are added to what results already holds. An empty lang takes in every language the
// registry lets take part, and an empty context takes in every table.
void AppTranslations::Find(const std::string& lang, const std::string& context,
                           const std::string& text, bool inKeys, bool inValues,
                           std::vector<Tuple>& results, const TranslatedApps* apps) const {
    if (apps == nullptr)
        throw NilObjectException("AppTranslations.Find: no registry given");
    const std::string folded = Text::Fold(text);
    const Value contextKey(context);
    for (std::size_t i = 0; i < perLang->Count(); ++i) {
        const std::string& c = perLang->KeyAt(i).StringRef();
        if (!lang.empty() && !Text::Equals(c, lang))
            continue;
        if (!apps->TakesPart(perLang->KeyAt(i)))
            continue;
        // Looked at, not held: a lookup passes thousands of tables.
        const Dictionary* tables = perLang->ValueAt(i).PeekDictionary();
        if (!tables)
            continue;
        // Values are searched in the language asked for. With an empty lang no real code equals
        // it, so the search covers keys alone.
        const bool searchValues = inValues && Text::Equals(c, lang);
        const Value code(c);
        // The table names ignore letter case, so a context names one table at most.
        std::size_t first = 0, end = tables->Count();
        if (!context.empty()) {
            const auto at = tables->IndexOf(contextKey);
            if (!at)
                continue;
            // Narrows the loop to the one table found, so the same loop serves both kinds of
            // search.
            first = *at;
            end = *at + 1;
        }
        for (std::size_t j = first; j < end; ++j) {
            const Value& x = tables->KeyAt(j);
            const Translations* table = tables->ValueAt(j).PeekObject<Translations>();
            if (!table)
                continue;
            // Each match is the chain c : (x : (k : v)) flattened, built here as the tuple itself.
            for (std::size_t k : table->MatchingEntries(folded, inKeys, searchValues)) {
                // A match reads like "de", "Localizable", "Open", "Öffnen". A table name that is
                // not a string is turned into one first.
                results.push_back(Tuple::Of(code, x.IsString() ? x : Value(x.StringValue()),
                                            table->perKey->KeyAt(k),
                                            table->perKey->ValueAt(k).StringValue()));
            }
        }
    }
}

}  // namespace verbarium
