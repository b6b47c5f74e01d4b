// Measures the catalogue over a corpus written by verbarium-corpus: the import of every bundle,
// the term search, the translations lookup and the memory the catalogue holds, each printed
// beside its floor (what the same work costs at the least, measured in the same run) and its goal.
//
// Usage: verbarium-bench CORPUS [--reps N] [--rows N] [--phases import,prepare,search,lookup]
// (the phase "tm", the translation memory, runs only when named)
//        verbarium-bench --locale-tree PATH [--locale-tree PATH...] [--reps N]
// The second form measures the Linux translation sources on locale trees (/usr/share/locale, or
// one written by verbarium-corpus locale) instead of a corpus of bundles.

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/search/FuzzyIndex.h"
#include "catalogue/search/SearchIndex.h"
#include "catalogue/search/SearchOptions.h"
#include "catalogue/search/SearchRanking.h"
#include "catalogue/search/SourceWording.h"
#include "catalogue/search/TermMatcher.h"
#include "catalogue/search/WordingIndex.h"
#include "catalogue/views/LanguageSettings.h"
#include "catalogue/views/MemoryIndexFile.h"
#include "catalogue/views/ResultsExport.h"
#include "catalogue/views/TranslationMemory.h"
#include "platform/Dictionary.h"
#include "platform/FileItem.h"
#include "platform/MemoryPolicy.h"
#include "platform/Text.h"

namespace fs = std::filesystem;
using namespace verbarium;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of this process (user and system), in ms: unlike wall-clock time it does not
// grow when other processes share the cores.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Resident set and its peak, in kB, from /proc/self/status.
struct Resident {
    std::int64_t rss = 0;
    std::int64_t hwm = 0;
};

Resident resident() {
    Resident r;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            r.rss = std::stoll(line.substr(6));
        else if (line.rfind("VmHWM:", 0) == 0)
            r.hwm = std::stoll(line.substr(6));
    }
    return r;
}

// One import timed: wall clock, processor time, and the resident set before and after.
struct TimedImport {
    double ms = 0;
    double cpu = 0;
    Resident before;
    Resident after;
};

// Imports path into apps (errors travel on), timing it.
TimedImport timeImport(TranslatedApps& apps, const fs::path& path) {
    TimedImport t;
    t.before = resident();
    const auto start = Clock::now();
    const double cpuStart = cpuMs();
    apps.AddDir(FileItem::FromPath(path.string()));
    t.ms = msSince(start);
    t.cpu = cpuMs() - cpuStart;
    t.after = resident();
    return t;
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one;
    in >> one;
    return one.empty() ? "?" : one;
}

std::string cpuName() {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown processor";
}

// Walks the folder and reads every regular file once (those wanted accepts, by their path below
// root, when it is set), as cheaply as the system allows: the floor of any import of the same
// files. With kept set, each file is read instead into memory of its own that is appended to kept:
// the bytes held, as an import holds what it read. Returns the bytes read.
std::int64_t readEveryFile(const fs::path& root, std::int64_t& files,
                           const std::function<bool(const fs::path&)>& wanted = {},
                           std::vector<std::unique_ptr<char[]>>* kept = nullptr) {
    static std::vector<char> buffer(1 << 20);
    std::int64_t total = 0;
    files = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        // The manifest is the benchmark's, not part of any bundle.
        if (!it->is_regular_file() || (it.depth() == 0 && it->path().filename() == "CORPUS.txt"))
            continue;
        if (wanted && !wanted(it->path().lexically_relative(root)))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (kept && ::fstat(fd, &st) == 0 && st.st_size > 0) {
            const auto size = static_cast<std::size_t>(st.st_size);
            auto& bytes = kept->emplace_back(std::make_unique_for_overwrite<char[]>(size));
            std::size_t used = 0;
            ssize_t n;
            while (used < size && (n = ::read(fd, bytes.get() + used, size - used)) > 0)
                used += static_cast<std::size_t>(n);
            total += static_cast<std::int64_t>(used);
        } else if (!kept) {
            ssize_t n;
            while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
                total += n;
        }
        ::close(fd);
        ++files;
    }
    return total;
}

struct Summary {
    double median = 0;
    double p99 = 0;
    double min = 0;
    double max = 0;
};

// Median, and the 99th percentile by nearest rank (the largest sample below 100 samples).
Summary summarise(std::vector<double> samples) {
    Summary s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    s.p99 = samples[std::max<std::size_t>(rank, 1) - 1];
    s.min = samples.front();
    s.max = samples.back();
    return s;
}

std::string duration(double ms) {
    char buf[32];
    if (ms >= 10000)
        std::snprintf(buf, sizeof buf, "%.1f s", ms / 1000);
    else if (ms >= 1000)
        std::snprintf(buf, sizeof buf, "%.2f s", ms / 1000);
    else if (ms >= 10)
        std::snprintf(buf, sizeof buf, "%.1f ms", ms);
    else if (ms >= 0.1)
        std::snprintf(buf, sizeof buf, "%.2f ms", ms);
    else
        std::snprintf(buf, sizeof buf, "%.1f us", ms * 1000);
    return buf;
}

std::string bytes(double b) {
    char buf[32];
    if (b >= 1e9)
        std::snprintf(buf, sizeof buf, "%.2f GB", b / 1e9);
    else if (b >= 1e6)
        std::snprintf(buf, sizeof buf, "%.1f MB", b / 1e6);
    else
        std::snprintf(buf, sizeof buf, "%.1f kB", b / 1e3);
    return buf;
}

std::string ratio(double a, double b) {
    char buf[32];
    if (b <= 0)
        return "-";
    std::snprintf(buf, sizeof buf, "%.1fx", a / b);
    return buf;
}

std::string pad(const std::string& s, std::size_t width) {
    // Pads by characters, not bytes, so that "Öffnen" lines up.
    std::size_t chars = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80)
            ++chars;
    }
    return chars >= width ? s + " " : s + std::string(width - chars, ' ');
}

std::string verdict(bool met) {
    return met ? "met" : "MISSED";
}

// The case-folded keys and values that a term search in lang examines: each entry as folded key,
// NUL, folded value, then 0x01. One memmem pass over it is the scan floor of the search.
std::string foldedHaystack(const TranslatedApps& apps, const std::string& lang,
                           std::int64_t& entries) {
    std::string hay;
    const auto all = apps.Find(lang, "");
    entries = static_cast<std::int64_t>(all.size());
    for (const Tuple& t : all) {
        hay += Text::Fold(t[2].StringValue());
        hay += '\0';
        hay += Text::Fold(t[3].StringValue());
        hay += '\x01';
    }
    return hay;
}

// Entries whose folded key or value holds the folded term, found by memmem over the haystack.
std::int64_t scan(const std::string& hay, const std::string& term) {
    const std::string needle = Text::Fold(term);
    std::int64_t hits = 0;
    const char* p = hay.data();
    const char* end = hay.data() + hay.size();
    while (p < end) {
        const void* found =
            memmem(p, static_cast<std::size_t>(end - p), needle.data(), needle.size());
        if (!found)
            break;
        ++hits;
        const void* next = std::memchr(
            found, '\x01', static_cast<std::size_t>(end - static_cast<const char*>(found)));
        if (!next)
            break;
        p = static_cast<const char*>(next) + 1;
    }
    return hits;
}

