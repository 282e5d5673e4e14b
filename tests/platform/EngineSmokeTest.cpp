/*
 * Checks that two scenes load by name, the second through the engine's own request followed by one
 * step.
 */
#include <gtest/gtest.h>

#include "TestGame.hpp"

namespace mt {
namespace {

TEST(EngineSmoke, LoadsRegisteredScenes) {
    test::TestGame game;
    game.Load("MainMenuScene");
    EXPECT_EQ(game.SceneName(), "MainMenuScene");
    game.engine.LoadScene("ScoreScene");
    game.Step();
    EXPECT_EQ(game.SceneName(), "ScoreScene");
}

}  // namespace
}  // namespace mt
