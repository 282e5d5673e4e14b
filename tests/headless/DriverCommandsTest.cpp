/*
 * Sends text commands to the headless driver and compares the JSON answers with what really
 * happened in the engine, the store and the game state. The DriverTest cases go through Run or
 * Execute on a driver that starts in the main menu, and many load a small fixture scene first.
 * Frame counts taken before and after a command show whether it ran a frame, as a refused command
 * may or may not do so. The last test instead feeds whole input streams to Driver::Run and
 * compares the complete output.
 */
#include <sstream>
#include <string>
#include <vector>

#include "DriverFixture.hpp"

namespace mt::test {
namespace {

TEST_F(DriverTest, StartsInTheFirstSceneWithItsFirstFrameRun) {
    EXPECT_EQ(Run("scene"), (nlohmann::json{{"scene", "MainMenuScene"}}));
    // One frame has already run before the first command, so later tests compare against a count
    // they read themselves, not against zero.
    EXPECT_EQ(GetEngine().FrameCount(), 1u);
}

TEST_F(DriverTest, BlankLinesAndCommentsGetNoAnswer) {
    // Execute is called directly because the answer is an empty string, which is not JSON. The
    // "\r" stands for a blank line from a file with Windows line breaks.
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"})
        EXPECT_EQ(driver->Execute(line), "") << "[" << line << "]";
    EXPECT_EQ(GetEngine().FrameCount(), 1u);
}

TEST_F(DriverTest, StepRunsFramesOfTheGivenDelta) {
    LoadFixture();
    double before = GetEngine().Now();
    EXPECT_EQ(Run("step"), (nlohmann::json{{"scene", "Fixture"}, {"frames", 1}}));
    EXPECT_EQ(Run("step 10"), (nlohmann::json{{"scene", "Fixture"}, {"frames", 10}}));
    EXPECT_EQ(Run("step 4 0.5"), (nlohmann::json{{"scene", "Fixture"}, {"frames", 4}}));
    EXPECT_EQ(Run("step 0"), (nlohmann::json{{"scene", "Fixture"}, {"frames", 0}}));
    EXPECT_EQ(Run("step 2 0"), (nlohmann::json{{"scene", "Fixture"}, {"frames", 2}}));
    EXPECT_EQ(Run("step 1 10")["frames"], 1);
    // The default steps make 1 + 10 + 0 = 11 frames of 1/60 s. Four frames of 0.5 s add 2 s, two
    // frames of 0 s add nothing, and one frame of 10 s adds 10 s.
    EXPECT_NEAR(GetEngine().Now() - before, 11 / 60.0 + 2.0 + 10.0, 1e-4);
    // The delta of the latest frame stays readable after the command; 10 is also accepted as a
    // frame length, while 10.5 is refused further down.
    EXPECT_FLOAT_EQ(GetEngine().Delta(), 10.0f);
}

TEST_F(DriverTest, WaitRunsTheFewestFramesThatMakeTheSeconds) {
    LoadFixture();
    struct Case {
        const char* seconds;
        int frames;
    };
    // At 60 frames a second, 1.05 s is 63 frames, and 0.01 s is 0.6 of a frame and rounds up to 1.
    // A tiny remainder does not earn a frame: 0.0001 s is 0.006 of one and gives 0.
    for (Case c : {Case{"1", 60}, Case{"0", 0}, Case{"0.5", 30}, Case{"3", 180}, Case{"0.01", 1},
                   Case{"1.05", 63}, Case{"0.0001", 0}}) {
        uint64_t before = GetEngine().FrameCount();
        EXPECT_EQ(Run(std::string("wait ") + c.seconds),
                  (nlohmann::json{{"scene", "Fixture"}, {"frames", c.frames}}))
            << c.seconds;
        // Checks the frames the engine really ran, not just the number in the answer.
        EXPECT_EQ(GetEngine().FrameCount() - before, static_cast<uint64_t>(c.frames)) << c.seconds;
    }
}

// Malformed commands and impossible actions: an error, and no frame runs, no scene changes.
TEST_F(DriverTest, MalformedCommandsAnswerAnErrorAndChangeNothing) {
    // Some lines are well formed but impossible at this point: "ad finished" with no ad showing,
    // "solution" outside the calculus scene. Others lie just past a limit: 2147483648 is one more
    // than a 32-bit integer holds, and "wait 20000" would need 1200000 frames, more than the
    // 1000001 that step refuses. Command names are case-sensitive, so "STEP" is unknown.
    const std::vector<std::string> lines = {
        "step x",
        "step -1",
        "step 1000001",
        "step 1.5",
        "step 1 nan",
        "step 1 inf",
        "step 1 -inf",
        "step 1 -0.5",
        "step 1 10.5",
        "step 1 1e400",
        "step 1 2 3",
        "step 99999999999999999999",
        "step +3",
        "wait",
        "wait -1",
        "wait nan",
        "wait inf",
        "wait 20000",
        "wait 1 2",
        "wait soon",
        "tap",
        "tap 1",
        "tap a b",
        "tap nan 3",
        "tap 3 inf",
        "tap 1e30 5",
        "tap 1 2 3",
        "back now",
        "scene x",
        "state x",
        "store x",
        "log x",
        "sounds x",
        "ads x",
        "quit now",
        "find",
        "find Nope",
        "find A//B",
        "dump Nope",
        "dump Canvas[",
        "click",
        "click A//B",
        "frobnicate",
        "STEP",
        "ad",
        "ad maybe",
        "ad finished",
        "ad skipped extra",
        "solution",
        "solution now",
        "set",
        "set GameSelected",
        "set GameSelected 1 2",
        "store-set",
        "store-set K",
        "store-set K x",
        "store-set K 2147483648",
        "store-set K 1.5",
        "store-set K 1 2",
        "screenshot",
    };
    for (const std::string& line : lines) {
        // Read anew for each line, so a command that wrongly runs a frame is reported by itself
        // and does not make all later lines fail.
        uint64_t frames = GetEngine().FrameCount();
        nlohmann::json answer = Run(line);
        EXPECT_TRUE(IsError(answer)) << line << " -> " << answer;
        EXPECT_EQ(GetEngine().FrameCount(), frames) << line;
        EXPECT_EQ(GetEngine().SceneName(), "MainMenuScene") << line;
    }
    // "quit now" is among the lines, so a refused quit must leave the driver running.
    EXPECT_FALSE(driver->Finished());
    EXPECT_TRUE(store.All().empty()) << "a refused store-set writes nothing";
}

TEST_F(DriverTest, ErrorsNameWhatWasWrong) {
    EXPECT_NE(Run("frobnicate")["error"].get<std::string>().find("frobnicate"), std::string::npos);
    EXPECT_NE(Run("find NoSuchThing")["error"].get<std::string>().find("NoSuchThing"), std::string::npos);
    // The message has to name the parameter at fault, here the frame length DT, and not just the
    // command.
    EXPECT_NE(Run("step 1 nan")["error"].get<std::string>().find("DT"), std::string::npos);
    EXPECT_EQ(Run("screenshot shot.png"), (nlohmann::json{{"error", "no renderer"}}));
    // A stray byte still gives one line of valid JSON.
    EXPECT_TRUE(IsError(Run("find \xff\xfe")));
}

TEST_F(DriverTest, ClickPressesEveryTargetInOneFrameAndNamesTheFirstRefused) {
    LoadFixture();
    int p0 = 0, p1 = 0;
    SceneObject& panel0 = Obj("Canvas/Panel");
    SceneObject& panel1 = Obj("Canvas/Panel[1]");
    panel0.GetComponent<Button>()->AddListener([&] { ++p0; });
    panel1.GetComponent<Button>()->AddListener([&] { ++p1; });

    uint64_t frames = GetEngine().FrameCount();
    // The bare name "Panel" finds the first panel again, so that one is pressed twice and Panel[1]
    // once.
    EXPECT_EQ(Run("click Canvas/Panel Canvas/Panel[1] Panel"), (nlohmann::json{{"scene", "Fixture"}}));
    EXPECT_EQ(GetEngine().FrameCount(), frames + 1) << "all presses in one frame";
    EXPECT_EQ(p0, 2);
    EXPECT_EQ(p1, 1);

    struct Case {
        const char* line;
        const char* named;  // the target the refusal must name
    };
    // When several targets are bad, the first in command order is named: NoSuchObject rather than
    // Label in the first case, Label rather than HiddenButton in the last.
    for (Case c :
         {Case{"click Canvas/Panel NoSuchObject Label", "NoSuchObject"},
          Case{"click Canvas/Panel HiddenButton", "HiddenButton"}, Case{"click Canvas/Panel Label", "Label"},
          Case{"click Canvas/Panel Grid", "Grid"}, Case{"click Label Hidden/HiddenButton", "Label"}}) {
        p0 = 0;
        frames = GetEngine().FrameCount();
        nlohmann::json answer = Run(c.line);
        ASSERT_TRUE(IsError(answer)) << c.line << " -> " << answer;
        std::string error = answer["error"];
        EXPECT_NE(error.find(std::string("\"") + c.named + "\""), std::string::npos)
            << c.line << " -> " << error;
        // Unlike a malformed command, a click with a refused target still uses up its frame,
        // because the other presses are delivered in it.
        EXPECT_EQ(GetEngine().FrameCount(), frames + 1) << "the frame still runs: " << c.line;
        // The last case does not contain "Canvas/Panel", so there the expected number of presses
        // is 0.
        EXPECT_EQ(p0, std::string(c.line).find("Canvas/Panel") != std::string::npos ? 1 : 0)
            << "presses that can be made are made: " << c.line;
    }
    // The three reasons for a refusal have different texts: a button that is switched off, an
    // inactive object and an object without a button.
    EXPECT_NE(Run("click Label")["error"].get<std::string>().find("not interactable"), std::string::npos);
    EXPECT_NE(Run("click HiddenButton")["error"].get<std::string>().find("not active"), std::string::npos);
    EXPECT_NE(Run("click World")["error"].get<std::string>().find("no button"), std::string::npos);
}

// Turns a button off in its start hook, which runs in the next frame before input is delivered.
class DisableOnStart : public ComponentOf<DisableOnStart> {
public:
    // Must be set before the next frame, because Start uses it without a null check.
    Button* target = nullptr;
    void Start() override { target->interactable = false; }
};

TEST_F(DriverTest, AClickIsJudgedWhenItIsDelivered) {
    LoadFixture();
    SceneObject& panel = Obj("Canvas/Panel");
    // The new component's Start has not run yet, so the button is still interactable when the
    // command is read. It is switched off within the click's own frame, and the answer must
    // reflect that later state.
    panel.AddComponent<DisableOnStart>().target = panel.GetComponent<Button>();
    ASSERT_TRUE(panel.GetComponent<Button>()->interactable);
    nlohmann::json answer = Run("click Canvas/Panel");
    ASSERT_TRUE(IsError(answer)) << answer;
    EXPECT_NE(answer["error"].get<std::string>().find("not interactable"), std::string::npos) << answer;
}

TEST_F(DriverTest, TapHitsTheTopmostButtonUnderThePoint) {
    LoadFixture();
    int p0 = 0;
    SceneObject& panel0 = Obj("Canvas/Panel");
    panel0.GetComponent<Button>()->AddListener([&] { ++p0; });
    Rect r = CanvasRect(panel0);
    // Aims at the middle of the panel, in the canvas coordinates that CanvasRect returns.
    nlohmann::json answer = Run("tap " + std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2));
    EXPECT_EQ(answer, (nlohmann::json{{"scene", "Fixture"}, {"hit", "Canvas/Panel"}}));
    EXPECT_EQ(p0, 1);
    EXPECT_EQ(Run("find Canvas/Panel")["selected"], true);