std::string manifestValue(const fs::path& corpus, const std::string& name) {
    std::ifstream in(corpus / "CORPUS.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name + ": ", 0) == 0)
            return line.substr(name.size() + 2);
    }
    return "?";
}

// An order-sensitive fingerprint (FNV-1a) of a result list, so that runs before and after a change
// of the catalogue can be compared: equal digests mean the same tuples in the same order. Only the
// first six elements (language to file) count, so that digests stay comparable with runs from
// before rows carried their note.
std::uint64_t digest(const std::vector<Tuple>& results, std::uint64_t h = 0xCBF29CE484222325ull) {
    for (const Tuple& t : results) {
        const std::int64_t n = std::min<std::int64_t>(t.Count(), 6);
        for (std::int64_t i = 0; i < n; ++i) {
            for (unsigned char c : t[i].StringValue()) {
                h ^= c;
                h *= 0x100000001B3ull;
            }
            h ^= i + 1 < n ? '\t' : '\n';
            h *= 0x100000001B3ull;
        }
    }
    return h;
}

// The same fingerprint over references: the six values of each result, read where they are.
std::uint64_t digest(const FoundStrings& found) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::size_t r = 0; r < found.Count(); ++r) {
        for (int i = 0; i < 6; ++i) {
            for (unsigned char c : found.Element(r, i)) {
                h ^= c;
                h *= 0x100000001B3ull;
            }
            h ^= i + 1 < 6 ? '\t' : '\n';
            h *= 0x100000001B3ull;
        }
    }
    return h;
}

std::string hex(std::uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

struct Term {
    std::string label;
    std::string lang;
    std::string text;
};

// The keys and values every table of the catalogue holds: their number and UTF-8 bytes, and the
// language codes they are filed under (folded).
struct HeldText {
    std::int64_t strings = 0;
    std::int64_t bytes = 0;
    std::set<std::string> codes;
};

HeldText heldText(const TranslatedApps& apps) {
    HeldText held;
    for (std::int64_t a = 0; a < apps.Count(); ++a) {
        const auto& perLang = apps.App(a)->perLang;
        for (std::size_t l = 0; l < perLang->Count(); ++l) {
            held.codes.insert(Text::Fold(perLang->KeyAt(l).StringValue()));
            const auto tables = perLang->ValueAt(l).AsDictionary();
            for (std::size_t c = 0; c < tables->Count(); ++c) {
                const auto table = tables->ValueAt(c).ObjectAs<Translations>();
                if (!table || !table->perKey)
                    continue;
                const auto& perKey = *table->perKey;
                for (std::size_t k = 0; k < perKey.Count(); ++k) {
                    ++held.strings;
                    held.bytes += static_cast<std::int64_t>(perKey.KeyAt(k).size() +
                                                            perKey.ValueAt(k).size());
                }
            }
        }
    }
    return held;
}

// The import floor: the median of three walks of the folder reading every file, the page cache
// warm. cpu receives the median processor time.
double readFloor(const fs::path& root, double& cpu) {
    std::vector<double> samples;
    std::vector<double> cpuSamples;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const double cpuStart = cpuMs();
        std::int64_t n = 0;
        readEveryFile(root, n);
        samples.push_back(msSince(start));
        cpuSamples.push_back(cpuMs() - cpuStart);
    }
    cpu = summarise(cpuSamples).median;
    return summarise(samples).median;
}

// A second reference beside the floor: one walk reading every file into memory of its own that is
// kept until the walk ends, as an import that holds what it read must hold it somewhere. On a
// machine where fresh memory is dear (each page's first touch traps to the hypervisor) this alone
// costs several times the floor. The memory is given back before returning.
double readAndKeepFloor(const fs::path& root) {
    std::vector<std::unique_ptr<char[]>> kept;
    const auto start = Clock::now();
    std::int64_t files = 0;
    readEveryFile(root, files, {}, &kept);
    const double ms = msSince(start);
    kept.clear();
    malloc_trim(0);
    return ms;
}

using GoalCount = std::function<std::string(bool)>;

// Times TranslatedApps.FindFound for each term (a first call, then reps more) beside the scan
// floor of its language and prints one line per term; a language other than en is prepared
// first when prepare is set, as the window prepares the language it searches. Returns whether
// every term met its goal (median <= 2x floor and < 20 ms); the timed runs go to allSamples.
bool searchTerms(TranslatedApps& apps, const std::vector<Term>& terms, int reps, bool doPrepare,
                 const GoalCount& goal, std::vector<double>& allSamples) {
    bool allOk = true;
    std::map<std::string, std::string> haystacks;
    std::map<std::string, std::int64_t> haystackEntries;
    std::cout << "  " << pad("term", 48) << pad("lang", 5) << pad("found", 8) << pad("first", 10)
              << pad("median", 10) << pad("p99", 10) << pad("scan floor", 12) << pad("ratio", 8)
              << pad("goal", 24) << "\n";
    std::set<std::string> prepared{"en"};
    for (const Term& t : terms) {
        // A window searching another language prepares it when that language is chosen.
        if (doPrepare && prepared.insert(t.lang).second) {
            const auto start = Clock::now();
            apps.PrepareSearch(t.lang);
            std::cout << "  (search prepared for " << t.lang << " in " << duration(msSince(start))
                      << ")\n";
        }
        // The first call also meets whatever the catalogue has not prepared.
        const auto firstStart = Clock::now();
        const FoundStrings first = apps.FindFound(t.lang, t.text);
        const double firstMs = msSince(firstStart);
        const std::size_t found = first.Count();
        const std::string fingerprint = hex(digest(first)).substr(0, 8);
        std::vector<double> samples;
        for (int r = 0; r < reps; ++r) {
            const auto start = Clock::now();
            auto results = apps.FindFound(t.lang, t.text);
            samples.push_back(msSince(start));
        }
        // The floor's text is prepared only now, so that the first search in a language is
        // the first to read its strings.
        if (!haystacks.count(t.lang)) {
            std::int64_t n = 0;
            haystacks[t.lang] = foldedHaystack(apps, t.lang, n);
            haystackEntries[t.lang] = n;
        }
        std::vector<double> floorSamples;
        std::int64_t hits = 0;
        for (int r = 0; r < reps; ++r) {
            const auto start = Clock::now();
            hits = scan(haystacks[t.lang], t.text);
            floorSamples.push_back(msSince(start));
        }
        const Summary s = summarise(samples);
        const Summary f = summarise(floorSamples);
        allSamples.insert(allSamples.end(), samples.begin(), samples.end());
        const bool ok = s.median <= 2 * f.median && s.median < 20;
        allOk = allOk && ok;
        std::string label = t.label + " \"" + t.text + "\"";
        std::cout << "  " << pad(label, 48) << pad(t.lang, 5) << pad(std::to_string(found), 8)
                  << pad(duration(firstMs), 10) << pad(duration(s.median), 10)
                  << pad(duration(s.p99), 10) << pad(duration(f.median), 12)
                  << pad(ratio(s.median, f.median), 8) << pad("<= 2x floor, < 20 ms", 24)
                  << pad(goal(ok), 8) << fingerprint
                  << (hits != static_cast<std::int64_t>(found)
                          ? "  (floor found " + std::to_string(hits) + ")"
                          : "")
                  << "\n";
    }
    for (const auto& [lang, hay] : haystacks) {
        std::cout << "  strings searched in " << lang << ": " << haystackEntries[lang] << " ("
                  << bytes(static_cast<double>(hay.size())) << " folded)\n";
    }
    return allOk;
}

