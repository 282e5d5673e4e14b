/*
 * Plays out the end of a game on the score screen and checks the counted text, the sounds, the
 * new-record sign and what is stored. A test puts game, difficulty and level into GameInfo first,
 * because the score scene works out its points from them, then loads the scene and steps frames
 * until the menu button appears. The count takes about half a second, and best score and unlocked
 * level are written only when it ends. Tables that need a clean store build a new TestGame for
 * each case, while the other tests use the one in the fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "TestGame.hpp"
#include "flow/ScoreManager.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace mt {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// What a player sees and hears on one visit of the score screen.
struct ScoreVisit {
    std::vector<std::string> texts;  // the points text, frame by frame, until the count ends
    int ticks = 0;                   // counting sounds
    std::vector<std::string> endSounds;
    bool recordDuringCount = false;  // the new-record sign showed while counting
    bool newRecord = false;
};

// GoogleTest constructs a new fixture for each test, so the game and its store are not carried
// from one test to the next.
class ScoreScreen : public ::testing::Test {
protected:
    // Ends a game as the games leave GameInfo, then runs the score screen until its menu button shows.
    ScoreVisit Visit(int gameSelected, int chosen, int levelInfo) {
        GameInfo::GameSelected(gameSelected);
        GameInfo::DifficultPlayerSelected(chosen);
        GameInfo::LevelInfo(levelInfo);
        game.Load("ScoreScene");
        ScoreVisit visit;
        // The cap is 120 frames, two seconds at 1/60 s, about four times the normal count. If the
        // button never shows, the loop still ends and the checks on the visit fail instead of the
        // test hanging.
        for (int frame = 0; frame < 120; ++frame) {
            // Checked before the text is recorded, so the first entry is what stands on screen
            // right after loading, with no frame stepped yet.
            if (game.Active("MainMenuButton")) break;
            visit.texts.push_back(game.Text("CanvasScore/PointsText"));
            // Kept once true, so a sign that flashes up for a single frame during the count is
            // still noticed.
            visit.recordDuringCount = visit.recordDuringCount || game.Active("NewRecord");
            game.Step();
        }
        // Sounds are taken once after the loop and split by the object that played them; anything
        // but the counter is kept in playing order as an end sound.
        for (const auto& sound : game.engine.TakeSounds()) {
            if (sound.object == "PointsCounterAudio")
                ++visit.ticks;
            else
                visit.endSounds.push_back(sound.object);
        }
        visit.newRecord = game.Active("NewRecord");
        // The loop breaks before recording the frame in which the button appeared, so the final
        // value is added here. Without it back() would be a value from the middle of the count.
        visit.texts.push_back(game.Text("CanvasScore/PointsText"));
        return visit;
    }

    test::TestGame game;
};

TEST_F(ScoreScreen, PointsByGame) {
    struct Case {
        int game, chosen, level;
        double points;
    };
    // Points are a count times ten to the power of the difficulty. Calculus (1) and Flash (2) use
    // the level minus one, Shopping (3) the level itself: 7 * 100 = 700, 11 * 10 = 110, 15 * 10 =
    // 150. A Flash level of 0 therefore gives -1 * 100 = -100.
    const Case cases[] = {
        {1, 2, 8, 700},   // 7 solved puzzles at difficulty 2
        {2, 1, 12, 110},  // 12 right Flash answers at difficulty 1
        {3, 1, 15, 150},  // 15 right Shopping cells at difficulty 1
        {1, 0, 1, 0},     // ended on the first puzzle
        {2, 2, 0, -100},  // Flash without a right answer
        {3, 0, 0, 0},    {1, 4, 11, 100000},
    };
    // The manager sits on a bare object with no score canvas and no frame is stepped, so the
    // calculation is tested apart from the display.
    SceneObject& holder = game.engine.CreateObject("Holder");
    auto& manager = holder.AddComponent<ScoreManager>();
    for (const auto& c : cases) {
        GameInfo::GameSelected(c.game);
        GameInfo::DifficultPlayerSelected(c.chosen);
        GameInfo::LevelInfo(c.level);
        EXPECT_EQ(manager.CalculatePoints(), c.points) << c.game << " " << c.chosen << " " << c.level;
    }
}

TEST_F(ScoreScreen, NoPointsShowZeroWithoutCountingAndStoreNothing) {
    ScoreVisit visit = Visit(1, 0, 1);
    for (const auto& text : visit.texts) EXPECT_EQ(text, "0");
    // A total of zero still holds the screen for the half second, about 30 frames, before the menu
    // button shows.
    EXPECT_GE(visit.texts.size(), 30u);
    EXPECT_EQ(visit.ticks, 0);
    EXPECT_FALSE(visit.recordDuringCount);
    EXPECT_EQ(visit.endSounds, std::vector<std::string>{"EndGameAudioFail"});
    EXPECT_FALSE(visit.newRecord);
    EXPECT_TRUE(game.store.All().empty());
}

TEST_F(ScoreScreen, NegativeFlashTotalCountsDownToIt) {
    // (0 - 1) * 100 gives -100, the negative total the count has to reach.
    ScoreVisit visit = Visit(2, 2, 0);
    ASSERT_GE(visit.texts.size(), 3u);
    EXPECT_EQ(visit.texts.front(), "0");
    EXPECT_EQ(visit.texts.back(), "-100");
    int previous = 0, nonZero = 0;
    for (const auto& text : visit.texts) {
        int value = std::stoi(text);
        // The values may repeat between frames but must not climb back, and the next check keeps
        // them from overshooting the total.
        EXPECT_LE(value, previous);
        EXPECT_GE(value, -100);
        previous = value;
        nonZero += value != 0 ? 1 : 0;
    }
    // The counting sound plays on every shown value but the zeros, not on the final value.
    EXPECT_EQ(visit.ticks, nonZero - 1);
    EXPECT_EQ(visit.endSounds, std::vector<std::string>{"EndGameAudioFail"});
    EXPECT_TRUE(game.store.All().empty());
}

TEST_F(ScoreScreen, CountUpTakesHalfASecondAndStartsAtZero) {
    ScoreVisit visit = Visit(1, 2, 8);  // 700
    EXPECT_EQ(visit.texts.front(), "0");
    EXPECT_EQ(visit.texts.back(), "700");
    // Half a second of 1/60 s frames, give or take the last frame's rounding.
    EXPECT_GE(visit.texts.size(), 31u);
    EXPECT_LE(visit.texts.size(), 33u);
    int previous = 0;
    for (const auto& text : visit.texts) {
        EXPECT_GE(std::stoi(text), previous);
        previous = std::stoi(text);
    }
    // The field holds the same whole number as the text, so display and stored score cannot drift
    // apart.
    EXPECT_EQ(game.Find("ScoreManager").RequireComponent<ScoreManager>().score, 700);
    EXPECT_FALSE(visit.recordDuringCount);
    EXPECT_TRUE(visit.newRecord);
    EXPECT_EQ(visit.endSounds, std::vector<std::string>{"EndGameAudioSuccess"});
}

TEST_F(ScoreScreen, BestAndUnlockRules) {
    using Store = std::map<std::string, int32_t>;
    struct Case {
        const char* name;
        int game, chosen, level;
        Store before, after;
        bool best;
    };
    // The stores are compared whole, so a stray key fails a case as surely as a wrong value. In
    // the third case (6 - 1) * 1000 = 5000 points lie far above the thresholds of 30 and 40 seen
    // in other rows, yet the level rises by one only, from 1 to 2. Flash unlocks at 30 points, so
    // level 31 at difficulty 0 passes and level 30, worth 29, does not. Shopping needs 40, met
    // exactly by level 40.
    const Case cases[] = {
        {"equal to the best is no best",
         1,
         0,
         6,
         {{"CalculusHighScore", 5}},
         {{"CalculusHighScore", 5}},
         false},
        {"shopping threshold met exactly",
         3,
         0,
         40,
         {{"ShoppingLevel", 0}},
         {{"ShoppingLevel", 1}, {"ShoppingHighScore", 40}},
         true},
        {"one level at most",
         1,
         3,
         6,
         {{"CalculusLevel", 1}, {"CalculusHighScore", 9000}},
         {{"CalculusLevel", 2}, {"CalculusHighScore", 9000}},
         false},
        {"past the highest difficulty",
         1,
         4,
         11,
         {{"CalculusLevel", 4}, {"CalculusHighScore", 100000}},
         {{"CalculusLevel", 5}, {"CalculusHighScore", 100000}},
         false},
        {"new best and unlock",
         2,
         0,
         31,
         {{"FlashHighScore", 12}},
         {{"FlashHighScore", 30}, {"FlashLevel", 1}},
         true},
        {"below the flash threshold", 2, 0, 30, {}, {{"FlashHighScore", 29}}, true},
        {"other games untouched",
         3,
         1,
         3,
         {{"CalculusHighScore", 1}, {"FlashLevel", 3}},
         {{"CalculusHighScore", 1}, {"FlashLevel", 3}, {"ShoppingHighScore", 30}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate game gives the case its own store, so the best score of one row cannot decide
        // the next.
        test::TestGame fresh;
        for (const auto& [key, value] : c.before) fresh.store.SetInt(key, value);
        GameInfo::GameSelected(c.game);
        GameInfo::DifficultPlayerSelected(c.chosen);
        GameInfo::LevelInfo(c.level);
        fresh.Load("ScoreScene");
        EXPECT_FALSE(fresh.Active("MainMenuButton"));
        // 0.4 s falls inside the half-second count and the further 0.2 s below passes its end,
        // which brackets the moment of storing without depending on an exact frame.
        fresh.StepSeconds(0.4f);
        EXPECT_EQ(fresh.store.All(), c.before) << "nothing is stored before the count ends";
        EXPECT_FALSE(fresh.Active("NewRecord"));
        fresh.StepSeconds(0.2f);
        EXPECT_TRUE(fresh.Active("MainMenuButton"));
        EXPECT_EQ(fresh.store.All(), c.after);
        EXPECT_EQ(fresh.Active("NewRecord"), c.best);
        std::vector<std::string> ends;
        for (const auto& sound : fresh.engine.TakeSounds())
            if (sound.object != "PointsCounterAudio") ends.push_back(sound.clip);
        // The end sound follows the new best alone: the rows that unlock a level without beating
        // the best still expect the fail clip.
        EXPECT_EQ(ends, std::vector<std::string>{c.best ? "record" : "fail"});
    }
}

TEST_F(ScoreScreen, HugeTotalsAreHeldAtTheLimitsOfAStoredNumber) {
    struct Case {
        const char* name;
        int game, chosen, level;
        int32_t shown;
        const char* text;
    };
    // Row one is 999 * 10^9, about 10^12 and far over the 32-bit limit. Ten to the power 400
    // overflows a double to infinity, so row two is infinite and row four is zero times infinity,
    // which is not a number and must show as 0.
    const Case cases[] = {
        {"far above the largest number", 1, 9, 1000, kMax, "2147483647"},
        {"infinitely many points", 3, 400, 2, kMax, "2147483647"},
        {"far below the smallest number", 2, 12, 0, kMin, "-2147483648"},
        {"infinity times nothing", 1, 400, 1, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestGame fresh;
        GameInfo::GameSelected(c.game);
        GameInfo::DifficultPlayerSelected(c.chosen);
        GameInfo::LevelInfo(c.level);
        fresh.Load("ScoreScene");
        fresh.StepSeconds(0.6f);
        ASSERT_TRUE(fresh.Active("MainMenuButton"));
        EXPECT_EQ(fresh.Text("CanvasScore/PointsText"), c.text);
        EXPECT_EQ(fresh.Find("ScoreManager").RequireComponent<ScoreManager>().score, c.shown);
        const std::string name = GameInfo::GetGameSelected();
        // A total of zero or less must not count as a best score, so the lookup is expected to
        // give 0 there, even when the screen shows the smallest number.
        EXPECT_EQ(fresh.store.GetInt(name + "HighScore"), c.shown > 0 ? c.shown : 0);
        // The two clamped maximum totals are far above the threshold, yet they unlock a single
        // level.
        EXPECT_EQ(fresh.store.GetInt(name + "Level"), c.shown >= 40 ? 1 : 0);
        EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
    }
}

// Converting a double outside the int32_t range is undefined in C++, so the limits have to be
// applied before the conversion. NaN compares false with both limits and needs a case of its own,
// here 0. Inside the range the fraction is dropped: 2.9 becomes 2 and -2.9 becomes -2, not -3.
TEST_F(ScoreScreen, WholePointsCutTowardsZeroWithinTheLimits) {
    const std::pair<double, int32_t> cases[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {2147483646.5, 2147483646},
        {2147483647.0, kMax},
        {1e300, kMax},
        {-1e300, kMin},
        {-2147483648.0, kMin},
        {-2147483648.9, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (auto [points, whole] : cases) EXPECT_EQ(ScoreManager::WholePoints(points), whole) << points;
}

TEST_F(ScoreScreen, MenuButtonLeadsToTheMenuWhereTheNewBestShows) {
    // Visit has to run to the end first, since both the button and the stored best appear only
    // after the count. The points are (4 - 1) * 10 = 30, a new best in an empty store.
    Visit(1, 1, 4);  // 30 points
    ASSERT_TRUE(game.Click("MainMenuButton"));
    EXPECT_EQ(game.SceneName(), "MainMenuScene");
    EXPECT_EQ(game.Text("StatsCalculus"), "Calculus : 30");
}

TEST_F(ScoreScreen, BackKeyDoesNothing) {
    GameInfo::LevelInfo(3);
    game.Load("ScoreScene");
    // Pressed once during the count and once after it, so neither phase may react.
    game.Back();
    game.StepSeconds(1.0f);
    game.Back();
    EXPECT_EQ(game.SceneName(), "ScoreScene");
    EXPECT_FALSE(game.engine.QuitRequested());
    // In the Calculus scene the back key raises this counter from 1 to 2; here it has to stay at
    // 1.
    EXPECT_EQ(GameInfo::ShowAd(), 1);
}

TEST_F(ScoreScreen, MissingSceneDataEndsOnlyTheStart) {
    // A score scene without its canvas: the start fails with an error and nothing is stored.
    game.engine.RegisterScene("BrokenScore",
                              [](Engine& e) { e.CreateObject("ScoreManager").AddComponent<ScoreManager>(); });
    // At level 20 any of the three games would earn more than zero, so the empty store below shows
    // that the failed start kept the result from being saved.
    GameInfo::LevelInfo(20);
    game.Load("BrokenScore");
    // Frames go on running after the failed start, which shows that the error stays with the
    // component and does not stop the engine.
    game.StepSeconds(1.0f);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "CanvasScore"));
    EXPECT_TRUE(game.store.All().empty());
}

}  // namespace
}  // namespace mt
