/*
 * Makes application bundles and the resource files inside them, and helps tests look at the
 * results. StringsText, StringsBinary, NibArchive and Loctable turn entries into bytes without
 * touching the disk; MakeBundle lays out the folders, and AddResource and AddTopResource put such
 * bytes in place. SnapshotTree, compared before and after, shows whether a tree was changed, and
 * SetTreeWritable can take away the right to change it.
 */
#include "support/FixturesBundle.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "support/Fixtures.h"
#include "support/FixturesPlist.h"
#include "support/Tuple.h"

namespace verbarium::fixtures {

std::vector<std::string> RowLines(const std::vector<Tuple>& rows) {
    std::vector<std::string> out;
    for (const Tuple& t : rows) {
        std::string line;
        // The separator goes before each element but the first, so an empty text in the middle
        // still shows, as in "a||b". A row without elements gives an empty line, which keeps lines
        // and rows in step.
        for (std::int64_t e = 0; e < t.Count(); ++e)
            line += (e ? "|" : "") + t[e].StringValue();
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> AppNames(const TranslatedApps& apps) {
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < apps.Count(); ++i)
        out.push_back(apps.App(i)->AppName);
    return out;
}

namespace fs = std::filesystem;

namespace {
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        // A newline is written as a backslash and an n, so each entry stays on one line of the
        // file. Other bytes pass through unchanged, UTF-8 included.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Throwing here stops SnapshotTree from recording an unreadable file as an empty one.
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PlistNode stringDict(const StringEntries& entries) {
    std::vector<std::pair<std::string, PlistNode>> dict;
    for (const auto& [k, v] : entries)
        dict.emplace_back(k, PlistNode::String(v));
    return PlistNode::Dict(std::move(dict));
}
}  // namespace

std::string StringsText(const StringEntries& entries) {
    std::string out = "/* Generated for a test. */\n";
    for (const auto& [k, v] : entries)
        out += quoted(k) + " = " + quoted(v) + ";\n";
    return out;
}

std::string StringsBinary(const StringEntries& entries) {
    return BinaryPlist(stringDict(entries));
}

std::string NibArchive(const StringEntries& entries) {
    std::vector<PlistNode> objects;
    objects.push_back(PlistNode::Dict({{"NSTitle", PlistNode::Uid(2)}}));
    // Each entry adds four objects after the first one, so two entries make nine. Their order
    // carries the meaning: key and text are found by their place after the string object, and must
    // not be moved apart.
    for (const auto& [k, v] : entries) {
        objects.push_back(NibStringObject());
        objects.push_back(PlistNode::String(k));
        objects.push_back(PlistNode::String(v));
        objects.push_back(PlistNode::Int(1));
    }
    return KeyedArchive(objects);
}

std::string Loctable(const std::vector<std::string>& provenance,
                     const std::vector<std::pair<std::string, StringEntries>>& languages) {
    // Provenance and languages are filled separately, so a test can list a code that has no texts
    // or give texts for a code that is not listed. Listed codes map to empty dictionaries.
    std::vector<std::pair<std::string, PlistNode>> listed;
    for (const auto& code : provenance)
        listed.emplace_back(code, PlistNode::Dict({}));
    std::vector<std::pair<std::string, PlistNode>> root{
        {"LocProvenance", PlistNode::Dict(std::move(listed))}};
    for (const auto& [code, entries] : languages)
        root.emplace_back(code, stringDict(entries));
    return BinaryPlist(PlistNode::Dict(std::move(root)));
}

fs::path MakeBundle(const fs::path& parent, const std::string& name) {
    // The name is used as it stands, so the caller supplies the ".app" ending.
    const auto bundle = parent / name;
    WriteFile(
        bundle / "Contents" / "Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict/></plist>\n");
    // Writing Info.plist creates only Contents; Resources has to be made here so that a bundle
    // without any resource still has the folder.
    fs::create_directories(bundle / "Contents" / "Resources");
    return bundle;
}

fs::path AddResource(const fs::path& bundle, const std::string& lproj, const std::string& file,
                     const std::string& bytes) {
    return WriteFile(bundle / "Contents" / "Resources" / lproj / file, bytes);
}

fs::path AddTopResource(const fs::path& bundle, const std::string& file, const std::string& bytes) {
    return WriteFile(bundle / "Contents" / "Resources" / file, bytes);
}

std::map<fs::path, FileSnapshot> SnapshotTree(const fs::path& root) {
    std::map<fs::path, FileSnapshot> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders and links are left out, so a new empty folder does not show in a comparison. The
        // modification time is kept next to the bytes because rewriting a file with the same
        // content would otherwise go unnoticed.
        if (entry.is_regular_file() && !entry.is_symlink()) {
            files[entry.path()] = {readBytes(entry.path()), entry.last_write_time()};
        }
    }
    return files;
}

void SetTreeWritable(const fs::path& root, bool writable) {
    // Only the write bits change. Reading and entering folders stay possible, so a later call can
    // walk the same tree to give the bits back.
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto options = writable ? fs::perm_options::add : fs::perm_options::remove;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Setting permissions follows links, so without this test a target outside the tree would
        // be changed.
        if (!entry.is_symlink())
            fs::permissions(entry.path(), write, options);
    }
    // The iterator yields what lies under root but not root itself, whose write bit decides
    // whether entries can be added or removed in it.
    fs::permissions(root, write, options);
}

}  // namespace verbarium::fixtures
