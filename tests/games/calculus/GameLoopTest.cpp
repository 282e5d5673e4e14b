// The game loop: the information bar, answers, the level advance, the end of the game and the
// extra-time button.
#include "CalculusFixture.hpp"

namespace mt::test {
namespace {

// Red is expected below 3 seconds, orange from 3 up to but not including 10, and green from 10 on.
const Color kRed{1, 0, 0, 1};
const Color kOrange{1, 131.0f / 255.0f, 0, 1};
const Color kGreen{0, 1, 0, 1};

// Shows `seconds` on the bar without the clock moving.
void ShowSeconds(TestGame& game, float seconds) {
    // The time is set before the step, because the bar is redrawn in the frame. A frame length of
    // zero redraws it without taking anything off the value just set.
    GameInfo::TimeInfo(seconds);
    game.Step(1, 0.0f);
}

TEST(CalculusInfoBar, SecondsAreRoundedUpAndColouredByWhatIsLeft) {
    struct Case {
        float seconds;
        const char* shown;
        Color color;
    };
    // The colour follows the exact time and not the rounded text: 2.99 shows "3" but is still red,
    // and 9.99 shows "10" but is still orange. The last row makes sure large values are written
    // out in full, without an exponent.
    const Case cases[] = {
        {0.4f, "1", kRed},      {2.99f, "3", kRed},    {3.0f, "3", kOrange},    {7.2f, "8", kOrange},
        {9.99f, "10", kOrange}, {10.0f, "10", kGreen}, {120.0f, "120", kGreen}, {1e9f, "1000000000", kGreen},
    };
    TestGame game;
    LoadPuzzle(game, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ShowSeconds(game, c.seconds);
        EXPECT_EQ(game.Text("CanvasPlayer/InfoPanel/TimeText"), c.shown);
        EXPECT_EQ(game.TextColor("CanvasPlayer/InfoPanel/TimeText"), c.color);
    }
}

TEST(CalculusInfoBar, LevelIsTheLocalisedLabelWithTheNumberAppended) {
    TestGame game;
    LoadPuzzle(game, 0);
    for (int level : {1, 12, 250}) {
        GameInfo::LevelInfo(level);
        game.Step();
        EXPECT_EQ(game.Text("CanvasPlayer/InfoPanel/LevelText"), "Level " + std::to_string(level));
    }
}

TEST(CalculusInfoBar, BarIsFilledInTheFirstFrameOfEveryPuzzle) {
    TestGame game;
    GameInfo::LevelInfo(4);
    LoadPuzzle(game, 0, 0, 7.5f);
    // Read straight after loading, with no step in between, so the bar must not show placeholder
    // text for a frame. 7.5 rounds up to 8 and is low enough for the extra-time button.
    EXPECT_EQ(game.Text("CanvasPlayer/InfoPanel/LevelText"), "Level 4");
    EXPECT_EQ(game.Text("CanvasPlayer/InfoPanel/TimeText"), "8");
    EXPECT_EQ(game.TextColor("CanvasPlayer/InfoPanel/TimeText"), kOrange);
    EXPECT_TRUE(game.Active("RewardedButton"));
    EXPECT_EQ(GameInfo::TimeInfo(), 7.5f) << "the clock starts with the first frame";
}

TEST(CalculusInfoBar, ClockRunsWithTheFrames) {
    TestGame game;
    LoadPuzzle(game, 0, 0, 30);
    game.StepSeconds(1.5f);
    // 30 - 1.5 leaves 28.5, within a small tolerance for the sum of many float frame lengths;
    // rounded up it reads 29.
    EXPECT_NEAR(GameInfo::TimeInfo(), 28.5f, 1e-3);
    EXPECT_EQ(game.Text("CanvasPlayer/InfoPanel/TimeText"), "29");
}

TEST(CalculusGame, WrongAnswerCostsTimeClearsThePadAndKeepsThePuzzle) {
    for (int chosen = 0; chosen <= 4; ++chosen) {
        SCOPED_TRACE("chosen " + std::to_string(chosen));
        // Seconds lost for a wrong answer, indexed by the chosen difficulty.
        const float penalty[] = {1, 2, 3, 5, 8};
        TestGame game;
        LoadPuzzle(game, 0, chosen, 100);
        GameManager& manager = Manager(game);
        const int solution = manager.solution;
        const std::string box = BoxText(game, "NumberBox1");
        // An unchanged id later proves that the scene was not reloaded, which comparing the puzzle
        // alone could not show.
        const uint64_t managerId = game.Find("GameManager").Id();
        TypeNumber(game, solution + 1);
        // Empties the sound list after typing, so that the one sound counted below belongs to the
        // OK press.
        game.engine.TakeSounds();
        const float before = GameInfo::TimeInfo();
        ASSERT_TRUE(game.Click("PadOk"));
        EXPECT_EQ(game.Text("PadNumber"), "0");
        // Pressing a button also runs a frame, so one frame length goes on top of the penalty. At
        // difficulty 4 the time drops by 8 s and that frame.
        EXPECT_NEAR(GameInfo::TimeInfo(), before - penalty[chosen] - TestGame::frame, 1e-3);
        auto sounds = game.engine.TakeSounds();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].object, "FailSound");
        EXPECT_EQ(sounds[0].clip, "fail");
        EXPECT_EQ(game.SceneName(), "CalculusScene");
        EXPECT_EQ(game.Find("GameManager").Id(), managerId);
        EXPECT_EQ(Manager(game).solution, solution);
        EXPECT_EQ(BoxText(game, "NumberBox1"), box);
        EXPECT_EQ(GameInfo::LevelInfo(), 1);
    }
}

