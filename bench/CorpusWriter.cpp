/*
 * Generates synthetic localization data on disk from a seed: application bundles with strings
 * files, compiled interfaces and localization tables, or a tree of gettext catalogues. WriteCorpus
 * turns a size into a number of applications and calls CorpusWriter::WriteApp for each; that plans
 * contexts of keys and phrases first, then renders them per language and encodes them.
 * WriteLocaleTree follows the same plan-then-render path for text domains. Each application or
 * domain draws from one Random started from its index and the seed, so adding, removing or
 * reordering a draw changes what is drawn after it. Data files go through writeFile, which keeps
 * the byte and file totals, and the manifest follows once they are written.
 */
#include "CorpusWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <stdexcept>

#include "BinaryPlistWriter.h"
#include "MoWriter.h"

namespace fs = std::filesystem;

namespace verbarium::bench {

namespace {

// How a context is stored: Binary is a property list built by binaryStrings, the other four are
// the same text syntax from textStrings in different encodings.
enum class Form { Utf16LE, Utf16BE, Utf8, Utf8Bom, Binary };

// One translatable string before a language is chosen. The phrase is rendered only when a file is
// written, so a single entry supplies the text for whichever languages are wanted under one
// unchanged key.
struct Entry {
    std::string key;
    Phrase text;
    // The interface class of a compiled-interface string ("NSMenuItem"), "" otherwise.
    std::string objectClass;
};

// One table of strings, written as one .strings file in a language folder. Keys within entries are
// distinct, also when ASCII case is ignored for those that uniqueEntries adds.
struct Context {
    std::string name;
    Form form = Form::Utf16LE;
    // Strings of a compiled interface: English in the base-language folder, translated in the
    // language folders under the same keys.
    bool nib = false;
    // Selects the layout of the compiled interface: false gives Name.nib as a file, true gives a
    // folder Name.nib holding keyedobjects.nib.
    bool nibAsFolder = false;
    std::vector<Entry> entries;
};

// The phrases a term search looks for; each application holds some of them (in English under
// their own text as key, translated in the other languages).
const std::vector<std::string> kKnownPhrases = {
    "Are you sure you want to move this item to the Trash?",
    "Do you want to save the changes you made to the document?",
    "The file couldn't be opened because you don't have permission to view it.",
    "Your changes will be lost if you don't save them."};

// Counts code points rather than bytes by skipping UTF-8 continuation bytes, whose top two bits
// are 10. "é" is C3 A9 and counts as 1. The input must be valid UTF-8 for the result to mean
// anything.
std::int64_t characters(const std::string& utf8) {
    std::int64_t n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

// Escapes text for a quoted .strings literal. It works in one pass over the source, so the
// backslashes it adds are not escaped again: a"b becomes a\"b. Other bytes, including multi-byte
// UTF-8, pass through unchanged.
std::string escapeStrings(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Changes only A to Z. The bytes of multi-byte UTF-8 characters lie outside that range, so
// non-ASCII text stays intact.
std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return s;
}

// "Ab3-x9-QzP", as interface builders name objects; older files use plain numbers.
std::string objectId(Random& random) {
    // The 26 + 26 + 10 characters match the 62 in the draw below; change both together. There is
    // no '.' here, because WriteApp splits a key at its first dot to get the object id back.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (random.Chance(0.2))
        return std::to_string(random.Between(10, 9999));
    std::string id;
    for (int part : {3, 2, 3}) {
        if (!id.empty())
            id += '-';
        for (int i = 0; i < part; ++i)
            id += alphabet[random.Below(62)];
    }
    return id;
}

// Writes one file, creating missing parent folders and replacing an existing file. The totals grow
// only after the stream check, so a file that raised the exception is not counted.
void writeFile(const fs::path& path, const std::string& bytes, CorpusTotals& totals) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and makes the write fail too, so this one
    // check covers both.
    if (!out)
        throw std::runtime_error("Can't write " + path.string());
    totals.files += 1;
    totals.bytes += static_cast<std::int64_t>(bytes.size());
}

// "p10 4, p25 8, ..., mean 9.5" of a list of lengths, for a manifest.
std::string quantiles(std::vector<std::int64_t> v) {
    // The list is passed by value, so sorting it leaves the caller's lengths in their order.
    std::sort(v.begin(), v.end());
    std::ostringstream s;
    if (v.empty())
        return std::string("-");
    double mean = 0;
    for (auto x : v)
        mean += static_cast<double>(x);
    mean /= static_cast<double>(v.size());
    // The index is q times the size, rounded down: with ten lengths, p25 is v[2], p50 is v[5] and
    // p99 is v[9]. The min keeps the index inside the list.
    for (double q : {0.1, 0.25, 0.5, 0.75, 0.9, 0.99})
        s << "p" << static_cast<int>(q * 100) << " "
          << v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))]
          << ", ";
    s << "mean " << std::fixed << std::setprecision(1) << mean;
    return s.str();
}

