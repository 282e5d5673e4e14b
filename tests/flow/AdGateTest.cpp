/*
 * Checks when the menu's start button goes straight to the loading scene and when an ad comes
 * first. The counter in GameInfo decides: below two a start raises it and moves on, while at two
 * or more it goes back to one and an ad is shown. The tests end the ad by hand through the fake
 * service, and the following step carries the scene change out. The AdsManager tests at the end
 * check the placements it asks for and how it reads its game ids from the environment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFiles.hpp"
#include "TestGame.hpp"
#include "flow/AdsManager.hpp"
#include "platform/Log.hpp"

namespace mt {
namespace {

// The menu's start button, the ad service's answers and the way back from a game.
class AdGate : public ::testing::Test {
protected:
    // The variables are cleared before the menu loads, because that load hands the game id to the
    // ad service and one test expects the default id.
    void SetUp() override {
        env.Set("MINDTRIO_AD_GAME_ID", nullptr);
        env.Set("MINDTRIO_AD_APPLE_GAME_ID", nullptr);
        game.Load("MainMenuScene");
    }

    // A failed ASSERT returns from this helper only; the calling test still runs on. The same
    // holds for PlayToScoreAndBack.
    void PressStart() { ASSERT_TRUE(game.Click("StartButton")); }

    // From the loading scene into the game, then, as if the game had ended, through the score
    // screen back to the menu.
    void PlayToScoreAndBack() {
        ASSERT_EQ(game.SceneName(), "LoadingScene");
        game.StepSeconds(3.0f);
        ASSERT_NE(game.SceneName(), "LoadingScene");
        // LoadScene only requests the scene; the step after it makes the change. Going through the
        // score screen leaves the ad counter as it was, unlike the back key in a game.
        game.engine.LoadScene("ScoreScene");
        game.Step();
        ASSERT_EQ(game.SceneName(), "ScoreScene");
        game.StepSeconds(0.6f);
        ASSERT_TRUE(game.Click("MainMenuButton"));
        ASSERT_EQ(game.SceneName(), "MainMenuScene");
    }

    // Declared before game, so it is built first and destroyed last.
    test::ScopedEnv env;
    test::TestGame game;
};

TEST_F(AdGate, EverySecondStartShowsTheAdFirst) {
    struct Start {
        bool ad;
        int showAdAfter;
    };
    // The counter begins at 1. A straight start makes it 2, the next start finds 2, shows the ad
    // and sets it to 1, and so the pattern repeats.
    const Start starts[] = {{false, 2}, {true, 1}, {false, 2}, {true, 1}};
    int n = 0;
    for (const auto& start : starts) {
        SCOPED_TRACE("start " + std::to_string(++n));
        PressStart();
        EXPECT_EQ(GameInfo::ShowAd(), start.showAdAfter);
        // Taking the list also empties it, so each turn sees only the ads of its own press.
        std::vector<std::string> shown = game.ads.TakeShown();
        if (start.ad) {
            EXPECT_EQ(shown, std::vector<std::string>{"rewardedVideo"});
            EXPECT_EQ(game.SceneName(), "MainMenuScene");  // the ad's end moves on, not the press
            game.Step();
            ASSERT_TRUE(game.ads.End(ShowResult::Finished));
            game.Step();
        } else {
            EXPECT_TRUE(shown.empty());
        }
        PlayToScoreAndBack();
    }
}

// The counter goes 1, 2 (straight start), 1 (ad), 2 (back key), so the last press meets an ad
// again. A return through the score screen would have left it at 1 and made that press a straight
// start.
TEST_F(AdGate, BackKeyInAGameCountsLikeAStart) {
    PressStart();  // straight in
    ASSERT_EQ(GameInfo::ShowAd(), 2);
    PlayToScoreAndBack();

    GameInfo::GameSelected(2);
    PressStart();  // the ad
    ASSERT_EQ(GameInfo::ShowAd(), 1);
    ASSERT_TRUE(game.ads.End(ShowResult::Finished));
    game.Step();
    game.StepSeconds(3.0f);
    ASSERT_EQ(game.SceneName(), "FlashScene");
    game.Back();
    EXPECT_EQ(game.SceneName(), "MainMenuScene");
    EXPECT_EQ(GameInfo::ShowAd(), 2);
    // The back key quits only from the menu; from a game it leads to the menu.
    EXPECT_FALSE(game.engine.QuitRequested());

    // Drops the ad of the second start, so that the check below sees only the ad of the third.
    game.ads.TakeShown();
    PressStart();  // an ad again
    EXPECT_EQ(game.ads.TakeShown(), std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(game.SceneName(), "MainMenuScene");
}

TEST_F(AdGate, EveryAdEndingLeadsToTheLoadingSceneWithItsLogLine) {
    struct Ending {
        ShowResult result;
        LogLevel level;
        const char* line;
    };
    const Ending endings[] = {
        {ShowResult::Finished, LogLevel::Info, "Reward!"},
        {ShowResult::Skipped, LogLevel::Info, "The ad has been skipped. NOT rewards."},
        {ShowResult::Failed, LogLevel::Warning, "The ad did not finish due to an error."},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ShowResultName(ending.result));
        // The previous turn ended in the loading scene with the counter at 1, so both the menu and
        // the 2 have to be set up again.
        game.Load("MainMenuScene");
        GameInfo::ShowAd(2);
        // Cleared after the menu has loaded, because the check at the end compares the whole log
        // with a single entry.
        Log::Clear();
        PressStart();
        game.StepSeconds(1.0f);
        EXPECT_EQ(game.SceneName(), "MainMenuScene");
        ASSERT_TRUE(game.ads.End(ending.result));
        game.Step();
        EXPECT_EQ(game.SceneName(), "LoadingScene");
        EXPECT_EQ(Log::Take(), std::vector<LogEntry>{(LogEntry{ending.level, ending.line})});
    }
}

// With the extra time button off, the end of the ad neither opens the loading scene nor logs a
// reward. The press had already set the counter to 1, so the next press goes straight in and
// raises it to 2.
TEST_F(AdGate, OnceExtraTimeIsUsedTheAdsEndStaysInTheMenu) {
    GameInfo::ExtraTimeButton(false);
    GameInfo::ShowAd(2);
    PressStart();
    ASSERT_TRUE(game.ads.End(ShowResult::Finished));
    game.StepSeconds(1.0f);
    EXPECT_EQ(game.SceneName(), "MainMenuScene");
    EXPECT_FALSE(Log::Contains(LogLevel::Info, "Reward!"));
    EXPECT_EQ(GameInfo::ShowAd(), 1);

    PressStart();
    EXPECT_EQ(game.SceneName(), "LoadingScene");
    EXPECT_EQ(GameInfo::ShowAd(), 2);
}

TEST_F(AdGate, AnAdThatNeverEndsLeavesThePlayerInTheMenu) {
    GameInfo::ShowAd(2);
    PressStart();
    // Ten seconds without an ending: no timeout moves the player on, and the ad still counts as
    // showing.
    game.StepSeconds(10.0f);
    EXPECT_EQ(game.SceneName(), "MainMenuScene");
    EXPECT_TRUE(game.ads.Showing().has_value());
}

TEST_F(AdGate, EachMenuVisitRegistersAgainAndOnlyLiveListenersAnswer) {
    EXPECT_TRUE(game.ads.Initialized());
    EXPECT_EQ(game.ads.GameId(), AdsManager::defaultGooglePlayId);
    EXPECT_FALSE(game.ads.TestMode());
    // One listener comes from the menu loaded in SetUp. Two more loads make three, since a menu
    // that goes away does not take its listener off the list.
    EXPECT_EQ(game.ads.ListenerCount(), 1u);
    game.Load("MainMenuScene");
    game.Load("MainMenuScene");
    EXPECT_EQ(game.ads.ListenerCount(), 3u);

    GameInfo::ShowAd(2);
    PressStart();
    Log::Clear();
    ASSERT_TRUE(game.ads.End(ShowResult::Finished));
    game.Step();
    EXPECT_EQ(game.SceneName(), "LoadingScene");
    // The two menus that are gone say nothing; only the live one answers.
    EXPECT_EQ(Log::Take(), std::vector<LogEntry>{(LogEntry{LogLevel::Info, "Reward!"})});
}

// Records what the game asks of the ad network.
class RecordingAds : public AdServiceBase {
public:
    void Show(const std::string& placementId) override { shown.push_back(placementId); }
    void Pump(float) override {}
    std::vector<std::string> shown;
};

TEST(AdsManager, PlacementsOfTheTwoKindsOfAd) {
    RecordingAds ads;
    Ads::Use(&ads);
    AdsManager::ShowAdRewarded();
    AdsManager::ShowAdInterstitial();
    // Ads was given a pointer to a local object, so it must be let go before that object is
    // destroyed.
    Ads::Use(nullptr);
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"rewardedVideo", ""}));
}

TEST(AdsManager, GameIdentifiersAreSettingsThatMustBeNumbers) {
    struct Case {
        const char* value;  // nullptr: not set
        const char* expected;
        bool warns;
    };
    // Only digits are accepted. An empty value counts as not set and gives no warning, while a
    // letter, a sign or other characters bring back the default with one. The last value is
    // refused although its 33 characters are all digits, so length matters too.
    const Case cases[] = {
        {nullptr, AdsManager::defaultGooglePlayId, false},
        {"", AdsManager::defaultGooglePlayId, false},
        {"1234567", "1234567", false},
        {"12a4", AdsManager::defaultGooglePlayId, true},
        {"123; rm -rf /", AdsManager::defaultGooglePlayId, true},
        {"-5", AdsManager::defaultGooglePlayId, true},
        {"123456789012345678901234567890123", AdsManager::defaultGooglePlayId, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        test::ScopedEnv env;
        env.Set("MINDTRIO_AD_GAME_ID", c.value);
        // Without this, a warning from an earlier case would still be found in the log.
        Log::Clear();
        AdsManager manager;
        EXPECT_EQ(manager.GooglePlayId(), c.expected);
        EXPECT_EQ(Log::Contains(LogLevel::Warning, "MINDTRIO_AD_GAME_ID"), c.warns);
    }
    test::ScopedEnv env;
    // The Apple id has a variable of its own, read separately from the Google Play one.
    env.Set("MINDTRIO_AD_APPLE_GAME_ID", "42");
    EXPECT_EQ(AdsManager().AppleAppId(), "42");
}

TEST(AdsManager, TheServiceIsInitialisedWithTheSetting) {
    test::ScopedEnv env;
    // Set before the menu loads, since the id reaches the service during that load.
    env.Set("MINDTRIO_AD_GAME_ID", "9876543");
    test::TestGame game;
    game.Load("MainMenuScene");
    EXPECT_EQ(game.ads.GameId(), "9876543");
}

}  // namespace
}  // namespace mt
