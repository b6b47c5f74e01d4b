#include "cli/Cli.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

#include "catalogue/AppTranslations.h"
#include "catalogue/LanguageSettings.h"
#include "catalogue/TranslatedApps.h"
#include "catalogue/Translations.h"
#include "persistence/CFPreferences.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/Tuple.h"

namespace verbarium::cli {

namespace {

constexpr const char* kVersion = VERBARIUM_VERSION;

const char* const kUsage =
    "Usage: verbarium-cli find [OPTIONS] TERM PATH...\n"
    "       verbarium-cli translations [OPTIONS] CONTEXT KEY PATH...\n"
    "       verbarium-cli read [--nib] [--tolerant] [--json] FILE\n"
    "\n"
    "Looks up user-interface translations in application bundles.\n"
    "\n"
    "  find          strings of the search language whose key or value contains TERM\n"
    "  translations  the string KEY of CONTEXT in every target language, search language first\n"
    "  read          the entries of one resource file: a .strings file, or with --nib a\n"
    "                compiled interface (.nib, a file or a folder holding the archive)\n"
    "\n"
    "Each PATH is imported like a drop onto the window: a bundle, a folder of bundles, or an item\n"
    "inside a bundle.\n"
    "\n"
    "Options:\n"
    "  --search CODE    search language (default: the stored \"Search code\", else en)\n"
    "  --targets CODES  target languages, comma or space separated; \"*\" means every language\n"
    "                   (default: the stored \"Target codes\", else en de fr it es es_419 pt pt_PT "
    "ja)\n"
    "  --base CODE      language of the base-language folders (default: the stored \"Base code\",\n"
    "                   else en)\n"
    "  --nib            read FILE as a base-language compiled interface (read only)\n"
    "  --tolerant       also read what the strict readers reject (unquoted keys, repeated keys,\n"
    "                   property lists saved as .strings, ...); a file that still cannot be read\n"
    "                   is skipped and reported as a log line, and a conflicting value keeps the\n"
    "                   first\n"
    "  --json           print one JSON array of objects instead of tab-separated lines\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "Exit status: 0 something found, 1 nothing found, 2 usage, import or read error.\n";

struct Options {
    std::string command;
    std::optional<std::string> search;
    std::optional<std::string> targets;
    std::optional<std::string> base;
    bool json = false;
    bool nib = false;
    bool tolerant = false;
    std::vector<std::string> positional;
};

struct UsageError {
    std::string message;
};

Options parse(const std::vector<std::string>& args) {
    Options o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && a == "-h") {
            o.command = "--help";
            return o;
        }
        if (optionsEnded || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            if (o.command.empty()) {
                o.command = a;
            } else {
                o.positional.push_back(a);
            }
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = a;
        std::optional<std::string> inlineValue;
        if (auto eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
        }
        auto takeValue = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= args.size())
                throw UsageError{"option " + name + " needs a value"};
            return args[++i];
        };
        if (name == "--search") {
            o.search = takeValue();
        } else if (name == "--targets") {
            o.targets = takeValue();
        } else if (name == "--base") {
            o.base = takeValue();
        } else if (name == "--json" && !inlineValue) {
            o.json = true;
        } else if (name == "--nib" && !inlineValue) {
            o.nib = true;
        } else if (name == "--tolerant" && !inlineValue) {
            o.tolerant = true;
        } else if ((name == "--help" || name == "--version") && !inlineValue) {
            o.command = name;
            return o;
        } else {
            throw UsageError{"unknown option " + a};
        }
    }
    return o;
}

std::string storedText(const char* key, const std::string& fallback) {
    const Value v = CoreFoundation::CFPreferences::VariantValue(key, Value());
    if (v.GetKind() == Value::Kind::String && !v.StringRef().empty())
        return v.StringRef();
    return fallback;
}

// The target set: "*" lifts the filter (nullptr); otherwise the given or stored codes.
std::shared_ptr<Dictionary> targetSet(const Options& o) {
    std::vector<std::string> codes;
    if (o.targets) {
        if (*o.targets == "*")
            return nullptr;
        codes = LanguageSettings::CleanupCodes(*o.targets);
    } else {
        const Value stored =
            CoreFoundation::CFPreferences::VariantValue(LanguageSettings::kTargetCodes, Value());
        if (stored.GetKind() == Value::Kind::Array) {
            for (const Value& v : stored.AsArray()->Items)
                codes.push_back(v.StringValue());
        }
        if (codes.empty())
            codes = LanguageSettings::DefaultTargetCodes();
    }
    return LanguageSettings::ToBoolDict(codes);
}

// "verbarium-cli: PATH: MESSAGE", the message exactly as raised; when the error knows the file it
// arose in and the message does not already name it, a second line says which.
void reportError(std::ostream& err, const std::string& path, const RuntimeException& e) {
    const std::string message = e.Message().empty() ? e.TypeName() : e.Message();
    err << "verbarium-cli: " << path << ": " << message << '\n';
    if (!e.Where.empty() && message.find(e.Where) == std::string::npos)
        err << "verbarium-cli: " << path << ": while reading " << e.Where << '\n';
}

void printRows(const std::vector<Tuple>& rows, bool json, std::ostream& out) {
    if (json) {
        out << '[';
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Tuple& t = rows[i];
            out << (i ? ",\n " : "") << "{\"lang\":" << JsonString(t[0].StringValue())
                << ",\"context\":" << JsonString(t[1].StringValue())
                << ",\"key\":" << JsonString(t[2].StringValue())
                << ",\"value\":" << JsonString(t[3].StringValue()) << '}';
        }
        out << "]\n";
        return;
    }
    for (const Tuple& t : rows) {
        out << EscapeTsv(t[0].StringValue()) << '\t' << EscapeTsv(t[1].StringValue()) << '\t'
            << EscapeTsv(t[2].StringValue()) << '\t' << EscapeTsv(t[3].StringValue()) << '\n';
    }
}