// The manifest lines common to both kinds of corpus. It ends with a newline, so callers can append
// their own lines directly.
std::string countsManifest(std::uint64_t seed, const CorpusTotals& totals) {
    return "seed: " + std::to_string(seed) + "\nfiles: " + std::to_string(totals.files) +
           "\nbytes: " + std::to_string(totals.bytes) +
           "\nstrings: " + std::to_string(totals.strings) +
           "\ntext bytes: " + std::to_string(totals.textBytes) + "\n";
}

// Written last, so that a folder with a manifest holds a complete corpus.
void writeManifest(const fs::path& folder, const std::string& text) {
    std::ofstream out(folder / "CORPUS.txt", std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("Can't write " + (folder / "CORPUS.txt").string());
}

using Rendered = std::vector<std::pair<std::string, std::string>>;

// Builds the .strings text in UTF-8; encodeText converts it afterwards. Comments must be empty or
// hold one item per entry in the same order, since both are read with the same index. Comments go
// in as they are, so quotes within them have to be escaped by the caller.
std::string textStrings(const Context& context, const Rendered& entries,
                        const std::vector<std::string>& comments) {
    std::string out = "/* " + context.name + ".strings */\n\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!comments.empty())
            out += "/* " + comments[i] + " */\n";
        out += '"' + escapeStrings(entries[i].first) + "\" = \"" +
               escapeStrings(entries[i].second) + "\";\n\n";
    }
    return out;
}

// Both UTF-16 forms get a byte-order mark. Utf8 falls to the default and is returned unchanged;
// Binary would too, but WriteApp sends that form to binaryStrings before it gets here.
std::string encodeText(const std::string& utf8, Form form) {
    switch (form) {
        case Form::Utf16LE:
            return Utf16Bytes(ToUtf16(utf8), false, true);
        case Form::Utf16BE:
            return Utf16Bytes(ToUtf16(utf8), true, true);
        case Form::Utf8Bom:
            return "\xEF\xBB\xBF" + utf8;
        default:
            return utf8;
    }
}

// Strings must be added before the dictionary, because Dict takes their indices. Where an English
// key is its own text, key and value are the same index and the text is stored once.
std::string binaryStrings(const Rendered& entries) {
    BinaryPlistWriter w;
    std::vector<std::pair<BinaryPlistWriter::Ref, BinaryPlistWriter::Ref>> dict;
    dict.reserve(entries.size());
    for (const auto& [k, v] : entries)
        dict.emplace_back(w.String(k), w.String(v));
    const auto root = w.Dict(std::move(dict));
    return w.Finish(root);
}

