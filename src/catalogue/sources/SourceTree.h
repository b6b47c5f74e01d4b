#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/FileItem.h"

// The String Catalogs of a source tree, by the target that builds each. A catalog is a table of
// the target folder it lives in, and a folder may hold several projects: the tables of two
// targets never meet, even where their files share a name.
//
// A project is a folder holding an Xcode project or workspace (*.xcodeproj, *.xcworkspace) or a
// Swift package (Package.swift); the imported folder is one too when it lies in none of those, and
// a project inside another is a project of its own. A project's targets are the folders at its
// top (a package's Sources and Tests folders hold its targets); the catalogs at the project's top
// and in its language folders there (*.lproj) are the project's own. Links are not followed,
// bundles and hidden folders not entered, and the walk ends twelve folders below the imported
// folder (the first folder left out for it is logged by Targets).
namespace verbarium::SourceTree {

// One catalogue of a source tree: the catalogs of one target, or those at a project's top.
struct Target {
    // "Project › Target", or "Project" for the project's own catalogs.
    std::string Name;
    // The project's folder, which results name the catalogs relative to.
    std::shared_ptr<FileItem> Project;
    // The target's folder; the project's folder for the project's own catalogs.
    std::shared_ptr<FileItem> Folder;
    // How many folders Folder lies below the imported folder.
    int Depth = 0;
};

// The targets that hold String Catalogs below folder, in the order their first catalog is met.
std::vector<Target> Targets(const std::shared_ptr<FileItem>& folder);

// The String Catalogs of target, in listing order, folder by folder, as Targets found them: the
// walk looks again, so that a catalog added or removed since is seen.
std::vector<std::shared_ptr<FileItem>> Catalogs(const Target& target);

}  // namespace verbarium::SourceTree
