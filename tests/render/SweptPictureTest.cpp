// Pictures shown in part (Image::fillAmount): swept clockwise from the top, drawn through one texture
// whatever the fill.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "RenderFixture.hpp"
#include "platform/Pictures.hpp"

namespace mt {
namespace {

using test::Rgba;

class SweptPicture : public test::RenderFixture {
protected:
    // A white circle in a square from (100, 100) to (500, 500), so its centre is (300, 300). White
    // lets the tests read coverage straight from the pixel and tint the disc through the image's
    // colour.
    SweptPicture() {
        Picture disc;
        disc.layers.push_back(PictureLayer{.emoji = "", .glyph = "", .shape = "circle"});
        Pictures::Register("Test/Disc", disc);
        image = &Panel(canvas, "Disc", 100, 100, 400, 400, {1, 1, 1, 1});
        image->sprite = "Test/Disc";
    }
    // Which quarters of the disc show ink, clockwise from the top right: "TR BR BL TL".
    std::string Quarters() {
        out->Render(engine);
        std::string shown;
        // Each point lies 70 pixels across and 70 down or up from the centre, about 99 away and so
        // well inside the disc. They sit in the middle of their quarters, which the sweep reaches
        // at 45, 135, 225 and 315 degrees.
        const int points[4][2] = {{370, 230}, {370, 370}, {230, 370}, {230, 230}};
        const char* names[4] = {"TR", "BR", "BL", "TL"};
        for (int i = 0; i < 4; ++i) {
            // The narrow tolerance leaves out a point that the soft edge only partly covers.
            if (!Pixel(points[i][0], points[i][1]).Near({255, 255, 255, 255}, 6)) continue;
            shown += shown.empty() ? "" : " ";
            shown += names[i];
        }
        return shown;
    }
    Image* image = nullptr;
};

TEST_F(SweptPicture, ShowsTheShareOfTheTurnClockwiseFromTheTop) {
    struct Case {
        float fill;
        const char* quarters;
    };
    // A fill of 0.3 turns 108 degrees, past the point at 45 but short of 135, so only TR shows;
    // 0.1 turns 36 and reaches none. Fills outside 0 to 1 act like the nearer end, and a NaN shows
    // the whole disc.
    const Case cases[] = {
        {1, "TR BR BL TL"},
        {0.9f, "TR BR BL TL"},
        {0.75f, "TR BR BL"},
        {0.6f, "TR BR"},
        {0.5f, "TR BR"},
        {0.3f, "TR"},
        {0.1f, ""},
        {0, ""},
        {-0.5f, ""},
        {1.5f, "TR BR BL TL"},
        {std::numeric_limits<float>::quiet_NaN(), "TR BR BL TL"},
    };
    for (const Case& c : cases) {
        image->fillAmount = c.fill;
        EXPECT_EQ(Quarters(), c.quarters) << "fill " << c.fill;
    }
}

TEST_F(SweptPicture, TheMovingEdgeIsSoftAndTheColourAndFadeApply) {
    image->color = {1, 0, 0, 1};
    image->fillAmount = 0.125f;  // up to the diagonal through (370, 229)
    out->Render(engine);
    // The ground is read at x 600, right of the disc's panel, which ends at 500.
    const Rgba red{255, 0, 0, 255}, ground = Pixel(600, 300);
    EXPECT_TRUE(Pixel(368, 229).Near(red, 3)) << Pixel(368, 229);
    // The pixel's centre is (370.5, 229.5), 70.5 right of and 70.5 above the disc's centre, so the
    // edge at 45 degrees cuts it in half. Two pixels to either side the picture is already full or
    // gone.
    EXPECT_TRUE(Pixel(370, 229).Near(test::Blend(red, 0.5f, ground), 6)) << Pixel(370, 229);
    EXPECT_TRUE(Pixel(372, 229).Near(ground, 3)) << Pixel(372, 229);
    image->color = {1, 0, 0, 0.5f};
    out->Render(engine);
    EXPECT_TRUE(Pixel(368, 229).Near(test::Blend(red, 0.5f, ground), 3)) << Pixel(368, 229);
}

TEST_F(SweptPicture, AChangingFillRewritesOneTextureAndMakesNoOthers) {
    image->fillAmount = 0.95f;
    out->Render(engine);
    // Both counts are taken after the first render, which has made the texture this picture needs.
    const auto made = out->Drawing().TexturesMade();
    const auto kept = out->Drawing().TexturesKept();
    // Some ninety different fills: a texture for each would raise the made count, and storing them
    // would raise the kept count.
    for (float fill = 0.95f; fill > 0.05f; fill -= 0.01f) {
        image->fillAmount = fill;
        out->Render(engine);
    }
    EXPECT_EQ(out->Drawing().TexturesMade(), made);
    EXPECT_EQ(out->Drawing().TexturesKept(), kept);
    // The last fill drawn is at most about 0.06, some 22 degrees, which is short of the first
    // point. Growing again to 0.6 then shows that the texture is refilled and not merely erased.
    EXPECT_EQ(Quarters(), "");
    image->fillAmount = 0.6f;
    EXPECT_EQ(Quarters(), "TR BR");
}

}  // namespace
}  // namespace mt
