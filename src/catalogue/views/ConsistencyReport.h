#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/views/AppFilter.h"
#include "catalogue/views/GlossaryExport.h"

namespace verbarium {

class CatalogueSnapshot;

// Where the applications disagree: for one target language, every wording of the search language
// (SourceWording: "Save", "_Save" and "Save…" are one) that the catalogues translate in more than
// one way, each way with the applications using it.
//
// A string takes part when its catalogue has a translation of it in the target language: the entry
// of the same key in the target language's table of the same name (a region or script of the
// language where the catalogue has no table of the language itself). Its source text is its value
// in the search language, or its key where that is blank (TranslationMemory::SourceText).
// Translations are told apart by their wording too, so "&Sichern", "_Sichern" and "Sichern…" are
// one way of saying it; a way is shown in the spelling most of its strings use (the first met of
// equals). Letter case counts: "Speichern" and "speichern" are two ways. A blank translation
// says nothing and takes no part.
//
// Ranking: the wordings involving most applications first; of equals, the most split first (the
// smaller the share of the applications that use the most common way); then by wording, letter
// case ignored, then byte for byte. Within a wording, the ways used by most applications first,
// then by most strings, then in the order met. An application using two ways of one wording (under
// two keys) counts once among the applications involved and is listed with each way.
namespace ConsistencyReport {

struct Variant {
    // The way of saying it, in its most used spelling.
    std::string Translation;
    // The applications using it (catalogue names), each once, in import order.
    std::vector<std::string> Apps;
    // The strings using it, over all its applications.
    std::size_t Strings = 0;
};

struct Item {
    // The wording of the source text (SourceWording::Of).
    std::string Wording;
    // The applications translating it, each once, in import order.
    std::vector<std::string> Apps;
    // Two or more.
    std::vector<Variant> Variants;
};

struct Query {
    // The language of the source texts.
    std::string SearchCode = "en";
    // The target language.
    std::string Lang;
    // Only the applications it shows take part (AppFilter::Shows).
    AppFilter Apps;
    // Only the wordings translated by at least this many applications.
    std::size_t MinApps = 2;
};

// The report over snapshot, ranked as said above. When *stop (if given) turns true, the work ends
// early and what was found until then is returned, ranked.
std::vector<Item> Make(const CatalogueSnapshot& snapshot, const Query& query,
                       const std::atomic<bool>* stop = nullptr);

// The report as a glossary's input (GlossaryExport::FromReport): one wording per item, its ways
// as the target language's terms.
GlossaryExport::SplitReport AsSplitReport(const std::vector<Item>& items,
                                          const std::string& searchCode, const std::string& lang);

// The share of the item's applications that use its most common way, as a fraction
// (numerator, denominator).
std::pair<std::size_t, std::size_t> MajorityShare(const Item& item);

}  // namespace ConsistencyReport
}  // namespace verbarium
