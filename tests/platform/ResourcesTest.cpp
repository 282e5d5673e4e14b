/*
 * Pins how asset names become files and pictures, and how the assets folder is found. Texts are
 * read from temporary trees written by each test, while pictures come from a registry in memory.
 * The assets folder, the registry and the log are shared by the whole process, so the tests put
 * back or clear what they change. The LocateTest cases build fake install trees and check which
 * candidate folder wins.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFiles.hpp"
#include "platform/Log.hpp"
#include "platform/Pictures.hpp"
#include "platform/Resources.hpp"

namespace mt {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteFile;

// The pointer to member picks which string of the layer is filled, so one helper serves emoji,
// glyph and shape; the other fields keep their defaults.
PictureLayer Layer(std::string PictureLayer::*kind, const char* text) {
    PictureLayer layer;
    layer.*kind = text;
    return layer;
}

class ResourcesTest : public ::testing::Test {
protected:
    TempFolder temp{"mindtrio-resources"};
    fs::path previousAssets;
    ScopedEnv env;

    void SetUp() override {
        previousAssets = Resources::AssetsDir();
        // Without this, a MINDTRIO_ASSETS set on the machine that runs the tests would override
        // the folders that Locate() is meant to search.
        env.Set("MINDTRIO_ASSETS", nullptr);
        Log::Clear();
    }
    void TearDown() override {
        // The folder is static state, so a temporary one left in place would be used by later
        // tests after it is gone.
        Resources::SetAssetsDir(previousAssets);
        Log::Clear();
    }
};

TEST_F(ResourcesTest, SafePaths) {
    struct Case {
        // A std::string and not a C string, so that one row can carry a NUL byte in the middle and
        // still be checked to its full length.
        std::string path;
        bool safe;
    };
    // Only a whole segment of one or two dots is refused, which is why "..a/b.." passes. Empty
    // segments fail as well, so a leading, doubled or trailing slash is enough to reject a path.
    const std::vector<Case> cases{
        {"I18n/en", true},
        {"Sprites/Elements/Faces/Face0", true},
        {"Apple", true},
        {"4Fantasma", true},
        {"a.b-c_d/E.9", true},
        {"..a/b..", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret", false},
        {"I18n/../../secret", false},
        {"I18n/./en", false},
        {".", false},
        {"..", false},
        {"I18n//en", false},
        {"I18n/", false},
        {"I18n\\en", false},
        {"I18n/e n", false},
        {"C:en", false},
        {"~/en", false},
        {"I18n/\xC3\xA9", false},
        {std::string("I18n/en\0x", 9), false},
        {"I18n/en\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Resources::IsSafePath(c.path), c.safe) << '"' << c.path << '"';
}

TEST_F(ResourcesTest, LoadTextGivesTheWholeFileByteForByte) {
    // The explicit length carries the text past the NUL, where a C string would end. Together with
    // the mixed line ends it catches both newline translation and reading by terminator.
    const std::string bytes = std::string("key=value\r\nlone\rcarriage\n\0after a NUL\n# end", 41);
    WriteFile(temp.path / "I18n" / "en.txt", bytes);
    Resources::SetAssetsDir(temp.path);
    EXPECT_EQ(Resources::AssetsDir(), temp.path);
    EXPECT_EQ(Resources::LoadText("I18n/en"), bytes);
    EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(ResourcesTest, AMissingTextIsNothingAndSaysNothing) {
    WriteFile(temp.path / "I18n" / "en.txt", "x=y");
    Resources::SetAssetsDir(temp.path);
    EXPECT_EQ(Resources::LoadText("I18n/th"), std::nullopt);
    // This asks for en.txt.txt, which does not exist.
    EXPECT_EQ(Resources::LoadText("I18n/en.txt"), std::nullopt) << "the extension is added, not given";
    EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(ResourcesTest, UnsafePathsAreRefusedWithAWarning) {
    // The file really exists beside the assets folder, so an empty result below means the path was
    // refused and not merely that nothing was there.
    WriteFile(temp.path / "secret.txt", "do not read");
    WriteFile(temp.path / "assets" / "I18n" / "en.txt", "x=y");
    Resources::SetAssetsDir(temp.path / "assets");
    EXPECT_EQ(Resources::LoadText("../secret"), std::nullopt);
    // The same file by its absolute path, which is refused just like the climbing one, each with
    // its own log entry.
    EXPECT_EQ(Resources::LoadText((temp.path / "secret").string()), std::nullopt);
    EXPECT_EQ(Log::Take().size(), 2u);
}

TEST_F(ResourcesTest, AFolderNamedLikeATextIsNotRead) {
    fs::create_directories(temp.path / "I18n" / "pt.txt");
    Resources::SetAssetsDir(temp.path);
    EXPECT_EQ(Resources::LoadText("I18n/pt"), std::nullopt);
    // Unlike a missing text, a folder in the place of the file is reported.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "pt.txt"));
}

TEST_F(ResourcesTest, LoadPictureAnswersFromTheRegistry) {
    Pictures::Register("Tests/Resources/Lock", Picture{{Layer(&PictureLayer::emoji, "\xF0\x9F\x94\x92")}});
    // The answer is the picture's name, not the picture, and no file is involved.
    EXPECT_EQ(Resources::LoadPicture("Tests/Resources/Lock"),
              std::optional<std::string>("Tests/Resources/Lock"));
    EXPECT_TRUE(Log::Peek().empty());
    EXPECT_EQ(Resources::LoadPicture("Tests/Resources/Missing"), std::nullopt);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Tests/Resources/Missing"));
    EXPECT_EQ(Resources::LoadPicture("../Tests/Resources/Lock"), std::nullopt);
}

TEST_F(ResourcesTest, PictureRegistry) {
    Pictures::Register("Tests/Resources/Face", Picture{{Layer(&PictureLayer::glyph, "+")}});
    ASSERT_TRUE(Pictures::Exists("Tests/Resources/Face"));
    EXPECT_EQ(Pictures::Find("Tests/Resources/Face")->layers.at(0).glyph, "+");
    // Two layers instead of one, so the count tells a replacement from a registration that was
    // ignored.
    Pictures::Register("Tests/Resources/Face",
                       Picture{{Layer(&PictureLayer::shape, "circle"), Layer(&PictureLayer::glyph, "?")}});
    EXPECT_EQ(Pictures::Find("Tests/Resources/Face")->layers.size(), 2u) << "registering again replaces";
    EXPECT_EQ(Pictures::Find("Tests/Resources/Fac"), nullptr);
    EXPECT_EQ(Pictures::All().count("Tests/Resources/Face"), 1u);

    // Plain auto makes a copy. A reference into the registry would be emptied by Clear() and leave
    // nothing to register again.
    auto everything = Pictures::All();
    Pictures::Clear();
    EXPECT_TRUE(Pictures::All().empty());
    EXPECT_FALSE(Pictures::Exists("Tests/Resources/Face"));
    for (auto& [name, picture] : everything) Pictures::Register(name, picture);  // for the other tests
}

// Fake install trees around a made-up executable path.
class LocateTest : public ResourcesTest {
protected:
    // The English text is the marker that makes a folder count as an assets folder, so this one
    // file is a complete fake installation.
    void Install(const fs::path& assets) { WriteFile(assets / "I18n" / "en.txt", "x=y"); }
    // Only the executable's path matters: the tests never create the file itself. By default there
    // is no override and the folders tried are not reported.
    std::optional<fs::path> Locate(const fs::path& exe, std::vector<fs::path>* looked = nullptr,
                                   std::optional<fs::path> override = std::nullopt) {
        return Resources::Locate(override, exe, looked);
    }
};

TEST_F(LocateTest, FindsTheAssetsOfEachKindOfTree) {
    {
        SCOPED_TRACE("next to the executable");
        // Each block has its own temporary folder, so the tree of one layout cannot satisfy the
        // search of another.
        TempFolder t;
        Install(t.path / "game" / "assets");
        EXPECT_EQ(Locate(t.path / "game" / "mindtrio"), t.path / "game" / "assets");
    }
    {
        SCOPED_TRACE("installed prefix");
        TempFolder t;
        Install(t.path / "usr" / "share" / "mindtrio");
        EXPECT_EQ(Locate(t.path / "usr" / "bin" / "mindtrio"), t.path / "usr" / "share" / "mindtrio");
    }
    {
        SCOPED_TRACE("build folder of the source tree");
        TempFolder t;
        Install(t.path / "src" / "assets");
        // The search climbs two levels from the executable's folder: from src/build/debug to src,
        // then into assets.
        EXPECT_EQ(Locate(t.path / "src" / "build" / "debug" / "mindtrio"), t.path / "src" / "assets");
    }
}

TEST_F(LocateTest, TheFirstCandidateWithEnglishWins) {
    Install(temp.path / "usr" / "share" / "mindtrio");
    WriteFile(temp.path / "usr" / "bin" / "assets" / "I18n" / "pt.txt", "x=y");  // no English: skipped
    EXPECT_EQ(Locate(temp.path / "usr" / "bin" / "mindtrio"), temp.path / "usr" / "share" / "mindtrio");
    // Once the nearer folder has English too, it wins, since it comes before the shared one in the
    // search.
    Install(temp.path / "usr" / "bin" / "assets");
    EXPECT_EQ(Locate(temp.path / "usr" / "bin" / "mindtrio"), temp.path / "usr" / "bin" / "assets");
}

TEST_F(LocateTest, NothingFoundListsEveryFolderTried) {
    std::vector<fs::path> looked;
    const fs::path bin = temp.path / "a" / "b" / "bin";
    EXPECT_EQ(Locate(bin / "mindtrio", &looked), std::nullopt);
    std::vector<fs::path> expected{bin / "assets", temp.path / "a" / "b" / "share" / "mindtrio",
                                   temp.path / "a" / "assets"};
    // The last candidate depends on a build setting. It is taken relative to the executable's
    // folder, and lexically_normal() folds the ".." by text alone, which works for folders that do
    // not exist.
    const fs::path datadir = (bin / ".." / MINDTRIO_INSTALL_DATADIR).lexically_normal();
    // The setting may lead to a folder that is already listed, and each folder is tried only once.
    if (std::find(expected.begin(), expected.end(), datadir) == expected.end()) expected.push_back(datadir);
    EXPECT_EQ(looked, expected);
}

TEST_F(LocateTest, TheOverrideIsUsedAsGivenAndNeverReplaced) {
    // A complete folder sits next to the executable to tempt the search, yet neither override
    // below may fall back to it.
    Install(temp.path / "bin" / "assets");
    const fs::path mine = temp.path / "mine";
    fs::create_directories(mine);
    std::vector<fs::path> looked;
    EXPECT_EQ(Locate(temp.path / "bin" / "mindtrio", &looked, mine), mine) << "used even without English";
    EXPECT_EQ(looked, std::vector<fs::path>{mine});

    looked.clear();
    // A missing override ends the search with nothing, and the list names it alone.
    EXPECT_EQ(Locate(temp.path / "bin" / "mindtrio", &looked, temp.path / "missing"), std::nullopt);
    EXPECT_EQ(looked, std::vector<fs::path>{temp.path / "missing"});
}

TEST_F(LocateTest, TheEnvironmentOverridesWhenTheCommandLineDoesNot) {
    Install(temp.path / "bin" / "assets");
    Install(temp.path / "env");
    Install(temp.path / "flag");
    // Three complete folders exist, so only precedence decides: the override argument, then the
    // environment, then the search around the executable.
    env.Set("MINDTRIO_ASSETS", (temp.path / "env").c_str());
    EXPECT_EQ(Locate(temp.path / "bin" / "mindtrio"), temp.path / "env");
    EXPECT_EQ(Locate(temp.path / "bin" / "mindtrio", nullptr, temp.path / "flag"), temp.path / "flag");
    // An empty variable counts as not set, so the search runs again.
    env.Set("MINDTRIO_ASSETS", "");
    EXPECT_EQ(Locate(temp.path / "bin" / "mindtrio"), temp.path / "bin" / "assets");
}

}  // namespace
}  // namespace mt