    // Label lies over Panel[1] (its child, drawn later): it takes the tap and, not interactable, does
    // nothing.
    Rect r1 = CanvasRect(Obj("Canvas/Panel[1]"));
    answer = Run("tap " + std::to_string(r1.x + r1.w / 2) + " " + std::to_string(r1.y + r1.h / 2));
    // "hit" names the button that took the tap, even if it did not react to it.
    EXPECT_EQ(answer["hit"], "Canvas/Panel[1]/Label");

    uint64_t frames = GetEngine().FrameCount();
    // A point outside every button is no error: the hit is null and the frame runs as for any
    // other tap.
    EXPECT_EQ(Run("tap -50 -50"), (nlohmann::json{{"scene", "Fixture"}, {"hit", nullptr}}));
    EXPECT_EQ(GetEngine().FrameCount(), frames + 1);
}

TEST_F(DriverTest, StoreShowsTheProgressKeysWithDefaultsAndEveryStoredKey) {
    nlohmann::json answer = Run("store");
    for (const char* key : {"CalculusLevel", "FlashLevel", "ShoppingLevel", "CalculusHighScore",
                            "FlashHighScore", "ShoppingHighScore"})
        EXPECT_EQ(answer[key], 0) << key;
    // Nothing has been stored yet, so the answer holds just the six progress keys with their
    // default of 0.
    EXPECT_EQ(answer.size(), 6u);

    EXPECT_EQ(Run("store-set FlashHighScore 42"), (nlohmann::json{{"ok", true}}));
    EXPECT_EQ(Run("store-set Other -7"), (nlohmann::json{{"ok", true}}));
    EXPECT_EQ(Run("store-set CalculusLevel 2147483647"), (nlohmann::json{{"ok", true}}));
    answer = Run("store");
    EXPECT_EQ(answer["FlashHighScore"], 42);
    EXPECT_EQ(answer["Other"], -7);
    EXPECT_EQ(answer["CalculusLevel"], 2147483647);
    EXPECT_EQ(answer["ShoppingLevel"], 0);
    // FlashHighScore and CalculusLevel replace their defaults, so only "Other" adds a key: 6 + 1 =
    // 7.
    EXPECT_EQ(answer.size(), 7u);
    // Reads the store itself, so the value is known to have been written and not just echoed by
    // the driver.
    EXPECT_EQ(store.GetInt("FlashHighScore"), 42);
}

TEST_F(DriverTest, LogAndSoundsHandOverWhatCameSinceTheLastAsk) {
    LoadFixture();
    // Loading the fixture may have logged something; clearing it leaves just the two entries
    // below.
    Log::Clear();
    Log::Warning("first");
    Log::Error("second");
    EXPECT_EQ(
        Run("log"),
        (nlohmann::json{
            {"log", {{{"level", "warning"}, {"text", "first"}}, {{"level", "error"}, {"text", "second"}}}}}));
    // Asking empties the log, and the second answer is an empty array, not null or a missing key.
    EXPECT_EQ(Run("log"), (nlohmann::json{{"log", nlohmann::json::array()}}));

    // Discards earlier sounds for the same reason, so that only the one played next is reported.
    GetEngine().TakeSounds();
    Obj("World").GetComponent<AudioSource>()->Play();
    EXPECT_EQ(Run("sounds"), (nlohmann::json{{"sounds", {{{"object", "World"}, {"clip", "beep"}}}}}));
    EXPECT_EQ(Run("sounds"), (nlohmann::json{{"sounds", nlohmann::json::array()}}));
}

TEST_F(DriverTest, AnAdEndsOnlyWhenOneIsShowing) {
    LoadFixture();
    EXPECT_EQ(Run("ads"), (nlohmann::json{{"shown", nlohmann::json::array()}, {"showing", nullptr}}));
    driver->AdService().Show("");
    EXPECT_EQ(Run("ads"), (nlohmann::json{{"shown", {"video"}}, {"showing", "video"}}));
    // "shown" lists the ads since the last ask and is emptied by asking, whereas "showing" is the
    // current state and stays until the ad ends.
    EXPECT_EQ(Run("ads"), (nlohmann::json{{"shown", nlohmann::json::array()}, {"showing", "video"}}));
    uint64_t frames = GetEngine().FrameCount();
    EXPECT_EQ(Run("ad skipped"), (nlohmann::json{{"scene", "Fixture"}}));
    EXPECT_EQ(GetEngine().FrameCount(), frames + 1);
    EXPECT_EQ(Run("ads")["showing"], nullptr);
    EXPECT_TRUE(IsError(Run("ad finished")));
    // Still one more than before the skip: the refused "ad finished" ran no frame.
    EXPECT_EQ(GetEngine().FrameCount(), frames + 1);
}

TEST_F(DriverTest, SetChangesTheGameStateAndRefusesWrongNamesAndTypes) {
    EXPECT_EQ(Run("set GameSelected 2"), (nlohmann::json{{"ok", true}}));
    EXPECT_EQ(Run("set TimeInfo 12.5"), (nlohmann::json{{"ok", true}}));
    EXPECT_EQ(Run("set ExtraTimeButton true"), (nlohmann::json{{"ok", true}}));
    nlohmann::json state = Run("state");
    EXPECT_EQ(state["GameSelected"], 2);
    // 12.5 has an exact binary form, so it can be compared without a tolerance.
    EXPECT_EQ(state["TimeInfo"], 12.5);
    EXPECT_EQ(state["ExtraTimeButton"], true);
    EXPECT_EQ(GameInfo::GameSelected(), 2);

    // Each property takes only its own type: a whole number is not accepted for a flag nor a flag
    // for a number, and a time must be finite.
    for (const char* line :
         {"set GameSelected abc", "set GameSelected 1.5", "set GameSelected true", "set ExtraTimeButton 3",
          "set TimeInfo nan", "set TimeInfo inf", "set NoSuchProperty 1"}) {
        EXPECT_TRUE(IsError(Run(line))) << line;
    }
    state = Run("state");
    EXPECT_EQ(state["GameSelected"], 2) << "a refused set changes nothing";
    EXPECT_EQ(state["TimeInfo"], 12.5);
    EXPECT_EQ(state["ExtraTimeButton"], true);
}

TEST_F(DriverTest, SolutionIsRefusedOutsideCalculusAndGivenInIt) {
    nlohmann::json answer = Run("solution");
    ASSERT_TRUE(IsError(answer));
    // The error has to name the scene in which the command would work.
    EXPECT_NE(answer["error"].get<std::string>().find("CalculusScene"), std::string::npos);
    GetEngine().LoadSceneNow("CalculusScene");
    answer = Run("solution");
    ASSERT_TRUE(answer.contains("solution")) << answer;
    // The puzzle is not scripted here, so only the type of the solution can be checked, not its
    // value.
    EXPECT_TRUE(answer["solution"].is_number_integer());
}

TEST_F(DriverTest, QuitEndsTheDriverWithoutAQuitLine) {
    EXPECT_EQ(Run("quit"), (nlohmann::json{{"ok", true}}));
    EXPECT_TRUE(driver->Finished());
    // Finished also covers the tester's own quit command, while GameQuit tells whether the game
    // ended itself. Keeping them apart is what leaves out the quit line here.
    EXPECT_FALSE(driver->GameQuit());
}

// The loop: one answer per command, none for blanks and comments, and the game's own quit.
TEST(DriverRun, AnswersEachCommandAndStopsWhenTheGameQuits) {
    MemoryStore store;
    // The store is used through a pointer to this local object, so it is detached again at the end
    // of the test; otherwise the pointer would outlive the object.
    Store::Use(&store);
    GameHooks hooks;
    hooks.firstScene = "Fixture";
    hooks.setup = [](Engine& engine) { engine.RegisterScene("Fixture", BuildFixtureScene); };
    // In this scene "back" makes the game quit. It still gets its own answer, then the quit line
    // follows, and the last "scene" is never answered.
    std::istringstream in("scene\n\n# comment\nstep 2\nback\nscene\n");
    std::ostringstream out;
    EXPECT_EQ(Driver::Run(hooks, nullptr, in, out), 0);
    EXPECT_EQ(out.str(),
              "{\"scene\":\"Fixture\"}\n{\"scene\":\"Fixture\",\"frames\":2}\n{\"scene\":\"Fixture\"}\n"
              "{\"quit\":true}\n");

    // The quit command gives only its "ok" answer, without the quit line that follows when the
    // game ends itself.
    std::istringstream quitIn("quit\nstep\n");
    std::ostringstream quitOut;
    EXPECT_EQ(Driver::Run(hooks, nullptr, quitIn, quitOut), 0);
    EXPECT_EQ(quitOut.str(), "{\"ok\":true}\n") << "nothing after quit is read";

    std::istringstream endIn("step 3");  // the last line may lack its line break
    std::ostringstream endOut;
    EXPECT_EQ(Driver::Run(hooks, nullptr, endIn, endOut), 0);
    EXPECT_EQ(endOut.str(), "{\"scene\":\"Fixture\",\"frames\":3}\n");
    Store::Use(nullptr);
}

}  // namespace
}  // namespace mt::test
