/*
 * Draws real frames offscreen and checks their pixels: text and button colours, draw order,
 * animation, panel edges, letterbox bars and texture reuse. A test sets up a scene, steps the
 * engine when input or animation has to advance, renders, and then reads pixels back. Pixels
 * belong to the last rendered frame, so a change to the scene is seen only after another render.
 * The fixture's output is 720 x 1280, which makes canvas and output coordinates the same; the
 * letterbox tests create outputs of other sizes. Samples of the bare background are taken before
 * or while the object under test is absent, since the gradient differs from row to row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.hpp"
#include "TestGame.hpp"
#include "platform/Animator.hpp"
#include "platform/Pictures.hpp"
#include "platform/sdl/SdlPictureRasterizer.hpp"
#include "scenes/Look.hpp"
#include "state/GameInfo.hpp"

namespace mt {
namespace {

using test::Blend;
using test::Rgba;

// Every pixel of a canvas rectangle of the last rendered frame.
std::vector<Rgba> PixelsIn(SdlOffscreenRenderer& out, const Rect& r) {
    // Pixels are gathered row by row, so the one at column i of row j has index j * width + i; the
    // panel test relies on this. Edges are cut to whole pixels, and the right and bottom ones are
    // excluded.
    std::vector<Rgba> pixels;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
            pixels.push_back(Rgba::Of(out.PixelAt(x, y)));
    return pixels;
}

// Alpha is not compared, only the three colour channels.
int CountNear(const std::vector<Rgba>& pixels, const Rgba& colour, int tolerance = 1) {
    int n = 0;
    for (const auto& p : pixels)
        if (p.Near(colour, tolerance)) ++n;
    return n;
}

class RenderPixels : public test::RenderFixture {};

// ---- the timer's colours --------------------------------------------------------------------------

struct TimerCase {
    const char* name;
    Color color;
};

class TimerTextColour : public test::RenderFixture, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTextColour, GlyphsShowExactlyTheRuleColour) {
    const Color colour = GetParam().color;
    auto& text = Place(canvas, "TimeText", 500, 20, 200, 90).AddComponent<Text>();
    text.text = "30";
    text.fontSize = 56;
    text.bold = true;
    text.color = colour;
    out->Render(engine);
    // The same rectangle as the text's own, so that all of its glyphs are counted.
    auto pixels = PixelsIn(*out, {500, 20, 200, 90});
    // The solid middles of the strokes are the rule's colour itself, not a shade of it.
    EXPECT_GT(CountNear(pixels, Rgba::Of(colour)), 150) << GetParam().name;
    // The other two timer colours must not occur at all, even with a wider tolerance of 8. Blended
    // glyph edges are thus checked as well as the solid strokes.
    for (const auto& other : {Color{1, 0, 0, 1}, Color{1, 131 / 255.0f, 0, 1}, Color{0, 1, 0, 1}}) {
        if (!(other == colour)) {
            EXPECT_EQ(CountNear(pixels, Rgba::Of(other), 8), 0) << GetParam().name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RedOrangeGreen, TimerTextColour,
                         ::testing::Values(TimerCase{"red", {1, 0, 0, 1}},
                                           TimerCase{"orange", {1, 131 / 255.0f, 0, 1}},
                                           TimerCase{"green", {0, 1, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderGame, CalculusTimerTurnsOrangeUnderTenSeconds) {
    test::TestGame game;
    game.Load("CalculusScene");
    // Sets the remaining time directly instead of playing down to it. The step after it lets the
    // scene take the new value over into its text.
    GameInfo::TimeInfo(7.5f);
    game.Step();
    auto out = SdlOffscreenRenderer::Create();
    ASSERT_TRUE(out);
    out->Render(game.engine);
    SceneObject& time = game.Find("CanvasPlayer/InfoPanel/TimeText");
    // CanvasRect gives y down canvas pixels, which can be used on this output as they are.
    auto pixels = PixelsIn(*out, CanvasRect(time));
    EXPECT_GT(CountNear(pixels, Rgba::Of(Color{1, 131 / 255.0f, 0, 1})), 100);
    // Not a single pixel near pure green may be left.
    EXPECT_EQ(CountNear(pixels, Rgba{0, 255, 0, 255}, 8), 0);
}

// ---- buttons -------------------------------------------------------------------------------------

struct TintCase {
    const char* name;
    const char* sprite;  // "" for a panel
};

// Every test here runs twice, once on a plain panel and once on a picture, because both have to
// take the button's tint in the same way.
class ButtonTint : public test::RenderFixture, public ::testing::WithParamInterface<TintCase> {
protected:
    void SetUp() override {
        Picture square;
        square.layers.push_back(PictureLayer{.emoji = "", .glyph = "", .shape = "rounded-box"});
        Pictures::Register("Test/WhiteBox", square);
        // The button spans x 160 to 560 and y 440 to 840, so (360, 640) is its centre. The image
        // is white because its colour multiplies the state colour, and white leaves that
        // unchanged.
        image = &Panel(canvas, "Button", 160, 440, 400, 400, {1, 1, 1, 1});
        image->sprite = GetParam().sprite;
        button = &image->GetObject().AddComponent<Button>();
        // The five state colours lie far apart, so a wrong state can't pass within the tolerance.
        button->colors.normal = Color::Rgb255(40, 90, 160);
        button->colors.highlighted = Color::Rgb255(60, 110, 180);
        button->colors.pressed = Color::Rgb255(20, 40, 80);
        button->colors.selected = Color::Rgb255(0, 200, 120);
        button->colors.disabled = Color::Rgb255(220, 30, 30, 128);
        // What lies under the button, for the translucent disabled tint.
        image->GetObject().SetActive(false);
        // This has to be drawn while the button is inactive. Draw renders the frame, and the Pixel
        // call after it reads a second point from that same frame.
        ground = Draw(360, 640);
        // y is 444, 4 px inside the button's top edge: covered at full size, bare once a press has
        // shrunk the button.
        groundAtTop = Pixel(362, 640 - 196);
        image->GetObject().SetActive(true);
    }
    Image* image = nullptr;
    Button* button = nullptr;
    // Two samples are needed because the background is a vertical gradient.
    Rgba ground, groundAtTop;
};

TEST_P(ButtonTint, NormalSelectedAndDisabledShowTheirColours) {
    // Draw renders before the message is built, so the Pixel call in the message prints the value
    // that was compared.
    EXPECT_TRUE(Draw(360, 640).Near(Rgba::Of(button->colors.normal))) << Pixel(360, 640);

    engine.Select(button);
    EXPECT_TRUE(Draw(360, 640).Near(Rgba::Of(button->colors.selected))) << Pixel(360, 640);

    // The button is still selected at this point, so this also shows that the disabled colour wins
    // over the selected one.
    button->interactable = false;
    // The disabled colour has alpha 128, so it covers about half: its red of 220 gives roughly
    // 110, plus just under half of the ground's red.
    Rgba disabled = Blend(Rgba::Of(button->colors.disabled), 128 / 255.0f, ground);
    EXPECT_TRUE(Draw(360, 640).Near(disabled, 3)) << Pixel(360, 640) << " wanted " << disabled;
}

TEST_P(ButtonTint, ImageColourMultipliesTheStateColour) {
    image->color = {0.5f, 1, 1, 1};
    // Only red is halved: (40, 90, 160) becomes (20, 90, 160).
    Rgba normal = Rgba::Of(button->colors.normal);
    EXPECT_TRUE(Draw(360, 640).Near({normal.r / 2, normal.g, normal.b, 255})) << Pixel(360, 640);
}

TEST_P(ButtonTint, APressShowsThePressedColourAndShrinksTheButton) {
    const Rgba normal = Rgba::Of(button->colors.normal);
    EXPECT_TRUE(Draw(362, 640 - 196).Near(normal)) << "just inside the top edge";
    engine.QueuePointerDown(360, 640);
    // Queued pointer events take effect in a step, so drawing right after queueing would still
    // show the old state.
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Draw(360, 640).Near(Rgba::Of(button->colors.pressed))) << Pixel(360, 640);
    // 0.96 of 400 px leaves 8 px of ground at the top edge.
    EXPECT_EQ(Pixel(362, 640 - 196), groundAtTop);
    engine.QueuePointerUp(360, 640);
    engine.Step(1.0f / 60);
    // Only the end of the pressed colour is checked, not which state follows it.
    EXPECT_FALSE(Draw(360, 640).Near(Rgba::Of(button->colors.pressed)));
}

INSTANTIATE_TEST_SUITE_P(PanelAndPicture, ButtonTint,
                         ::testing::Values(TintCase{"panel", ""}, TintCase{"picture", "Test/WhiteBox"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what is drawn -------------------------------------------------------------------------------

TEST_F(RenderPixels, AHiddenObjectAndEverythingUnderItIsNotDrawn) {
    // Taken before anything is placed, as the value the point must return to.
    const Rgba ground = Draw(200, 200);
    SceneObject& group = Place(canvas, "Group", 0, 0, 720, 1280);
    Panel(group, "Red", 100, 100, 200, 200, {1, 0, 0, 1});
    ASSERT_TRUE(Draw(200, 200).Near({255, 0, 0, 255}));
    group.SetActive(false);
    EXPECT_EQ(Draw(200, 200), ground);
    group.SetActive(true);
    // The group is active again, so this time the child's own flag is what hides it.
    group.Child("Red").SetActive(false);
    EXPECT_EQ(Draw(200, 200), ground);
}

TEST_F(RenderPixels, BackgroundIsTheVerticalGradient) {
    out->Render(engine);
    EXPECT_TRUE(Pixel(360, 0).Near(Rgba::Of(look::backgroundTop), 1)) << Pixel(360, 0);
    EXPECT_TRUE(Pixel(360, 1279).Near(Rgba::Of(look::backgroundBottom), 1)) << Pixel(360, 1279);
    Rgba middle = Pixel(360, 640);
    // The middle has to be clearly bluer than the top and clearly less blue than the bottom, which
    // a flat fill or a gradient run the wrong way would fail.
    EXPECT_GT(middle.b, Rgba::Of(look::backgroundTop).b + 10);
    EXPECT_LT(middle.b, Rgba::Of(look::backgroundBottom).b - 10);
}

TEST_F(RenderPixels, WorldObjectsGoThroughTheCameraAndUnderTheCanvas) {
    // One world unit is 128 canvas pixels; the origin is the middle of the canvas.
    SceneObject& world = engine.CreateObject("Box");
    // One unit right and two up is canvas point (488, 384). The box is one unit wide and so covers
    // x 424 to 552.
    world.localPosition = {1, 2, 0};
    world.AddComponent<Image>().color = {0, 0, 1, 1};
    out->Render(engine);
    EXPECT_TRUE(Pixel(360 + 128, 640 - 256).Near({0, 0, 255, 255}));
    // x is 558 here, 6 px beyond the box's right edge.
    EXPECT_FALSE(Pixel(360 + 128 + 70, 640 - 256).Near({0, 0, 255, 255}));
    // The cover spans x 460 to 520 and y 360 to 420, which includes the box's centre. The canvas
    // has to win there.
    Panel(canvas, "Cover", 360 + 100, 640 - 280, 60, 60, {0, 1, 0, 1});
    EXPECT_TRUE(Draw(360 + 128, 640 - 256).Near({0, 255, 0, 255}));
}

TEST_F(RenderPixels, LaterSiblingsDrawOverEarlierOnes) {
    Panel(canvas, "Under", 100, 100, 300, 300, {1, 0, 0, 1});
    Panel(canvas, "Over", 200, 200, 300, 300, {0, 0, 1, 1});
    out->Render(engine);
    // (150, 150) lies in the first panel only, while (300, 300) lies in the overlap from 200 to
    // 400.
    EXPECT_TRUE(Pixel(150, 150).Near({255, 0, 0, 255}));
    EXPECT_TRUE(Pixel(300, 300).Near({0, 0, 255, 255}));
}

TEST_F(RenderPixels, AFinishedFlyOffKeepsThePictureOutOfView) {
    look::RegisterClips();
    Image& picture = Panel(canvas, "Picture", 260, 540, 200, 200, {1, 0, 0, 1});
    auto& animator = picture.GetObject().AddComponent<Animator>();
    animator.triggerClips["p_running"] = "p_running";
    // The picture is hidden just long enough to record the background behind it.
    picture.GetObject().SetActive(false);
    const Rgba ground = Draw(360, 640);
    picture.GetObject().SetActive(true);
    ASSERT_TRUE(Draw(360, 640).Near({255, 0, 0, 255}));
    animator.SetTrigger("p_running");
    engine.Step(1.0f / 60);
    // Eleven steps in all, about 0.18 seconds: the clip is still playing, but the picture has
    // already left the middle.
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
    EXPECT_EQ(animator.Playing(), "p_running");
    EXPECT_FALSE(Draw(360, 640).Near({255, 0, 0, 255})) << "on its way out";
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
    EXPECT_EQ(animator.Playing(), "");
    // The clip is over, but its last pose still applies; otherwise the picture would jump back to
    // the centre.
    EXPECT_EQ(Draw(360, 640), ground) << "the picture stays away after its clip";
}

TEST_F(RenderPixels, TheBrainStatesMoveThePictureWhileTheirBooleanHolds) {
    look::RegisterClips();
    Image& brain = Panel(canvas, "Brain", 260, 540, 200, 200, {1, 0, 0, 1});
    auto& animator = brain.GetObject().AddComponent<Animator>();
    animator.boolClips["p_extreme"] = "p_extreme";
    out->Render(engine);
    // The area reaches 10 px beyond the picture on every side, so movement past its edges is
    // noticed too.
    std::vector<Rgba> still = PixelsIn(*out, {250, 530, 220, 220});
    animator.SetBool("p_extreme", true);
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    out->Render(engine);
    EXPECT_NE(PixelsIn(*out, {250, 530, 220, 220}), still);
    // Unlike a clip started by a trigger, this one leaves no pose behind: one step after the
    // boolean is cleared, the frame must match the still one pixel for pixel.
    animator.SetBool("p_extreme", false);
    engine.Step(1.0f / 60);
    out->Render(engine);
    EXPECT_EQ(PixelsIn(*out, {250, 530, 220, 220}), still);
}

// A panel over what lies under it, as the rasteriser draws it whole.
struct PanelCase {
    const char* name;
    float w, h, radius, shadow;
};

class PanelPixels : public test::RenderFixture, public ::testing::WithParamInterface<PanelCase> {};

// The rasteriser draws the panel as one whole surface, and blending that by hand over the recorded
// background gives the expected pixels. The renderer's own way of drawing the panel has to agree
// with it, whatever the panel's size.
TEST_P(PanelPixels, LookTheSameWhateverWayTheyAreDrawn) {
    const PanelCase c = GetParam();
    const Color colour = Color::Rgb255(0x26, 0x30, 0x4F);
    const int x = 40, y = 100;
    out->Render(engine);
    // The whole bare canvas, kept so that each expected pixel can be blended over the exact
    // background beneath it.
    std::vector<Rgba> ground = PixelsIn(*out, {0, 0, 720, 1280});
    Image& panel = Panel(canvas, "Panel", x, y, c.w, c.h, colour);
    panel.cornerRadius = c.radius;
    panel.shadow = c.shadow;
    out->Render(engine);
    // The surface includes the shadow, so it begins this many pixels left of and above the panel.
    const int sh = static_cast<int>(c.shadow);
    SDL_Surface* whole =
        SdlPictureRasterizer::RoundedRect(static_cast<int>(c.w), static_cast<int>(c.h),
                                          static_cast<int>(c.radius), {0x26, 0x30, 0x4F, 255}, sh);
    // Stops before the surface is read; with no surface there is nothing to free either.
    ASSERT_NE(whole, nullptr);
    int worst = 0;
    for (int j = 0; j < whole->h; ++j) {
        for (int i = 0; i < whole->w; ++i) {
            // The pitch is a row's length in bytes and may exceed the width times four, so the row
            // is found in bytes before the pointer is read as 32-bit pixels.
            uint32_t argb = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(whole->pixels) +
                                                              j * whole->pitch)[i];
            Rgba src = Rgba::Of(argb);
            int px = x - sh + i, py = y - sh + j;
            // For the key case the first surface pixel is canvas point (40 - 6, 100 - 6) = (34,
            // 94), index 94 * 720 + 34 = 67714. Each case has to stay within the canvas, shadow
            // included, or this index would run off the background or onto another row.
            Rgba want = Blend(src, (argb >> 24) / 255.0f, ground[static_cast<std::size_t>(py * 720 + px)]);
            Rgba got = Pixel(px, py);
            // Only the largest channel difference is kept, so a mismatch gives one failure instead
            // of thousands.
            worst = std::max(
                {worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
        }
    }
    SDL_FreeSurface(whole);
    EXPECT_LE(worst, 2);
}

// The cases range from small to nearly canvas-high and include one without a shadow, where the
// surface and the panel start at the same point.
INSTANTIATE_TEST_SUITE_P(SmallAndLarge, PanelPixels,
                         ::testing::Values(PanelCase{"key", 159, 88, 24, 6},
                                           PanelCase{"card", 640, 900, 24, 8},
                                           PanelCase{"wide", 640, 120, 24, 8},
                                           PanelCase{"square", 300, 300, 40, 0},
                                           PanelCase{"tall", 90, 1000, 24, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the letterbox -------------------------------------------------------------------------------

TEST(RenderLetterbox, WideOutputHasBarsLeftAndRightAndNothingSpillsIntoThem) {
    Engine engine;
    SceneObject& canvas = look::MakeCanvas(engine, "Canvas");
    // A page waiting off the canvas, as the menu's pages do, and a panel across the left edge.
    SceneObject& page = look::MakePanel(canvas, "Page", {1, 0, 0, 1}, 0);
    // The page covers canvas x -100 to 100, which is 40 to 240 in the output, so it crosses the
    // left bar's edge.
    look::Place(page, {0, 1}, {0, 1}, {0, 1}, {-100, 0}, {200, 1280});
    // At full scale the 720 px canvas leaves 280 px over, a bar of 140 on each side; the canvas
    // fills columns 140 to 859.
    auto out = SdlOffscreenRenderer::Create(1000, 1280);
    ASSERT_TRUE(out);
    out->Render(engine);
    auto px = [&](int x, int y) { return Rgba::Of(out->PixelAt(x, y)); };
    // Column 70 is inside the page's own span, so it is black only if drawing is clipped to the
    // canvas.
    EXPECT_EQ(px(70, 640), (Rgba{0, 0, 0, 255})) << "left bar, where the panel would spill";
    EXPECT_EQ(px(139, 640), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(px(930, 640), (Rgba{0, 0, 0, 255})) << "right bar";
    EXPECT_TRUE(px(141, 640).Near({255, 0, 0, 255})) << "the canvas starts at 140";
    EXPECT_TRUE(px(500, 0).Near(Rgba::Of(look::backgroundTop), 1));
    EXPECT_TRUE(px(859, 1279).Near(Rgba::Of(look::backgroundBottom), 1));
}

TEST(RenderLetterbox, TallOutputHasBarsAboveAndBelow) {
    Engine engine;
    // 2000 - 1280 leaves 720 rows, 360 above and 360 below, so the canvas fills rows 360 to 1639.
    // The checks sit on both sides of each border.
    auto out = SdlOffscreenRenderer::Create(720, 2000);
    ASSERT_TRUE(out);
    out->Render(engine);
    auto px = [&](int x, int y) { return Rgba::Of(out->PixelAt(x, y)); };
    EXPECT_EQ(px(360, 359), (Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(px(360, 360).Near(Rgba::Of(look::backgroundTop), 1));
    EXPECT_TRUE(px(360, 1639).Near(Rgba::Of(look::backgroundBottom), 1));
    EXPECT_EQ(px(360, 1640), (Rgba{0, 0, 0, 255}));
}

TEST(RenderLetterbox, SmallerOutputScalesTheCanvasAndItsText) {
    Engine engine;
    SceneObject& canvas = look::MakeCanvas(engine, "Canvas");
    SceneObject& panel = look::MakePanel(canvas, "Panel", {0, 1, 0, 1}, 0);
    look::Place(panel, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {200, 200});
    // Half the reference size in both directions, so the canvas fits without bars.
    auto out = SdlOffscreenRenderer::Create(360, 640);
    ASSERT_TRUE(out);
    out->Render(engine);
    EXPECT_FLOAT_EQ(out->Drawing().View().Scale(), 0.5f);
    auto px = [&](int x, int y) { return Rgba::Of(out->PixelAt(x, y)); };
    // The panel's canvas span of 100 to 300 becomes 50 to 150, with the samples set just inside
    // and just outside those edges.
    EXPECT_TRUE(px(51, 51).Near({0, 255, 0, 255}));
    EXPECT_TRUE(px(149, 149).Near({0, 255, 0, 255}));
    EXPECT_FALSE(px(152, 152).Near({0, 255, 0, 255}));
}

// ---- textures are kept ---------------------------------------------------------------------------

TEST_F(RenderPixels, AnUnchangedFrameMakesNoTexturesAndAChangedTextOne) {
    auto& text = Place(canvas, "Text", 0, 0, 720, 100).AddComponent<Text>();
    text.text = "Level 1";
    Image& pictureImage = Panel(canvas, "Picture", 100, 300, 200, 200, {1, 1, 1, 1});
    Picture face;
    face.layers.push_back(PictureLayer{.emoji = "", .glyph = "", .shape = "circle"});
    Pictures::Register("Test/Circle", face);
    pictureImage.sprite = "Test/Circle";
    Panel(canvas, "Panel", 100, 600, 500, 300, {0.2f, 0.3f, 0.4f, 1}).cornerRadius = 24;
    out->Render(engine);
    // The first frame makes the textures it needs. This total is the baseline for the checks that
    // follow.
    const auto made = out->Drawing().TexturesMade();
    for (int i = 0; i < 5; ++i) {
        engine.Step(1.0f / 60);
        out->Render(engine);
    }
    // Five more frames of an unchanged scene must reuse all of them.
    EXPECT_EQ(out->Drawing().TexturesMade(), made);
    text.text = "Level 2";
    out->Render(engine);
    // Only the changed text is made anew; the picture and the panel are untouched.
    EXPECT_EQ(out->Drawing().TexturesMade(), made + 1);
    // A panel that slides or grows keeps using the same pieces.
    pictureImage.GetObject().Rect().anchoredPosition.x += 40;
    // A panel's textures don't depend on its size: growing from 500 x 300 to 600 x 400 adds none,
    // and neither does moving the picture.
    engine.FindByName("Panel")->Rect().sizeDelta = {600, 400};
    out->Render(engine);
    EXPECT_EQ(out->Drawing().TexturesMade(), made + 1);
}

}  // namespace
}  // namespace mt
