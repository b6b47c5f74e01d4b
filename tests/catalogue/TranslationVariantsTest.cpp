/*
 * Checks GroupTranslations, which gathers the rows of one string into a line for each language and
 * wording. Rows from row() go in with the search language, and lines() flattens the returned
 * groups to text, so that one vector comparison covers order, counts, wordings and applications
 * together.
 */
#include "catalogue/views/TranslationVariants.h"

#include <gtest/gtest.h>

namespace verbarium {
namespace {

// Everything but language, wording and application is fixed, so only these three can tell rows
// apart.
Tuple row(const char* lang, const char* value, const char* app) {
    return Tuple::Of(lang, "Localizable", "Quit", value, app, "");
}

std::vector<std::string> lines(const std::vector<TranslationVariant>& groups) {
    std::vector<std::string> out;
    for (const auto& g : groups) {
        std::string apps;
        for (const auto& a : g.Apps)
            apps += (apps.empty() ? "" : ", ") + a;
        out.push_back(g.Lang + " " + std::to_string(g.Apps.size()) + " " + g.Value + " [" + apps +
                      "]");
    }
    return out;
}

// Search language first, then ascending codes; most used wording first, ties in the order met;
// wordings differing in letter case stay apart; an application counts once per wording.
TEST(TranslationVariantsTest, OneLinePerWordingWithItsApplications) {
    // D brings Beenden under both DE and de; the codes fall into one group and D counts once,
    // giving 3 together with A and C.
    const std::vector<Tuple> rows{
        row("fr", "Quitter", "A"), row("de", "Beenden", "A"), row("de", "Ende", "B"),
        row("de", "Beenden", "C"), row("en", "Quit", "A"),    row("en", "Quit", "B"),
        row("en", "quit", "C"),    row("DE", "Beenden", "D"), row("de", "Beenden", "D"),
        row("fr", "Quitter", "B"), row("en", "Quit", "C"),
    };
    EXPECT_EQ(lines(GroupTranslations(rows, "en")), (std::vector<std::string>{
                                                        "en 3 Quit [A, B, C]",
                                                        "en 1 quit [C]",
                                                        "de 3 Beenden [A, C, D]",
                                                        "de 1 Ende [B]",
                                                        "fr 2 Quitter [A, B]",
                                                    }));
    EXPECT_TRUE(GroupTranslations({}, "en").empty());
}

}  // namespace
}  // namespace verbarium
