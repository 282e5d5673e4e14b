/*
 * Checks how I18n chooses a language file, reads it into a table of keys and texts, and reports
 * trouble. Each test writes small files into a temporary assets folder and then calls Device,
 * which sets the locale and drops the loaded table. Files must be in place before the first use
 * after that, because the table is read once and kept. The assets folder, device language, table
 * and log are global, so SetUp and TearDown both reset them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TempFiles.hpp"
#include "localisation/I18n.hpp"
#include "platform/Language.hpp"
#include "platform/Log.hpp"
#include "platform/LookupError.hpp"
#include "platform/Resources.hpp"

namespace mt {
namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::string>;

// A language folder of the test's own, and a device language chosen by the test.
class I18nTest : public ::testing::Test {
protected:
    test::TempFolder assets{"mindtrio-i18n"};
    fs::path previousAssets;

    void SetUp() override {
        // Saved so that TearDown can put it back. Otherwise later tests in the same program would
        // look for assets in a folder that is gone.
        previousAssets = Resources::AssetsDir();
        Resources::SetAssetsDir(assets.path);
        DeviceLanguage::ClearOverride();
        // With no value, the machine's own locale can't influence a test that sets none.
        DeviceLanguage::SetEnvironmentForTests(std::nullopt);
        I18n::ResetForTests();
        Log::Clear();
    }
    void TearDown() override {
        I18n::ResetForTests();
        DeviceLanguage::ClearOverride();
        DeviceLanguage::UseRealEnvironment();
        Resources::SetAssetsDir(previousAssets);
        Log::Clear();
    }

    void File(const std::string& code, const std::string& text) {
        test::WriteFile(assets.path / "I18n" / (code + ".txt"), text);
    }
    void Remove(const std::string& code) { fs::remove(assets.path / "I18n" / (code + ".txt")); }
    // The device language as the environment would give it, with a fresh table.
    void Device(const std::string& locale) {
        // Changing the locale alone would leave an already loaded table in place, hence the reset
        // that follows.
        DeviceLanguage::SetEnvironmentForTests(locale);
        I18n::ResetForTests();
    }
};

TEST_F(I18nTest, TheDeviceLanguagesFileFillsTheTable) {
    File("en", "calculus.lvl=Level \ngameinfopanel.highscore=Best: \n");
    // The escapes are the two UTF-8 bytes of an accented i. The second ends before the v because v
    // is not a hex digit. The space after the word is part of the text and must survive.
    File("pt", "calculus.lvl=N\xC3\xADvel \ngameinfopanel.highscore=Recorde: \n");
    // Region and encoding don't affect the choice: pt_BR.UTF-8 reads pt.txt.
    Device("pt_BR.UTF-8");
    EXPECT_EQ(I18n::Fields(),
              (Table{{"calculus.lvl", "N\xC3\xADvel "}, {"gameinfopanel.highscore", "Recorde: "}}));
    EXPECT_EQ(I18n::GetLanguage(), "pt");
    EXPECT_EQ(I18n::Get2LetterISOCodeFromSystemLanguage(), "PT");
    EXPECT_EQ(I18n::Text("calculus.lvl"), "N\xC3\xADvel ");
    EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(I18nTest, ALanguageWithoutAFileGetsEnglishSilently) {
    File("en", "calculus.lvl=Level \n");
    File("pt", "calculus.lvl=N\xC3\xADvel \n");
    // No th.txt was written, so the texts come from en.txt. That is an ordinary case and logs
    // nothing.
    Device("th_TH.UTF-8");
    EXPECT_EQ(I18n::Fields(), (Table{{"calculus.lvl", "Level "}}));
    EXPECT_EQ(I18n::GetLanguage(), "th") << "the code stays the device's";
    EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(I18nTest, CodesAndTheFilesTheyName) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // Some codes differ from the locale's own letters: he gives IW, id gives IN, nb gives NO, sr
    // gives SH and be gives BY. The three zh locales share one code. C, an empty locale and
    // languages not recognised give EN.
    const std::vector<Case> cases{
        {"af", "AF"},    {"ar", "AR"},    {"eu", "EU"},    {"be_BY", "BY"}, {"bg", "BG"},    {"ca", "CA"},
        {"zh", "ZH"},    {"zh_CN", "ZH"}, {"zh_TW", "ZH"}, {"cs", "CS"},    {"da", "DA"},    {"nl", "NL"},
        {"en_GB", "EN"}, {"et", "ET"},    {"fo", "FO"},    {"fi", "FI"},    {"fr", "FR"},    {"de", "DE"},
        {"el", "EL"},    {"he_IL", "IW"}, {"hu", "HU"},    {"is", "IS"},    {"id_ID", "IN"}, {"it", "IT"},
        {"ja", "JA"},    {"ko", "KO"},    {"lv", "LV"},    {"lt", "LT"},    {"nb_NO", "NO"}, {"pl", "PL"},
        {"pt", "PT"},    {"ro", "RO"},    {"ru", "RU"},    {"sr_RS", "SH"}, {"sk", "SK"},    {"sl", "SL"},
        {"es", "ES"},    {"sv", "SV"},    {"th", "TH"},    {"tr", "TR"},    {"uk", "UK"},    {"vi", "VI"},
        {"C", "EN"},     {"xx_XX", "EN"}, {"ga_IE", "EN"}, {"", "EN"},
    };
    File("en", "file=en");
    for (const auto& c : cases) {
        std::string lower = c.code;
        // Works because the codes are plain capitals: 'P' - 'A' + 'a' is 'p'.
        for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
        // Each file's single entry holds its own code, so the value read back shows which file was
        // used. en.txt stays throughout, which means a wrongly named file would show up as en.
        if (lower != "en") File(lower, "file=" + lower);
        Device(c.locale);
        EXPECT_EQ(I18n::Get2LetterISOCodeFromSystemLanguage(), c.code) << c.locale;
        EXPECT_EQ(I18n::GetLanguage(), lower) << c.locale;
        EXPECT_EQ(I18n::Fields().at("file"), lower) << c.locale;
        // Removed again so that only en.txt and the current case's file exist at a time.
        if (lower != "en") Remove(lower);
    }
    EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(I18nTest, NeitherFileIsAnErrorOnceAndAnEmptyTable) {
    File("pt", "calculus.lvl=N\xC3\xADvel \n");
    Device("th");
    EXPECT_TRUE(I18n::Fields().empty());
    // The second call must not try again: a failed load counts as loaded, so the log below holds
    // one entry and not two.
    EXPECT_TRUE(I18n::Fields().empty());
    EXPECT_EQ(I18n::GetLanguage(), "th");
    EXPECT_THROW(I18n::Text("calculus.lvl"), LookupError);
    // Neither th.txt nor en.txt exists, yet the single message names the device language's file.
    EXPECT_EQ(
        Log::Take(),
        (std::vector<LogEntry>{{LogLevel::Error, "File not found for I18n: Assets/Resources/I18n/th.txt"}}));

    Device("xx_XX");  // a language the game does not know looks for English only
    EXPECT_TRUE(I18n::Fields().empty());
    EXPECT_EQ(
        Log::Take(),
        (std::vector<LogEntry>{{LogLevel::Error, "File not found for I18n: Assets/Resources/I18n/en.txt"}}));
}

TEST_F(I18nTest, LineFormat) {
    // Twenty lines, of which five give no entry: the two that start with #, the one without an
    // equals sign, and the two blank ones. A # after a space is not a comment, so that line
    // becomes a key with a leading space.
    File("en",
         "# menu.title=Menu\n"
         " # menu.title=Menu\n"
         "a=b=c\n"
         "=x\n"
         "key=\n"
         "key = value\n"
         "two=first\\nsecond\n"
         "three=a\\nb\\nc\\n\n"
         "kept=tab\\t and \\N and \\\\n\n"
         "crlf=one\r\n"
         "lone=a\rb\n"
         "no equals sign here\n"
         "\n"
         "\r\n"
         "#comment=with CRLF\r\n"
         "Calculus.lvl=Upper\n"
         "calculus.lvl=lower\n"
         "spaces=  around  \n"
         "utf8=\xE6\x97\xA5\xE6\x9C\xAC\n"
         "crlast=x\r");
    Device("en_US");
    // The first equals sign splits the line and nothing is trimmed, so "key" and "key " are
    // separate entries. Backslash n becomes a line break, while other escapes stay as written. A
    // doubled backslash is not special: in \\n the first stays and the second joins the n, leaving
    // a backslash and a line break. A carriage return is dropped only right before a newline, so
    // the last line, which has none, keeps its own.
    const Table expected{
        {" # menu.title", "Menu"},
        {"a", "b=c"},
        {"", "x"},
        {"key", ""},
        {"key ", " value"},
        {"two", "first\nsecond"},
        {"three", "a\nb\nc\n"},
        {"kept", "tab\\t and \\N and \\\n"},
        {"crlf", "one"},
        {"lone", "a\rb"},
        {"Calculus.lvl", "Upper"},
        {"calculus.lvl", "lower"},
        {"spaces", "  around  "},
        {"utf8", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"crlast", "x\r"},
    };
    EXPECT_EQ(I18n::Fields(), expected);
    // Lines that give no entry are skipped without a warning.
    EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(I18nTest, WindowsAndUnixLineEndsGiveTheSameTable) {
    const std::vector<std::string> lines{"# header", "menu.play=Play", "menu.title=Mind Trio", "", "x=1\\n2"};
    std::string unix, windows;
    for (const auto& line : lines) {
        unix += line + "\n";
        windows += line + "\r\n";
    }
    File("en", unix);
    File("es", windows);
    Device("en");
    // A copy, since the next Device call resets the table it came from.
    const Table fromUnix = I18n::Fields();
    Device("es");
    EXPECT_EQ(I18n::Fields(), fromUnix);
    // Five lines less the header and the empty one leave three. This also rules out two empty
    // tables passing as equal.
    EXPECT_EQ(fromUnix.size(), 3u);
}

TEST_F(I18nTest, ARepeatedKeyKeepsItsFirstText) {
    File("en", "menu.play=Play\nmenu.play=Replaced\n");
    Device("en");
    EXPECT_EQ(I18n::Fields(), (Table{{"menu.play", "Play"}}));
    // The first text wins, and the repeat is reported with its key.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "menu.play"));
}

TEST_F(I18nTest, AMissingKeyRaisesALookupErrorNamingIt) {
    File("en", "calculus.lvl=Level \n");
    Device("en");
    try {
        // Differs from the stored key only in its capital C, so this also shows that lookup is
        // case-sensitive.
        I18n::Text("Calculus.lvl");
        FAIL() << "no error";
    } catch (const LookupError& error) {
        EXPECT_STREQ(error.what(), "Missing text key \"Calculus.lvl\"");
    }
    // A failed lookup leaves the table usable.
    EXPECT_EQ(I18n::Text("calculus.lvl"), "Level ");
}

TEST_F(I18nTest, TheTableIsLoadedOnceAtFirstUse) {
    File("en", "menu.play=Play\n");
    File("pt", "menu.play=Jogar\n");
    Device("pt");
    // This call loads the table; all the changes below come after it.
    EXPECT_EQ(I18n::Text("menu.play"), "Jogar");

    // Neither a new file nor a new device language reaches a loaded table.
    File("pt", "menu.play=Changed\n");
    // Sets the locale directly and not through Device, which would reset the table and hide what
    // is tested here.
    DeviceLanguage::SetEnvironmentForTests("en");
    Remove("en");
    EXPECT_EQ(I18n::Fields(), (Table{{"menu.play", "Jogar"}}));
    // Code and texts can therefore disagree until a reset: the code is en while the table still
    // holds Portuguese.
    EXPECT_EQ(I18n::GetLanguage(), "en") << "the code is asked afresh";
    EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(I18nTest, AskingForTheLanguageIsAFirstUseToo) {
    File("en", "menu.play=Play\n");
    File("pt", "menu.play=Jogar\n");
    Device("pt");
    // Asking for the code already loads the table, so the texts are still there after both files
    // are removed.
    EXPECT_EQ(I18n::GetLanguage(), "pt");
    Remove("pt");
    Remove("en");
    EXPECT_EQ(I18n::Fields(), (Table{{"menu.play", "Jogar"}}));

    I18n::ResetForTests();
    EXPECT_TRUE(I18n::Fields().empty()) << "after a reset the next use loads again";
}

}  // namespace
}  // namespace mt
