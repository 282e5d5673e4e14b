/*
 * Checks the hooks through which scripts read and change the game's state by property name,
 * register its scenes and ask for the current puzzle's solution. Reads return a JSON snapshot,
 * while writes take text that must parse as the property's own type. Both work on the static
 * GameInfo record, which outlives a test, so the fixture resets it before and after each one. The
 * scene and solution tests also need an engine, since those hooks act on the one they are given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGame.hpp"
#include "games/calculus/GameManager.hpp"
#include "platform/Engine.hpp"
#include "scenes/GameHooks.hpp"
#include "state/GameInfo.hpp"

namespace mt {
namespace {

class GameHooksTest : public ::testing::Test {
protected:
    void SetUp() override { GameInfo::ResetForNewRun(); }
    void TearDown() override { GameInfo::ResetForNewRun(); }
    GameHooks hooks = MakeGameHooks();
};

TEST_F(GameHooksTest, StateNamesEveryPropertyWithItsType) {
    GameInfo::TimeInfo(12.5f);
    GameInfo::ExtraTimeButton(false);
    GameInfo::CellsShoppingOkPressed(4);
    nlohmann::ordered_json state = hooks.state();
    ASSERT_EQ(state.size(), 10u);
    // These eight integers, with the float and the boolean checked below, make up the ten entries
    // counted above.
    for (const char* name : {"GameSelected", "LevelInfo", "Difficult", "NextLvl", "DifficultPlayerSelected",
                             "ShowAd", "CellsShoppingPressed", "CellsShoppingOkPressed"})
        EXPECT_TRUE(state.at(name).is_number_integer()) << name;
    EXPECT_TRUE(state.at("TimeInfo").is_number_float());
    EXPECT_EQ(state.at("TimeInfo").get<double>(), 12.5);
    // This pins the type as well as the value, because a JSON number 0 does not compare equal to
    // false.
    EXPECT_EQ(state.at("ExtraTimeButton"), false);
    EXPECT_EQ(state.at("CellsShoppingOkPressed"), 4);
    EXPECT_EQ(state.dump().find("\"GameSelected\":1"), state.dump().find("\"GameSelected\""));
    // Scripts read the record in the order of its fields.
    std::vector<std::string> names;
    for (auto& [key, value] : state.items()) names.push_back(key);
    EXPECT_EQ(names,
              (std::vector<std::string>{"GameSelected", "LevelInfo", "TimeInfo", "Difficult", "NextLvl",
                                        "DifficultPlayerSelected", "ShowAd", "ExtraTimeButton",
                                        "CellsShoppingPressed", "CellsShoppingOkPressed"}));
}

// Integers must fit 32 bits, so 2147483648 fails by one while -2147483648 passes. Floats are plain
// decimals: "12." passes, but a lone dot or sign, an exponent, nan, inf and a number too large for
// a float are refused. Booleans are exactly the lowercase words.
TEST_F(GameHooksTest, SetTakesValuesOfThePropertysTypeOnly) {
    struct Case {
        const char* name;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {"LevelInfo", "12", true},
        {"LevelInfo", "-2147483648", true},
        {"LevelInfo", "2147483648", false},
        {"LevelInfo", "1.5", false},
        {"LevelInfo", "true", false},
        {"LevelInfo", "", false},
        {"LevelInfo", "12abc", false},
        {"LevelInfo", " 12", false},
        {"TimeInfo", "30", true},
        {"TimeInfo", "-0.25", true},
        {"TimeInfo", "12.", true},
        {"TimeInfo", "nan", false},
        {"TimeInfo", "inf", false},
        {"TimeInfo", "1e3", false},
        {"TimeInfo", "1000000000000000000000000000000000000000", false},
        {"TimeInfo", ".", false},
        {"TimeInfo", "-", false},
        {"TimeInfo", "1.2.3", false},
        {"ExtraTimeButton", "false", true},
        {"ExtraTimeButton", "1", false},
        {"ExtraTimeButton", "False", false},
        {"NoSuchProperty", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        // Without a reset for each case, a value accepted earlier could hide a refused one that
        // was stored anyway.
        GameInfo::ResetForNewRun();
        const nlohmann::ordered_json before = hooks.state();
        std::string error;
        EXPECT_EQ(hooks.setProperty(c.name, c.value, error), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(error.empty());
        } else {
            // The message has to contain the property name, so that a script's author can tell
            // which call failed.
            EXPECT_NE(error.find(c.name), std::string::npos) << error;
            EXPECT_EQ(hooks.state(), before) << "a refused value changes nothing";
        }
    }
}

// Each value differs from its start value (1, 30, true and 1), so a write that got lost would
// show. -0.25 is exact in binary, which allows the plain float comparison.
TEST_F(GameHooksTest, SetValuesReachTheRecord) {
    std::string error;
    ASSERT_TRUE(hooks.setProperty("GameSelected", "3", error));
    ASSERT_TRUE(hooks.setProperty("TimeInfo", "-0.25", error));
    ASSERT_TRUE(hooks.setProperty("ExtraTimeButton", "false", error));
    ASSERT_TRUE(hooks.setProperty("ShowAd", "2", error));
    EXPECT_EQ(GameInfo::GameSelected(), 3);
    EXPECT_EQ(GameInfo::TimeInfo(), -0.25f);
    EXPECT_FALSE(GameInfo::ExtraTimeButton());
    EXPECT_EQ(GameInfo::ShowAd(), 2);
}

TEST_F(GameHooksTest, SetupRegistersTheScenesAndProgressKeysAreTheSix) {
    Engine engine;
    hooks.setup(engine);
    for (const char* scene :
         {"MainMenuScene", "LoadingScene", "CalculusScene", "FlashScene", "ShoppingScene", "ScoreScene"})
        EXPECT_TRUE(engine.HasScene(scene)) << scene;
    EXPECT_EQ(hooks.firstScene, "MainMenuScene");
    EXPECT_EQ(hooks.progressKeys,
              (std::vector<std::string>{"CalculusLevel", "FlashLevel", "ShoppingLevel", "CalculusHighScore",
                                        "FlashHighScore", "ShoppingHighScore"}));
    // Registering scenes is not enough here: one is loaded first, so the hook is asked while a
    // scene without a puzzle is current.
    engine.LoadSceneNow("MainMenuScene");
    EXPECT_FALSE(hooks.solution(engine).has_value()) << "no puzzle outside the Calculus scene";
}

TEST_F(GameHooksTest, SolutionIsTheLivePuzzles) {
    test::TestGame game;
    game.Load("CalculusScene");
    std::optional<int> solution = hooks.solution(game.engine);
    // This has to stop the test on failure, since dereferencing an empty optional below would be
    // undefined.
    ASSERT_TRUE(solution.has_value());
    EXPECT_EQ(*solution, game.Find("GameManager").RequireComponent<GameManager>().solution);
    // Leaving the Calculus scene must empty the answer again, which shows that the hook keeps no
    // solution from the previous scene.
    game.Load("ScoreScene");
    EXPECT_FALSE(hooks.solution(game.engine).has_value());
}

}  // namespace
}  // namespace mt
