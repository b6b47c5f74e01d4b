/*
 * Finds source wordings that a snapshot's applications translate in more than one way into one
 * language. Make pairs the entries of source and target tables by key, groups them by the
 * SourceWording form of both texts, then drops what is consistent or involves too few applications
 * and ranks the rest. While counting, applications are plain numbers that index a list of names;
 * they become names when the items are built.
 */
#include "catalogue/views/ConsistencyReport.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/search/SourceWording.h"
#include "catalogue/views/LanguageTables.h"
#include "catalogue/views/TranslationMemory.h"
#include "platform/Text.h"

namespace verbarium::ConsistencyReport {

namespace {

// One exact text of a translation and how many strings use it. Texts that differ but give the same
// SourceWording form are spellings of one way, not rival translations.
struct Spelling {
    std::string Text;
    std::size_t Strings = 0;
};

// One way of translating a wording, as the strings are met.
struct WayMet {
    std::string Wording;
    std::vector<Spelling> Spellings;
    // Application numbers, in import order, each once (the strings of one application are met
    // together).
    std::vector<std::uint32_t> Apps;
    // The sum of the spellings' counts, since count raises both together.
    std::size_t Strings = 0;
};

struct WordingMet {
    std::vector<WayMet> Ways;
};

// Comparing with the last number alone is enough because numbers arrive in ascending order; out of
// order, an application could be listed twice.
void addApp(std::vector<std::uint32_t>& apps, std::uint32_t app) {
    if (apps.empty() || apps.back() != app)
        apps.push_back(app);
}

// Files one string under its way of translating and, within that, under its exact spelling. A way
// therefore has at least one spelling once this returns, which itemOf relies on when it takes the
// front one.
void count(WordingMet& met, std::string way, std::string_view spelling, std::uint32_t app) {
    auto it = std::find_if(met.Ways.begin(), met.Ways.end(),
                           [&](const WayMet& w) { return w.Wording == way; });
    if (it == met.Ways.end()) {
        met.Ways.push_back({std::move(way), {}, {}, 0});
        // push_back may have moved the elements, so the iterator is taken anew.
        it = met.Ways.end() - 1;
    }
    ++it->Strings;
    addApp(it->Apps, app);
    auto s = std::find_if(it->Spellings.begin(), it->Spellings.end(),
                          [&](const Spelling& sp) { return sp.Text == spelling; });
    if (s == it->Spellings.end())
        it->Spellings.push_back({std::string(spelling), 1});
    else
        ++s->Strings;
}

// Sorting the numbers puts the names in import order and lets unique drop an application that used
// several ways.
std::vector<std::string> namesOf(std::vector<std::uint32_t> apps,
                                 const std::vector<std::string>& names) {
    std::sort(apps.begin(), apps.end());
    apps.erase(std::unique(apps.begin(), apps.end()), apps.end());
    std::vector<std::string> out;
    out.reserve(apps.size());
    for (const std::uint32_t a : apps)
        out.push_back(names[a]);
    return out;
}

Item itemOf(const std::string& wording, const WordingMet& met,
            const std::vector<std::string>& names) {
    Item item;
    item.Wording = wording;
    std::vector<std::uint32_t> all;
    for (const WayMet& way : met.Ways) {
        all.insert(all.end(), way.Apps.begin(), way.Apps.end());
        Variant v;
        // The most used spelling; the first met of equals.
        const Spelling* best = &way.Spellings.front();
        for (const Spelling& s : way.Spellings) {
            if (s.Strings > best->Strings)
                best = &s;
        }
        v.Translation = best->Text;
        v.Apps = namesOf(way.Apps, names);
        v.Strings = way.Strings;
        item.Variants.push_back(std::move(v));
    }
    item.Apps = namesOf(std::move(all), names);
    // Widest use first, by applications and then by strings; full ties keep the order in which the
    // ways were met.
    std::stable_sort(item.Variants.begin(), item.Variants.end(),
                     [](const Variant& a, const Variant& b) {
                         if (a.Apps.size() != b.Apps.size())
                             return a.Apps.size() > b.Apps.size();
                         return a.Strings > b.Strings;
                     });
    return item;
}

// The number of distinct applications among the ways' (each way's list ascending).
std::size_t involvedApps(const WordingMet& met) {
    // Two ways with one application each need no merged list to be counted.
    if (met.Ways.size() == 2 && met.Ways[0].Apps.size() == 1 && met.Ways[1].Apps.size() == 1)
        return met.Ways[0].Apps[0] == met.Ways[1].Apps[0] ? 1 : 2;
    std::vector<std::uint32_t> all;
    for (const WayMet& way : met.Ways)
        all.insert(all.end(), way.Apps.begin(), way.Apps.end());
    std::sort(all.begin(), all.end());
    return static_cast<std::size_t>(std::unique(all.begin(), all.end()) - all.begin());
}

}  // namespace

// The applications using the most widespread variant, out of all involved. One that uses two
// variants counts for both: with variants in applications {0, 1} and {1, 2} the answer is {2, 3}.
std::pair<std::size_t, std::size_t> MajorityShare(const Item& item) {
    std::size_t most = 0;
    for (const Variant& v : item.Variants)
        most = std::max(most, v.Apps.size());
    return {most, item.Apps.size()};
}

// Returns nothing when the language is empty or is the search language itself. When stop is
// raised, the items come from the tables counted until then, so a caller that stops gets a partial
// report.
std::vector<Item> Make(const CatalogueSnapshot& snapshot, const Query& query,
                       const std::atomic<bool>* stop) {
    const std::string searchCode = LanguageCodes::Normalise(query.SearchCode);
    const std::string lang = LanguageCodes::Normalise(query.Lang);
    std::vector<Item> items;
    if (lang.empty() || Text::Equals(lang, searchCode))
        return items;

    std::unordered_map<std::string, std::uint32_t> numbers;
    std::vector<WordingMet> wordings;
    std::vector<std::string> wordingTexts;
    std::vector<std::string> appNames;
    const OrderedDictionary& apps = *snapshot.Held().apps;
    std::string lastApp;
    const AppTranslations* app = nullptr;
    const Dictionary* targets = nullptr;
    bool shown = false;
    for (const SearchIndex::Source& source : snapshot.SearchSources(searchCode)) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        const std::string name = source.app.StringValue();
        // Lookups are done once for a run of sources with the same name. The test for an empty
        // list lets the first source in even if its name is empty, like the initial lastApp.
        if (appNames.empty() || name != lastApp) {
            lastApp = name;
            const Value* found = apps.Find(source.app);
            app = found ? found->PeekObject<AppTranslations>() : nullptr;
            targets = app ? LanguageTables::Of(*app, lang) : nullptr;
            shown = query.Apps.Shows(name);
            // Hidden applications get a number too, so that the last index is the current
            // application's.
            appNames.push_back(name);
        }
        if (!shown || !targets || !source.table || !source.table->perKey)
            continue;
        const Translations* target = LanguageTables::Named(targets, source.context.StringValue());
        if (!target || !target->perKey)
            continue;
        target->PrepareKeySearch();
        const TextTable& from = *source.table->perKey;
        const TextTable& to = *target->perKey;
        const auto appNumber = static_cast<std::uint32_t>(appNames.size() - 1);
        for (std::size_t e = 0; e < from.Count(); ++e) {
            const std::string_view key = from.KeyAt(e);
            // A key the target lacks, or a blank translation, is no way of translating and must
            // not count as a disagreement.
            const auto at = target->KeyMatch(key);
            if (!at)
                continue;
            const std::string_view translation = to.ValueAt(*at);
            if (TranslationMemory::Blank(translation))
                continue;
            std::string wording =
                SourceWording::Of(TranslationMemory::SourceText(from.ValueAt(e), key));
            if (wording.empty())
                continue;
            // The number given to a new wording is its index in both wordings and wordingTexts, so
            // the two must grow together. The text is then read from the map, since wording has
            // been moved into it.
            const auto [it, added] = numbers.try_emplace(
                std::move(wording), static_cast<std::uint32_t>(wordings.size()));
            if (added) {
                wordings.emplace_back();
                wordingTexts.push_back(it->first);
            }
            count(wordings[it->second], SourceWording::Of(translation), translation, appNumber);
        }
    }