// A compiled interface as a keyed archive: interface objects with their frames, flags and
// colours, and before each user-visible string an object carrying "NS.string" and "NSDev",
// followed by the string's key and its text.
std::string nibArchive(const Rendered& entries, const std::vector<std::string>& classes,
                       Random& random) {
    // Two numberings are in play: a Ref is an index in the property list, while archive references
    // count positions in the objects vector. They differ because dictionary keys and nested values
    // get a Ref but no position.
    BinaryPlistWriter w;
    std::vector<BinaryPlistWriter::Ref> objects;
    // Takes a position in objects, never a Ref. Passing a Ref would make the archive point at the
    // wrong object.
    auto uid = [&](std::size_t position) { return w.Uid(static_cast<std::uint32_t>(position)); };
    // Position 0 of a keyed archive is "$null" by convention, the target of nil references, so it
    // has to be pushed first.
    objects.push_back(w.String("$null"));
    // Class descriptions come first so that objects can point at them.
    std::vector<std::string> classNames = {"NSCustomObject", "NSMutableString"};
    // Adds each class name once, after the two fixed ones. The order settles the positions: with
    // only NSMenuItem added, NSCustomObject is at 2, NSMutableString at 3, NSMenuItem at 4, and
    // the first entry's object lands at 5.
    for (const std::string& c : classes) {
        if (std::find(classNames.begin(), classNames.end(), c) == classNames.end())
            classNames.push_back(c);
    }
    // These two constants must agree with the order of the pushes around them: "$null" at 0, the
    // root at 1, then the class descriptions from 2 on.
    const std::size_t firstClass = 2;
    const std::size_t rootPosition = 1;
    objects.push_back(0);  // the root object, filled in below
    for (const std::string& c : classNames) {
        objects.push_back(
            w.Dict({{w.String("$classname"), w.String(c)},
                    {w.String("$classes"), w.Array({w.String(c), w.String("NSObject")})}}));
    }
    // Turns a class name into a reference to its description. The name must already be in
    // classNames, since a missing one would give the position just after the last class.
    auto classUid = [&](const std::string& c) {
        const auto it = std::find(classNames.begin(), classNames.end(), c);
        return uid(firstClass + static_cast<std::size_t>(it - classNames.begin()));
    };
    std::vector<BinaryPlistWriter::Ref> children;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& cls = classes[i];
        // The references below point ahead to objects not pushed yet, so the next four pushes must
        // keep their order. For an object at 5, the string object is at 6, the key at 7 and the
        // text at 8.
        const std::size_t objectPosition = objects.size();
        std::ostringstream frame;
        frame << "{{" << random.Between(0, 600) << ", " << random.Between(0, 400) << "}, {"
              << random.Between(20, 400) << ", " << random.Between(16, 200) << "}}";
        objects.push_back(w.Dict({{w.String("NSFrame"), w.String(frame.str())},
                                  {w.String("NSvFlags"), w.Integer(random.Between(0, 300))},
                                  {w.String("NSEnabled"), w.Boolean(true)},
                                  {w.String("NSContents"), uid(objectPosition + 1)},
                                  {w.String("$class"), classUid(cls)}}));
        children.push_back(uid(objectPosition));
        objects.push_back(w.Dict({{w.String("NS.string"), uid(objectPosition + 2)},
                                  {w.String("NSDev"), uid(objectPosition + 3)},
                                  {w.String("$class"), classUid("NSMutableString")}}));
        objects.push_back(w.String(entries[i].first));
        objects.push_back(w.String(entries[i].second));
        // Optional filler of random bytes, followed by an integer, so entries take five or six
        // positions. It comes after the four linked objects and so cannot disturb their offsets;
        // the next entry reads its own position from objects.size().
        if (random.Chance(0.5)) {
            std::string colour(static_cast<std::size_t>(random.Between(16, 64)), '\0');
            for (char& c : colour)
                c = static_cast<char>(random.Below(256));
            objects.push_back(w.Data(std::move(colour)));
        }
        objects.push_back(w.Integer(random.Between(0, 1 << 20)));
    }
    // Replaces the placeholder now that children is complete. This has to happen before
    // Array(objects) below, which would otherwise list index 0 as the root.
    objects[rootPosition] = w.Dict({{w.String("IBDocument.RootObjects"), w.Array(children)},
                                    {w.String("$class"), classUid("NSCustomObject")}});
    const auto top = w.Dict({{w.String("IB.objectdata"), uid(rootPosition)}});
    const auto root = w.Dict({{w.String("$archiver"), w.String("NSKeyedArchiver")},
                              {w.String("$objects"), w.Array(objects)},
                              {w.String("$top"), top},
                              {w.String("$version"), w.Integer(100000)}});
    return w.Finish(root);
}

// The bundle's Info.plist. The identifier is the name in lower case without spaces: "Harbor Mail"
// gives com.example.harbormail. The name enters the XML unescaped, which suits AppName's letters,
// digits and spaces; a name with & or < would need escaping.
std::string infoPlist(const std::string& name) {
    std::string id;
    for (char c : name) {
        if (c != ' ')
            id += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleIdentifier</key>\n\t<string>com.example." +
           id + "</string>\n\t<key>CFBundleName</key>\n\t<string>" + name +
           "</string>\n\t<key>CFBundleDevelopmentRegion</key>\n\t<string>en</string>\n"
           "</dict>\n</plist>\n";
}

}  // namespace

// Adds one application's totals to the running sum. The length lists are appended whole, because
// quantiles of the full corpus can't be worked out from per-application quantiles.
void CorpusTotals::Add(const CorpusTotals& other) {
    apps += other.apps;
    files += other.files;
    bytes += other.bytes;
    strings += other.strings;
    textBytes += other.textBytes;
    englishValueLengths.insert(englishValueLengths.end(), other.englishValueLengths.begin(),
                               other.englishValueLengths.end());
    keyLengths.insert(keyLengths.end(), other.keyLengths.begin(), other.keyLengths.end());
}

// The seed is used twice: for the shared wording, and in mSeed, from which WriteApp starts the
// generator of an application.
CorpusWriter::CorpusWriter(fs::path root, std::uint64_t seed)
    : mRoot(std::move(root)), mSeed(seed), mWording(seed) {}

// Gives distinct indices distinct names, which keeps bundles from overwriting one another. Index 3
// gives k = 21, so first[1] and second[1]: "Harbor Mail". The index must not be negative.
std::string CorpusWriter::AppName(int index) {
    static const std::vector<std::string> first = {
        "Quill", "Harbor", "Nimbus",  "Cedar",   "Pixel",  "Atlas", "Comet",
        "Ember", "Fjord",  "Granite", "Juniper", "Lumen",  "Maple", "Orbit",
        "Prism", "Quartz", "Summit",  "Tidal",   "Vertex", "Willow"};
    static const std::vector<std::string> second = {"Notes",  "Mail",   "Studio", "Reader",
                                                    "Sync",   "Photos", "Editor", "Terminal",
                                                    "Player", "Maps",   "Books",  "Draw"};
    // If either list changes length, the step of 7 must still share no factor with the product, or
    // names repeat before the combinations are used up.
    const int combinations = static_cast<int>(first.size() * second.size());
    // Stepping by 7 (prime to the 240 combinations) mixes both halves from one name to the next.
    const auto k = static_cast<std::size_t>((index * 7) % combinations);
    std::string name = first[k % first.size()] + " " + second[k / first.size()];
    // The names start over after 240, so a round number is added: index 240 has k = 0 again and
    // becomes "Quill Notes 2".
    if (index >= combinations)
        name += " " + std::to_string(index / combinations + 1);
    return name;
}