TEST(CalculusGame, PenaltyLargerThanTheTimeLeftEndsTheGame) {
    TestGame game;
    LoadPuzzle(game, 0, 4, 5);  // a wrong answer costs 8 seconds
    // Nothing was typed, so the pad hands in 0, a wrong answer here. 5 - 8 falls below zero, and
    // the score screen must open within this same press.
    ASSERT_TRUE(game.Click("PadOk"));
    EXPECT_EQ(game.SceneName(), "ScoreScene");
}

TEST(CalculusGame, RightAnswerAddsTimeCountsTheLevelAndBuildsTheNextPuzzle) {
    TestGame game;
    LoadPuzzle(game, 0, 3, 50);
    // The id is kept instead of a reference because a right answer reloads the scene and replaces
    // this object; a different id afterwards proves the reload.
    const uint64_t managerId = game.Find("GameManager").Id();
    TypeNumber(game, Manager(game).solution);
    game.engine.TakeSounds();
    const float before = GameInfo::TimeInfo();
    ASSERT_TRUE(game.Click("PadOk"));
    EXPECT_EQ(game.SceneName(), "CalculusScene");
    EXPECT_NE(game.Find("GameManager").Id(), managerId);
    EXPECT_EQ(GameInfo::LevelInfo(), 2);
    // The reward at difficulty 3 is 4 seconds, less the frame that the press itself runs. The time
    // has to survive the reload, as it is kept in GameInfo.
    EXPECT_NEAR(GameInfo::TimeInfo(), before + 4 - TestGame::frame, 1e-3);
    EXPECT_TRUE(game.engine.TakeSounds().empty());
    EXPECT_EQ(game.Text("PadNumber"), "0");
    EXPECT_EQ(PicturesOf(game).size(), 4u);
    game.Step();
    EXPECT_EQ(game.Text("CanvasPlayer/InfoPanel/LevelText"), "Level 2");
}

TEST(CalculusGame, NegativeSolutionIsTypedAsDigitsThenTheSignChange) {
    TestGame game;
    // The last row reads 2 - 3 * 4.
    Random::Script({1, 1, 1, 1, 1, 1, 3, 2, 0, 2, 1, 3, 0, 0, 2, 4, 0, 0, 0, 1, 2});
    LoadPuzzle(game, 5);
    // The first eight scripted numbers are the sign codes, two to a row, so the last pair 3, 2
    // puts minus and times in the bottom row. Multiplication goes first: 2 - 12 = -10.
    ASSERT_EQ(Manager(game).solution, -10);
    game.Click("PadDigit1");
    game.Click("PadDigit0");
    game.Click("PadSign");
    EXPECT_EQ(game.Text("PadNumber"), "-10");
    ASSERT_TRUE(game.Click("PadOk"));
    EXPECT_EQ(GameInfo::LevelInfo(), 2);
}

