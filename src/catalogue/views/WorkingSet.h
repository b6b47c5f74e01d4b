#pragma once

#include <string>
#include <vector>

#include "catalogue/sources/ImportedPath.h"

// The translator's working set: the sources imported at launch, each on (searched) or off (kept,
// not searched), as the preferences domain stores them. The window and the command-line tool
// read and change the same list; every change is a read-modify-write of the domain file under
// its lock (CoreFoundation::CFPreferences::Update), so that a change one of them makes while the
// other runs is never lost (doc/working-set.md).
//
// Stored as two arrays of paths: "Imports at launch" (every source, in the order added; what
// older versions read) and "Imports turned off" (those of them not searched). Nothing stored
// under "Imports at launch" reads as the defaults a new preference file gets
// (LanguageSettings::DefaultImportsAtLaunchOnThisComputer), which the first change stores.
namespace verbarium::WorkingSet {

inline constexpr const char* kImportsTurnedOff = "Imports turned off";

struct Source {
    std::string Path;
    bool On = true;
};

// The sources stored, in order.
std::vector<Source> List();
// The paths of the sources that are on: what a search without paths reads.
std::vector<std::string> SearchedPaths();

enum class Change { Add, Remove, TurnOn, TurnOff };

struct Outcome {
    // Add: the path was not listed yet; otherwise: the path was listed (else nothing changed).
    bool Changed = false;
    // Whether the domain file was written; else Error says why (the change stays held in
    // memory, unsaved).
    bool Saved = true;
    std::string Error;
};

// Applies one change to what the domain file holds now, and writes it. Add puts a new path at the
// end, turned on; adding a listed path turns it on. Remove forgets the path and its off state.
// Paths compare as written after Normalised.
Outcome Apply(Change change, const std::string& path);

// The path as the set keeps it: absolute (against the working folder), without "." and ".."
// parts or a trailing slash.
std::string Normalised(const std::string& path);

// The kind of source, in words for a list ("folder of bundles", "locale tree", …).
std::string KindName(const ImportedPath& path);

}  // namespace verbarium::WorkingSet