// Writes one bundle in stages: choose its traits and languages, fill the contexts, write the
// .strings files per language, then the compiled interfaces and the localization table. The
// returned totals cover this application alone.
CorpusTotals CorpusWriter::WriteApp(int index) {
    CorpusTotals totals;
    totals.apps = 1;
    // The generator starts from the index and seed only, so its starting state does not depend on
    // how many applications were written before.
    Random random(Hash("application " + std::to_string(index), mSeed));
    const std::string name = AppName(index);
    const fs::path bundle = mRoot / (name + ".app");
    const fs::path resources = bundle / "Contents" / "Resources";
    writeFile(bundle / "Contents" / "Info.plist", infoPlist(name), totals);

    // The number of strings aimed at for the whole application. Interfaces take about 35 %, errors
    // 12 % if present, and Localizable fills what is left. With 410 keys that is 143 for the
    // interfaces and 49 for errors.
    const int keys = static_cast<int>(random.Between(170, 510));
    const bool legacy = random.Chance(0.12);
    // A legacy application skips this draw because && stops early, so its later draws come one
    // step sooner than in a modern one.
    const bool withLoctable = !legacy && random.Chance(0.3);
    const bool withErrors = random.Chance(0.6);

    // The languages: the nine default targets always, and most of the others.
    std::vector<std::string> languages = Wording::Languages();
    // Removes up to four languages, only from position 9 on, so the first nine survive. The size
    // is read again on each round because the list shrinks; the list must be long enough that
    // something is left past position 9.
    for (int drop = static_cast<int>(random.Below(5)); drop > 0; --drop)
        languages.erase(languages.begin() + 9 +
                        static_cast<long>(random.Below(languages.size() - 9)));

    std::vector<Context> contexts;
    // Fills c up to count entries in total, those already there included. A key that differs from
    // an earlier one only in ASCII case is rejected. After 20 * count attempts it stops, so a
    // context may end up shorter when the generators keep repeating keys.
    auto uniqueEntries = [&](Context& c, int count, auto makeKey, auto makeText) {
        std::set<std::string> seen;
        for (const Entry& e : c.entries)
            seen.insert(lowerAscii(e.key));
        for (int attempts = 0; static_cast<int>(c.entries.size()) < count && attempts < 20 * count;
             ++attempts) {
            Entry e;
            // The text has to come before the key: for Localizable, makeKey often renders this
            // text as the key.
            e.text = makeText();
            e.key = makeKey(e);
            if (seen.insert(lowerAscii(e.key)).second)
                c.entries.push_back(std::move(e));
        }
    };

    // Compiled interfaces and the strings that translate them.
    static const std::vector<std::string> nibNames = {
        "MainMenu", "Preferences", "Document", "MainWindow", "Inspector", "About",
        "Export",   "Sidebar",     "Toolbar",  "Onboarding", "Sharing",   "PrintPanel"};
    std::vector<std::string> pickedNibs = nibNames;
    // A Fisher-Yates shuffle of the copy; the resize then keeps the first few names. This picks
    // interfaces without repeats.
    for (std::size_t i = pickedNibs.size() - 1; i > 0; --i)
        std::swap(pickedNibs[i], pickedNibs[random.Below(i + 1)]);
    pickedNibs.resize(static_cast<std::size_t>(random.Between(2, 5)));
    const int nibStrings = static_cast<int>(keys * 0.35);
    static const std::vector<std::pair<std::string, std::string>> properties = {
        {"title", "NSMenuItem"},
        {"title", "NSButtonCell"},
        {"title", "NSTextFieldCell"},
        {"title", "NSMenu"},
        {"placeholderString", "NSTextFieldCell"},
        {"label", "NSToolbarItem"},
        {"paletteLabel", "NSToolbarItem"},
        {"toolTip", "NSButton"},
        {"headerCell.title", "NSTableColumn"},
        {"ibShadowedToolTip", "NSSegmentedCell"}};
    for (std::size_t n = 0; n < pickedNibs.size(); ++n) {
        Context c;
        c.name = pickedNibs[n];
        c.nib = true;
        c.nibAsFolder = random.Chance(0.1);
        c.form = legacy ? Form::Utf16LE : (random.Chance(0.5) ? Form::Binary : Form::Utf16LE);
        // An even share of the interface strings, varied by up to 8. With 170 keys and five
        // interfaces it is 59 / 5 = 11, and a draw of -8 still leaves 3, which is also the floor.
        const int count = std::max(3, nibStrings / static_cast<int>(pickedNibs.size()) +
                                          static_cast<int>(random.Between(-8, 8)));
        uniqueEntries(
            c, count,
            [&](Entry& e) {
                // One pair supplies both the class and the property, so they always fit together.
                // The class is stored in the entry here because the key holds only the object id
                // and property name.
                const auto& p = properties[random.Below(properties.size())];
                e.objectClass = p.second;
                return objectId(random) + "." + p.first;
            },
            [&] {
                return random.Chance(0.75) ? mWording.Label(random) : mWording.Sentence(random);
            });
        contexts.push_back(std::move(c));
    }

    if (withErrors) {
        Context c;
        c.name = random.Chance(0.5) ? "Errors" : "Alerts";
        c.form = legacy ? Form::Utf16BE : Form::Binary;
        uniqueEntries(
            c, static_cast<int>(keys * 0.12), [&](Entry&) { return mWording.Identifier(random); },
            [&] { return mWording.Sentence(random); });
        contexts.push_back(std::move(c));
    }

    // These entries are pushed directly, without uniqueEntries, as their keys are fixed and differ
    // from one another. The form is drawn for legacy applications as well.
    Context info;
    info.name = "InfoPlist";
    info.form = random.Chance(0.6) ? Form::Utf16LE : Form::Utf16BE;
    {
        static const std::vector<std::string> usage = {
            "NSCameraUsageDescription",        "NSMicrophoneUsageDescription",
            "NSAppleEventsUsageDescription",   "NSContactsUsageDescription",
            "NSDesktopFolderUsageDescription", "NSDocumentsFolderUsageDescription"};
        info.entries.push_back({"CFBundleName", Wording::Verbatim(name), ""});
        info.entries.push_back({"CFBundleDisplayName", Wording::Verbatim(name), ""});
        info.entries.push_back(
            {"NSHumanReadableCopyright",
             Wording::FromText("Copyright © 2024 Example Software. All rights reserved."), ""});
        for (const std::string& u : usage) {
            if (random.Chance(0.5))
                info.entries.push_back({u, mWording.Sentence(random), ""});
        }
    }
    contexts.push_back(std::move(info));

    Context localizable;
    localizable.name = "Localizable";
    {
        // Drawn even for legacy applications, which ignore it. Otherwise the split is 70 %
        // UTF-16LE, 25 % binary, and 2.5 % each for UTF-8 without and with a byte-order mark.
        const double f = random.Unit();
        localizable.form =
            legacy
                ? Form::Utf16LE
                : (f < 0.7 ? Form::Utf16LE
                           : (f < 0.95 ? Form::Binary : (f < 0.975 ? Form::Utf8 : Form::Utf8Bom)));
        if (random.Chance(0.9))
            localizable.entries.push_back({"OK", Wording::FromText("OK"), ""});
        for (const std::string& phrase : kKnownPhrases) {
            if (random.Chance(0.6))
                localizable.entries.push_back({phrase, Wording::FromText(phrase), ""});
        }
        // Must run after the other contexts are in place: what they hold is subtracted from keys
        // so that the application lands near its target. If 200 of 410 are used, Localizable is
        // filled to 210, with its fixed entries counted in.
        int used = 0;
        for (const Context& c : contexts)
            used += static_cast<int>(c.entries.size());
        uniqueEntries(
            localizable, std::max(10, keys - used),
            [&](Entry& e) {
                return random.Chance(0.7) ? mWording.Render(e.text, "en")
                                          : mWording.Identifier(random);
            },
            [&] { return mWording.AnyText(random); });
    }
    Context loctable;
    if (withLoctable) {
        // Newer bundles keep this context for every language in one localization table.
        loctable = std::move(localizable);
        // Used as the complete file name later, while names in contexts get ".strings" added.
        // Since this context is not put in contexts, the language folders get no
        // Localizable.strings.
        loctable.name = "Localizable.loctable";
    } else {
        contexts.push_back(std::move(localizable));
    }

    // Renders a context in one language and adds its strings to the totals, so call it once for
    // each table actually written. Dropped entries are left out but the order is kept, which the
    // comment matching below depends on. Lengths are recorded for English only.
    auto render = [&](const Context& c, const std::string& lang, bool dropSome) {
        Rendered out;
        out.reserve(c.entries.size());
        for (const Entry& e : c.entries) {
            // A few strings are not translated yet in each language.
            if (dropSome && random.Chance(0.03))
                continue;
            std::string value = mWording.Render(e.text, lang);
            totals.strings += 1;
            totals.textBytes += static_cast<std::int64_t>(e.key.size() + value.size());
            if (lang == "en") {
                totals.englishValueLengths.push_back(characters(value));
                totals.keyLengths.push_back(characters(e.key));
            }
            out.emplace_back(e.key, std::move(value));
        }
        return out;
    };

    for (const std::string& lang : languages) {
        // Only legacy applications ask for an old folder name; where the answer is empty, the
        // language code is used as usual.
        const std::string legacyName = legacy ? Wording::LegacyFolderName(lang) : "";
        const fs::path folder = resources / ((legacyName.empty() ? lang : legacyName) + ".lproj");
        for (const Context& c : contexts) {
            // The base-language folder holds the English strings of compiled interfaces.
            if (c.nib && lang == "en" && !legacy)
                continue;
            const bool english = lang == "en";
            // English and InfoPlist are rendered in full; only the other tables lose entries.
            Rendered entries = render(c, lang, !english && c.name != "InfoPlist");
            const fs::path file = folder / (c.name + ".strings");
            if (c.form == Form::Binary) {
                writeFile(file, binaryStrings(entries), totals);
                continue;
            }
            std::vector<std::string> comments;
            if (c.nib) {
                // Interface builders note the object and its English text above each entry.
                std::size_t j = 0;
                for (const auto& [k, v] : entries) {
                    // The rendered entries are a subsequence of c.entries, so j only moves forward
                    // and stops at the matching source entry. If the second of three was dropped,
                    // j goes from 0 to 2. It cannot run off the end, as each rendered key came
                    // from this context.
                    while (j < c.entries.size() && c.entries[j].key != k)
                        ++j;
                    const Entry& e = c.entries[j];
                    // Splits at the first dot: "Ab3-x9-QzP.headerCell.title" gives the id
                    // "Ab3-x9-QzP" and the property "headerCell.title". The English text is
                    // rendered directly, not through render, so comments do not add to the string
                    // totals.
                    const auto dot = e.key.find('.');
                    comments.push_back("Class = \"" + e.objectClass + "\"; " +
                                       e.key.substr(dot + 1) + " = \"" +
                                       escapeStrings(mWording.Render(e.text, "en")) +
                                       "\"; ObjectID = \"" + e.key.substr(0, dot) + "\";");
                }
            }
            writeFile(file, encodeText(textStrings(c, entries, comments), c.form), totals);
        }
    }

    // Legacy applications have no compiled interface; the loop above gave them an English .strings
    // file for it instead.
    if (!legacy) {
        for (const Context& c : contexts) {
            if (!c.nib)
                continue;
            // Nothing may be dropped here: nibArchive reads classes and entries with the same
            // index, and classes is made from the full context.
            Rendered entries = render(c, "en", false);
            std::vector<std::string> classes;
            for (const Entry& e : c.entries)
                classes.push_back(e.objectClass);
            const std::string bytes = nibArchive(entries, classes, random);
            const fs::path nib = resources / "Base.lproj" / (c.name + ".nib");
            writeFile(c.nibAsFolder ? nib / "keyedobjects.nib" : nib, bytes, totals);
        }
    }

    // One property list for all of the bundle's languages: a LocProvenance dictionary, then a
    // dictionary per language code. Sharing a single writer means a key used in many languages is
    // stored once.
    if (withLoctable) {
        BinaryPlistWriter w;
        std::vector<std::pair<BinaryPlistWriter::Ref, BinaryPlistWriter::Ref>> provenance;
        std::vector<std::pair<BinaryPlistWriter::Ref, BinaryPlistWriter::Ref>> root;
        for (const std::string& lang : languages)
            provenance.emplace_back(w.String(lang), w.String("Localizable.strings"));
        root.emplace_back(w.String("LocProvenance"), w.Dict(std::move(provenance)));
        for (const std::string& lang : languages) {
            std::vector<std::pair<BinaryPlistWriter::Ref, BinaryPlistWriter::Ref>> dict;
            for (const auto& [k, v] : render(loctable, lang, lang != "en"))
                dict.emplace_back(w.String(k), w.String(v));
            root.emplace_back(w.String(lang), w.Dict(std::move(dict)));
        }
        const auto top = w.Dict(std::move(root));
        writeFile(resources / loctable.name, w.Finish(top), totals);
    }
    return totals;
}

