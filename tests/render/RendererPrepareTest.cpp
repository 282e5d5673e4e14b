// The first frame made on a worker while the window opens: whatever stops it part way, the frames
// after it are drawn in full.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RenderFixture.hpp"
#include "platform/Animator.hpp"

namespace mt {
namespace {

using test::Rgba;

class RendererPrepare : public test::RenderFixture {};

TEST_F(RendererPrepare, AFrameThatFailedWhilePreparedIsDrawnByTheNextFrames) {
    AnimationClips::Register(
        "Test/Throws", AnimationClip{1, true, [](float) -> Pose { throw std::runtime_error("no pose"); }});
    Panel(canvas, "Panel", 100, 100, 200, 200, {1, 0, 0, 1});
    Image& broken = Panel(canvas, "Broken", 400, 400, 100, 100, {0, 0, 1, 1});
    auto& animator = broken.GetObject().AddComponent<Animator>();
    animator.boolClips = {{"p_on", "Test/Throws"}};
    animator.SetBool("p_on", true);
    engine.Step(1.0f / 60);
    ASSERT_EQ(animator.Playing(), "Test/Throws");

    EXPECT_THROW(out->Drawing().Prepare(engine, 720, 1280), std::runtime_error);
    animator.enabled = false;
    EXPECT_TRUE(Draw(200, 200).Near({255, 0, 0, 255})) << Pixel(200, 200);
    EXPECT_TRUE(Pixel(450, 450).Near({0, 0, 255, 255})) << Pixel(450, 450);
}

}  // namespace
}  // namespace mt
