/*
 * Pins how folder names and typed language codes are brought to one spelling, which strings count
 * as codes, and how a list of codes becomes a filter. Normalise and IsCode are checked directly
 * against tables. TargetSet is checked through the keys of the set it returns, which must have the
 * normalised spelling whatever form was typed.
 */
#include "catalogue/language/LanguageCodes.h"

#include <gtest/gtest.h>

#include "catalogue/views/LanguageSettings.h"

namespace verbarium {
namespace {

TEST(LanguageCodesTest, FolderNamesAndTypedCodesMeetInOneForm) {
    struct Case {
        const char* name;
        // The expected form drops a codeset and turns a script modifier into a script subtag ahead
        // of the region: "sr_RS.UTF-8@latin" gives "sr_Latn_RS". Modifiers that name no script,
        // such as "@valencia", stay.
        const char* code;
    } const cases[] = {
        {"de", "de"},
        {"pt-BR", "pt_BR"},
        {"pt_BR", "pt_BR"},
        {"zh-Hans", "zh_Hans"},
        {"zh-Hant-TW", "zh_Hant_TW"},
        {"ja.eucJP", "ja"},
        {"de_DE.UTF-8", "de_DE"},
        {"sr@latin", "sr_Latn"},
        {"sr_RS@latin", "sr_Latn_RS"},
        {"uz@cyrillic", "uz_Cyrl"},
        {"sr@Latn", "sr_Latn"},
        {"sr@LATN", "sr_Latn"},
        {"sr_RS@Latn", "sr_Latn_RS"},
        {"sr@cyrillic", "sr_Cyrl"},
        {"sr@Cyrl", "sr_Cyrl"},
        {"be_BY@latin", "be_Latn_BY"},
        {"sd_IN@devanagari", "sd_Deva_IN"},
        {"sr_RS.UTF-8@latin", "sr_Latn_RS"},
        {"ca@valencia", "ca@valencia"},
        {"ca_ES@valencia", "ca_ES@valencia"},
        {"en@quot", "en@quot"},
        {"sr@ijekavian", "sr@ijekavian"},
        {"sr@", "sr"},
        {"German", "de"},
        {"JAPANESE", "ja"},
        {"Deutsch", "Deutsch"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageCodes::Normalise(c.name), c.code) << c.name;
    // With false as second argument an English language name is kept instead of becoming "de".
    EXPECT_EQ(LanguageCodes::Normalise("German", false), "German");
}

// Every way real folders and people write a language passes; anything that could carry a path,
// markup or a terminal command into a filter, an output column or an XML attribute does not.
TEST(LanguageCodesTest, OnlyLanguageCodesAreCodes) {
    for (const char* code : {"en", "pt-BR", "pt_BR", "zh-Hans", "zh_Hans", "zh-Hant-TW", "sr@latin",
                             "sr_Latn", "ca@valencia", "es-419", "German", "Base", "de_DE.UTF-8",
                             "ja.eucJP", "en@quot", "x-test", "Dutch"}) {
        EXPECT_TRUE(LanguageCodes::IsCode(code)) << code;
    }
    // Strings rather than char pointers, because "de\0" must keep its NUL: read as a pointer it
    // would end at "de" and pass.
    for (const std::string& code :
         std::vector<std::string>{"", "../../etc", "..", "fr\n", "\nfr", "fr de", "fr/de", "de\\",
                                  "1de", "-de", "*", "fr<x>", "de\"", "de\x1B[2J", "d\xC3\xA9",
                                  std::string("de\0", 3), std::string(65, 'a')}) {
        EXPECT_FALSE(LanguageCodes::IsCode(code)) << code;
    }
}

TEST(LanguageCodesTest, TargetSetTakesEveryFormAndStarLiftsTheFilter) {
    const auto set = LanguageSettings::TargetSet({"pt-PT", "es-419", "DE"});
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->HasKey("pt_PT"));
    EXPECT_TRUE(set->HasKey("es_419"));
    EXPECT_TRUE(set->HasKey("de"));
    // A region does not bring in its bare language.
    EXPECT_FALSE(set->HasKey("pt"));
    // One star outweighs the codes beside it.
    EXPECT_EQ(LanguageSettings::TargetSet({"de", "*"}), nullptr);
}

}  // namespace
}  // namespace verbarium
