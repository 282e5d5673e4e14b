/*
 * Supplies the scene and the test class that the driver tests share. SetUp brings global state to
 * a known point, wraps the game's setup hook so that it also registers the scene, and then builds
 * a Driver. Tests call LoadFixture when they need the scene, reach objects directly through Obj,
 * and send commands through Run, which returns the parsed answer. TearDown destroys the driver
 * before it withdraws the store.
 */
#pragma once
// The automation driver on the real game, in-process: commands go through Driver::Execute. A small
// fixture scene ("Fixture") is registered beside the game's own scenes for the tests that need
// objects of a known shape.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Resources.hpp"
#include "platform/Store.hpp"
#include "platform/Ui.hpp"
#include "platform/headless/Driver.hpp"
#include "platform/headless/TargetPath.hpp"
#include "scenes/GameHooks.hpp"
#include "state/GameInfo.hpp"

namespace mt::test {

// Quits the app when the back key is down, as the main menu does.
class QuitOnBack : public ComponentOf<QuitOnBack> {
public:
    void Update() override {
        if (Input::BackPressed()) App::Quit();
    }
};

// Roots: Canvas (Panel, Panel/Label, Grid/Cell(Clone) x3 each with Picture), a second Canvas
// (Panel), World/Grid, Label/X, and MusicBG which survives loads. Every object's tag names it.
inline void BuildFixtureScene(Engine& engine) {
    // A null parent makes a root. The order of the calls matters, because objects with the same
    // name are told apart by index: p0 is Canvas/Panel and p1 is Canvas/Panel[1]. Inserting an
    // object earlier can shift the paths that tests expect.
    auto make = [&](const std::string& name, const std::string& tag, SceneObject* parent) -> SceneObject& {
        SceneObject& o = engine.CreateObject(name, parent);
        o.tag = tag;
        return o;
    };
    SceneObject& canvas0 = make("Canvas", "canvas0", nullptr);
    canvas0.AddComponent<Canvas>();
    canvas0.Rect().sizeDelta = {720, 1280};
    SceneObject& p0 = make("Panel", "p0", &canvas0);
    p0.Rect().sizeDelta = {200, 100};
    p0.Rect().anchoredPosition = {0.1f, -300};
    auto& p0Text = p0.AddComponent<Text>();
    p0Text.text = "Hello";
    p0Text.color = {0.1f, 0.2f, 0.3f, 1};
    auto& p0Image = p0.AddComponent<Image>();
    // Differs from the text's colour, so a test can tell which of the two was reported.
    p0Image.color = {1, 0, 0, 1};
    p0Image.sprite = "Sprites/Elements/lock";
    auto& p0Button = p0.AddComponent<Button>();
    p0Button.colors.normal = {0.5f, 0.25f, 1, 1};
    SceneObject& p1 = make("Panel", "p1", &canvas0);
    p1.Rect().sizeDelta = {200, 100};
    p1.Rect().anchoredPosition = {0, 300};
    p1.AddComponent<Image>().color = {0, 1, 0, 0.5f};
    p1.AddComponent<Button>();
    SceneObject& label = make("Label", "p1label", &p1);
    // A button with no Text of its own, used for the not-interactable case.
    label.AddComponent<Button>().interactable = false;
    SceneObject& grid = make("Grid", "grid", &canvas0);
    // Gives Cell(Clone), Cell(Clone)[1] and Cell(Clone)[2], tagged c0 to c2, with pictures tagged
    // pic0 to pic2.
    for (int i = 0; i < 3; ++i) {
        SceneObject& cell = make("Cell(Clone)", "c" + std::to_string(i), &grid);
        make("Picture", "pic" + std::to_string(i), &cell);
    }
    // A second root of the same name, reached as Canvas[1]. Its panel is the third one in
    // hierarchy order, so as a bare name it is Panel[2].
    SceneObject& canvas1 = make("Canvas", "canvas1", nullptr);
    canvas1.AddComponent<Canvas>();
    make("Panel", "q0", &canvas1);
    SceneObject& world = make("World", "world", nullptr);
    world.localPosition = {1.5f, -2, 0};
    auto& animator = world.AddComponent<Animator>();
    // The driver reports this name as playing after a step. A trigger with no entry here stays set
    // instead.
    animator.triggerClips["p_running"] = "no-such-clip";
    animator.SetBool("p_hard", true);
    // Set but not yet used up: it shows among the triggers until a frame runs.
    animator.SetTrigger("p_running");
    auto& beep = world.AddComponent<AudioSource>();
    beep.clip = "beep";
    auto& music = world.AddComponent<AudioSource>();
    music.clip = "music";
    music.enabled = false;
    make("Grid", "worldGrid", &world);
    SceneObject& rootLabel = make("Label", "rootLabel", nullptr);
    make("X", "rootLabelX", &rootLabel);
    SceneObject& hidden = make("Hidden", "hidden", nullptr);
    // Only the parent is switched off. HiddenButton keeps its own active flag, so the two activity
    // fields differ for it.
    hidden.SetActive(false);
    make("HiddenButton", "hiddenButton", &hidden).AddComponent<Button>();
    SceneObject& quitter = make("Quitter", "quitter", nullptr);
    quitter.AddComponent<QuitOnBack>();
    // An object kept by DontDestroyOnLoad is still there when this scene is loaded, so another is
    // made only if none is found. A duplicate would add a root and change the indexes.
    if (engine.FindByName("MusicBG") == nullptr) {
        SceneObject& musicBg = make("MusicBG", "music", nullptr);
        engine.DontDestroyOnLoad(musicBg);
    }
}

class DriverTest : public ::testing::Test {
protected:
    MemoryStore store;
    std::unique_ptr<Driver> driver;

