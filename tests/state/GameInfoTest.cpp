/*
 * Pins down the rules of the static GameInfo record: start values, penalties and bonuses, the
 * climb through the puzzle layouts, game names and the countdown. An accessor called with an
 * argument sets its field and called without one reads it, so tests place the record in a state,
 * apply one rule and read the result. The chosen difficulty selects times and amounts, while
 * Difficult holds the current layout. Rules that depend on frame time run through a small engine
 * scene whose one component ticks the clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "state/GameInfo.hpp"

namespace mt {
namespace {

class GameInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameInfo::ResetForNewRun();
        // Entries logged by an earlier test would otherwise be counted by the tests that inspect
        // the log.
        Log::Clear();
    }
    void TearDown() override { GameInfo::ResetForNewRun(); }
};

// Runs the clock tick once per frame, as the games' information bars do.
class Clock : public ComponentOf<Clock> {
public:
    void Update() override { GameInfo::ShowCountDownTimer(); }
};

class ClockFixture : public GameInfoTest {
protected:
    // The override replaces the base SetUp, so it has to call it explicitly to keep the reset. The
    // scene is loaded here because the clock component gets its updates from engine steps.
    void SetUp() override {
        GameInfoTest::SetUp();
        engine.RegisterScene("Clock", [](Engine& e) { e.CreateObject("Clock").AddComponent<Clock>(); });
        engine.LoadSceneNow("Clock");
    }
    Engine engine;
};

TEST_F(GameInfoTest, AppStartValues) {
    EXPECT_EQ(GameInfo::GameSelected(), 1);
    EXPECT_EQ(GameInfo::LevelInfo(), 1);
    EXPECT_EQ(GameInfo::TimeInfo(), 30.0f);
    EXPECT_EQ(GameInfo::Difficult(), 0);
    EXPECT_EQ(GameInfo::DifficultPlayerSelected(), 0);
    EXPECT_EQ(GameInfo::NextLvl(), 1);
    EXPECT_EQ(GameInfo::ShowAd(), 1);
    EXPECT_TRUE(GameInfo::ExtraTimeButton());
    EXPECT_EQ(GameInfo::CellsShoppingPressed(), 0);
    EXPECT_EQ(GameInfo::CellsShoppingOkPressed(), 0);
}

// The layout is the value of Difficult after a Calculus start, which is not the chosen difficulty:
// choosing 2 starts at layout 3.
struct StartCase {
    int chosen;
    float calculusTime;
    int layout;
    float flashTime;
};

TEST_F(GameInfoTest, StartRulesFollowTheChosenDifficulty) {
    // Layout 2 is never a starting layout; an unknown difficulty keeps the previous time and layout.
    const StartCase cases[] = {
        {0, 120, 0, 40}, {1, 100, 1, 35}, {2, 80, 3, 30},  {3, 60, 4, 25},
        {4, 40, 5, 20},  {5, 33, 2, 33},  {-1, 33, 2, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("chosen difficulty " + std::to_string(c.chosen));
        GameInfo::ResetForNewRun();
        GameInfo::DifficultPlayerSelected(c.chosen);
        // 33 is no difficulty's start time and 2 is no start layout, so finding them afterwards
        // proves that the start rule left them alone.
        GameInfo::TimeInfo(33);
        GameInfo::Difficult(2);
        GameInfo::LevelInfo(9);
        GameInfo::NextLvl(7);
        GameInfo::TimeStartCalculus();
        EXPECT_EQ(GameInfo::TimeInfo(), c.calculusTime);
        EXPECT_EQ(GameInfo::Difficult(), c.layout);
        EXPECT_EQ(GameInfo::LevelInfo(), 1);
        EXPECT_EQ(GameInfo::NextLvl(), 7);  // carries over from the previous game

        // The Calculus start has just overwritten both fields, so they are set again before the
        // Flash rule is tried.
        GameInfo::TimeInfo(33);
        GameInfo::LevelInfo(9);
        GameInfo::TimeStartFlash();
        EXPECT_EQ(GameInfo::TimeInfo(), c.flashTime);
        // Flash counts its levels from 0, whereas Calculus starts at 1. Both resets happen even
        // for an unknown difficulty.
        EXPECT_EQ(GameInfo::LevelInfo(), 0);
    }
}

// Amounts are signed changes in seconds, so each expectation is 50 plus the amount. With choice 3,
// that gives 45 after a Calculus penalty, 42 after a Flash penalty and 54 after the bonus.
struct PenaltyCase {
    int chosen;
    float calculus;
    float flash;
    float bonus;
};

TEST_F(GameInfoTest, PenaltiesAndBonusByChosenDifficulty) {
    const PenaltyCase cases[] = {
        {0, -1, -5, 1}, {1, -2, -6, 2}, {2, -3, -7, 3}, {3, -5, -8, 4}, {4, -8, -10, 5}, {5, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("chosen difficulty " + std::to_string(c.chosen));
        GameInfo::DifficultPlayerSelected(c.chosen);
        GameInfo::TimeInfo(50);
        GameInfo::TimeLessCalculus();
        EXPECT_EQ(GameInfo::TimeInfo(), 50 + c.calculus);
        GameInfo::TimeInfo(50);
        GameInfo::TimeLessFlash();
        EXPECT_EQ(GameInfo::TimeInfo(), 50 + c.flash);
        GameInfo::TimeInfo(50);
        GameInfo::NextLevelCalculus();
        EXPECT_EQ(GameInfo::TimeInfo(), 50 + c.bonus);
    }
}

// The penalty is a bare subtraction, 3 - 8 = -5. Bringing the clock back to zero is the job of the
// countdown tick.
TEST_F(GameInfoTest, PenaltyMayLeaveTheClockNegative) {
    GameInfo::DifficultPlayerSelected(4);
    GameInfo::TimeInfo(3);
    GameInfo::TimeLessCalculus();
    EXPECT_EQ(GameInfo::TimeInfo(), -5.0f);
}

TEST_F(GameInfoTest, RewardAddsAHundredSecondsWithoutLimit) {
    GameInfo::TimeInfo(250);
    GameInfo::TimeReward();
    EXPECT_EQ(GameInfo::TimeInfo(), 350.0f);
}

TEST_F(GameInfoTest, FirstCalculusGameWalksThroughTheLayouts) {
    // Puzzles 1-2 at layout 0, 3-5 at 1, 6-10 at 2, 11-13 at 3, 14-25 at 4, from 26 on at 5.
    struct Range {
        int first, last, layout;
    };
    const Range ranges[] = {{1, 2, 0}, {3, 5, 1}, {6, 10, 2}, {11, 13, 3}, {14, 25, 4}, {26, 45, 5}};
    std::vector<int> expected;
    for (const auto& r : ranges)
        for (int puzzle = r.first; puzzle <= r.last; ++puzzle) expected.push_back(r.layout);

    // The walk relies on the fixture's reset for NextLvl to be 1, because starting a game does not
    // touch that count.
    GameInfo::DifficultPlayerSelected(0);
    GameInfo::TimeStartCalculus();
    // Layout and level are read before each answer, so index puzzle - 1 is the layout on which
    // that puzzle is shown. A mismatch ends the test, as every later puzzle would be shifted too.
    for (std::size_t puzzle = 1; puzzle <= expected.size(); ++puzzle) {
        ASSERT_EQ(GameInfo::Difficult(), expected[puzzle - 1]) << "puzzle " << puzzle;
        ASSERT_EQ(GameInfo::LevelInfo(), static_cast<int>(puzzle));
        GameInfo::NextLevelCalculus();
    }
    EXPECT_EQ(GameInfo::Difficult(), 5);
    // Puzzle 26 begins the last layout with the count at 1, and the 20 answers from 26 to 45 raise
    // it to 21.
    EXPECT_EQ(GameInfo::NextLvl(), 21);  // keeps counting at the biggest layout
}

TEST_F(GameInfoTest, SecondCalculusGameContinuesTheCount) {
    GameInfo::DifficultPlayerSelected(0);
    GameInfo::TimeStartCalculus();
    GameInfo::NextLevelCalculus();
    GameInfo::NextLevelCalculus();
    // Layout 0 needs two answers. The second one moves to layout 1 and puts the count back to 1,
    // and this third one raises it to 2.
    GameInfo::NextLevelCalculus();  // layout 1, puzzle 2 of it
    ASSERT_EQ(GameInfo::Difficult(), 1);
    ASSERT_EQ(GameInfo::NextLvl(), 2);

    // Started at layout 0 again, nextLvl 2 already meets its threshold: the first answer advances.
    GameInfo::TimeStartCalculus();
    GameInfo::NextLevelCalculus();
    EXPECT_EQ(GameInfo::Difficult(), 1);
    EXPECT_EQ(GameInfo::NextLvl(), 1);

    // Started at layout 4 (threshold 12) with nextLvl 1: the count just goes on.
    GameInfo::DifficultPlayerSelected(3);
    GameInfo::TimeStartCalculus();
    GameInfo::NextLevelCalculus();
    EXPECT_EQ(GameInfo::Difficult(), 4);
    EXPECT_EQ(GameInfo::NextLvl(), 2);
}

// Start time, bonus and penalty act on the same clock in turn: 40 + 5 = 45, then 45 - 8 = 37.
TEST_F(GameInfoTest, EachAnswerAtHardestDifficulty) {
    GameInfo::DifficultPlayerSelected(4);
    GameInfo::TimeStartCalculus();
    ASSERT_EQ(GameInfo::TimeInfo(), 40.0f);
    GameInfo::NextLevelCalculus();
    EXPECT_EQ(GameInfo::TimeInfo(), 45.0f);
    GameInfo::TimeLessCalculus();
    EXPECT_EQ(GameInfo::TimeInfo(), 37.0f);
}

// Layout 5 is used because the count has no threshold there and would go on rising. Adding one to
// the largest int32 would be signed overflow, which is undefined in C++.
TEST_F(GameInfoTest, CountersStopAtTheLimitInsteadOfWrapping) {
    GameInfo::Difficult(5);
    GameInfo::NextLvl(std::numeric_limits<int32_t>::max());
    GameInfo::LevelInfo(std::numeric_limits<int32_t>::max());
    GameInfo::NextLevelCalculus();
    EXPECT_EQ(GameInfo::NextLvl(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(GameInfo::LevelInfo(), std::numeric_limits<int32_t>::max());
}

TEST_F(GameInfoTest, GameNames) {
    const std::pair<int, const char*> cases[] = {{1, "Calculus"}, {2, "Flash"}, {3, "Shopping"}};
    for (auto [id, name] : cases) {
        GameInfo::GameSelected(id);
        EXPECT_EQ(GameInfo::GetGameSelected(), name);
    }
    // Valid ids must log nothing. This also has to hold before the next loop, which expects
    // exactly one entry for each bad id.
    EXPECT_TRUE(Log::Take().empty());
    for (int id : {0, 4, -1}) {
        GameInfo::GameSelected(id);
        EXPECT_EQ(GameInfo::GetGameSelected(), "");
        auto log = Log::Take();
        ASSERT_EQ(log.size(), 1u) << "game " << id;
        EXPECT_EQ(log[0], (LogEntry{LogLevel::Warning, "No GameSelected at GameInfo"}));
    }
}

// A tick looks at the sign before it subtracts. The first frame takes 0.01 down to about -0.01 and
// leaves it there, the second finds it negative and sets 0, and the third keeps 0. Code that reads
// the clock must therefore cope with a value below zero for a frame.
TEST_F(ClockFixture, TickLowersByTheFrameAndTurnsNegativeIntoZero) {
    GameInfo::TimeInfo(0.01f);
    engine.Step(0.02f);
    EXPECT_NEAR(GameInfo::TimeInfo(), -0.01f, 1e-6);
    engine.Step(0.02f);
    EXPECT_EQ(GameInfo::TimeInfo(), 0.0f);
    engine.Step(0.02f);
    EXPECT_EQ(GameInfo::TimeInfo(), 0.0f);
}

// The Flash penalty for choice 2 is 7 seconds, so 1 becomes -6. One tick clears it whatever its
// size.
TEST_F(ClockFixture, PenaltyBelowZeroIsClearedByTheNextTick) {
    GameInfo::DifficultPlayerSelected(2);
    GameInfo::TimeInfo(1);
    GameInfo::TimeLessFlash();
    ASSERT_EQ(GameInfo::TimeInfo(), -6.0f);
    engine.Step(1.0f / 60);
    EXPECT_EQ(GameInfo::TimeInfo(), 0.0f);
}

TEST_F(ClockFixture, SixtyFramesTakeOneSecond) {
    GameInfo::TimeInfo(30);
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
    // 1/60 has no exact float value and the rounding adds up over 60 subtractions, hence the
    // tolerance.
    EXPECT_NEAR(GameInfo::TimeInfo(), 29.0f, 1e-4);
}

}  // namespace
}  // namespace mt
