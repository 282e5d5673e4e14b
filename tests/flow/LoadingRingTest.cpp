// The loading screen's ring behind the countdown empties over each second and is whole again with the
// next number.
#include <gtest/gtest.h>

#include <memory>

#include "TestGame.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/SdlOffscreenRenderer.hpp"

namespace mt {
namespace {

// Pixels of the ring's box that show its orange over the blue ground.
int OrangePixels(SdlOffscreenRenderer& out, const Engine& engine, const SceneObject& ring) {
    out.Render(engine);
    const Rect r = CanvasRect(ring);
    int count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); y += 2) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); x += 2) {
            const uint32_t p = out.PixelAt(x, y);
            const int red = static_cast<int>((p >> 16) & 255), blue = static_cast<int>(p & 255);
            count += red - blue > 40;
        }
    }
    return count;
}

TEST(LoadingRing, IsFullerEarlyInEachSecondThanLate) {
    test::TestGame game;
    game.Load("LoadingScene");
    auto out = SdlOffscreenRenderer::Create();
    ASSERT_TRUE(out);
    SceneObject& ring = game.Find("Ring");
    const Image& image = ring.RequireComponent<Image>();

    EXPECT_FLOAT_EQ(image.fillAmount, 1.0f) << "the first frame shows the whole ring";
    for (const char* number : {"3", "2"}) {
        SCOPED_TRACE(number);
        game.Step(6);  // 0.1 s into the number's second
        ASSERT_EQ(game.Text("NumberCountDown"), number);
        EXPECT_NEAR(image.fillAmount, 0.9f, 0.02f);
        const int early = OrangePixels(*out, game.engine, ring);
        game.Step(42);  // 0.8 s
        ASSERT_EQ(game.Text("NumberCountDown"), number);
        EXPECT_NEAR(image.fillAmount, 0.2f, 0.02f);
        const int late = OrangePixels(*out, game.engine, ring);
        EXPECT_GT(late, 0);
        EXPECT_GT(early, 3 * late) << early << " early, " << late << " late";
        game.Step(12);  // on to the next number
    }
}

}  // namespace
}  // namespace mt
