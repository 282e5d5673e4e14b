/*
 * Checks the countdown between the menu and a game: 3, 2, 1 with a beep each, then the selected
 * game is set up and opened. The tests step the engine frame by frame and read the number's text,
 * the sounds and the GameInfo values. They also cover very long frames, an unknown game, the back
 * key and repeated visits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGame.hpp"
#include "platform/Log.hpp"

namespace mt {
namespace {

// Adds the frame number once for each beep, so a doubled beep shows up as a repeated number.
// TakeSounds empties the engine's list, so this must be called after every step to tie a beep to
// its frame.
std::vector<int> BeepFrames(test::TestGame& game, int frame, std::vector<int> beeps) {
    for (const auto& sound : game.engine.TakeSounds())
        if (sound.object == "NumberCountDown" && sound.clip == "beep") beeps.push_back(frame);
    return beeps;
}

TEST(LoadingScene, CountsThreeTwoOneWithABeepEachSecondThenOpensTheGame) {
    test::TestGame game;
    game.Load("LoadingScene");
    // The first frame anyone sees already shows the 3.
    EXPECT_EQ(game.Text("NumberCountDown"), "3");
    std::vector<int> beeps = BeepFrames(game, 0, {});
    std::vector<std::string> shown{"3"};
    int frame = 0;
    // The limit of 400 frames ends the loop if the game never opens.
    while (game.SceneName() == "LoadingScene" && frame < 400) {
        game.Step();
        ++frame;
        beeps = BeepFrames(game, frame, beeps);
        // The number belongs to the loading scene, so its text must not be read once the scene has
        // changed.
        if (game.SceneName() != "LoadingScene") break;
        const std::string text = game.Text("NumberCountDown");
        ASSERT_NE(text, "4") << "frame " << frame;
        if (text != shown.back()) shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    // At 60 frames a second the beeps fall at 0, 1 and 2 seconds, and the game opens at frame 180.
    EXPECT_EQ(beeps, (std::vector<int>{0, 60, 120}));
    EXPECT_EQ(frame, 180);  // three seconds after the scene started
    EXPECT_EQ(game.SceneName(), "CalculusScene");
}

TEST(LoadingScene, FramesOfTheFirstTwoStepsLastingASecondEndTheCountAfterTheTwo) {
    test::TestGame game;
    game.engine.LoadScene("LoadingScene");
    // Long frames shorten the count: after this frame of 0.6 s, two of 0.5 s bring the 2, and two
    // more open the game. The 1 is skipped, which is why only two beeps are expected.
    game.Step(1, 0.6f);  // the scene is built in a frame of 0.6 s
    ASSERT_EQ(game.SceneName(), "LoadingScene");
    EXPECT_EQ(game.Text("NumberCountDown"), "3");
    game.Step(2, 0.5f);  // the second step also runs in a frame of 0.5 s
    EXPECT_EQ(game.Text("NumberCountDown"), "2");
    game.Step(1, 0.5f);
    game.Step(1, 0.5f);
    EXPECT_EQ(game.SceneName(), "CalculusScene");
    int beeps = 0;
    for (const auto& sound : game.engine.TakeSounds()) beeps += sound.clip == "beep";
    EXPECT_EQ(beeps, 2);
}

TEST(LoadingScene, SetsUpTheSelectedGame) {
    struct Case {
        int game;
        int chosen;
        const char* scene;
        float time;  // seconds left after the set-up (unchanged 30 when the game has no clock)
        int level;
        int layout;
    };
    const Case cases[] = {
        {1, 2, "CalculusScene", 80, 1, 3},
        {1, 0, "CalculusScene", 120, 1, 0},
        {2, 1, "FlashScene", 35, 0, 0},
        {3, 4, "ShoppingScene", 30, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        test::TestGame game;
        GameInfo::GameSelected(c.game);
        GameInfo::DifficultPlayerSelected(c.chosen);
        // A marker value that none of the cases expects at the end, so the set-up is seen to
        // replace it, and not before the third second.
        GameInfo::LevelInfo(7);
        game.Load("LoadingScene");
        game.StepSeconds(2.0f);
        EXPECT_EQ(GameInfo::LevelInfo(), 7) << "nothing is set up before the count ends";
        game.StepSeconds(1.0f);
        EXPECT_EQ(game.SceneName(), c.scene);
        EXPECT_NEAR(GameInfo::TimeInfo(), c.time, 0.05);
        EXPECT_EQ(GameInfo::LevelInfo(), c.level);
        EXPECT_EQ(GameInfo::Difficult(), c.layout);
        EXPECT_FALSE(Log::Contains(LogLevel::Warning, "No Game Selected"));
    }
}

TEST(LoadingScene, AnUnknownGameIsReportedAndTheLoadingSceneStays) {
    // The ids just below and just above the known games 1 to 3.
    for (int id : {0, 4}) {
        SCOPED_TRACE(id);
        test::TestGame game;
        GameInfo::GameSelected(id);
        game.Load("LoadingScene");
        // Half a second past the end of the count, so a late scene change would be noticed too.
        game.StepSeconds(3.5f);
        EXPECT_EQ(game.SceneName(), "LoadingScene");
        EXPECT_EQ(game.Text("NumberCountDown"), "1");
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "No Game Selected"));
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "No GameSelected at GameInfo"));
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"Scene\""));
        // Still the unchanged 30 seconds, as no game was set up.
        EXPECT_EQ(GameInfo::TimeInfo(), 30.0f);
        EXPECT_EQ(GameInfo::LevelInfo(), 1);
    }
}

TEST(LoadingScene, BackKeyDoesNothing) {
    test::TestGame game;
    game.Load("LoadingScene");
    game.StepSeconds(1.0f);
    game.Back();
    EXPECT_EQ(game.SceneName(), "LoadingScene");
    EXPECT_EQ(GameInfo::ShowAd(), 1);
    EXPECT_FALSE(game.engine.QuitRequested());
    // One second before the key and two after it make three, so the key neither stops nor restarts
    // the count.
    game.StepSeconds(2.0f);
    EXPECT_EQ(game.SceneName(), "CalculusScene");
}

TEST(LoadingScene, StartsAgainOnEveryVisit) {
    test::TestGame game;
    // The second visit must start from 3 again, with nothing carried over from the first.
    for (int visit = 0; visit < 2; ++visit) {
        game.Load("LoadingScene");
        EXPECT_EQ(game.Text("NumberCountDown"), "3");
        game.StepSeconds(3.0f);
        EXPECT_EQ(game.SceneName(), "CalculusScene");
    }
}

}  // namespace
}  // namespace mt
