/*
 * Sorts the String Catalogs of a source tree by the project and target they belong to. One
 * recursive walk does the work: it carries a Place down the folders, placeOf works out the Place
 * of each folder entered, and two callbacks decide which places to enter and what to do with a
 * catalog. Targets walks the whole tree and keeps each distinct place once. Catalogs walks again
 * from one target's folder and enters only places of that target, so both follow the same rules.
 */
#include "catalogue/sources/SourceTree.h"

#include <filesystem>
#include <functional>

#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/Helpers.h"

namespace verbarium::SourceTree {

namespace {

namespace fs = std::filesystem;

// Source trees are shallow; the limit keeps a drop of a whole disk from walking all of it.
constexpr int kMaxDepth = 12;

// Where the walk is: the project and target (null: the project's own) a catalog here belongs to.
struct Place {
    std::shared_ptr<FileItem> Project;
    int ProjectDepth = 0;
    std::shared_ptr<FileItem> Target;
    int TargetDepth = 0;
    // In a package's Sources or Tests folder, whose folders are its targets.
    bool PackageFolder = false;
};

// Compares paths too, since two FileItem objects may stand for one folder. Two nulls are the same:
// neither place has a target.
bool same(const std::shared_ptr<FileItem>& a, const std::shared_ptr<FileItem>& b) {
    return a == b || (a && b && a->Path() == b->Path());
}

bool isProjectFile(std::string_view name) {
    return name == "Package.swift" || StringUtils::EndsIn(name, ".xcodeproj") ||
           StringUtils::EndsIn(name, ".xcworkspace");
}

bool isSymlink(const FileItem& item) {
    std::error_code ec;
    return fs::is_symlink(item.Path(), ec);
}

// The place of child, a folder of folder, which is at place.
Place placeOf(const Place& place, const std::shared_ptr<FileItem>& folder,
              const std::shared_ptr<FileItem>& child, int depth) {
    Place next = place;
    next.PackageFolder = false;
    // A target keeps the folders below it: in App/UI/Views the target stays UI.
    if (place.Target)
        return next;
    const std::string name = child->Name();
    // With App as the project, App/UI and App/Sources/Core become targets. App/en.lproj and
    // App/Sources do not, so catalogs directly in them are App's own.
    if (place.PackageFolder ||
        !(StringUtils::EndsIn(name, ".lproj") ||
          (same(folder, place.Project) && (name == "Sources" || name == "Tests")))) {
        next.Target = child;
        next.TargetDepth = depth;
        return next;
    }
    next.PackageFolder = !StringUtils::EndsIn(name, ".lproj");
    return next;
}

using Found = std::function<void(const std::shared_ptr<FileItem>&, const Place&)>;
using Enters = std::function<bool(const Place&)>;

void walk(const std::shared_ptr<FileItem>& folder, int depth, Place place, const Found& found,
          const Enters& enters, std::string* cut) {
    // Depth counts from the imported folder, which is 0: a folder at depth 12 is still read, one
    // at 13 is not. Only the first folder left out is noted.
    if (depth > kMaxDepth) {
        if (cut && cut->empty())
            *cut = folder->NativePath();
        return;
    }
    std::vector<std::shared_ptr<FileItem>> children;
    bool project = false;
    // The whole listing is gathered before any child is handled, because a project file listed
    // last still decides the place of the catalogs listed before it.
    for (std::int64_t i = 1; i <= folder->Count(); ++i) {
        auto child = folder->Child(i);
        if (!child)
            continue;
        project = project || isProjectFile(child->Name());
        children.push_back(std::move(child));
    }
    if (project && !same(folder, place.Project))
        place = Place{folder, depth, nullptr, 0, false};
    // Asked again although the caller asked before descending: the listing may have shown this
    // folder to be a project of its own, which Catalogs must not enter for the target around it.
    if (!enters(place))
        return;
    for (const auto& child : children) {
        const std::string name = child->Name();
        if (name.starts_with(".") || isProjectFile(name) || isSymlink(*child))
            continue;
        if (child->IsFolder()) {
            if (child->IsBundle())
                continue;
            const Place next = placeOf(place, folder, child, depth + 1);
            if (enters(next))
                walk(child, depth + 1, next, found, enters, cut);
        } else if (StringUtils::EndsIn(name, ".xcstrings")) {
            found(child, place);
        }
    }
}

}  // namespace

std::vector<Target> Targets(const std::shared_ptr<FileItem>& folder) {
    std::vector<Target> targets;
    std::string cut;
    walk(
        folder, 0, Place{folder, 0, nullptr, 0, false},
        [&](const std::shared_ptr<FileItem>&, const Place& place) {
            // A catalog without a target counts for the project's own folder, so each project has
            // at most one such entry.
            const auto& where = place.Target ? place.Target : place.Project;
            for (const Target& t : targets) {
                if (same(t.Folder, where) && same(t.Project, place.Project))
                    return;
            }
            Target t;
            t.Project = place.Project;
            t.Folder = where;
            t.Depth = place.Target ? place.TargetDepth : place.ProjectDepth;
            t.Name = place.Project->Name();
            if (place.Target)
                t.Name += " › " + place.Target->Name();
            targets.push_back(std::move(t));
        },
        [](const Place&) { return true; }, &cut);
    if (!cut.empty())
        Debugging::LogError("Folders more than " + std::to_string(kMaxDepth) +
                                " levels deep in a source tree are not read: " + cut,
                            nullptr, false, nullptr);
    return targets;
}

std::vector<std::shared_ptr<FileItem>> Catalogs(const Target& target) {
    std::vector<std::shared_ptr<FileItem>> found;
    const bool own = same(target.Folder, target.Project);
    // Starts at the target's recorded depth, so that the depth limit falls where it fell for
    // Targets. The project's depth is not known for a target below it; 0 stands there, and nothing
    // in this walk reads it.
    Place start{target.Project, own ? target.Depth : 0, own ? nullptr : target.Folder, target.Depth,
                false};
    walk(
        target.Folder, target.Depth, start,
        [&](const std::shared_ptr<FileItem>& file, const Place&) { found.push_back(file); },
        [&](const Place& place) {
            return same(place.Project, target.Project) &&
                   (own ? !place.Target : same(place.Target, target.Folder));
        },
        nullptr);
    return found;
}

}  // namespace verbarium::SourceTree
