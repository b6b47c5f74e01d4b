#include "catalogue/sources/BundleLayout.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/Helpers.h"

namespace verbarium::BundleLayout {

namespace {

namespace fs = std::filesystem;

// Source trees are shallow; the limit keeps a drop of a whole disk from walking all of it.
constexpr int kMaxSourceDepth = 12;

std::optional<fs::path> resolve(const fs::path& path) {
    std::error_code ec;
    fs::path resolved = fs::canonical(path, ec);
    if (ec)
        return std::nullopt;
    return resolved;
}

bool isInside(const fs::path& resolved, const fs::path& root) {
    const std::string r = root.string();
    const std::string p = resolved.string();
    return p == r || (p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/');
}

// child of parent when it exists inside root (links followed), else nullptr.
std::shared_ptr<FileItem> inside(const std::shared_ptr<FileItem>& parent, std::string_view name,
                                 const FileItem& root) {
    auto child = parent->Child(name);
    return StaysInside(*child, root) ? child : nullptr;
}

// The folder a framework's files are in: the version Current names, else the last version.
std::shared_ptr<FileItem> versionOf(const std::shared_ptr<FileItem>& bundle) {
    auto versions = inside(bundle, "Versions", *bundle);
    if (!versions || !versions->IsFolder())
        return nullptr;
    if (auto current = inside(versions, "Current", *bundle); current && current->IsFolder())
        return current;
    std::shared_ptr<FileItem> last;
    for (std::int64_t i = 1; i <= versions->Count(); ++i) {
        auto v = versions->Child(i);
        if (v->IsFolder() && StaysInside(*v, *bundle))
            last = v;
    }
    return last;
}

// The folder holding the bundle's contents: Contents, a framework's version, or the bundle.
struct ContentsFolder {
    std::shared_ptr<FileItem> Folder;
    bool IsVersion = false;
};

ContentsFolder contentsOf(const std::shared_ptr<FileItem>& bundle) {
    if (auto contents = inside(bundle, "Contents", *bundle); contents && contents->IsFolder())
        return {contents, false};
    if (auto version = versionOf(bundle))
        return {version, true};
    return {bundle, false};
}

bool isCatalogue(const FileItem& item) {
    return StringUtils::EndsIn(item.Name(), ".xcstrings");
}

bool isSymlink(const FileItem& item) {
    std::error_code ec;
    return fs::is_symlink(item.Path(), ec);
}

// Calls found on each String Catalog below folder, in order, until it returns false; returns
// whether the walk was ended so. cut, when given, receives the first folder left out for the
// depth limit.
bool walkSources(const FileItem& folder, int depth,
                 const std::function<bool(const std::shared_ptr<FileItem>&)>& found,
                 std::string* cut = nullptr) {
    if (depth > kMaxSourceDepth) {
        if (cut && cut->empty())
            *cut = folder.NativePath();
        return false;
    }
    for (std::int64_t i = 1; i <= folder.Count(); ++i) {
        auto child = folder.Child(i);
        if (child->Name().starts_with(".") || isSymlink(*child))
            continue;
        if (child->IsFolder()) {
            if (!child->IsBundle() && walkSources(*child, depth + 1, found, cut))
                return true;
        } else if (isCatalogue(*child) && !found(child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool StaysInside(const FileItem& item, const FileItem& root) {
    const auto resolvedRoot = resolve(root.Path());
    const auto resolved = resolve(item.Path());
    return resolvedRoot && resolved && isInside(*resolved, *resolvedRoot);
}

std::shared_ptr<FileItem> ResourcesOf(const std::shared_ptr<FileItem>& bundle) {
    const auto [root, isVersion] = contentsOf(bundle);
    if (auto resources = inside(root, "Resources", *bundle); resources && resources->IsFolder())
        return resources;
    // An application keeps nothing to read directly in Contents.
    const bool isApplication = !isVersion && root != bundle;
    return isApplication ? nullptr : root;
}

std::vector<Nested> NestedBundles(const std::shared_ptr<FileItem>& bundle,
                                  std::vector<std::string>* deeper) {
    std::vector<Nested> found;
    const auto rootPath = resolve(bundle->Path());
    if (!rootPath)
        return found;
    std::set<fs::path> seen{*rootPath};
    std::function<void(const std::shared_ptr<FileItem>&, const std::string&, int)> visit =
        [&](const std::shared_ptr<FileItem>& carrier, const std::string& prefix, int depth) {
            // One level further is looked at only to tell whether something was left out.
            if (depth > kMaxNesting && !deeper)
                return;
            const auto [contents, isVersion] = contentsOf(carrier);
            std::vector<std::shared_ptr<FileItem>> candidates;
            for (const char* folder : {"Frameworks", "PlugIns", "XPCServices"}) {
                auto holder = inside(contents, folder, *bundle);
                for (std::int64_t i = 1; holder && i <= holder->Count(); ++i)
                    candidates.push_back(holder->Child(i));
            }
            // A framework's version folder holds its helper applications directly.
            if (isVersion) {
                for (std::int64_t i = 1; i <= contents->Count(); ++i)
                    candidates.push_back(contents->Child(i));
            }
            for (const auto& candidate : candidates) {
                if (!candidate->IsBundle())
                    continue;
                const auto resolved = resolve(candidate->Path());
                if (!resolved || !isInside(*resolved, *rootPath) || seen.count(*resolved) > 0)
                    continue;
                if (depth > kMaxNesting) {
                    deeper->push_back(carrier->NativePath());
                    return;
                }
                seen.insert(*resolved);
                const std::string name = prefix + Files::NameWithoutExtension(candidate->Name());
                found.push_back({name, candidate});
                visit(candidate, name + " › ", depth + 1);
            }
        };
    visit(bundle, "", 1);
    return found;
}

bool HoldsStringCatalogs(const FileItem& folder) {
    if (!folder.IsFolder() || folder.IsBundle())
        return false;
    return walkSources(folder, 0, [](const std::shared_ptr<FileItem>&) { return false; });
}

std::vector<std::shared_ptr<FileItem>> SourceCatalogues(const std::shared_ptr<FileItem>& folder) {
    std::vector<std::shared_ptr<FileItem>> found;
    std::string cut;
    walkSources(
        *folder, 0,
        [&](const std::shared_ptr<FileItem>& file) {
            found.push_back(file);
            return true;
        },
        &cut);
    if (!cut.empty())
        Debugging::LogError("Folders more than " + std::to_string(kMaxSourceDepth) +
                                " levels deep in a source tree are not read: " + cut,
                            nullptr, false, nullptr);
    return found;
}

}  // namespace verbarium::BundleLayout
