// Whole-game runs of the real executable through the automation driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.hpp"

namespace mt::test {
namespace {

using nlohmann::json;

// Each test owns a temporary folder and a launcher for the real executable. Scripts go in as text
// and answers come back as JSON lines, so the tests check a command by its position in the script:
// the first command's answer is at index 0. Every run is a new process, but all runs of one test
// share the data folder.
class DriverFlow : public ::testing::Test {
protected:
    // Must stay above game: members are initialised in declaration order, and game's constructor
    // reads the folder's path.
    TempFolder temp;
    GameProcess game{temp};

    // The fixed seed lets a test repeat a run and meet the same puzzle, and the data folder keeps
    // the saved progress of one test away from the next.
    std::vector<std::string> Args() const {
        return {"--headless", "--seed", "5", "--data-dir", (temp / "data").string()};
    }
    // Runs a script; the exit status must be 0 and every command must get exactly one answer.
    std::vector<json> Play(const std::string& script, std::size_t expectedAnswers) {
        GameRun run = game.Run(Args(), script);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<json> answers = run.Answers();
        EXPECT_EQ(answers.size(), expectedAnswers) << run.out;
        // A wrong count is only recorded by the expectation above and does not stop the test.
        // Padding with null values, or cutting the surplus, keeps the callers' fixed indexes
        // inside the vector.
        answers.resize(expectedAnswers);
        return answers;
    }
};

TEST_F(DriverFlow, StartWithShowAdBelowTwoGoesStraightToLoadingAndRaisesIt) {
    // Both values below two take the same path, and the counter goes up by one: 0 becomes 1, and 1
    // becomes 2.
    for (int showAd : {0, 1}) {
        auto a = Play("set ShowAd " + std::to_string(showAd) + "\nclick StartButton\nstate\nads\n", 4);
        EXPECT_EQ(a[0], json({{"ok", true}}));
        EXPECT_EQ(a[1], json({{"scene", "LoadingScene"}})) << "ShowAd " << showAd;
        EXPECT_EQ(a[2]["ShowAd"], showAd + 1);
        EXPECT_EQ(a[3], json({{"shown", json::array()}, {"showing", nullptr}}));
    }
}

TEST_F(DriverFlow, StartWithShowAdTwoOrMoreShowsTheAdWhoseEndOpensLoading) {
    for (const char* result : {"finished", "skipped", "failed"}) {
        // 7 stands beside 2 to show that the counter goes back to 1 from any such value and is not
        // merely lowered by one.
        for (int showAd : {2, 7}) {
            auto a =
                Play("set ShowAd " + std::to_string(showAd) +
                         "\nclick StartButton\nstate\nads\nstep 30\nscene\nad " + result + "\nscene\nads\n",
                     9);
            EXPECT_EQ(a[1], json({{"scene", "MainMenuScene"}})) << "the menu stays while the ad shows";
            EXPECT_EQ(a[2]["ShowAd"], 1);
            EXPECT_EQ(a[3], json({{"shown", {"rewardedVideo"}}, {"showing", "rewardedVideo"}}));
            EXPECT_EQ(a[5], json({{"scene", "MainMenuScene"}})) << "an ad never ends by itself";
            // The answer to the ad command already names the new scene, and the scene command
            // after it confirms the change. All three results lead to the same place.
            EXPECT_EQ(a[6], json({{"scene", "LoadingScene"}})) << result;
            EXPECT_EQ(a[7], json({{"scene", "LoadingScene"}}));
            EXPECT_EQ(a[8]["showing"], nullptr);
        }
    }
}

TEST_F(DriverFlow, StartsAlternateBetweenStraightAndAd) {
    // A fresh run: straight (ShowAd 2), back to the menu from the game (3), then the ad (1).
    auto a = Play("state\nclick StartButton\nwait 3\nstate\nback\nstate\nclick StartButton\nads\n", 8);
    EXPECT_EQ(a[0]["ShowAd"], 1);
    EXPECT_EQ(a[1], json({{"scene", "LoadingScene"}}));
    EXPECT_EQ(a[2]["scene"], "CalculusScene");
    EXPECT_EQ(a[3]["ShowAd"], 2);
    EXPECT_EQ(a[4], json({{"scene", "MainMenuScene"}}));
    EXPECT_EQ(a[5]["ShowAd"], 3) << "the back key in a game counts like a start";
    EXPECT_EQ(a[6], json({{"scene", "MainMenuScene"}}));
    EXPECT_EQ(a[7]["showing"], "rewardedVideo");
}

TEST_F(DriverFlow, TheLoadingCountdownOpensTheGameThreeSecondsLater) {
    // Thirteen commands and thirteen answers. The waits before the game opens add up to 1 + 1 +
    // 0.9 + 0.1 = 3 seconds; the scene is asked after 2.9 to prove that the game does not open
    // early.
    auto a = Play(
        "click StartButton\nfind NumberCountDown\nsounds\nwait 1\nfind NumberCountDown\n"
        "wait 1\nfind NumberCountDown\nsounds\nwait 0.9\nscene\nwait 0.1\nback\nscene\n",
        13);
    EXPECT_EQ(a[0], json({{"scene", "LoadingScene"}}));
    EXPECT_EQ(a[1]["text"], "3");
    EXPECT_EQ(a[4]["text"], "2");
    EXPECT_EQ(a[6]["text"], "1");
    std::size_t beeps = 0;
    // The first answer covers the beep of the 3, the second those of the 2 and the 1. A beep
    // reported in both answers would make the sum four.
    for (const json& s : {a[2], a[7]})
        for (const json& sound : s["sounds"]) beeps += sound["clip"] == "beep" ? 1 : 0;
    EXPECT_EQ(beeps, 3u) << a[2] << a[7];
    EXPECT_EQ(a[9], json({{"scene", "LoadingScene"}}));
    // The last 0.1 seconds are 6 frames at 60 frames a second.
    EXPECT_EQ(a[10], json({{"scene", "CalculusScene"}, {"frames", 6}}));
    EXPECT_EQ(a[11], json({{"scene", "MainMenuScene"}})) << "the back key in a game opens the menu";
}

TEST_F(DriverFlow, TheBackKeyDoesNothingWhileLoading) {
    auto a = Play("click StartButton\nback\nstate\nwait 3\n", 4);
    EXPECT_EQ(a[1], json({{"scene", "LoadingScene"}}));
    // The 2 comes from the start alone. Had the back key counted as it does in a game, this would
    // be 3.
    EXPECT_EQ(a[2]["ShowAd"], 2);
    EXPECT_EQ(a[3]["scene"], "CalculusScene");
}

TEST_F(DriverFlow, BackInTheMenuQuitsTheGame) {
    // Run is called directly because Play wants an answer for every command, and here four
    // commands give only three lines.
    GameRun run = game.Run(Args(), "scene\nback\nscene\nstep\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "{\"scene\":\"MainMenuScene\"}\n{\"scene\":\"MainMenuScene\"}\n{\"quit\":true}\n")
        << "nothing after the quit is answered";
}

TEST_F(DriverFlow, QuitAndTheEndOfInputExitCleanly) {
    GameRun quit = game.Run(Args(), "quit\nscene\n");
    EXPECT_EQ(quit.status, 0);
    EXPECT_EQ(quit.out, "{\"ok\":true}\n");

    // Comment lines and blank lines get no answer, and the last command still runs although no
    // line break ends it.
    GameRun end = game.Run(Args(), "# only a comment\n\nscene");
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.out, "{\"scene\":\"MainMenuScene\"}\n");

    GameRun empty = game.Run(Args(), "");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
}

TEST_F(DriverFlow, ABadCommandAnswersAnErrorAndTheRunGoesOn) {
    // An unknown command, a nan argument, a missing object and a missing name each use up exactly
    // one answer, so the scene command stays at index 4.
    auto a = Play("jump\nstep 1 nan\nclick NoSuchButton\nfind\nscene\n", 5);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(a[i].contains("error")) << a[i];
    EXPECT_EQ(a[4], json({{"scene", "MainMenuScene"}}));
}

TEST_F(DriverFlow, TapHitsTheStartButtonWhereItIsDrawn) {
    // The first run only asks where the button is; the second, started with the same arguments,
    // taps there.
    GameRun first = game.Run(Args(), "find StartButton\n");
    json rect = first.Answers().at(0)["rect"];
    // The rectangle is x, y, width, height, so the centre is x plus half the width: x 100 and
    // width 40 would give 120.
    double x = rect[0].get<double>() + rect[2].get<double>() / 2,
           y = rect[1].get<double>() + rect[3].get<double>() / 2;
    auto a = Play("tap " + std::to_string(x) + " " + std::to_string(y) + "\n", 1);
    EXPECT_EQ(a[0]["scene"], "LoadingScene");
    EXPECT_EQ(a[0]["hit"], first.Answers()[0]["path"]);
}

TEST_F(DriverFlow, TheSolutionTypedOnThePadSolvesThePuzzle) {
    // This run only learns the answer. The second run repeats the same start with the same seed,
    // so it faces the same puzzle and can type that answer.
    GameRun toGame = game.Run(Args(), "click StartButton\nwait 3\nsolution\nstate\n");
    auto a = toGame.Answers();
    ASSERT_EQ(a.size(), 4u) << toGame.out;
    ASSERT_TRUE(a[2].contains("solution")) << a[2];
    int solution = a[2]["solution"];
    // The pad has digit buttons and a separate sign button, so a solution of -37 is typed as 3, 7,
    // then the sign.
    std::string digits = std::to_string(solution < 0 ? -solution : solution);
    std::string script = "click StartButton\nwait 3\n";
    for (char d : digits) script += std::string("click PadDigit") + d + "\n";
    if (solution < 0) script += "click PadSign\n";
    script += "click PadOk\nstep 2\nstate\n";
    GameRun solved = game.Run(Args(), script);
    auto b = solved.Answers();
    ASSERT_FALSE(b.empty()) << solved.out;
    for (const json& answer : b) EXPECT_FALSE(answer.contains("error")) << answer;
    // The level from the first run, read before anything was typed, is the base; a solved puzzle
    // raises it by one.
    EXPECT_EQ(b.back()["LevelInfo"], a[3]["LevelInfo"].get<int>() + 1) << solved.out;
}

TEST_F(DriverFlow, TheSameSeedPlaysTheSameGame) {
    const std::string script = "click StartButton\nwait 3\nsolution\ndump\n";
    GameRun one = game.Run(Args(), script);
    GameRun two = game.Run(Args(), script);
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, two.out);
    // Guards against two runs that match only because both printed too little.
    EXPECT_EQ(one.Answers().size(), 4u);
}

TEST_F(DriverFlow, AScriptFileIsReadLikeStandardInput) {
    WriteFile(temp / "script.txt", "scene\nclick StartButton\nquit\n");
    std::vector<std::string> args = Args();
    args.insert(args.end(), {"--script", (temp / "script.txt").string()});
    // The back on standard input must leave no trace: the three answers expected below all belong
    // to the script file.
    GameRun run = game.Run(args, "back\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "{\"scene\":\"MainMenuScene\"}\n{\"scene\":\"LoadingScene\"}\n{\"ok\":true}\n");
}

TEST_F(DriverFlow, AScreenshotIsAPngFileOrARefusalWhenNoRendererCanBeMade) {
    const std::string file = (temp / "shot.png").string();
    auto a = Play("screenshot " + file + "\nscreenshot\nscene\n", 3);
    // Whether a renderer can be made depends on the machine, so both outcomes pass, but a refusal
    // must not leave a file behind.
    if (a[0].contains("error")) {
        EXPECT_EQ(a[0], json({{"error", "no renderer"}}));
        EXPECT_FALSE(std::filesystem::exists(file));
    } else {
        EXPECT_EQ(a[0], json({{"ok", true}, {"file", file}}));
        // These eight bytes are the signature at the start of every PNG file.
        EXPECT_EQ(ReadFile(file).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
    EXPECT_TRUE(a[1].contains("error")) << "a screenshot needs a file";
    EXPECT_EQ(a[2], json({{"scene", "MainMenuScene"}}));
}

TEST_F(DriverFlow, LogLinesGoToStandardErrorAndToTheLogCommand) {
    GameRun run = game.Run(Args(), "log\n");
    ASSERT_EQ(run.status, 0);
    json log = run.Answers().at(0)["log"];
    // An empty log would let the loop below pass without checking a single line.
    ASSERT_FALSE(log.empty());
    for (const json& line : log)
        EXPECT_NE(run.err.find(line["text"].get<std::string>()), std::string::npos) << line;
    EXPECT_EQ(run.out.find("[info]"), std::string::npos) << "standard output carries answers only";
}

}  // namespace
}  // namespace mt::test
