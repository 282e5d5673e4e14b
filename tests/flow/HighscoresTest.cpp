/*
 * Checks that the menu's statistics panel shows the best scores from the store, and that it reads
 * them only when the menu scene starts.
 */
#include <gtest/gtest.h>

#include "TestGame.hpp"
#include "flow/Highscores.hpp"

namespace mt {
namespace {

TEST(Highscores, StatisticsShowTheStoredBests) {
    test::TestGame game;
    game.store.SetInt("CalculusHighScore", 700);
    // The largest 32-bit int must appear in full; Shopping, never stored, shows 0.
    game.store.SetInt("FlashHighScore", 2147483647);
    game.Load("MainMenuScene");
    EXPECT_EQ(game.Text("CanvasMenu/StatisticsPanel/StatsCalculus"), "Calculus : 700");
    EXPECT_EQ(game.Text("CanvasMenu/StatisticsPanel/StatsFlash"), "Flash : 2147483647");
    EXPECT_EQ(game.Text("CanvasMenu/StatisticsPanel/StatsShopping"), "Shopping : 0");
}

TEST(Highscores, TextsAreReadOnceWhenThePanelStarts) {
    test::TestGame game;
    game.Load("MainMenuScene");
    game.store.SetInt("ShoppingHighScore", 40);
    // A running panel keeps its old text; only the second load picks up the 40.
    game.Step();
    EXPECT_EQ(game.Text("StatsShopping"), "Shopping : 0");
    game.Load("MainMenuScene");
    EXPECT_EQ(game.Text("StatsShopping"), "Shopping : 40");
}

}  // namespace
}  // namespace mt
