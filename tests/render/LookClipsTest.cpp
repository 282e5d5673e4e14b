// The animation clips behind the rules' parameters: registered, looping or not as their parameter
// needs, and ending where the game needs them to end.
#include <gtest/gtest.h>

#include <string>

#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "scenes/Look.hpp"

namespace mt {
namespace {

struct ClipCase {
    const char* name;
    bool loop;
};

// Runs once for each clip name. Clips are looked up by name in a registry, so they have to be
// registered before Find is called.
class LookClip : public ::testing::TestWithParam<ClipCase> {
protected:
    void SetUp() override { look::RegisterClips(); }
};

TEST_P(LookClip, IsRegisteredAsOneShotOrLoop) {
    const AnimationClip* clip = AnimationClips::Find(GetParam().name);
    // A missing clip must end the test here, because the lines below read through the pointer. The
    // check on the pose function guards the calls to it in the same way.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->loop, GetParam().loop);
    EXPECT_GT(clip->duration, 0.0f);
    ASSERT_TRUE(clip->pose);
    if (GetParam().loop) {
        // A loop joins its end to its start without a jump.
        Pose a = clip->pose(0), b = clip->pose(clip->duration);
        EXPECT_NEAR(a.offset.x, b.offset.x, 0.5f);
        EXPECT_NEAR(a.offset.y, b.offset.y, 0.5f);
        EXPECT_NEAR(a.scale, b.scale, 0.01f);
        EXPECT_NEAR(a.rotation, b.rotation, 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Look, LookClip,
                         ::testing::Values(ClipCase{"p_running", false}, ClipCase{"p_dissapear", false},
                                           ClipCase{"appear", false}, ClipCase{"press", false},
                                           ClipCase{"burst", false}, ClipCase{"p_easy", true},
                                           ClipCase{"p_medium", true}, ClipCase{"p_hard", true},
                                           ClipCase{"p_extreme", true}, ClipCase{"pulse", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LookClips, AJudgedFlashPictureEndsOutOfViewAndStaysThere) {
    look::RegisterClips();
    Engine engine;
    auto& animator = engine.CreateObject("Picture").AddComponent<Animator>();
    // Maps a trigger's name to the clip it starts. Here the two happen to be the same word.
    animator.triggerClips["p_running"] = "p_running";
    animator.SetTrigger("p_running");
    // Two seconds of frames, enough for the clip to run out.
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
    EXPECT_EQ(animator.Playing(), "");
    // After the clip has ended the animator keeps its last pose. The offset is at least the canvas
    // width of 720, so a picture that was on the canvas ends wholly to its left.
    Pose p = animator.CurrentPose();
    EXPECT_LE(p.offset.x, -720.0f);
    EXPECT_EQ(p.alpha, 0.0f);
}

TEST(LookClips, TheShoppingBoardIsHiddenAtTheEndOfTheWaitAndBackInPlaceAfter) {
    look::RegisterClips();
    const AnimationClip* clip = AnimationClips::Find("p_dissapear");
    ASSERT_NE(clip, nullptr);
    // Poses are read straight from the clip by time in seconds, without an engine or an animator.
    EXPECT_EQ(clip->pose(0.5f).alpha, 0.0f);
    EXPECT_NEAR(clip->pose(0.5f).scale, 0.85f, 1e-4f);
    EXPECT_EQ(clip->pose(0.99f).alpha, 0.0f) << "the old board does not come back";
    // At its very end the clip gives full alpha and size again, so the pose that is held
    // afterwards leaves the board visible.
    Pose end = clip->pose(clip->duration);
    EXPECT_FLOAT_EQ(end.alpha, 1.0f);
    EXPECT_FLOAT_EQ(end.scale, 1.0f);
}

TEST(LookClips, APressDipsToTheButtonsPressedSizeAndReturns) {
    look::RegisterClips();
    const AnimationClip* clip = AnimationClips::Find("press");
    ASSERT_NE(clip, nullptr);
    // The dip to 0.96 is reached after 0.06 seconds. The button pixel tests count on the same
    // factor.
    EXPECT_NEAR(clip->pose(0.06f).scale, 0.96f, 1e-4f);
    EXPECT_FLOAT_EQ(clip->pose(clip->duration).scale, 1.0f);
}

TEST(LookClips, ANewClipAfterAFinishedOneStartsFromItsOwnPose) {
    look::RegisterClips();
    Engine engine;
    auto& animator = engine.CreateObject("Picture").AddComponent<Animator>();
    animator.triggerClips["p_running"] = "p_running";
    animator.triggerClips["appear"] = "appear";
    animator.SetTrigger("p_running");
    // One second lets the fly-off finish, leaving the animator with an offset far to the left.
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
    animator.SetTrigger("appear");
    engine.Step(1.0f / 60);
    EXPECT_EQ(animator.Playing(), "appear");
    // The old offset must not leak into the new clip, or the picture would appear off the canvas.
    EXPECT_EQ(animator.CurrentPose().offset.x, 0.0f);
    // Half a second more brings the clip to its resting pose.
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);
    EXPECT_EQ(animator.CurrentPose().alpha, 1.0f);
    EXPECT_EQ(animator.CurrentPose().scale, 1.0f);
}

}  // namespace
}  // namespace mt
