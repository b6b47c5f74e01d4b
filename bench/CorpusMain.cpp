// Writes a synthetic corpus of application bundles for the catalogue benchmark.
//
// Usage: verbarium-corpus SIZE FOLDER [--seed N]
//   SIZE    small (1 application), medium (20), large (200), huge (2,000), or a number of
//   applications; or
//           "locale": a locale tree of gettext catalogues shaped like /usr/share/locale
//   FOLDER  where to write; must be missing or empty. Keep it outside the repository.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "CorpusWriter.h"

int main(int argc, char** argv) {
    std::string size;
    std::string folder;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: verbarium-corpus SIZE FOLDER [--seed N]\n"
                         "  SIZE: small (1 application), medium (20), large (200), huge (2000) or "
                         "a number;\n"
                         "  locale: a locale tree (<lang>/LC_MESSAGES/<domain>.mo)\n";
            return 0;
        } else if (size.empty()) {
            size = arg;
        } else if (folder.empty()) {
            folder = arg;
        } else {
            std::cerr << "verbarium-corpus: unexpected argument \"" << arg << "\"\n";
            return 2;
        }
    }
    if (size.empty() || folder.empty()) {
        std::cerr << "usage: verbarium-corpus SIZE FOLDER [--seed N]\n";
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const auto totals = size == "locale" ? verbarium::bench::WriteLocaleTree(folder, seed)
                                             : verbarium::bench::WriteCorpus(folder, size, seed);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "wrote " << totals.apps
                  << (size == "locale" ? " domains, " : " applications, ") << totals.files
                  << " files, " << totals.bytes << " bytes, " << totals.strings << " strings to "
                  << folder << " in " << seconds << " s\n";
    } catch (const std::exception& e) {
        std::cerr << "verbarium-corpus: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
