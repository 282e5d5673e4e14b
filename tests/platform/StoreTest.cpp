/*
 * Checks the integer key-value stores: one in memory, one that keeps its values in progress.txt
 * inside a folder, and the static Store that forwards to whichever is in use. The file tests write
 * through one FileStore and read back through a new one on the same folder, so that a value can
 * have come from disk alone. Others plant a damaged or unreachable file and follow it through the
 * load, the log warning and the next write.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFiles.hpp"
#include "platform/Log.hpp"
#include "platform/Store.hpp"

namespace mt {
namespace {

namespace fs = std::filesystem;
using test::Entries;
using test::ReadFile;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteFile;

// Log lines outlive a single test, and several tests here count them or expect none. Clearing on
// both sides keeps lines from crossing over in either direction. GoogleTest builds a new fixture
// for each test, so each one also gets its own folder object.
class StoreTest : public ::testing::Test {
protected:
    TempFolder temp{"mindtrio-store"};
    void SetUp() override { Log::Clear(); }
    void TearDown() override { Log::Clear(); }
};

// A missing key reads as 0, so GetInt cannot tell it from a stored 0; HasKey can. Writing a key
// again replaces its value, hence 4 and not 3.
TEST_F(StoreTest, MemoryStoreGivesZeroForUnwrittenKeys) {
    MemoryStore store;
    EXPECT_EQ(store.GetInt("CalculusLevel"), 0);
    EXPECT_FALSE(store.HasKey("CalculusLevel"));
    store.SetInt("CalculusLevel", 3);
    store.SetInt("FlashHighScore", INT32_MIN);
    store.SetInt("CalculusLevel", 4);
    EXPECT_EQ(store.GetInt("CalculusLevel"), 4);
    EXPECT_TRUE(store.HasKey("CalculusLevel"));
    EXPECT_EQ(store.All(),
              (std::map<std::string, int32_t>{{"CalculusLevel", 4}, {"FlashHighScore", INT32_MIN}}));
}

TEST_F(StoreTest, ValuesSurviveANewStoreOnTheSameFolder) {
    const fs::path folder = temp.path / "nested" / "mindtrio";  // made on the first write
    // The odd keys hold characters that have a meaning in the file: "=" splits key from value, a
    // line end closes the entry, "#" opens the header and "%" starts an escape. The empty key and
    // both ends of the int32 range must come back unchanged as well.
    const std::map<std::string, int32_t> expected{{"CalculusLevel", 4},
                                                  {"FlashHighScore", INT32_MAX},
                                                  {"ShoppingHighScore", INT32_MIN},
                                                  {"ShoppingLevel", 0},
                                                  {"key with = and #", 7},
                                                  {"two\nlines\r", -1},
                                                  {"100% sure", 100},
                                                  {"", 5},
                                                  {"\xC3\xA9t\xC3\xA9", 9}};
    {
        FileStore store(folder);
        EXPECT_EQ(store.GetInt("CalculusLevel"), 0);
        // The loop below writes this key again with 4. The file must then hold it once, because a
        // repeated key counts as damage when it is loaded.
        store.SetInt("CalculusLevel", 1);
        for (const auto& [key, value] : expected) store.SetInt(key, value);
        EXPECT_TRUE(store.Writable());
        EXPECT_EQ(store.File(), folder / "progress.txt");
    }
    FileStore again(folder);
    EXPECT_EQ(again.All(), expected);
    EXPECT_EQ(again.GetInt("CalculusLevel"), 4);
    // The stored value is 0, which still counts as present.
    EXPECT_TRUE(again.HasKey("ShoppingLevel"));
    EXPECT_FALSE(again.HasKey("FlashLevel"));
    // The folder did not exist when the first store was opened. A missing file is a normal first
    // start and gives no warning, unlike an empty file, which counts as damage.
    EXPECT_TRUE(Log::Peek().empty());
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"progress.txt"})) << "no temp file is left behind";
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" check.
    EXPECT_EQ(ReadFile(folder / "progress.txt").rfind("# mindtrio progress v1\n", 0), 0u);
}

// The writer is still alive when the second store reads the folder, so the value cannot have been
// saved by its destructor.
TEST_F(StoreTest, EveryWriteIsOnDiskAtOnce) {
    FileStore writer(temp.path);
    writer.SetInt("FlashLevel", 2);
    EXPECT_EQ(FileStore(temp.path).GetInt("FlashLevel"), 2);
    writer.SetInt("FlashLevel", 3);
    EXPECT_EQ(FileStore(temp.path).GetInt("FlashLevel"), 3);
}

// A blank line and a last line without a line end are both accepted.
TEST_F(StoreTest, ReadsAFileWrittenByHand) {
    WriteFile(temp.path / "progress.txt",
              "# mindtrio progress v1\nCalculusLevel=3\n\nFlashHighScore=-5\nShoppingLevel=2");
    FileStore store(temp.path);
    EXPECT_EQ(store.All(), (std::map<std::string, int32_t>{
                               {"CalculusLevel", 3}, {"FlashHighScore", -5}, {"ShoppingLevel", 2}}));
    EXPECT_TRUE(Log::Peek().empty());
}

// Every one of these is damage: the store starts from defaults, says which file, and keeps the file.
TEST_F(StoreTest, ADamagedFileGivesDefaultsAndIsKeptAsideBeforeTheNextWrite) {
    const std::string header = "# mindtrio progress v1\n";
    // The range rows lie one step outside int32: 2147483648 and -2147483649. One bad line spoils
    // the whole file: in "half written" the valid CalculusLevel=3 is dropped too, because the
    // cut-off "FlashHigh" has no equals sign.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"garbage", "\x01\x02 not a progress file \xFF"},
        {"empty file", ""},
        {"no header", "CalculusLevel=3\n"},
        {"other header", "# mindtrio progress v9\nCalculusLevel=3\n"},
        {"too big", header + "CalculusLevel=2147483648\n"},
        {"too small", header + "CalculusLevel=-2147483649\n"},
        {"huge", header + "CalculusLevel=99999999999999999999999\n"},
        {"not a number", header + "CalculusLevel=three\n"},
        {"fraction", header + "CalculusLevel=3.5\n"},
        {"empty value", header + "CalculusLevel=\n"},
        {"space in value", header + "CalculusLevel= 3\n"},
        {"no equals", header + "CalculusLevel 3\n"},
        {"bad escape", header + "Calculus%G1Level=3\n"},
        {"cut escape", header + "CalculusLevel%4=3\n"},
        {"repeated key", header + "CalculusLevel=3\nCalculusLevel=4\n"},
        {"windows line ends", "# mindtrio progress v1\r\nCalculusLevel=3\r\n"},
        {"half written", header + "CalculusLevel=3\nFlashHigh"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        // Each case needs a folder of its own. A ".corrupt" file left by the previous case would
        // push the next one to a numbered name and break the listing below.
        TempFolder folder;
        const fs::path file = folder.path / "progress.txt";
        WriteFile(file, content);
        Log::Clear();

        FileStore store(folder.path);
        EXPECT_TRUE(store.All().empty());
        EXPECT_EQ(store.GetInt("CalculusLevel"), 0);
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, file.string()));
        EXPECT_EQ(ReadFile(file), content) << "reading alone touches nothing";

        // The first write moves the damaged file aside and then saves a new one. The new file
        // holds just this key, since nothing was taken over from the damaged one.
        store.SetInt("ShoppingLevel", 2);
        EXPECT_EQ(ReadFile(folder.path / "progress.txt.corrupt"), content);
        EXPECT_EQ(FileStore(folder.path).All(), (std::map<std::string, int32_t>{{"ShoppingLevel", 2}}));
        EXPECT_EQ(Entries(folder.path), (std::vector<std::string>{"progress.txt", "progress.txt.corrupt"}));
    }
}

// With the plain ".corrupt" name taken, the next damaged file gets ".corrupt.1", so both stay
// readable.
TEST_F(StoreTest, AnOlderDamagedFileIsNeverOverwritten) {
    WriteFile(temp.path / "progress.txt.corrupt", "first damage");
    WriteFile(temp.path / "progress.txt", "second damage");
    FileStore store(temp.path);
    store.SetInt("FlashLevel", 1);
    EXPECT_EQ(ReadFile(temp.path / "progress.txt.corrupt"), "first damage");
    EXPECT_EQ(ReadFile(temp.path / "progress.txt.corrupt.1"), "second damage");
    EXPECT_EQ(FileStore(temp.path).GetInt("FlashLevel"), 1);
}

TEST_F(StoreTest, AFolderInThePlaceOfTheFileIsUnreadableAndKeptAside) {
    // The inner folder makes progress.txt a folder with content, which shows below that it is
    // moved as a whole and not emptied.
    fs::create_directories(temp.path / "progress.txt" / "inside");
    FileStore store(temp.path);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, (temp.path / "progress.txt").string()));
    store.SetInt("CalculusHighScore", 40);
    EXPECT_TRUE(fs::is_directory(temp.path / "progress.txt.corrupt" / "inside"));
    EXPECT_EQ(FileStore(temp.path).GetInt("CalculusHighScore"), 40);
}

TEST_F(StoreTest, AnUnwritableFolderWarnsOnceAndKeepsValuesInMemory) {
    // A folder below a plain file can never be made, whoever runs the tests.
    const fs::path blocker = temp.path / "blocker";
    WriteFile(blocker, "not a folder");
    FileStore store(blocker / "mindtrio");
    store.SetInt("CalculusLevel", 2);
    store.SetInt("CalculusHighScore", 120);
    EXPECT_FALSE(store.Writable());
    EXPECT_EQ(store.GetInt("CalculusLevel"), 2);
    EXPECT_EQ(store.GetInt("CalculusHighScore"), 120);
    auto lines = Log::Take();
    // Opening the store and two failed writes together give one line. This is an ASSERT because
    // the checks below index into the list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find((blocker / "mindtrio").string()), std::string::npos);
    EXPECT_EQ(ReadFile(blocker), "not a folder");

    // Once the folder can be made, the next write saves everything kept so far.
    fs::remove(blocker);
    store.SetInt("FlashLevel", 1);
    EXPECT_TRUE(store.Writable());
    // The two values set while the folder could not be made are on disk now, along with the one
    // that triggered the save.
    EXPECT_EQ(FileStore(blocker / "mindtrio").All(),
              (std::map<std::string, int32_t>{
                  {"CalculusHighScore", 120}, {"CalculusLevel", 2}, {"FlashLevel", 1}}));
}

TEST_F(StoreTest, DefaultFolderFollowsTheDataHome) {
    // A null pointer stands for a variable that is not set, which is tested apart from one set to
    // an empty string. An absolute XDG_DATA_HOME wins; if it is unset, empty or relative, HOME is
    // used with .local/share added. If HOME is no absolute path either, there is no default
    // folder.
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
    };
    const std::vector<Case> cases{
        {"/data/home", "/home/player", fs::path("/data/home/mindtrio")},
        {nullptr, "/home/player", fs::path("/home/player/.local/share/mindtrio")},
        {"", "/home/player", fs::path("/home/player/.local/share/mindtrio")},
        {"relative/data", "/home/player", fs::path("/home/player/.local/share/mindtrio")},
        {"/data/home", nullptr, fs::path("/data/home/mindtrio")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
        {"relative", "relative/home", std::nullopt},
    };
    for (const auto& c : cases) {
        // The null checks are needed because appending a null char pointer to a std::string is
        // undefined behaviour.
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        ScopedEnv env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(FileStore::DefaultFolder(), c.expected);
    }
}

TEST_F(StoreTest, TheStaticStoreReachesTheStoreInUse) {
    MemoryStore mine;
    Store::Use(&mine);
    Store::SetInt("StoreTest.Facade", 3);
    EXPECT_EQ(mine.GetInt("StoreTest.Facade"), 3);
    EXPECT_EQ(Store::GetInt("StoreTest.Facade"), 3);
    EXPECT_TRUE(Store::HasKey("StoreTest.Facade"));
    EXPECT_EQ(&Store::Current(), &mine);

    // Null switches to the built-in memory store, which knows nothing of the keys in `mine`.
    Store::Use(nullptr);
    EXPECT_NE(&Store::Current(), &mine);
    EXPECT_FALSE(Store::HasKey("StoreTest.Facade"));
    Store::SetInt("StoreTest.Fallback", 8);
    Store::Use(&mine);
    EXPECT_FALSE(mine.HasKey("StoreTest.Fallback"));
    // Switching back also matters for what follows: `mine` is a local variable, and the static
    // Store must not keep pointing at it after the test. The value written earlier is still there,
    // so the built-in store was not rebuilt in between. Its keys can outlast this test, hence the
    // "StoreTest." prefix.
    Store::Use(nullptr);
    EXPECT_EQ(Store::GetInt("StoreTest.Fallback"), 8) << "one process-wide memory store";
}

}  // namespace
}  // namespace mt