// The item for a path as typed. A catalogue is named after the last part of its bundle's path, so
// "." or "Quill.app/Contents/.." must first become the folder's own name.
std::shared_ptr<FileItem> itemFor(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec || path.empty())
        full = path;
    return FileItem::FromPath(full.lexically_normal().string());
}

// Imports every path, one AddDir each; an error of one path is reported and the next is imported.
bool importAll(TranslatedApps& apps, const std::vector<std::string>& paths, std::ostream& err) {
    bool ok = true;
    for (const std::string& path : paths) {
        try {
            auto item = itemFor(path);
            if (!item->Exists()) {
                err << "verbarium-cli: " << path << ": No such file or folder\n";
                ok = false;
                continue;
            }
            apps.AddDir(item);
        } catch (const RuntimeException& e) {
            reportError(err, path, e);
            ok = false;
        }
    }
    return ok;
}

int runSearch(const Options& o, std::ostream& out, std::ostream& err) {
    const bool isFind = o.command == "find";
    const std::size_t fixed = isFind ? 1 : 2;
    if (o.positional.size() < fixed + 1) {
        throw UsageError{isFind ? "find needs TERM and at least one PATH"
                                : "translations needs CONTEXT, KEY and at least one PATH"};
    }
    const std::string searchCode =
        o.search ? *o.search
                 : storedText(LanguageSettings::kSearchCode, LanguageSettings::kDefaultSearchCode);
    TranslatedApps apps;
    apps.BaseLang =
        o.base ? *o.base
               : storedText(LanguageSettings::kBaseCode, LanguageSettings::kDefaultBaseCode);
    apps.OnlyLangs = targetSet(o);
    apps.Tolerant = o.tolerant;
    const std::vector<std::string> paths(o.positional.begin() + static_cast<long>(fixed),
                                         o.positional.end());
    const bool imported = importAll(apps, paths, err);

    std::vector<Tuple> rows;
    if (isFind) {
        rows = apps.Find(searchCode, o.positional[0]);
    } else {
        rows = apps.GetTranslations(Tuple({searchCode, o.positional[0], o.positional[1], ""}));
        LanguageSettings::SortTranslations(rows, searchCode);
    }
    printRows(rows, o.json, out);
    if (!imported)
        return 2;
    return rows.empty() ? 1 : 0;
}

int runRead(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.positional.size() != 1)
        throw UsageError{"read needs exactly one FILE"};
    const std::string& path = o.positional[0];
    auto file = FileItem::FromPath(path);
    Translations table("", file->Name());
    table.Tolerant = o.tolerant;
    // A compiled interface saved as a folder is read through its archive, as an import reads it.
    if (o.nib && file->IsFolder()) {
        auto archive = AppTranslations::NibFolderArchive(*file);
        if (!archive) {
            err << "verbarium-cli: " << path
                << ": No keyedobjects.nib or keyedobjects-N.nib in this folder\n";
            return 2;
        }
        file = archive;
    }
    try {
        table.LoadFromFile(file, o.nib);
    } catch (const RuntimeException& e) {
        reportError(err, path, e);
        return 2;
    }
    const auto& entries = table.perKey;
    const std::size_t count = entries ? entries->Count() : 0;
    if (o.json) {
        out << '[';
        for (std::size_t i = 0; i < count; ++i) {
            out << (i ? ",\n " : "") << "{\"key\":" << JsonString(entries->KeyAt(i).StringValue())
                << ",\"value\":" << JsonString(entries->ValueAt(i).StringValue()) << '}';
        }
        out << "]\n";
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            out << EscapeTsv(entries->KeyAt(i).StringValue()) << '\t'
                << EscapeTsv(entries->ValueAt(i).StringValue()) << '\n';
        }
    }
    return count > 0 ? 0 : 1;
}

}  // namespace

std::string EscapeTsv(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // JSON is UTF-8; a resource file's bytes need not be.
    for (unsigned char c : Text::Sanitize(text)) {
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
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Every diagnostics entry of the run is echoed, so nothing the log records goes unseen.
    const int listener = Debugging::AddListener(
        [&err](const std::string& entry) { err << "verbarium-cli: log: " << entry << '\n'; });
    struct Unlisten {
        int id;
        ~Unlisten() { Debugging::RemoveListener(id); }
    } unlisten{listener};

    try {
        const Options o = parse(args);
        if (o.command == "--help") {
            out << kUsage;
            return 0;
        }
        if (o.command == "--version") {
            out << "verbarium-cli " << kVersion << '\n';
            return 0;
        }
        if (o.command == "find" || o.command == "translations") {
            if (o.nib)
                throw UsageError{"--nib applies to read only"};
            return runSearch(o, out, err);
        }
        if (o.command == "read") {
            if (o.search || o.targets || o.base) {
                throw UsageError{"read takes no language options"};
            }
            return runRead(o, out, err);
        }
        throw UsageError{o.command.empty() ? "no command given" : "unknown command " + o.command};
    } catch (const UsageError& e) {
        err << "verbarium-cli: " << e.message << "\n"
            << "Try 'verbarium-cli --help'.\n";
        return 2;
    }
}

}  // namespace verbarium::cli