// Returns the number of applications, or -1 for an unknown size. Plain numbers may have at most
// five digits, which keeps stoi within range: "99999" is accepted, "100000" is not. "0" is valid
// and yields a corpus with only a manifest.
int AppsForSize(const std::string& size) {
    if (size == "small")
        return 1;
    if (size == "medium")
        return 20;
    if (size == "large")
        return 200;
    if (size == "huge")
        return 2000;
    if (!size.empty() &&
        std::all_of(size.begin(), size.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        size.size() < 6) {
        return std::stoi(size);
    }
    return -1;
}

// Checks the size and the folder before creating anything, so a wrong argument leaves the disk
// untouched. An error while writing leaves the files made so far, but no manifest.
CorpusTotals WriteCorpus(const fs::path& folder, const std::string& size, std::uint64_t seed) {
    const int apps = AppsForSize(size);
    if (apps < 0)
        throw std::runtime_error("unknown corpus size \"" + size +
                                 "\" (small, medium, large, huge or a number of applications)");
    if (fs::exists(folder) && !fs::is_empty(folder))
        throw std::runtime_error(folder.string() + " is not empty; remove it first");
    fs::create_directories(folder);
    CorpusWriter writer(folder, seed);
    CorpusTotals totals;
    for (int i = 0; i < apps; ++i)
        totals.Add(writer.WriteApp(i));

    writeManifest(folder, "size: " + size + "\n" + countsManifest(seed, totals) +
                              "applications: " + std::to_string(totals.apps) + "\n" +
                              "English value length: " + quantiles(totals.englishValueLengths) +
                              "\n" + "English key length: " + quantiles(totals.keyLengths) + "\n");
    return totals;
}

namespace {

// The language folders of a locale tree: the corpus languages but English (the messages' own
// language), then the further ones a desktop's tree holds, 196 in all.
const std::vector<std::string>& localeFolders() {
    // Built on the first call and then shared. The order matters, because WriteLocaleTree gives a
    // domain the first so many folders of this list.
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> out;
        for (const std::string& code : Wording::Languages()) {
            if (code != "en")
                out.push_back(code);
        }
        for (const char* code :
             {"ab",      "ace",         "ach",     "af",          "ain",        "ak",
              "am",      "an",          "ang",     "as",          "ast",        "ay",
              "az",      "az_IR",       "ba",      "bar",         "be",         "be@latin",
              "bi",      "bn",          "bn_BD",   "bn_IN",       "br",         "bs",
              "byn",     "ca@valencia", "ce",      "ch",          "chr",        "ckb",
              "crh",     "csb",         "cv",      "cy",          "de_CH",      "dv",
              "dz",      "ee",          "en@quot", "en@shaw",     "en_CA",      "en_NZ",
              "en_US",   "eo",          "es_AR",   "es_MX",       "et",         "eu",
              "fa",      "ff",          "fil",     "fo",          "frp",        "fur",
              "fy",      "ga",          "gd",      "gez",         "gl",         "gn",
              "gu",      "gv",          "ha",      "haw",         "ht",         "hy",
              "ia",      "ie",          "io",      "is",          "iu",         "jam",
              "ka",      "kab",         "ki",      "kk",          "kl",         "km",
              "kmr",     "kn",          "kok",     "ku",          "kv",         "kw",
              "kw_GB",   "ky",          "lg",      "li",          "lo",         "lt",
              "lv",      "mai",         "mg",      "mhr",         "mi",         "mk",
              "ml",      "mn",          "mo",      "mr",          "mt",         "my",
              "na",      "nah",         "nb_NO",   "nds",         "ne",         "nn",
              "no",      "nso",         "nv",      "oc",          "or",         "pa",
              "pa_PK",   "pap",         "pi",      "ps",          "pt_BR",      "qu",
              "ro_MD",   "rom",         "rw",      "sc",          "sd",         "si",
              "sl",      "so",          "son",     "sq",          "sr",         "sr@latin",
              "sr@ije",  "sw",          "ta",      "te",          "tg",         "ti",
              "tig",     "tk",          "tl",      "tt",          "tt@iqtelif", "tzm",
              "ug",      "ur",          "uz",      "uz@cyrillic", "ve",         "wa",
              "wal",     "wo",          "xh",      "yi",          "yo",         "zh_Hans",
              "zh_Hant", "zu",          "sa",      "lb"}) {
            // The corpus languages go in first, so if their number grows, codes at the end of this
            // list are the ones left out.
            if (out.size() < 196)
                out.push_back(code);
        }
        return out;
    }();
    return folders;
}

// The corpus language whose words a locale folder's texts take: its own when it is one, else one
// chosen by its name (the made-up words of the larger scripts, so that byte lengths vary as they
// do between real languages).
std::string donorLanguage(const std::string& folder) {
    const auto& codes = Wording::Languages();
    if (std::find(codes.begin(), codes.end(), folder) != codes.end())
        return folder;
    // The first code is never chosen: with 40 codes, 1 + hash % 39 runs from 1 to 39. The hash
    // takes no seed, so a folder has the same donor in every corpus.
    return codes[1 + Hash(folder) % (codes.size() - 1)];
}

// A gettext message before rendering. An empty context means none; plural makes the writer add a
// second form to both the id and the translation.
struct Message {
    std::string context;
    Phrase text;
    bool plural = false;
};

}  // namespace

