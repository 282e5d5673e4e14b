/*
 * Pins how the engine changes scenes: when a requested load is performed, what it destroys, what
 * survives and in which order hooks run. Most tests write to the journal from scene builders and
 * Recorder hooks, then compare it with the expected sequence. LoadScene() and Scene::Load() only
 * note a request, which Step() carries out at the end of the frame, while LoadSceneNow() acts at
 * once. Later tests cover several engines living together and the game's real scenes.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "TestGame.hpp"
#include "platform/Ui.hpp"

namespace mt {
namespace {

using test::Counter;
using test::EngineTest;
using test::Errors;
using test::Journal;
using test::Only;
using test::Recorder;

class SceneLoadTest : public EngineTest {
protected:
    // Each scene logs its build and makes one root with a Recorder of the same name, so the
    // journal shows builds and hooks in one order. The name is captured by value because the
    // builders run long after the loop has ended.
    SceneLoadTest() {
        for (const char* name : {"A", "B", "C"})
            engine.RegisterScene(name, [this, name](Engine& e) {
                journal.push_back(std::string("build ") + name);
                e.CreateObject(std::string("Root") + name).AddComponent<Recorder>(&journal, name);
            });
    }
};

TEST_F(SceneLoadTest, RegisteredScenesAreKnownByName) {
    EXPECT_TRUE(engine.HasScene("A"));
    // Scene names are case sensitive.
    EXPECT_FALSE(engine.HasScene("a"));
    EXPECT_EQ(engine.SceneName(), "");
    engine.LoadSceneNow("A");
    EXPECT_EQ(engine.SceneName(), "A");
    EXPECT_NE(engine.FindByName("RootA"), nullptr);
}

TEST_F(SceneLoadTest, RequestedLoadWaitsForTheEndOfTheFrame) {
    engine.LoadSceneNow("A");
    Recorder& a = Scene::Find("RootA").RequireComponent<Recorder>();
    a.onUpdate = [&](Recorder&) {
        Scene::Load("B");
        journal.push_back("requested in " + Scene::ActiveName());
    };
    // This object updates after the one that requests the load, so its entry shows whether the old
    // scene is still whole for the rest of the frame.
    AddRecorder(engine.CreateObject("Later"), "later").onUpdate = [&](Recorder&) {
        journal.push_back(Scene::TryFind("RootA") ? "later sees A" : "later misses A");
    };
    journal.clear();
    Step();
    // Scene A was started by its own load, so only the newcomer starts here. Scene B is built,
    // created and started within the same step, but gets its first update in the next frame.
    EXPECT_EQ(journal, (Journal{"later.Start", "A.Update", "requested in A", "later.Update", "later sees A",
                                "build B", "B.OnCreate", "B.Start"}));
    EXPECT_EQ(engine.SceneName(), "B");
    EXPECT_EQ(engine.FindByName("RootA"), nullptr);
    // An object added by the test after the build belongs to the scene as well and goes with it.
    EXPECT_EQ(engine.FindByName("Later"), nullptr);
}

TEST_F(SceneLoadTest, LastRequestOfAFrameWins) {
    engine.LoadSceneNow("A");
    journal.clear();
    engine.LoadScene("B");
    engine.LoadScene("C");
    Step();
    EXPECT_EQ(Only(journal, "build"), (Journal{"build C"}));
    EXPECT_EQ(engine.SceneName(), "C");
    journal.clear();
    // The second step must not find the old request again, or scene C would be rebuilt and this
    // frame would show a build entry.
    Step();
    EXPECT_EQ(journal, (Journal{"C.Update"})) << "a request is performed once";
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndChangesNothing) {
    engine.LoadSceneNow("A");
    Ref<SceneObject> root(Scene::Find("RootA"));
    journal.clear();
    // The bad name is tried both as a request and as an immediate load, and each attempt logs one
    // error.
    Scene::Load("Nowhere");
    Step();
    engine.LoadSceneNow("Nowhere");
    EXPECT_EQ(engine.SceneName(), "A");
    EXPECT_TRUE(root);
    EXPECT_EQ(Only(journal, "build"), Journal{});
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);

    engine.LoadScene("B");
    // The unknown name is turned away without touching the pending request, so scene B is still
    // loaded.
    engine.LoadScene("Nowhere");
    Step();
    EXPECT_EQ(engine.SceneName(), "B") << "an unknown name does not cancel a good request";
}

Sequence LoadThenGoOn(Journal* journal) {
    Scene::Load("B");
    journal->push_back("rest of the step");
    // The sequence waits here for a frame it never sees: the load at the end of this one destroys
    // the object that runs it.
    co_await NextFrame();
    journal->push_back("next step");
}

TEST_F(SceneLoadTest, RequestInsideASequenceStepLetsTheStepFinish) {
    engine.LoadSceneNow("A");
    Scene::Find("RootA").RequireComponent<Recorder>().onUpdate = [&](Recorder& self) {
        // The first part of the sequence runs inside this call, up to its first wait. So its entry
        // comes before the scene name, which is still A.
        self.StartSequence(LoadThenGoOn(&journal));
        journal.push_back(Scene::ActiveName());
    };
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"A.Update", "rest of the step", "A", "build B", "B.OnCreate", "B.Start"}));
    Step();
    EXPECT_EQ(Only(journal, "next"), Journal{}) << "the sequence died with its scene";
    EXPECT_EQ(engine.SequenceCount(), 0u);
}

TEST_F(SceneLoadTest, ObjectsKeptAcrossLoadsSurviveAndAreFound) {
    engine.LoadSceneNow("A");
    SceneObject& music = engine.CreateObject("Music");
    music.tag = "MusicBG";
    music.AddChild("Switch");
    AddRecorder(music, "music");
    Scene::DontDestroyOnLoad(music);
    Ref<SceneObject> kept(music);
    // Lets the kept object start before the journal is cleared, so that a second start after the
    // loads would show.
    Step();
    journal.clear();

    engine.LoadScene("B");
    Step();
    ASSERT_TRUE(kept);
    EXPECT_EQ(Scene::FindWithTag("MusicBG").name, "Music");
    EXPECT_EQ(Scene::FindAllWithTag("MusicBG").size(), 1u);
    // The child was never marked itself; it survives because its root was.
    EXPECT_EQ(engine.FindByPath("Music/Switch"), &music.Child("Switch"));
    EXPECT_EQ(engine.Roots(), (std::vector<SceneObject*>{&Scene::Find("RootB"), &music}))
        << "the scene's roots come before the kept ones";
    journal.clear();
    Step();
    // Roots are listed with the kept ones last, but updates follow creation, and the music
    // component is older than anything in scene B.
    EXPECT_EQ(journal, (Journal{"music.Update", "B.Update"})) << "kept components stay in creation order";

    engine.LoadSceneNow("C");
    EXPECT_TRUE(kept);
    EXPECT_EQ(Only(journal, "music.Start"), Journal{}) << "a kept object is not started again";
}

TEST_F(SceneLoadTest, OnlyRootObjectsCanBeKept) {
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = parent.AddChild("Child");
    Ref<SceneObject> ref(child);
    // Marking a child is refused with a warning and has no effect, so the child goes with its
    // parent at the next load.
    engine.DontDestroyOnLoad(child);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "only works for root objects"));
    engine.LoadSceneNow("A");
    EXPECT_FALSE(ref);
}

TEST_F(SceneLoadTest, StartHooksOfObjectsMadeByStartHooksRunBeforeTheFirstFrame) {
    engine.RegisterScene("Chain", [&](Engine& e) {
        SceneObject& tmpl = e.CreateTemplate("Link");
        tmpl.AddComponent<Recorder>(&journal, "link");
        auto& head = e.CreateObject("Head").AddComponent<Recorder>(&journal, "head");
        // This hook runs after the builder has returned, when the local name for the template is
        // out of scope, so the template's address is captured by value.
        head.onStart = [&, t = &tmpl](Recorder&) {
            auto& made = Scene::Instantiate(*t).RequireComponent<Recorder>();
            // Creation already ran inside Instantiate(), under the label copied from the template.
            // That is why the journal has link.OnCreate but made.Start.
            made.label = "made";
            made.onStart = [&](Recorder&) { AddRecorder(engine.CreateObject("Tail"), "tail"); };
        };
    });
    engine.LoadSceneNow("Chain");
    // No frame has been stepped yet. The load itself keeps starting objects until a round of
    // starts makes no new ones: the head makes the copy and the copy makes the tail.
    EXPECT_EQ(journal, (Journal{"head.OnCreate", "head.Start", "link.OnCreate", "made.Start", "tail.OnCreate",
                                "tail.Start"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"head.Update", "made.Update", "tail.Update"}));
}

TEST_F(SceneLoadTest, QueuedClicksOfTheOldSceneAreDropped) {
    engine.LoadSceneNow("A");
    SceneObject& kept = engine.CreateObject("Kept");
    auto& keptCounter = kept.AddComponent<Counter>();
    auto& keptButton = kept.AddComponent<Button>();
    keptButton.Bind(keptCounter, &Counter::Add, 1);
    engine.DontDestroyOnLoad(kept);
    SceneObject& gone = engine.CreateObject("Gone");
    auto& goneButton = gone.AddComponent<Button>();
    int goneClicks = 0;
    goneButton.AddListener([&] { ++goneClicks; });

    // The click waits in the queue while its button is destroyed by the load. It must be dropped,
    // not delivered to a button that is gone.
    engine.QueueClick(goneButton);
    engine.LoadSceneNow("B");
    Step();
    EXPECT_EQ(goneClicks, 0);
    // A click on the kept button, queued after the load, shows that clicks still arrive in the new
    // scene.
    engine.QueueClick(keptButton);
    Step();
    EXPECT_EQ(keptCounter.calls, (std::vector<int>{1}));
}

TEST_F(SceneLoadTest, ReloadingASceneBuildsItAfresh) {
    engine.LoadSceneNow("A");
    // Old and new root share a name, so only this reference can tell that the first one really
    // went.
    Ref<SceneObject> first(Scene::Find("RootA"));
    engine.LoadScene("A");
    Step();
    ASSERT_FALSE(first);
    EXPECT_NE(engine.FindByName("RootA"), nullptr);
    EXPECT_EQ(engine.Roots().size(), 1u);
    EXPECT_EQ(Only(journal, "build"), (Journal{"build A", "build A"}));
}

TEST_F(SceneLoadTest, FailingBuilderIsLoggedAndKeepsWhatItMade) {
    engine.RegisterScene("Broken", [&](Engine& e) {
        e.CreateObject("Made").AddComponent<Recorder>(&journal, "made");
        // This look-up throws out of the builder. The engine logs it, skips the rest of the
        // builder and still starts what was made before.
        Scene::Find("NotBuiltYet");
        e.CreateObject("Never");
    });
    engine.LoadSceneNow("Broken");
    EXPECT_EQ(engine.SceneName(), "Broken");
    EXPECT_EQ(journal, (Journal{"made.OnCreate", "made.Start"}));
    EXPECT_EQ(engine.FindByName("Never"), nullptr);
    EXPECT_EQ(Errors().size(), 1u);
}

// A duplicate that marks itself to survive and asks for its own destruction, as the background
// music does when a later scene brings another copy.
TEST_F(SceneLoadTest, DestroyOfAKeptObjectSurvivesALoadRequestedBeforeItsFrame) {
    engine.LoadSceneNow("A");
    SceneObject& dup = engine.CreateObject("Duplicate");
    Ref<SceneObject> ref(dup);
    engine.DontDestroyOnLoad(dup);
    engine.Destroy(dup);
    // The load comes before the frame that would carry out the destroy. Being kept saves the
    // object from the load, but the pending destroy must stay in force until the next step.
    engine.LoadSceneNow("B");
    EXPECT_TRUE(ref) << "not yet: destroys happen at the end of a frame";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.FindByName("Duplicate"), nullptr);
}

TEST(EngineCurrent, NewestLiveEngineIsCurrentWhateverOrderEnginesEndIn) {
    // Held by pointers, so the test can end the older engine first, which local variables,
    // destroyed in reverse order, would not allow.
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), second.get());
    first.reset();  // the older engine ends first
    EXPECT_EQ(Engine::Current(), second.get());
    second.reset();
    EXPECT_EQ(Engine::Current(), nullptr) << "not the engine that ended earlier";
    {
        Engine a;
        Engine b;
        EXPECT_EQ(Engine::Current(), &b);
    }
    EXPECT_EQ(Engine::Current(), nullptr);
}

TEST(EngineCurrent, SceneLoadedOnAnOlderEngineIsBuiltInThatEngine) {
    Engine older;
    older.RegisterScene("Fixture", [](Engine&) {
        // At this point the newer engine is the current one outside the load. If this look-up or
        // the request after it went there, it would find neither the marker nor the scene, and an
        // error would be logged.
        Scene::Find("Marker");  // a look-up through the static facade
        Scene::Load("Fixture");
    });
    // The marker is kept across loads, so it is still there when the builder looks for it.
    older.DontDestroyOnLoad(older.CreateObject("Marker"));
    Engine newer;
    Log::Clear();
    older.LoadSceneNow("Fixture");
    EXPECT_TRUE(test::Errors().empty());
    // The older engine is current only while it builds its scene; afterwards the newest one is
    // current again.
    EXPECT_EQ(Engine::Current(), &newer);
}

// ---- the game's own scenes -----------------------------------------------------------------

class GameSceneTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GameSceneTest, BuildsAndRunsASecondWithoutErrors) {
    test::TestGame game;
    game.Load(GetParam());
    EXPECT_EQ(game.SceneName(), GetParam());
    EXPECT_FALSE(game.engine.Roots().empty());
    game.StepSeconds(1.0f);
    // Comparing with an empty list, and not just its size, makes a failure print the messages.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameSceneTest,
                         ::testing::Values("MainMenuScene", "LoadingScene", "CalculusScene", "FlashScene",
                                           "ShoppingScene", "ScoreScene"),
                         [](const auto& info) { return std::string(info.param); });

TEST(GameScenes, LoadingLeavesOnlyObjectsKeptForTheWholeRun) {
    test::TestGame game;
    game.Load("MainMenuScene");
    game.Step();
    // The load destroys most of these objects, so plain pointers could not be asked afterwards
    // whether they are still alive.
    std::vector<Ref<SceneObject>> before;
    for (SceneObject* o : game.engine.AllObjects()) before.emplace_back(o);
    // Without any objects the loop below would check nothing and pass.
    ASSERT_FALSE(before.empty());
    game.engine.LoadScene("ScoreScene");
    game.Step();
    EXPECT_EQ(game.SceneName(), "ScoreScene");
    for (auto& ref : before) {
        if (!ref) continue;
        // The tag is read from the root, so children of the kept music object are accepted along
        // with it.
        EXPECT_EQ(ref->Root().tag, "MusicBG") << ref->Path() << " outlived its scene";
    }
}

}  // namespace
}  // namespace mt
