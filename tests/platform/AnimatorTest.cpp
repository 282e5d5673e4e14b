/*
 * Tests how an animator chooses a clip from its triggers and bools, and how clip time and pose
 * move as the engine steps. The fixture registers two short clips and maps one trigger and one
 * bool to them. Tests set a parameter, step frames, and read back the clip name, time or pose. A
 * parameter takes effect in the next step, and the step that starts a clip leaves its time at 0,
 * so every expected sequence begins with a frame at time 0.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "platform/Animator.hpp"

namespace mt {
namespace {

using test::EngineTest;

// Frames of 1/8 s keep clip times exact.
constexpr float kTick = 0.125f;

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        // Plays once for 0.25 s while alpha falls from 1 to 0 (1 - 0.25 * 4). The fixture is built
        // anew for each test, so the same names are registered again each time.
        AnimationClips::Register("animatortest.vanish", {0.25f, false, [](float t) {
                                                             Pose p;
                                                             p.alpha = 1 - t * 4;
                                                             return p;
                                                         }});
        // Loops every 0.5 s and moves 100 units per second, so the offset is 12.5 at 0.125 s.
        AnimationClips::Register("animatortest.run", {0.5f, true, [](float t) {
                                                          Pose p;
                                                          p.offset = {t * 100, 0};
                                                          return p;
                                                      }});
        SceneObject& o = engine.CreateObject("Brain");
        animator = &o.AddComponent<Animator>();
        animator->triggerClips = {{"p_dissapear", "animatortest.vanish"}};
        animator->boolClips = {{"p_running", "animatortest.run"}};
    }
    // What the animator plays after each of `frames` frames.
    std::vector<std::string> Playing(int frames) {
        // Steps before it reads, so the first entry is the state after one frame. Some tests
        // ignore the result and call this just to advance time.
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            engine.Step(kTick);
            out.push_back(animator->Playing());
        }
        return out;
    }
    Animator* animator = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(AnimatorTest, TriggerPlaysItsClipOnce) {
    EXPECT_EQ(animator->Playing(), "");
    animator->SetTrigger("p_dissapear");
    EXPECT_EQ(animator->PendingTriggers().count("p_dissapear"), 1u);
    // The first frame starts the clip at 0, the second brings it to 0.125, and the third reaches
    // its 0.25 s length and ends it.
    EXPECT_EQ(Playing(4), (Names{"animatortest.vanish", "animatortest.vanish", "", ""}));
    EXPECT_TRUE(animator->PendingTriggers().empty()) << "a trigger is used up by the clip it starts";
}

TEST_F(AnimatorTest, OneSecondClipLastsSixtyFramesAfterItStarts) {
    // Has no pose function; only its length matters here.
    AnimationClips::Register("animatortest.second", {1.0f, false, {}});
    animator->triggerClips["p_flash"] = "animatortest.second";
    animator->SetTrigger("p_flash");
    Step();  // the trigger starts the clip
    int frames = 0;
    // The frame that started the clip is not counted, as it left the time at 0. The cap of 100
    // keeps a clip that never ends from hanging the test.
    while (animator->Playing() == "animatortest.second" && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 60);
}

TEST_F(AnimatorTest, PoseFollowsTheClipTime) {
    EXPECT_EQ(animator->CurrentPose().alpha, 1) << "nothing playing: the resting pose";
    animator->SetTrigger("p_dissapear");
    engine.Step(kTick);
    EXPECT_EQ(animator->CurrentPose().alpha, 1);
    engine.Step(kTick);
    EXPECT_EQ(animator->ClipTime(), kTick);
    // 1 - 0.125 * 4 = 0.5, exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(animator->CurrentPose().alpha, 0.5f);
}

TEST_F(AnimatorTest, TrueBoolHoldsItsLoopingClip) {
    animator->SetBool("p_running", true);
    EXPECT_TRUE(animator->GetBool("p_running"));
    std::vector<float> times;
    for (int i = 0; i < 6; ++i) {
        engine.Step(kTick);
        EXPECT_EQ(animator->Playing(), "animatortest.run");
        times.push_back(animator->ClipTime());
    }
    EXPECT_EQ(times, (std::vector<float>{0, 0.125f, 0.25f, 0.375f, 0, 0.125f})) << "the loop wraps at 0.5 s";
    EXPECT_EQ(animator->CurrentPose().offset.x, 12.5f);

    // The loop is at 0.125 s of 0.5 here: clearing the bool cuts it off at the next step instead
    // of letting it play out.
    animator->SetBool("p_running", false);
    EXPECT_EQ(Playing(1), (Names{""}));
    EXPECT_FALSE(animator->GetBool("p_running"));
    EXPECT_FALSE(animator->GetBool("p_never_set"));
}

TEST_F(AnimatorTest, TriggerInterruptsTheLoopAndTheLoopComesBack) {
    animator->SetBool("p_running", true);
    Playing(2);
    animator->SetTrigger("p_dissapear");
    // The bool stays true throughout, yet the trigger's clip wins for its two frames. In the third
    // frame the loop starts at 0, and the fourth brings it to 0.125.
    EXPECT_EQ(Playing(4),
              (Names{"animatortest.vanish", "animatortest.vanish", "animatortest.run", "animatortest.run"}));
    EXPECT_EQ(animator->ClipTime(), kTick) << "the loop starts again from its beginning";
}

TEST_F(AnimatorTest, TriggersWaitUntilSomethingUsesThem) {
    animator->SetTrigger("p_unmapped");
    Playing(3);
    EXPECT_EQ(animator->PendingTriggers().count("p_unmapped"), 1u) << "no clip for it: it stays set";

    animator->GetObject().SetActive(false);
    // Set while the object is hidden, so the trigger must survive three idle frames and start its
    // clip in the first frame after the object is shown.
    animator->SetTrigger("p_dissapear");
    EXPECT_EQ(Playing(3), (Names{"", "", ""})) << "a hidden object's animator does not run";
    EXPECT_EQ(animator->PendingTriggers().count("p_dissapear"), 1u);
    animator->GetObject().SetActive(true);
    EXPECT_EQ(Playing(1), (Names{"animatortest.vanish"}));
}

TEST_F(AnimatorTest, HiddenAnimatorKeepsItsClipTime) {
    animator->SetBool("p_running", true);
    Playing(3);
    animator->GetObject().SetActive(false);
    Playing(2);
    // Three visible frames give 0, 0.125 and 0.25; the two hidden ones add nothing.
    EXPECT_EQ(animator->ClipTime(), 0.25f);
}

TEST_F(AnimatorTest, AnimatorsMadeInAFrameOrByASceneRunFromTheNextPass) {
    engine.RegisterScene("Fixture", [](Engine& e) {
        auto& a = e.CreateObject("Ring").AddComponent<Animator>();
        a.boolClips = {{"p_counting", "animatortest.run"}};
        a.SetBool("p_counting", true);
    });
    engine.LoadSceneNow("Fixture");
    // Created after the scene was built, but before the same single step, so both ways of making
    // an animator must be picked up by that one pass.
    auto& late = engine.CreateObject("Late").AddComponent<Animator>();
    late.triggerClips = {{"p_dissapear", "animatortest.vanish"}};
    late.SetTrigger("p_dissapear");
    engine.Step(kTick);
    EXPECT_EQ(Scene::Find("Ring").RequireComponent<Animator>().Playing(), "animatortest.run");
    EXPECT_EQ(late.Playing(), "animatortest.vanish");
}

TEST_F(AnimatorTest, InstancesAnimateOnTheirOwn) {
    SceneObject& tmpl = engine.CreateTemplate("Cell");
    auto& a = tmpl.AddChild("Picture").AddComponent<Animator>();
    // Set before instantiating, because the copies take the mapping from the template. Triggers
    // belong to each copy, so setting one on the first leaves the second idle.
    a.triggerClips = animator->triggerClips;
    SceneObject& first = engine.Instantiate(tmpl);
    SceneObject& second = engine.Instantiate(tmpl);
    first.Child("Picture").RequireComponent<Animator>().SetTrigger("p_dissapear");
    engine.Step(kTick);
    EXPECT_EQ(first.Child("Picture").RequireComponent<Animator>().Playing(), "animatortest.vanish");
    EXPECT_EQ(second.Child("Picture").RequireComponent<Animator>().Playing(), "");
    EXPECT_EQ(a.Playing(), "") << "templates are not animated";
}

}  // namespace
}  // namespace mt