// Writes folder/<code>/LC_MESSAGES/<domain>.mo. For each domain it fixes the language and message
// counts, collects the messages, then renders them per language. Language counts lean low: a draw
// of 0.8 gives 64 of 196 folders, and 0.5 gives 6, raised to the minimum of 8. Message counts are
// even on a log scale, so 0.5 gives about 245.
CorpusTotals WriteLocaleTree(const fs::path& folder, std::uint64_t seed, int domains) {
    if (domains < 1)
        throw std::runtime_error("a locale tree needs at least one text domain");
    if (fs::exists(folder) && !fs::is_empty(folder))
        throw std::runtime_error(folder.string() + " is not empty; remove it first");
    fs::create_directories(folder);
    Wording wording(seed);
    CorpusTotals totals;
    const auto& folders = localeFolders();
    std::set<std::string> names;
    for (int d = 0; d < domains; ++d) {
        Random random(Hash("domain " + std::to_string(d), seed));
        // Names like those of real domains: a word or two, lower case.
        std::string name = lowerAscii(wording.Identifier(random));
        std::replace(name.begin(), name.end(), '_', '-');
        // Two domains with one name would overwrite each other's files, so a repeat gets its
        // index: a second "open-file" at d = 5 becomes "open-file-5".
        if (!names.insert(name).second) {
            name += '-' + std::to_string(d);
            names.insert(name);
        }
        // A few domains are translated into nearly every language, most into a few dozen; the
        // larger languages come first, so that de is in every one.
        const auto languages = static_cast<std::size_t>(std::clamp<double>(
            std::round(static_cast<double>(folders.size()) * std::pow(random.Unit(), 5.0)), 8.0,
            static_cast<double>(folders.size())));
        // Message counts spread from a few dozen to a few thousand.
        const auto count = static_cast<std::size_t>(
            std::round(std::exp(std::log(30.0) + random.Unit() * std::log(2000.0 / 30.0))));
        std::vector<Message> messages;
        std::set<std::string> ids;
        // Keeps a message only if its context and English text are new together, so "File" alone
        // and "File" in the context "menu" can coexist. The plural flag is not part of the id. The
        // separator \x04 is the one gettext puts between context and text.
        auto add = [&](Message m) {
            std::string id = m.context.empty() ? "" : m.context + '\x04';
            id += wording.Render(m.text, "en");
            if (ids.insert(id).second)
                messages.push_back(std::move(m));
        };
        if (random.Chance(0.6))
            add({"", Wording::FromText("Cancel"), false});
        if (random.Chance(0.4))
            add({"", Wording::FromText("File"), false});
        // Repeats do not count towards the target and there is no limit on attempts, so this
        // relies on the wording to keep yielding new texts.
        while (messages.size() < count) {
            Message m;
            const double kind = random.Unit();
            if (kind < 0.45) {
                m.text = wording.Label(random);
            } else if (kind < 0.93) {
                m.text = wording.Sentence(random);
            } else {
                // Help text: a few sentences in one message.
                const auto sentences = random.Between(2, 5);
                for (std::int64_t i = 0; i < sentences; ++i) {
                    Phrase p = wording.Sentence(random);
                    m.text.insert(m.text.end(), p.begin(), p.end());
                }
            }
            if (random.Chance(0.03))
                m.context = random.Chance(0.5) ? "menu" : "action";
            m.plural = random.Chance(0.02);
            add(std::move(m));
        }
        for (std::size_t l = 0; l < languages; ++l) {
            const std::string& code = folders[l];
            const std::string donor = donorLanguage(code);
            // Not every message is translated in every language; a .mo file leaves the others
            // out.
            const double translated = 0.55 + 0.45 * random.Unit();
            std::vector<MoMessage> entries;
            // The entry with the empty id is gettext's header and is not counted in the totals.
            // Its nplurals=2 has to match the two forms written for plural messages below.
            entries.emplace_back(
                "", "Project-Id-Version: " + name + "\nLanguage: " + code +
                        "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
                        "Content-Transfer-Encoding: 8bit\n"
                        "Plural-Forms: nplurals=2; plural=(n != 1);\n");
            for (const Message& m : messages) {
                // Drawn anew for each language, so catalogues of one domain differ in which
                // messages they hold, not just in how many.
                if (!random.Chance(translated))
                    continue;
                // Must build the id just as add does, or the uniqueness checked there would not
                // carry over to the file.
                std::string id = m.context.empty() ? "" : m.context + '\x04';
                id += wording.Render(m.text, "en");
                std::string value = wording.Render(m.text, donor);
                if (m.plural) {
                    // Appended as a character, because a string literal would end at the NUL and
                    // add nothing. The id then reads "File", NUL, "Files", the layout gettext uses
                    // for plurals, and the value holds its two forms the same way.
                    id += '\0';
                    id += wording.Render(m.text, "en") + "s";
                    value += '\0';
                    value += wording.Render(m.text, donor) + "s";
                }
                totals.strings += 1;
                totals.textBytes += static_cast<std::int64_t>(id.size() + value.size());
                entries.emplace_back(std::move(id), std::move(value));
            }
            writeFile(folder / code / "LC_MESSAGES" / (name + ".mo"), MoBytes(std::move(entries)),
                      totals);
        }
        // In a locale tree, apps counts text domains; the manifest line below and the command's
        // summary label it so.
        totals.apps += 1;
    }
    writeManifest(folder, "size: locale\n" + countsManifest(seed, totals) +
                              "domains: " + std::to_string(totals.apps) + "\n");
    return totals;
}

}  // namespace verbarium::bench
