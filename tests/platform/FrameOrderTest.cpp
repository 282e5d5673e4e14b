/*
 * Pins down the order of work inside one engine step. Update hooks, button listeners, sequences,
 * advance hooks and destructors append to one journal, which is then compared with the expected
 * order. Objects are made before the first step, so their OnCreate lines come early; tests that
 * compare the whole journal clear it just before stepping.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "platform/Input.hpp"
#include "platform/Tween.hpp"
#include "platform/Ui.hpp"

namespace mt {
namespace {

using test::EngineTest;
using test::Journal;
using test::Recorder;

// Writes into the journal when its object is finally destroyed.
class Mourner : public ComponentOf<Mourner> {
public:
    Journal* journal = nullptr;
    // The line marks the moment the component is really freed, not the moment Destroy was asked
    // for.
    ~Mourner() override {
        if (journal) journal->push_back("destroyed");
    }
};

// The pointer is copied into the coroutine, so the journal must outlive the sequence.
Sequence LogAfterAFrame(Journal* journal) {
    co_await NextFrame();
    journal->push_back("sequence");
}

using FrameOrderTest = EngineTest;

TEST_F(FrameOrderTest, OneFrameRunsItsPhasesInOrder) {
    engine.RegisterScene("Next", [&](Engine& e) {
        journal.push_back("build");
        e.CreateObject("NextObject").AddComponent<Recorder>(&journal, "next");
    });
    SceneObject& panel = engine.CreateObject("Panel");
    panel.Rect().anchoredPosition = {0, 0};
    // The tween moves x from 0 towards 100, so an x above 0 here shows that tweens ran before this
    // hook in the same frame.
    engine.AddAdvanceHook([&](Engine&, float) {
        journal.push_back(panel.Rect().anchoredPosition.x > 0 ? "advance after the tween" : "advance");
    });
    engine.CreateObject("Doomed").AddComponent<Mourner>().journal = &journal;

    auto& phases = AddRecorder(engine.CreateObject("Phases"), "phases");
    phases.onStart = [&](Recorder& self) { self.StartSequence(LogAfterAFrame(&journal)); };
    phases.onUpdate = [&](Recorder& self) {
        if (self.updates != 1) return;
        journal.push_back(Input::BackPressed() ? "back seen" : "no back");
        // Destroy and Load only file requests: "after the load request" is written before
        // "destroyed" and "build".
        Scene::Destroy(Scene::Find("Doomed"));
        Scene::Load("Next");
        Tween::MoveAnchored(panel, {100, 0}, 1.0f);
        journal.push_back("after the load request");
    };
    auto& button = engine.CreateObject("Button").AddComponent<Button>();
    button.AddListener([&] { journal.push_back("click"); });
    AddRecorder(engine.CreateObject("Late"), "late");

    // Drops the OnCreate lines written during setup.
    journal.clear();
    engine.QueueBack();
    engine.QueueClick(button);
    Step();
    EXPECT_EQ(journal,
              (Journal{"phases.Start", "late.Start",  // pending starts
                       "click",                       // input
                       "phases.Update", "back seen", "after the load request", "late.Update",  // updates
                       "advance after the tween",                 // tweens and animations
                       "destroyed",                               // destroys
                       "build", "next.OnCreate", "next.Start"}))  // the requested load
        << "the sequence waits for the next frame, which the load ends";
    EXPECT_EQ(engine.SceneName(), "Next");
}

TEST_F(FrameOrderTest, SequencesResumeAfterUpdatesAndBeforeTweens) {
    auto& owner = AddRecorder(engine.CreateObject("Owner"), "owner");
    engine.AddAdvanceHook([&](Engine&, float) { journal.push_back("advance"); });
    // Started outside a frame, so the first step already counts as its next frame and resumes it.
    owner.StartSequence(LogAfterAFrame(&journal));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"owner.Start", "owner.Update", "sequence", "advance"}));
}

TEST_F(FrameOrderTest, BackKeyIsSeenInTheNextFrameOnly) {
    std::vector<bool> seen;
    AddRecorder(engine.CreateObject("Watcher"), "w").onUpdate = [&](Recorder&) {
        seen.push_back(Input::BackPressed());
    };
    Step();
    // Queued between the first and second of three steps, so the updates see false, true, false.
    engine.QueueBack();
    EXPECT_FALSE(Input::BackPressed()) << "queued, not yet delivered";
    Step(2);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(Input::BackPressed());
}

TEST_F(FrameOrderTest, DestroysOfTheFrameComeBeforeItsLoad) {
    engine.RegisterScene("Next", [&](Engine&) {
        journal.push_back(Scene::TryFind("Kept") ? "build sees Kept" : "build misses Kept");
    });
    SceneObject& kept = engine.CreateObject("Kept");
    kept.AddComponent<Mourner>().journal = &journal;
    // Without the destroy this object would survive the load, so its absence in the builder can
    // come only from the destroy.
    engine.DontDestroyOnLoad(kept);
    AddRecorder(engine.CreateObject("Requester"), "r").onUpdate = [&](Recorder&) {
        Scene::Destroy(Scene::Find("Kept"));
        Scene::Load("Next");
    };
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"r.Start", "r.Update", "destroyed", "build misses Kept"}));
}

}  // namespace
}  // namespace mt
