#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/views/AppFilter.h"

namespace verbarium {

class CatalogueSnapshot;

// What each application leaves in the source language in one target language.
//
// A string of the search language (an entry of its tables; its source text is its value, or its
// key where that is blank) is left untranslated in the target language when its catalogue
//  - translates it with its source text unchanged: the same wording (SourceWording), so a
//    translation differing only in its mnemonic, ellipsis, quotes or spacing ("_Save" for
//    "Save…") is unchanged too, while one differing in letter case ("OK" for "Ok") is not; or
//  - lacks it (no entry of that key in the target language's table of that name, or a blank one)
//    while another language of the catalogue that takes part (not the search language, not the
//    target) has it, so it was meant to be translated.
// A source text without letters ("%d", "…", "1.0", "%1$@ – %2$@") is the same in every language
// and never counts as unchanged; letters in printf-style placeholders ("%s", "%ld") do not count.
//
// A catalogue without any table of the target language (or of a region or script of it) is not
// looked into: it is listed in WithoutLanguage instead.
namespace UntranslatedReport {

enum class Kind { Unchanged, Missing };

struct Entry {
    Kind What = Kind::Unchanged;
    // The context and key as a result row shows them (Translations::Shown).
    std::string Context;
    std::string Key;
    // The source text.
    std::string Source;
    // The translation (unchanged: as it is written; missing: empty).
    std::string Value;
};

struct App {
    std::string Name;
    // The strings of the search language the catalogue has (blank ones left out).
    std::size_t Strings = 0;
    std::size_t Unchanged = 0;
    std::size_t Missing = 0;
    // In the order of the catalogue's tables and entries.
    std::vector<Entry> Entries;
};

struct Report {
    // The applications leaving something untranslated, in import order.
    std::vector<App> Apps;
    // The applications with strings of the search language but no table of the target language.
    std::vector<std::string> WithoutLanguage;
    // Whether it was stopped before it was done.
    bool Stopped = false;
};

struct Query {
    std::string SearchCode = "en";
    std::string Lang;
    AppFilter Apps;
};

Report Make(const CatalogueSnapshot& snapshot, const Query& query,
            const std::atomic<bool>* stop = nullptr);

// Whether text has a letter outside printf-style placeholders.
bool HasLetters(std::string_view text);

const char* KindName(Kind kind);

}  // namespace UntranslatedReport
}  // namespace verbarium
