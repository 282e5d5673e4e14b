/*
 * Checks how a locale name, the environment variables and a two-letter override become a
 * SystemLanguage. The override wins over the environment, and the environment is either the real
 * variables or a single string put in by a test. Both settings are static and outlive a test, so
 * the fixture resets them before and after each one. Results are read through Get, except in the
 * locale table, which calls FromLocale directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFiles.hpp"
#include "platform/Language.hpp"

namespace mt {
namespace {

using L = SystemLanguage;

// Starts each test with no override, the real environment in use and the four locale variables
// unset, so the language of the machine running the tests can't leak into the results.
class LanguageTest : public ::testing::Test {
protected:
    test::ScopedEnv env;
    void SetUp() override {
        DeviceLanguage::ClearOverride();
        DeviceLanguage::UseRealEnvironment();
        // Passing nullptr unsets the variable, which is not the same input as an empty string.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.Set(name, nullptr);
    }
    void TearDown() override {
        DeviceLanguage::ClearOverride();
        DeviceLanguage::UseRealEnvironment();
    }
};

// Calls the parser directly, so neither the override nor the environment plays a part.
TEST_F(LanguageTest, LocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // The language code decides, in any letter case, and what follows it matters just for Chinese:
    // zh_TW and zh_Hant_TW give Traditional, zh_CN and zh_Hans Simplified, while zh_MO stays plain
    // Chinese. In a colon-separated list the first entry counts, so pt_BR:en_US:en is Portuguese.
    // Codes must match whole: "eng" and "e" are Unknown, not English.
    const std::vector<Case> cases{// every language by its code
                                  {"af", L::Afrikaans},
                                  {"ar", L::Arabic},
                                  {"eu", L::Basque},
                                  {"be", L::Belarusian},
                                  {"bg", L::Bulgarian},
                                  {"ca", L::Catalan},
                                  {"cs", L::Czech},
                                  {"da", L::Danish},
                                  {"nl", L::Dutch},
                                  {"en", L::English},
                                  {"et", L::Estonian},
                                  {"fo", L::Faroese},
                                  {"fi", L::Finnish},
                                  {"fr", L::French},
                                  {"de", L::German},
                                  {"el", L::Greek},
                                  {"hu", L::Hungarian},
                                  {"is", L::Icelandic},
                                  {"it", L::Italian},
                                  {"ja", L::Japanese},
                                  {"ko", L::Korean},
                                  {"lv", L::Latvian},
                                  {"lt", L::Lithuanian},
                                  {"pl", L::Polish},
                                  {"pt", L::Portuguese},
                                  {"ro", L::Romanian},
                                  {"ru", L::Russian},
                                  {"sk", L::Slovak},
                                  {"sl", L::Slovenian},
                                  {"es", L::Spanish},
                                  {"sv", L::Swedish},
                                  {"th", L::Thai},
                                  {"tr", L::Turkish},
                                  {"uk", L::Ukrainian},
                                  {"vi", L::Vietnamese},
                                  // languages with more than one code
                                  {"he_IL", L::Hebrew},
                                  {"iw", L::Hebrew},
                                  {"id_ID", L::Indonesian},
                                  {"in", L::Indonesian},
                                  {"nb_NO", L::Norwegian},
                                  {"nn_NO", L::Norwegian},
                                  {"no", L::Norwegian},
                                  {"sr_RS", L::SerboCroatian},
                                  {"sr@latin", L::SerboCroatian},
                                  {"hr_HR", L::SerboCroatian},
                                  {"bs_BA", L::SerboCroatian},
                                  {"sh", L::SerboCroatian},
                                  // Chinese
                                  {"zh", L::Chinese},
                                  {"zh_CN", L::ChineseSimplified},
                                  {"zh_SG.UTF-8", L::ChineseSimplified},
                                  {"zh_Hans", L::ChineseSimplified},
                                  {"zh-Hans-CN", L::ChineseSimplified},
                                  {"zh_TW", L::ChineseTraditional},
                                  {"zh_HK.Big5", L::ChineseTraditional},
                                  {"zh_Hant_TW", L::ChineseTraditional},
                                  {"zh-hant", L::ChineseTraditional},
                                  {"zh_MO", L::Chinese},
                                  {"zh.UTF-8", L::Chinese},
                                  // the parts around the code, and its case
                                  {"pt_BR.UTF-8", L::Portuguese},
                                  {"PT_br", L::Portuguese},
                                  {"de-AT", L::German},
                                  {"fr.UTF-8", L::French},
                                  {"ca_ES@valencia", L::Catalan},
                                  {"EN_us.utf8", L::English},
                                  {"pt_BR:en_US:en", L::Portuguese},
                                  // nothing the game knows
                                  {"", L::Unknown},
                                  {"C", L::Unknown},
                                  {"C.UTF-8", L::Unknown},
                                  {"POSIX", L::Unknown},
                                  {"xx_XX", L::Unknown},
                                  {"eng", L::Unknown},
                                  {"english", L::Unknown},
                                  {"ga_IE", L::Unknown},
                                  {"by", L::Unknown},
                                  {"_BR", L::Unknown},
                                  {"e", L::Unknown},
                                  {":", L::Unknown}};
    // The failing locale is printed in quotes so that the empty string stays visible.
    for (const auto& c : cases)
        EXPECT_EQ(DeviceLanguage::FromLocale(c.locale), c.language) << '"' << c.locale << '"';
}

// Variables are tried in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and the first one that is
// set and not empty decides alone.
TEST_F(LanguageTest, TheFirstSetVariableOfTheEnvironmentCounts) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        SystemLanguage expected;
    };
    // The third row skips two empty strings and lands on es_ES. The fifth stops at LC_ALL=C and
    // gives Unknown: an unrecognised value does not fall through to the pt_PT in LANG.
    const std::vector<Case> cases{
        {"it_IT:fr", "de_DE", "es_ES", "pt_PT", L::Italian},
        {nullptr, "de_DE", "es_ES", "pt_PT", L::German},
        {"", "", "es_ES", "pt_PT", L::Spanish},
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", L::Portuguese},
        {nullptr, "C", nullptr, "pt_PT", L::Unknown},
        {nullptr, nullptr, nullptr, nullptr, L::Unknown},
    };
    for (const auto& c : cases) {
        // All four are set again for each row, nullptr included, so nothing carries over from the
        // row before.
        env.Set("LANGUAGE", c.language);
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(DeviceLanguage::Get(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST_F(LanguageTest, TestsCanReplaceTheEnvironment) {
    // A real value that differs from the replacement shows which source was read.
    env.Set("LANG", "de_DE.UTF-8");
    DeviceLanguage::SetEnvironmentForTests("ja_JP");
    EXPECT_EQ(DeviceLanguage::Get(), L::Japanese);
    // nullopt stands for an environment with no locale at all; it does not switch back to the real
    // one, which would give German here.
    DeviceLanguage::SetEnvironmentForTests(std::nullopt);
    EXPECT_EQ(DeviceLanguage::Get(), L::Unknown);
    DeviceLanguage::UseRealEnvironment();
    EXPECT_EQ(DeviceLanguage::Get(), L::German);
}

// An override is accepted by its shape, two ASCII letters in either case, and not by whether a
// language is known for it.
TEST_F(LanguageTest, TheOverrideTakesTwoLettersAndBeatsTheEnvironment) {
    env.Set("LANG", "de_DE.UTF-8");
    struct Case {
        const char* code;
        SystemLanguage expected;
    };
    // "by" gives Belarusian here although FromLocale answers Unknown for it, so the override has a
    // mapping of its own. "xx" is accepted too and yields Unknown, hiding the German of the
    // environment.
    for (Case c :
         {Case{"pt", L::Portuguese}, Case{"PT", L::Portuguese}, Case{"by", L::Belarusian},
          Case{"be", L::Belarusian}, Case{"iw", L::Hebrew}, Case{"he", L::Hebrew}, Case{"in", L::Indonesian},
          Case{"sh", L::SerboCroatian}, Case{"zh", L::Chinese}, Case{"xx", L::Unknown}}) {
        EXPECT_TRUE(DeviceLanguage::SetOverride(c.code)) << c.code;
        EXPECT_EQ(DeviceLanguage::Get(), c.expected) << c.code;
    }

    // French differs from the German in LANG, so a refused code that wiped the override would show
    // up as German below.
    ASSERT_TRUE(DeviceLanguage::SetOverride("fr"));
    // The refused codes cover wrong lengths as well as strings of two bytes that are not both
    // ASCII letters, such as "p1", "f " and the two bytes of one UTF-8 character.
    for (const char* refused : {"", "f", "fra", "pt_BR", "p1", "..", "f ", "\xC3\xA9", "C"}) {
        EXPECT_FALSE(DeviceLanguage::SetOverride(refused)) << '"' << refused << '"';
        EXPECT_EQ(DeviceLanguage::Get(), L::French) << "a refused code leaves the override as it was";
    }
    // With the override gone, LANG decides again.
    DeviceLanguage::ClearOverride();
    EXPECT_EQ(DeviceLanguage::Get(), L::German);
}

}  // namespace
}  // namespace mt