// LoadPuzzle is not used because it would fix the layout by hand; here the game has to choose it
// from the number of solved puzzles. Running to 28 goes past the last change, at puzzle 26.
TEST(CalculusGame, LayoutGrowsAsPuzzlesAreSolved) {
    TestGame game;
    GameInfo::DifficultPlayerSelected(0);
    GameInfo::TimeStartCalculus();
    game.Load("CalculusScene");
    auto expectedLayout = [](int puzzle) {
        if (puzzle <= 2) return 0;
        if (puzzle <= 5) return 1;
        if (puzzle <= 10) return 2;
        if (puzzle <= 13) return 3;
        if (puzzle <= 25) return 4;
        return 5;
    };
    for (int puzzle = 1; puzzle <= 28; ++puzzle) {
        SCOPED_TRACE("puzzle " + std::to_string(puzzle));
        game.Step();
        ASSERT_EQ(game.SceneName(), "CalculusScene");
        EXPECT_EQ(Manager(game).difficult, expectedLayout(puzzle));
        EXPECT_EQ(game.Text("CanvasPlayer/InfoPanel/LevelText"), "Level " + std::to_string(puzzle));
        const auto [rows, columns] = kLayoutSizes[expectedLayout(puzzle)];
        // The last column holds results instead of pictures, so a 4 by 3 layout has 4 * 2 = 8
        // pictures.
        EXPECT_EQ(PicturesOf(game).size(), static_cast<std::size_t>(rows * (columns - 1)));
        // The manager is looked up again on each round, since the OK press below replaces it
        // together with the scene.
        TypeNumber(game, Manager(game).solution);
        ASSERT_TRUE(game.Click("PadOk"));
    }
}

TEST(CalculusGame, TimeOutOpensTheScoreScreenInTheFrameTheClockReachesZero) {
    TestGame game;
    // A frame lasts about 0.0167 s, so the first step leaves roughly 0.003 s and the second
    // crosses zero.
    LoadPuzzle(game, 0, 0, 0.02f);
    game.Step();
    EXPECT_EQ(game.SceneName(), "CalculusScene");
    game.Step();
    EXPECT_EQ(game.SceneName(), "ScoreScene");
}

TEST(CalculusGame, BackKeyLeavesForTheMenuAndCountsTowardsTheAdGate) {
    TestGame game;
    LoadPuzzle(game, 0);
    GameInfo::ShowAd(1);
    game.Back();
    EXPECT_EQ(game.SceneName(), "MainMenuScene");
    EXPECT_EQ(GameInfo::ShowAd(), 2);
}

TEST(CalculusRewardedButton, ShownOnlyWhenTimeIsLowAndNotYetUsed) {
    struct Case {
        float seconds;
        bool available, shown;
    };
    // The limit of 9 seconds is inclusive: 9 shows the button and 9.01 does not. The last row has
    // little time left but the offer already used, which keeps it hidden.
    const Case cases[] = {
        {20, true, false}, {9.01f, true, false}, {9, true, true}, {0.5f, true, true}, {5, false, false}};
    TestGame game;
    LoadPuzzle(game, 0);
    EXPECT_FALSE(game.Active("RewardedButton"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        GameInfo::ExtraTimeButton(c.available);
        ShowSeconds(game, c.seconds);
        EXPECT_EQ(game.Active("RewardedButton"), c.shown);
    }
}

TEST(CalculusRewardedButton, PressAsksForTheVideoAndAddsTimeAtOnce) {
    TestGame game;
    LoadPuzzle(game, 0);
    ShowSeconds(game, 5);
    ASSERT_TRUE(game.Active("RewardedButton"));
    // Sounds and adverts from loading are cleared first, so the checks after the press see only
    // what it caused.
    game.engine.TakeSounds();
    game.ads.TakeShown();
    ASSERT_TRUE(game.Click("RewardedButton"));
    EXPECT_FALSE(GameInfo::ExtraTimeButton());
    EXPECT_EQ(game.ads.TakeShown(), std::vector<std::string>{"rewardedVideo"});
    // 5 + 100 = 105, less the frame run by the press. The time is there without the test reporting
    // the video as finished.
    EXPECT_NEAR(GameInfo::TimeInfo(), 105 - TestGame::frame, 1e-3);
    auto sounds = game.engine.TakeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].object, "SuccessSound");
    EXPECT_EQ(sounds[0].clip, "success");
    EXPECT_FALSE(game.Active("RewardedButton"));
    // Once used it stays away, even when the time is low again.
    ShowSeconds(game, 5);
    EXPECT_FALSE(game.Active("RewardedButton"));
    // A hidden button must refuse the press, so the reward cannot be collected twice.
    EXPECT_FALSE(game.Click("RewardedButton"));
}

}  // namespace
}  // namespace mt::test