    // A minimum of 0 is taken as 1, which also admits a wording that a single application
    // translates in two ways.
    const std::size_t minApps = std::max<std::size_t>(1, query.MinApps);
    for (std::size_t w = 0; w < wordings.size(); ++w) {
        const WordingMet& met = wordings[w];
        if (met.Ways.size() < 2)
            continue;
        if (involvedApps(met) < minApps)
            continue;
        items.push_back(itemOf(wordingTexts[w], met, appNames));
    }

    std::vector<std::string> folded;
    folded.reserve(items.size());
    // Positions are sorted instead of the items, so that folded, computed once per item, keeps
    // matching them during the sort.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        folded.push_back(Text::Fold(items[i].Wording));
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Item& x = items[a];
        const Item& y = items[b];
        if (x.Apps.size() != y.Apps.size())
            return x.Apps.size() > y.Apps.size();
        const auto [xm, xn] = MajorityShare(x);
        const auto [ym, yn] = MajorityShare(y);
        // Compares the shares xm/xn and ym/yn without dividing; the lower majority, the stronger
        // disagreement, comes first. With 2 of 4 against 3 of 4, 8 < 12 puts the first item ahead.
        if (xm * yn != ym * xn)
            return xm * yn < ym * xn;
        if (folded[a] != folded[b])
            return folded[a] < folded[b];
        // Wordings are distinct map keys, so this settles the remaining ties and the order does
        // not depend on the sort.
        return x.Wording < y.Wording;
    });
    std::vector<Item> ranked;
    ranked.reserve(items.size());
    // Each position occurs once in order, so no item is moved from twice.
    for (const std::size_t i : order)
        ranked.push_back(std::move(items[i]));
    return ranked;
}

// Keeps the order of items and variants, and leaves out the string counts.
GlossaryExport::SplitReport AsSplitReport(const std::vector<Item>& items,
                                          const std::string& searchCode, const std::string& lang) {
    GlossaryExport::SplitReport report;
    report.SourceLang = searchCode;
    report.TargetLang = lang;
    for (const Item& item : items) {
        GlossaryExport::SplitReport::Wording& w = report.Wordings.emplace_back();
        w.Source = item.Wording;
        w.SourceApps = item.Apps;
        for (const Variant& v : item.Variants)
            w.Translations.push_back({v.Translation, v.Apps});
    }
    return report;
}

}  // namespace verbarium::ConsistencyReport
