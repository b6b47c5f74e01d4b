/*
 * Reads and changes the list of sources kept in the preferences as two arrays of paths, one of all
 * sources and one of those turned off. List joins the two into sources with a state, and
 * SearchedPaths keeps the ones that are on. Apply makes one change inside a single
 * CFPreferences::Update, reading both arrays again there and writing both back.
 */
#include "catalogue/views/WorkingSet.h"

#include <algorithm>
#include <filesystem>

#include "catalogue/views/LanguageSettings.h"
#include "persistence/CFArray.h"
#include "persistence/CFPreferences.h"
#include "platform/Exceptions.h"
#include "platform/Value.h"
#include "support/Helpers.h"

namespace verbarium::WorkingSet {

namespace {

using CoreFoundation::CFPreferences;

// A value that is not an array reads as an empty list, and items that are not strings are dropped.
std::vector<std::string> strings(const Value& stored) {
    std::vector<std::string> out;
    if (stored.GetKind() != Value::Kind::Array)
        return out;
    for (const Value& v : stored.AsArray()->Items) {
        if (v.GetKind() == Value::Kind::String)
            out.push_back(v.StringValue());
    }
    return out;
}

// Only a value that was never stored brings the defaults. A stored empty array stays empty, so a
// set whose last source was removed does not fill up again.
std::vector<std::string> storedImports() {
    const Value stored = CFPreferences::VariantValue(LanguageSettings::kImportsAtLaunch, Value());
    if (stored.IsNil())
        return LanguageSettings::DefaultImportsAtLaunchOnThisComputer();
    return strings(stored);
}

bool contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

void store(const char* key, const std::vector<std::string>& paths) {
    const CoreFoundation::CFArray array(paths);
    CFPreferences::SetValue(key, &array);
}

}  // namespace

std::string Normalised(const std::string& path) {
    return path.empty() ? path : Files::AbsolutePath(path);
}

// A path stored twice is listed once, at its first place. A turned-off path that is not among the
// imports has no effect.
std::vector<Source> List() {
    const std::vector<std::string> off =
        strings(CFPreferences::VariantValue(kImportsTurnedOff, Value()));
    std::vector<Source> sources;
    for (const std::string& path : storedImports()) {
        if (std::none_of(sources.begin(), sources.end(),
                         [&](const Source& s) { return s.Path == path; }))
            sources.push_back({path, !contains(off, path)});
    }
    return sources;
}

std::vector<std::string> SearchedPaths() {
    std::vector<std::string> paths;
    for (const Source& s : List()) {
        if (s.On)
            paths.push_back(s.Path);
    }
    return paths;
}

Outcome Apply(Change change, const std::string& typed) {
    const std::string path = Normalised(typed);
    Outcome out;
    try {
        // Both lists are read inside the update, so the change applies to what is stored at that
        // moment and not to an earlier List.
        out.Saved = CFPreferences::Update([&] {
            std::vector<std::string> imports = storedImports();
            std::vector<std::string> off =
                strings(CFPreferences::VariantValue(kImportsTurnedOff, Value()));
            const bool listed = contains(imports, path);
            // Judged before the lists are touched. Adding a listed path that is off gives Changed
            // false, yet the path is turned on below.
            out.Changed = change == Change::Add ? !listed : listed;
            if (change == Change::Add && !listed)
                imports.push_back(path);
            if (change == Change::Remove)
                std::erase(imports, path);
            if (change == Change::TurnOff && listed && !contains(off, path))
                off.push_back(path);
            if (change == Change::Add || change == Change::Remove || change == Change::TurnOn)
                std::erase(off, path);
            store(LanguageSettings::kImportsAtLaunch, imports);
            store(kImportsTurnedOff, off);
        });
    } catch (const RuntimeException& e) {
        // A path the preferences file cannot hold (text that is not UTF-8): nothing was stored.
        out.Changed = false;
        out.Saved = false;
        out.Error = e.Message();
        return out;
    }
    // Changed keeps its value when only the writing failed, so callers look at Saved first.
    if (!out.Saved)
        out.Error = CFPreferences::LastSyncError();
    return out;
}

std::string KindName(const ImportedPath& path) {
    using Kind = ImportedPath::Kind;
    switch (path.What) {
        case Kind::Bundle:
            return "application bundle";
        case Kind::InBundle:
            return "inside a bundle";
        case Kind::BundleFolder:
            return "folder of bundles";
        case Kind::SourceTree:
            return "source tree";
        case Kind::LocaleTree:
        case Kind::MessagesFolder:
        case Kind::GettextFolder:
            return "locale tree";
        case Kind::QtFolder:
            return "Qt translations";
        case Kind::DesktopFolder:
            return "desktop entries";
        case Kind::TranslationFile:
            return "single file";
        case Kind::Missing:
            return "missing on disk";
        case Kind::Unreadable:
            return "unreadable";
        case Kind::Nothing:
            break;
    }
    // Reached by Nothing, and by a value outside the enumeration.
    return "nothing to import";
}

}  // namespace verbarium::WorkingSet
