/*
 * Loads the main menu scene into a simulated game and checks the quit request, the named controls
 * and the mood of the brain. Input arrives through the back key or a direct call to
 * BrainAnimation, and Step() runs the frames. The mood table sets the chosen difficulty in
 * GameInfo, which lives outside the scene, before the call that depends on it.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "TestGame.hpp"
#include "flow/MainMenu.hpp"
#include "platform/Animator.hpp"
#include "platform/Log.hpp"

namespace mt {
namespace {

TEST(MainMenu, BackKeyQuitsTheApp) {
    test::TestGame game;
    game.Load("MainMenuScene");
    game.Step();
    EXPECT_FALSE(game.engine.QuitRequested());
    game.Back();
    EXPECT_TRUE(game.engine.QuitRequested());
}

TEST(MainMenu, HomePageHoldsTheNamedControls) {
    test::TestGame game;
    game.Load("MainMenuScene");
    for (const char* name : {"HomePanel", "Brain", "StartButton", "StatisticsPanel", "StatsCalculus",
                             "StatsFlash", "StatsShopping"}) {
        ASSERT_TRUE(game.Exists(name)) << name;
        EXPECT_TRUE(game.Active(name)) << name;
    }
    EXPECT_EQ(game.Find("Brain").RequireComponent<Image>().sprite, "Brain");
    EXPECT_TRUE(game.Find("StartButton").RequireComponent<Button>().interactable);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, ""));
}

TEST(MainMenu, BrainMoodFollowsTheChosenDifficulty) {
    using Bools = std::array<bool, 4>;  // p_easy, p_medium, p_hard, p_extreme
    // Two flags are on at once, a state no successful mood change leaves behind, so a call that
    // did nothing can be told from one that set a single flag.
    constexpr Bools unchanged{true, false, true, false};
    struct Case {
        int i;
        int chosen;
        Bools expected;
    };
    // Moods 0 and 1 apply only at the matching difficulty in these rows, while mood 2 is accepted
    // at difficulty 0. Indexes 4 and -1 lie outside the four moods and must leave the flags alone.
    const Case cases[] = {
        {0, 0, {true, false, false, false}},
        {0, 2, unchanged},
        {1, 1, {false, true, false, false}},
        {1, 0, unchanged},
        {2, 0, {false, false, true, false}},
        {3, 4, {false, false, false, true}},
        {4, 4, unchanged},
        {-1, 0, unchanged},
    };
    test::TestGame game;
    game.Load("MainMenuScene");
    auto& menu = game.Find("MainMenu").RequireComponent<MainMenu>();
    auto& animator = game.Find("Brain").RequireComponent<Animator>();
    const char* names[] = {"p_easy", "p_medium", "p_hard", "p_extreme"};
    for (const auto& c : cases) {
        SCOPED_TRACE("BrainAnimation(" + std::to_string(c.i) + ") at difficulty " + std::to_string(c.chosen));
        // Menu and animator are shared by the cases, so the starting flags are put back before
        // each call.
        for (int k = 0; k < 4; ++k) animator.SetBool(names[k], unchanged[k]);
        GameInfo::DifficultPlayerSelected(c.chosen);
        menu.BrainAnimation(c.i);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(animator.GetBool(names[k]), c.expected[k]) << names[k];
    }
}

TEST(MainMenu, BrainMoodPlaysItsClip) {
    test::TestGame game;
    game.Load("MainMenuScene");
    auto& menu = game.Find("MainMenu").RequireComponent<MainMenu>();
    auto& animator = game.Find("Brain").RequireComponent<Animator>();
    game.Step();
    EXPECT_EQ(animator.Playing(), "p_easy");
    menu.BrainAnimation(3);
    // The flag alone does not show the clip; a frame has to run before Playing() is read.
    game.Step();
    EXPECT_EQ(animator.Playing(), "p_extreme");
}

}  // namespace
}  // namespace mt