// The Linux translation sources measured on one locale tree: the launch to the first answer of a
// search in de, the import of every language beside the read floor and the text it holds, and
// the term search of msgids (en) and translations (de) beside the scan floor; each goal is
// counted through goal. A tree that is not there is skipped with a line saying so.
void runLocaleTree(const fs::path& tree, int reps, const GoalCount& goal) {
    std::cout << "LOCALE TREE " << tree.string();
    if (!fs::is_directory(tree)) {
        std::cout << ": not present, skipped\n\n";
        return;
    }
    if (fs::exists(tree / "CORPUS.txt")) {
        std::cout << " (generated, seed " << manifestValue(tree, "seed") << ": "
                  << manifestValue(tree, "domains") << " domains, " << manifestValue(tree, "files")
                  << " files, " << manifestValue(tree, "strings") << " messages)";
    }
    std::cout << "\n";
    // Warm the page cache, so that the import and the read floor both read from memory.
    std::int64_t files = 0;
    const std::int64_t treeBytes = readEveryFile(tree, files);
    std::cout << "  " << files << " files, " << bytes(static_cast<double>(treeBytes))
              << "; load average " << loadAverage() << "\n\n";

    // The command line's and the window's setting: the default targets, and the search language
    // read with them.
    const std::vector<std::string> targets = LanguageSettings::DefaultTargetCodes();
    const auto targetSet = LanguageSettings::TargetSet(targets);
    std::set<std::string> loaded;
    for (const std::string& code : targets)
        loaded.insert(Text::Fold(LanguageCodes::Normalise(code)));
    loaded.insert("de");
    {
        const auto start = Clock::now();
        const double cpuStart = cpuMs();
        TranslatedApps apps;
        apps.OnlyLangs = targetSet;
        apps.LoadOnly = std::make_shared<Dictionary>(*targetSet);
        apps.LoadOnly->SetValue(LanguageCodes::Normalise("de"), true);
        apps.AddDir(FileItem::FromPath(tree.string()));
        const double importMs = msSince(start);
        apps.PrepareSearch("de");
        const double preparedMs = msSince(start);
        const FoundStrings found = apps.FindFound("de", "Abbrechen");
        const double launchMs = msSince(start);
        const double launchCpu = cpuMs() - cpuStart;

        std::vector<double> floorSamples;
        std::int64_t floorFiles = 0;
        std::int64_t floorBytes = 0;
        for (int i = 0; i < 3; ++i) {
            const auto floorStart = Clock::now();
            // The files of the languages read (<lang>/LC_MESSAGES/...); every folder is still
            // walked, as the import lists them.
            floorBytes = readEveryFile(tree, floorFiles, [&](const fs::path& relative) {
                return std::distance(relative.begin(), relative.end()) >= 2 &&
                       loaded.count(
                           Text::Fold(LanguageCodes::Normalise(relative.begin()->string())));
            });
            floorSamples.push_back(msSince(floorStart));
        }
        const double floorMs = summarise(floorSamples).median;
        const bool ok = launchMs < 1000;
        std::cout << "LAUNCH TO THE FIRST ANSWER (a new TranslatedApps, LoadOnly = the default "
                     "targets and de,\n  AddDir of the tree, PrepareSearch de, FindFound de "
                     "\"Abbrechen\")\n"
                  << "  " << pad("figure", 34) << pad("measured", 12) << pad("floor", 12)
                  << pad("ratio", 9) << pad("goal", 18) << "\n"
                  << "  " << pad("launch to first answer", 34) << pad(duration(launchMs), 12)
                  << pad(duration(floorMs), 12) << pad(ratio(launchMs, floorMs), 9)
                  << pad("< 1 s", 18) << goal(ok) << "\n"
                  << "  (floor: walk the tree and read the " << floorFiles << " files ("
                  << bytes(static_cast<double>(floorBytes))
                  << ") of the languages read, warm cache, median of 3)\n"
                  << "  AddDir " << duration(importMs) << ", PrepareSearch "
                  << duration(preparedMs - importMs) << ", FindFound "
                  << duration(launchMs - preparedMs) << "; processor " << duration(launchCpu)
                  << "; " << found.Count() << " found, digest " << hex(digest(found)).substr(0, 8)
                  << "\n\n";
    }
    // The launch's catalogue is gone: give its memory back before the next figure's resident
    // set is read.
    malloc_trim(0);

    TranslatedApps apps;
    const TimedImport import = timeImport(apps, tree);
    const double importMs = import.ms;
    const double importCpu = import.cpu;
    const Resident before = import.before;
    const Resident after = import.after;
    double readCpu = 0;
    const double readMs = readFloor(tree, readCpu);
    const HeldText held = heldText(apps);
    const double heldBytes = static_cast<double>(after.rss - before.rss) * 1024.0;
    const auto text = static_cast<double>(held.bytes);
    std::cout << "IMPORT OF EVERY LANGUAGE (TranslatedApps.AddDir of the tree, LoadOnly null)\n"
              << "  " << apps.Count() << " catalogues, " << held.strings << " strings in "
              << held.codes.size() << " language codes, " << bytes(text)
              << " of UTF-8 text in keys and values\n"
              << "  " << pad("figure", 34) << pad("measured", 12) << pad("floor", 12)
              << pad("ratio", 9) << pad("goal", 18) << "\n"
              << "  " << pad("import", 34) << pad(duration(importMs), 12)
              << pad(duration(readMs), 12) << pad(ratio(importMs, readMs), 9)
              << pad("<= 3x read floor", 18) << goal(importMs <= 3 * readMs) << "\n"
              << "  " << pad("RSS after import - RSS before", 34) << pad(bytes(heldBytes), 12)
              << pad(bytes(text), 12) << pad(ratio(heldBytes, text), 9)
              << pad("<= 3x text size", 18) << goal(heldBytes <= 3 * text) << "\n"
              << "  (floors: walk the tree and read every file once, warm cache, median of 3; "
                 "UTF-8 bytes of every\n   key and value held)\n"
              << "  processor time: import " << duration(importCpu) << ", floor "
              << duration(readCpu) << " (" << ratio(importCpu, readCpu) << "); VmHWM after "
              << bytes(after.hwm * 1024.0) << "\n";
    const double keepMs = readAndKeepFloor(tree);
    std::cout << "  reference: one walk reading every file into memory of its own, kept (as an "
                 "import must keep\n   what it reads): "
              << duration(keepMs) << ", " << ratio(keepMs, readMs)
              << " the floor; the import takes " << ratio(importMs, keepMs) << " that\n\n";

    apps.OnlyLangs = targetSet;
    const auto prepareStart = Clock::now();
    apps.PrepareSearch("en");
    std::cout << "TERM SEARCH (TranslatedApps.FindFound, OnlyLangs = the default targets; en "
                 "searches the msgids; "
              << reps << " runs\n  per term after a first one; search prepared for en in "
              << duration(msSince(prepareStart)) << ")\n";
    std::vector<double> samples;
    searchTerms(apps,
                {{"frequent", "en", "file"},
                 {"frequent", "en", "cancel"},
                 {"short", "en", "a"},
                 {"frequent", "de", "Datei"},
                 {"frequent", "de", "Abbrechen"}},
                reps, true, goal, samples);
    const Summary all = summarise(samples);
    std::cout << "  all terms: median " << duration(all.median) << ", p99 " << duration(all.p99)
              << ", slowest " << duration(all.max) << "\n\n";
}

}  // namespace