    void SetUp() override {
        // These resets and the fixed seed keep a test from depending on what ran before it in the
        // same process.
        GameInfo::ResetForNewRun();
        Log::Clear();
        Random::ClearScript();
        Random::Seed(7);
        // The store is a member of this fixture, so TearDown must withdraw the pointer before the
        // fixture is destroyed.
        Store::Use(&store);
        Resources::SetAssetsDir(MINDTRIO_SOURCE_DIR "/assets");
        GameHooks hooks = MakeGameHooks();
        // Copied out before hooks.setup is replaced, so that the new hook calls the game's setup
        // and not itself.
        auto gameSetup = hooks.setup;
        hooks.setup = [gameSetup](Engine& engine) {
            if (gameSetup) gameSetup(engine);
            engine.RegisterScene("Fixture", BuildFixtureScene);
        };
        driver = std::make_unique<Driver>(hooks, nullptr);
    }
    void TearDown() override {
        driver.reset();
        Store::Use(nullptr);
        Log::Clear();
    }

    Engine& GetEngine() { return driver->GetEngine(); }
    void LoadFixture() { GetEngine().LoadSceneNow("Fixture"); }
    // The object a driver target names; a test fault when there is none.
    SceneObject& Obj(const std::string& target) {
        std::string error;
        auto path = TargetPath::Parse(target, error);
        // A target that can't be parsed and one that names no object both end as null here, and
        // both throw below.
        SceneObject* object = path ? path->Resolve(GetEngine()) : nullptr;
        if (object == nullptr) throw LookupError("test: no object " + target);
        return *object;
    }

    nlohmann::json Run(const std::string& line) {
        std::string answer = driver->Execute(line);
        // EXPECT is used because gtest's fatal ASSERT macros need a function returning void. An
        // answer that isn't valid JSON makes parse throw, which also fails the test.
        EXPECT_FALSE(answer.empty()) << line;
        EXPECT_EQ(answer.find('\n'), std::string::npos) << "one line per answer";
        return nlohmann::json::parse(answer);
    }
    // True only when error is the sole field and holds a string.
    static bool IsError(const nlohmann::json& answer) {
        return answer.is_object() && answer.size() == 1 && answer.contains("error") &&
               answer["error"].is_string();
    }
};

}  // namespace mt::test