// The words of a wording, split at spaces.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : " ") + w;
    return s;
}

// The translation memory over the source language (en): the wording index and a selected row's
// lookup beside a scan of every entry, and the fuzzy index beside a scan scoring every wording,
// on sentences of the corpus with words changed. Every goal is counted through goal.
void runTranslationMemory(const TranslatedApps& apps, int rows, const GoalCount& goal) {
    const std::vector<SearchIndex::Source> sources = apps.Snapshot()->SearchSources("en");
    std::size_t entries = 0;
    std::size_t textBytes = 0;
    for (const SearchIndex::Source& s : sources) {
        if (const TextTable* d = s.table ? s.table->perKey.get() : nullptr) {
            entries += d->Count();
            textBytes += d->TextBytes();
        }
    }
    std::cout << "TRANSLATION MEMORY (en: " << sources.size() << " tables, " << entries
              << " entries, " << bytes(static_cast<double>(textBytes)) << " of keys and values)\n";

    auto start = Clock::now();
    auto wordings = std::make_shared<WordingIndex>();
    wordings->Build(sources);
    const double wordingBuildMs = msSince(start);
    start = Clock::now();
    FuzzyIndex fuzzy;
    fuzzy.Build(wordings);
    const double fuzzyBuildMs = msSince(start);
    start = Clock::now();
    const FuzzyScan scan(wordings);
    const double scanBuildMs = msSince(start);
    const double text = static_cast<double>(textBytes);
    const auto wordingBytes = static_cast<double>(wordings->MemoryUse());
    const auto fuzzyBytes = static_cast<double>(fuzzy.MemoryUse());
    std::cout << "  " << wordings->Count() << " distinct wordings; built in "
              << duration(wordingBuildMs) << " (wordings) and " << duration(fuzzyBuildMs)
              << " (word heads and tails); the scan's tokens in " << duration(scanBuildMs) << "\n";
    std::cout << "  " << pad("figure", 34) << pad("measured", 12) << pad("reference", 12)
              << pad("ratio", 9) << pad("goal", 22) << "\n"
              << "  (ratio: memory over the text; for times, the reference's time over the "
                 "measured, the speed-up)\n";
    std::cout << "  " << pad("wording index memory", 34) << pad(bytes(wordingBytes), 12)
              << pad(bytes(text), 12) << pad(ratio(wordingBytes, text), 9)
              << pad("<= 0.25x text", 22) << goal(wordingBytes <= 0.25 * text) << "\n";
    std::cout << "  " << pad("fuzzy index memory", 34) << pad(bytes(fuzzyBytes), 12)
              << pad(bytes(text), 12) << pad(ratio(fuzzyBytes, text), 9) << pad("<= 0.25x text", 22)
              << goal(fuzzyBytes <= 0.25 * text) << "\n";

    // Wording lookup for rows spread over the entries, as a selected row asks it: the wording of
    // the row's text and the entries having it. The reference compares every entry's wording.
    std::vector<WordingIndex::Ref> picked;
    for (std::size_t s = 0, n = 0; s < sources.size(); ++s) {
        const TextTable* d = sources[s].table ? sources[s].table->perKey.get() : nullptr;
        for (std::size_t e = 0; d && e < d->Count(); ++e, ++n) {
            if (n % std::max<std::size_t>(1, entries / static_cast<std::size_t>(rows * 4)) == 0)
                picked.push_back({static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(e)});
        }
    }
    std::vector<double> lookups;
    std::size_t found = 0;
    for (const WordingIndex::Ref& r : picked) {
        const auto t0 = Clock::now();
        const std::int64_t w = wordings->FindText(wordings->TextOfEntry(r));
        const auto refs = w < 0 ? std::vector<WordingIndex::Ref>{}
                                : wordings->Entries(static_cast<std::size_t>(w));
        lookups.push_back(msSince(t0));
        found += refs.size();
    }
    // The plain way for a few of the rows: every entry's wording compared.
    std::vector<double> plain;
    std::size_t disagree = 0;
    for (std::size_t i = 0; i < picked.size() && i < 10; ++i) {
        const std::string_view rowText = wordings->TextOfEntry(picked[i]);
        const auto t0 = Clock::now();
        const std::string wording = SourceWording::Of(rowText);
        std::vector<WordingIndex::Ref> refs;
        for (std::size_t s = 0; s < sources.size(); ++s) {
            const TextTable* d = sources[s].table ? sources[s].table->perKey.get() : nullptr;
            for (std::size_t e = 0; d && e < d->Count(); ++e) {
                if (!wording.empty() && SourceWording::Of(d->ValueAt(e)) == wording)
                    refs.push_back({static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(e)});
            }
        }
        plain.push_back(msSince(t0));
        const std::int64_t w = wordings->FindText(rowText);
        const auto indexed = w < 0 ? std::vector<WordingIndex::Ref>{}
                                   : wordings->Entries(static_cast<std::size_t>(w));
        const bool same =
            indexed.size() == refs.size() &&
            std::equal(refs.begin(), refs.end(), indexed.begin(), [](const auto& a, const auto& b) {
                return a.source == b.source && a.entry == b.entry;
            });
        disagree += same ? 0 : 1;
    }
    const Summary l = summarise(lookups);
    const Summary p = summarise(plain);
    std::cout << "  " << pad("wording lookup median", 34) << pad(duration(l.median), 12)
              << pad(duration(p.median), 12) << pad(ratio(p.median, l.median), 9)
              << pad("< 5 ms", 22) << goal(l.median < 5) << "\n";
    std::cout << "  " << pad("wording lookup p99", 34) << pad(duration(l.p99), 12)
              << pad(duration(p.p99), 12) << pad(ratio(p.p99, l.p99), 9) << pad("< 5 ms", 22)
              << goal(l.p99 < 5) << "\n";
    std::cout << "  (" << picked.size() << " rows, "
              << found / std::max<std::size_t>(1, picked.size())
              << " entries of their wording on average; reference: every entry's wording compared, "
              << plain.size() << " rows, " << disagree << " answers differing)\n";

    // Fuzzy: sentences of 3 to 12 words drawn from the wordings, with words changed.
    std::mt19937 random(1);
    std::vector<std::string> vocabulary;
    std::vector<std::vector<std::string>> drawn;
    for (int tries = 0; drawn.size() < 200 && tries < 200000; ++tries) {
        const std::size_t w = random() % wordings->Count();
        auto words = wordsOf(wordings->Wording(w));
        if (words.size() >= 3 && words.size() <= 12) {
            for (const std::string& word : words)
                vocabulary.push_back(word);
            drawn.push_back(std::move(words));
        }
    }
    std::vector<std::string> queries;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        std::vector<std::string> words = drawn[i];
        const std::size_t at = random() % words.size();
        switch (i % 5) {
            case 0:  // a word replaced
                words[at] = vocabulary[random() % vocabulary.size()];
                break;
            case 1:  // a word inserted
                words.insert(words.begin() + static_cast<std::ptrdiff_t>(at),
                             vocabulary[random() % vocabulary.size()]);
                break;
            case 2:  // a word deleted
                if (words.size() > 3)
                    words.erase(words.begin() + static_cast<std::ptrdiff_t>(at));
                else
                    words[at] = vocabulary[random() % vocabulary.size()];
                break;
            case 3:  // a word in capitals, another misspelt
                words[at] = Text::Fold(words[at]);
                for (char& c : words[at])
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                words[(at + 1) % words.size()] += "s";
                break;
            default:  // two words replaced
                words[at] = vocabulary[random() % vocabulary.size()];
                words[(at + 1) % words.size()] = vocabulary[random() % vocabulary.size()];
                break;
        }
        queries.push_back(joined(words));
    }
    std::vector<double> fuzzyTimes;
    std::vector<double> scanTimes;
    std::size_t sameLists = 0;
    std::vector<std::string> differing;
    std::size_t wanted = 0;
    std::size_t recalled = 0;
    std::size_t matches = 0;
    for (const std::string& q : queries) {
        const auto t0 = Clock::now();
        const auto got = fuzzy.Find(q);
        fuzzyTimes.push_back(msSince(t0));
        const auto t1 = Clock::now();
        const auto want = scan.Find(q);
        scanTimes.push_back(msSince(t1));
        sameLists += got == want ? 1 : 0;
        if (got != want && differing.size() < 3) {
            std::string missed;
            for (const FuzzyMatch& m : want) {
                if (std::find(got.begin(), got.end(), m) == got.end())
                    missed += " \"" + wordings->Wording(m.wording) + "\" " +
                              std::to_string(m.score) + "%";
            }
            differing.push_back("\"" + q + "\": missed" + missed);
        }
        wanted += want.size();
        matches += got.size();
        for (const FuzzyMatch& m : want)
            recalled += std::find(got.begin(), got.end(), m) != got.end() ? 1 : 0;
    }
    const Summary f = summarise(fuzzyTimes);
    const Summary s = summarise(scanTimes);
    std::cout << "  " << pad("fuzzy top 20 median", 34) << pad(duration(f.median), 12)
              << pad(duration(s.median), 12) << pad(ratio(s.median, f.median), 9) << "\n";
    std::cout << "  " << pad("fuzzy top 20 p99", 34) << pad(duration(f.p99), 12)
              << pad(duration(s.p99), 12) << pad(ratio(s.p99, f.p99), 9) << pad("< 50 ms", 22)
              << goal(f.p99 < 50) << "\n";
    std::cout << "  " << pad("same top 20 as the scan", 34)
              << pad(std::to_string(sameLists) + " of " + std::to_string(queries.size()), 12)
              << pad("", 12) << pad("", 9) << pad("all", 22) << goal(sameLists == queries.size())
              << "\n";
    char recall[32];
    std::snprintf(
        recall, sizeof recall, "%.2f%%",
        wanted ? 100.0 * static_cast<double>(recalled) / static_cast<double>(wanted) : 100.0);
    std::cout << "  (" << queries.size()
              << " sentences of 3 to 12 words drawn from the wordings, a word replaced, inserted, "
                 "deleted,\n   put in capitals and misspelt, or two replaced; score >= "
              << FuzzyIndex::kDefaultMinScore << ", at most " << FuzzyIndex::kDefaultLimit << "; "
              << fuzzy.Candidates() << " candidates scored at most; recall " << recall
              << " of the scan's " << wanted << " matches, " << matches
              << " found; speed-up over the scan " << ratio(s.median, f.median)
              << " at the median)\n";
    for (const std::string& d : differing)
        std::cout << "  differing: " << d << "\n";

    // As the window and the CLI have it: the memory of a snapshot, made at its first lookup and
    // kept for the next ones, and a selected row's answer (its wording's translations and the
    // wordings like it).
    const auto snapshot = apps.Snapshot();
    start = Clock::now();
    const auto memory = TranslationMemory::Of(snapshot, "en");
    const double firstMs = msSince(start);
    start = Clock::now();
    const bool kept = TranslationMemory::Of(snapshot, "en") == memory;
    const double keptMs = msSince(start);
    start = Clock::now();
    const TranslationMemory next(snapshot, "en", memory.get());
    const double reusedMs = msSince(start);
    std::vector<double> answers;
    double slowest = 0;
    std::size_t slowestEntries = 0;
    double slowestSimilar = 0;
    for (std::size_t i = 0; i < picked.size() && i < static_cast<std::size_t>(rows); ++i) {
        const std::string rowText(memory->Wordings().TextOfEntry(picked[i]));
        const auto t0 = Clock::now();
        const auto exact = memory->Exact(rowText);
        const auto t1 = Clock::now();
        // The wordings like it but its own, whose translations the window has from Exact.
        const auto alike = memory->Similar(rowText, FuzzyIndex::kDefaultMinScore,
                                           FuzzyIndex::kDefaultLimit, {}, true);
        answers.push_back(msSince(t0));
        if (answers.back() > slowest) {
            slowest = answers.back();
            slowestSimilar = msSince(t1);
            const std::int64_t w = memory->Wordings().FindText(rowText);
            slowestEntries = w < 0 ? 0 : memory->Wordings().EntryCount(static_cast<std::size_t>(w));
        }
    }
    const Summary a = summarise(answers);
    const auto memoryBytes = static_cast<double>(memory->MemoryUse());
    std::cout << "  " << pad("both indexes, memory", 34) << pad(bytes(memoryBytes), 12)
              << pad(bytes(text), 12) << pad(ratio(memoryBytes, text), 9) << pad("<= 0.5x text", 22)
              << goal(memoryBytes <= 0.5 * text) << "\n";
    std::size_t memoryEntries = 0;
    for (const auto& source : memory->Wordings().Sources())
        memoryEntries += source.table->perKey->Count();
    std::cout << "  (the memory's indexes: " << memory->Wordings().Sources().size() << " tables, "
              << memory->Wordings().Sources().size() - sources.size()
              << " of them read by their keys for want of an English table; " << memoryEntries
              << " entries, " << memory->Wordings().Count() << " wordings)\n";
    std::cout << "  (memory of a snapshot: made at its first lookup in " << duration(firstMs)
              << ", " << (kept ? "kept" : "NOT kept") << " for the next (" << duration(keptMs)
              << "); for the next snapshot of the same tables, its indexes shared in "
              << duration(reusedMs) << ")\n";
    {
        // Kept with the catalogue cache: made and written once, read by the next run's memory.
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("verbarium-bench-memory-" + std::to_string(::getpid()));
        CatalogueSnapshot::Parts parts = snapshot->Held();
        parts.cacheFolder = folder;
        const auto cached = std::make_shared<const CatalogueSnapshot>(parts);
        start = Clock::now();
        const TranslationMemory written(cached, "en");
        const double writtenMs = msSince(start);
        start = Clock::now();
        const TranslationMemory read(cached, "en");
        const double readMs = msSince(start);
        std::error_code ec;
        const auto fileBytes =
            std::filesystem::file_size(MemoryIndexFile::FileFor(folder, "en"), ec);
        const bool same = read.Exact("Open Recent").size() == written.Exact("Open Recent").size() &&
                          read.Wordings().Count() == written.Wordings().Count();
        std::filesystem::remove_all(folder, ec);
        std::cout << "  " << pad("indexes after a relaunch", 34) << pad(duration(readMs), 12)
                  << pad(duration(writtenMs), 12) << pad(ratio(writtenMs, readMs), 9)
                  << pad("read, not made", 22) << goal(same && readMs < writtenMs) << "\n";
        std::cout << "  (kept with the catalogue cache: made and written in " << duration(writtenMs)
                  << ", " << bytes(static_cast<double>(fileBytes))
                  << "; the next run's memory reads them in " << duration(readMs)
                  << ", the tables' fingerprint included)\n";
    }
    std::cout << "  " << pad("selected row: translations+similar", 34)
              << pad(duration(a.median), 12) << pad("", 12) << pad("", 9)
              << pad("(median; p99 " + duration(a.p99) + ")", 22) << "\n";
    std::cout << "  (the slowest row: " << duration(slowest) << ", a wording of " << slowestEntries
              << " entries; " << duration(slowestSimilar) << " of it the similar wordings)\n";

    // Ranking the results of a search by relevance, beside the search itself: from the prepared
    // copy the search read (as the window ranks), and preparing each text again (as the CLI,
    // which prepares no copy).
    std::cout << "  ranking by relevance (search of the prepared copy; ranking from the copy, "
                 "and from the texts):\n";
    SearchIndex prepared(true, true);
    prepared.Prepare(snapshot->SearchSources("en"));
    for (const char* term : {"e", "file", "open", "save the"}) {
        const SearchOptions options;
        const TermMatcher matcher(term, options);
        FoundStrings results;
        const auto t0 = Clock::now();
        prepared.Find(matcher, results);
        const double searchMs = msSince(t0);
        FoundStrings again = results;
        const auto t1 = Clock::now();
        SearchRanking::Rank(results, matcher, &prepared);
        const double rankMs = msSince(t1);
        const auto t2 = Clock::now();
        SearchRanking::Rank(again, matcher);
        const double plainMs = msSince(t2);
        std::cout << "    \"" << term << "\": " << results.Count() << " found in "
                  << duration(searchMs) << ", ranked in " << duration(rankMs) << " ("
                  << duration(plainMs) << " from the texts; "
                  << (results.Refs().size() == again.Refs().size() &&
                              std::equal(results.Refs().begin(), results.Refs().end(),
                                         again.Refs().begin(),
                                         [](const auto& x, const auto& y) {
                                             return x.source == y.source && x.entry == y.entry;
                                         })
                          ? "the same order"
                          : "ORDERS DIFFER")
                  << ")\n";
    }
    std::cout << "\n";
}

int main(int argc, char** argv) {
    // Memory is asked for as the programs measured ask for it.
    verbarium::MemoryPolicy::ReturnLargeBlocks();
    fs::path corpus;
    int reps = 21;
    int rows = 50;
    std::string phases = "import,prepare,search,modes,lookup";
    std::vector<fs::path> localeTrees;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--reps" && i + 1 < argc) {
            reps = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--rows" && i + 1 < argc) {
            rows = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--phases" && i + 1 < argc) {
            phases = argv[++i];
        } else if (arg == "--locale-tree" && i + 1 < argc) {
            localeTrees.emplace_back(argv[++i]);
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: verbarium-bench CORPUS [--reps N] [--rows N] "
                         "[--phases import,prepare,search,lookup]\n"
                         "       verbarium-bench --locale-tree PATH [--locale-tree PATH...] "
                         "[--reps N]\n";
            return 0;
        } else if (corpus.empty()) {
            corpus = arg;
        } else {
            std::cerr << "verbarium-bench: unexpected argument \"" << arg << "\"\n";
            return 2;
        }
    }
    if (!localeTrees.empty() && corpus.empty()) {
        std::cout << "Verbarium Linux translation sources benchmark\n"
                  << "machine  " << cpuName() << ", " << sysconf(_SC_NPROCESSORS_ONLN)
                  << " cores; build " << VERBARIUM_BENCH_BUILD_TYPE << ", " << __VERSION__
                  << "\n\n";
        int goals = 0;
        int met = 0;
        const GoalCount goal = [&](bool ok) {
            ++goals;
            met += ok ? 1 : 0;
            return verdict(ok);
        };
        try {
            for (const fs::path& tree : localeTrees)
                runLocaleTree(tree, reps, goal);
        } catch (const std::exception& e) {
            std::cerr << "verbarium-bench: the import failed: " << e.what() << "\n";
            return 1;
        }
        std::cout << "GOALS met: " << met << " of " << goals
                  << " (launch to the first answer < 1 s; import <= 3x read floor; memory <= 3x "
                     "text; search median <= 2x scan floor and < 20 ms for every term)\n";
        return 0;
    }
    if (corpus.empty() || !fs::is_directory(corpus)) {
        std::cerr << "usage: verbarium-bench CORPUS [--reps N] [--rows N]\n"
                     "CORPUS is a folder written by verbarium-corpus\n";
        return 2;
    }
    const bool doSearch = phases.find("search") != std::string::npos;
    const bool doLookup = phases.find("lookup") != std::string::npos;
    const bool doModes = phases.find("modes") != std::string::npos;
    const bool doPrepare = phases.find("prepare") != std::string::npos;
    const bool doMemory = phases.find("tm") != std::string::npos;

    std::cout << "Verbarium catalogue benchmark\n"
              << "corpus   " << fs::absolute(corpus).string() << " (size "
              << manifestValue(corpus, "size") << ", seed " << manifestValue(corpus, "seed") << ": "
              << manifestValue(corpus, "applications") << " applications, "
              << manifestValue(corpus, "files") << " files, " << manifestValue(corpus, "strings")
              << " strings)\n"
              << "machine  " << cpuName() << ", " << sysconf(_SC_NPROCESSORS_ONLN)
              << " cores; build " << VERBARIUM_BENCH_BUILD_TYPE << ", " << __VERSION__ << "\n\n";

    // Warm the page cache first, so that the import and the read floor both read from memory.
    std::int64_t files = 0;
    const std::int64_t corpusBytes = readEveryFile(corpus, files);

    // Import.
    TranslatedApps apps;
    apps.BaseLang = "en";
    TimedImport import;
    try {
        import = timeImport(apps, corpus);
    } catch (const std::exception& e) {
        std::cerr << "verbarium-bench: the import failed: " << e.what() << "\n";
        return 1;
    }
    const double importMs = import.ms;
    const double importCpu = import.cpu;
    const Resident before = import.before;
    const Resident after = import.after;

    double readCpu = 0;
    const double readMs = readFloor(corpus, readCpu);
    const double keepMs = readAndKeepFloor(corpus);

    // What the catalogue holds.
    const HeldText held = heldText(apps);
    const std::int64_t strings = held.strings;
    const std::int64_t textBytes = held.bytes;
    const std::set<std::string>& codes = held.codes;
    const double heldBytes = static_cast<double>(after.rss - before.rss) * 1024.0;
    const std::string written = manifestValue(corpus, "strings");
    if (written != "?" && written != std::to_string(strings)) {
        std::cout << "WARNING: the corpus holds " << written << " strings, the catalogue "
                  << strings << "\n";
    }

    std::cout << "catalogue  " << apps.Count() << " applications, " << strings << " strings in "
              << codes.size() << " language codes, " << bytes(static_cast<double>(textBytes))
              << " of UTF-8 text in keys and values; corpus " << files << " files, "
              << bytes(static_cast<double>(corpusBytes)) << "\n\n";

    int goals = 0;
    int met = 0;
    auto goal = [&](bool ok) {
        ++goals;
        met += ok ? 1 : 0;
        return verdict(ok);
    };

    std::cout << "IMPORT (TranslatedApps.AddDir of the corpus folder, BaseLang en, no filters)\n"
              << "  " << pad("figure", 34) << pad("measured", 12) << pad("floor", 12)
              << pad("ratio", 9) << pad("goal", 18) << "\n";
    const bool importOk = importMs <= 3 * readMs;
    std::cout << "  " << pad("import", 34) << pad(duration(importMs), 12)
              << pad(duration(readMs), 12) << pad(ratio(importMs, readMs), 9)
              << pad("<= 3x read floor", 18) << goal(importOk) << "\n"
              << "  " << pad("import beside read-and-keep", 34) << pad(duration(importMs), 12)
              << pad(duration(keepMs), 12) << pad(ratio(importMs, keepMs), 9)
              << pad("<= 1.5x reference", 18) << goal(importMs <= 1.5 * keepMs) << "\n"
              << "  (floor: walk the folder and read every file once, warm cache, median of 3;\n"
              << "   reference: one walk reading every file into memory of its own, kept, as an "
                 "import must keep\n   what it reads: "
              << ratio(keepMs, readMs) << " the floor)\n"
              << "  processor time: import " << duration(importCpu) << ", floor "
              << duration(readCpu) << " (" << ratio(importCpu, readCpu) << "); load average "
              << loadAverage() << "\n"
              << "  throughput: " << static_cast<std::int64_t>(strings / (importMs / 1000))
              << " strings/s, " << bytes(corpusBytes / (importMs / 1000)) << "/s\n\n";

    std::cout << "MEMORY (resident set, /proc/self/status)\n"
              << "  " << pad("figure", 34) << pad("measured", 12) << pad("floor", 12)
              << pad("ratio", 9) << pad("goal", 18) << "\n";
    const bool memoryOk = heldBytes <= 2.0 * static_cast<double>(textBytes);
    std::cout << "  " << pad("RSS after import - RSS before", 34) << pad(bytes(heldBytes), 12)
              << pad(bytes(static_cast<double>(textBytes)), 12)
              << pad(ratio(heldBytes, static_cast<double>(textBytes)), 9)
              << pad("<= 2x text size", 18) << goal(memoryOk) << "\n"
              << "  (floor: UTF-8 bytes of every key and value held)\n"
              << "  VmRSS before " << bytes(before.rss * 1024.0) << ", after "
              << bytes(after.rss * 1024.0) << "; VmHWM after import " << bytes(after.hwm * 1024.0)
              << " (peak during import " << bytes((after.hwm - before.rss) * 1024.0)
              << " above the start)\n\n";

    // The window's setting: the nine default target languages.
    auto only = std::make_shared<Dictionary>();
    for (const char* code : {"en", "de", "fr", "it", "es", "es_419", "pt", "pt_PT", "ja"})
        only->SetValue(code, true);
    apps.OnlyLangs = only;

    // What the window does after every import and change of languages, under its progress bar:
    // fold the search language's strings and the target languages' keys now, so that typing and
    // selecting never wait for it. Without it every search and lookup below does the folding it
    // needs for itself.
    if (doPrepare) {
        const auto start = Clock::now();
        const double cpuStart = cpuMs();
        apps.PrepareSearch("en");
        const double ms = msSince(start);
        const double cpu = cpuMs() - cpuStart;
        const Resident prepared = resident();
        const double preparedBytes = static_cast<double>(prepared.rss - after.rss) * 1024.0;
        std::cout << "SEARCH PREPARATION (TranslatedApps.PrepareSearch en with the nine default "
                     "targets, as the window\n  runs it after an import; not part of the figures "
                     "above)\n"
                  << "  time " << duration(ms) << " (processor " << duration(cpu) << ", "
                  << static_cast<int>(100 * ms / importMs + 0.5) << "% of the import's); memory "
                  << bytes(preparedBytes) << " more ("
                  << ratio(static_cast<double>(prepared.rss - before.rss) * 1024.0,
                           static_cast<double>(textBytes))
                  << " the text size with it)\n\n";
    }

    std::vector<double> allSearchSamples;
    if (doSearch) {
        const std::vector<Term> terms = {
            {"short", "en", "a"},
            {"short", "en", "ok"},
            {"long", "en", "you want to save the changes you made"},
            {"frequent", "en", "file"},
            {"absent", "en", "zqxjv"},
            {"non-ASCII", "en", "Öffnen"},
            {"non-ASCII", "de", "Öffnen"},
            {"frequent", "de", "Datei"},
        };
        std::cout << "TERM SEARCH (TranslatedApps.FindFound, OnlyLangs = the nine default targets; "
                  << reps
                  << " runs per term after\n  a first one; median and p99 are of those runs)\n";
        searchTerms(apps, terms, reps, doPrepare, goal, allSearchSamples);
        const Summary all = summarise(allSearchSamples);
        std::cout << "  all terms: median " << duration(all.median) << ", p99 " << duration(all.p99)
                  << ", slowest " << duration(all.max) << "\n"
                  << "  (scan floor: fold the term, then one memmem pass over the folded keys and "
                     "values of that language,\n   prepared once outside the timing)\n\n";
    }

    if (doModes) {
        // Each mode against "contains" for the same term, and the regular expression of the
        // goals; every index form is made by the first call, outside the timed runs.
        using Match = SearchOptions::Match;
        struct ModeRun {
            std::string label;
            std::string lang;
            std::string text;
            SearchOptions options;
        };
        auto mode = [](Match m) {
            SearchOptions o;
            o.Mode = m;
            return o;
        };
        std::vector<ModeRun> runs;
        for (const auto& [lang, text] :
             {std::pair<std::string, std::string>{"en", "file"}, {"de", "Datei"}, {"en", "a"}}) {
            runs.push_back({"contains", lang, text, mode(Match::Contains)});
            runs.push_back({"whole word", lang, text, mode(Match::WholeWord)});
            runs.push_back({"starts with", lang, text, mode(Match::StartsWith)});
            runs.push_back({"exact", lang, text, mode(Match::Exact)});
        }
        runs.push_back({"regex", "en", "\\bfile\\b", mode(Match::Regex)});
        SearchOptions caseSensitive;
        caseSensitive.CaseSensitive = true;
        runs.push_back({"contains, case counts", "en", "File", caseSensitive});
        std::cout << "SEARCH MODES (TranslatedApps.FindFound, each mode's form prepared first as "
                     "the window\n  prepares it; "
                  << reps << " runs each after a first one)\n";
        std::cout << "  " << pad("mode", 24) << pad("term", 16) << pad("lang", 5) << pad("found", 8)
                  << pad("first", 10) << pad("median", 10) << pad("p99", 10) << "\n";
        for (const ModeRun& m : runs) {
            // As the window does when the modes change: a mode that compares another form of the
            // strings (case counting, a regular expression) has it made before it searches.
            if (doPrepare)
                apps.PrepareSearch(m.lang, m.options);
            const auto firstStart = Clock::now();
            const auto first = apps.FindFound(m.lang, m.text, m.options);
            const double firstMs = msSince(firstStart);
            std::vector<double> samples;
            for (int r = 0; r < reps; ++r) {
                const auto start = Clock::now();
                auto results = apps.FindFound(m.lang, m.text, m.options);
                samples.push_back(msSince(start));
            }
            const Summary s = summarise(samples);
            std::cout << "  " << pad(m.label, 24) << pad("\"" + m.text + "\"", 16) << pad(m.lang, 5)
                      << pad(std::to_string(first.Count()), 8) << pad(duration(firstMs), 10)
                      << pad(duration(s.median), 10) << pad(duration(s.p99), 10) << "\n";
        }
        // Export: the results of a frequent term with their translations, as TMX.
        auto found = apps.Find("en", "file");
        if (found.size() > 15000)
            found.resize(15000);
        const Resident beforeExport = resident();
        const auto exportStart = Clock::now();

        std::ostringstream tmx;
        ResultsExport::Options options;
        options.Kind = ResultsExport::Format::Tmx;
        options.SearchLang = "en";
        ResultsExport::Write(
            tmx, found,
            ResultsExport::TranslationsFrom(apps, found, ResultsExport::Format::Tmx, "en"),
            options);
        const double exportMs = msSince(exportStart);
        const Resident afterExport = resident();
        std::cout << "  export of " << found.size()
                  << " results with their translations to TMX: " << duration(exportMs) << ", "
                  << bytes(static_cast<double>(tmx.str().size())) << " written, memory "
                  << bytes(static_cast<double>(afterExport.rss - beforeExport.rss) * 1024.0)
                  << " more\n\n";
    }

    if (doLookup) {
        const auto source = apps.Find("en", "file");
        std::vector<Tuple> picked;
        for (int i = 0; i < rows && !source.empty(); ++i)
            picked.push_back(source[static_cast<std::size_t>(i) * source.size() /
                                    static_cast<std::size_t>(rows)]);
        // The first pass is what a user selecting rows meets; the second shows the same rows
        // again, with the caches of the machine warm.
        std::vector<double> firstPass;
        std::vector<double> secondPass;
        std::int64_t found = 0;
        std::uint64_t h = digest(std::vector<Tuple>{});
        // The slowest row and what it returned: a lookup costs a little per catalogue that may
        // hold the key and more per translation returned.
        double slowest = 0;
        std::size_t slowestFound = 0;
        for (const Tuple& row : picked) {
            const auto start = Clock::now();
            auto results = apps.GetTranslations(row);
            firstPass.push_back(msSince(start));
            if (firstPass.back() > slowest) {
                slowest = firstPass.back();
                slowestFound = results.size();
            }
            found += static_cast<std::int64_t>(results.size());
            h = digest(results, h);
        }
        for (const Tuple& row : picked) {
            const auto start = Clock::now();
            auto results = apps.GetTranslations(row);
            secondPass.push_back(msSince(start));
        }
        const Summary s = summarise(firstPass);
        const Summary again = summarise(secondPass);
        const bool ok = s.median < 5 && s.p99 < 5;
        std::cout << "TRANSLATIONS LOOKUP (TranslatedApps.GetTranslations for " << picked.size()
                  << " rows spread over the results for \"file\" in en; "
                  << (picked.empty() ? 0 : found / static_cast<std::int64_t>(picked.size()))
                  << " translations per row on average)\n"
                  << "  first pass: median " << duration(s.median) << ", p99 " << duration(s.p99)
                  << "; goal median and p99 < 5 ms: " << goal(ok) << "\n"
                  << "  same rows again: median " << duration(again.median) << ", p99 "
                  << duration(again.p99) << "\n"
                  << "  slowest row: " << duration(slowest) << " for " << slowestFound
                  << " translations\n"
                  << "  digest of the results of all rows " << hex(h).substr(0, 8) << "\n\n";
    }

    if (doSearch || doLookup) {
        // Whatever was prepared for the searches (folded copies, indexes) stays resident too.
        const Resident end = resident();
        const double endBytes = static_cast<double>(end.rss - before.rss) * 1024.0;
        std::cout << "MEMORY AT THE END (after the searches and lookups)\n"
                  << "  RSS now - RSS before import " << bytes(endBytes) << ", "
                  << ratio(endBytes, static_cast<double>(textBytes)) << " the text size\n\n";
    }

    // Last, so that the figures above are those of a run without it.
    if (doMemory)
        runTranslationMemory(apps, rows, goal);

    std::cout << "GOALS met: " << met << " of " << goals
              << " (import <= 3x read floor and <= 1.5x read-and-keep; search median <= 2x scan "
                 "floor and < 20 ms for every term; lookup median and p99 < 5 ms; memory <= 2x "
                 "text)\n";
    return 0;
}
