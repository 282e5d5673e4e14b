/*
 * Draws pictures, panels and rings and checks the resulting pixels by coverage, colour, position
 * and logged warnings. Small builders turn an emoji, a glyph or a shape name into a one-layer
 * picture, and the fixture's Draw passes it to the rasteriser and takes ownership of the surface.
 * The fixture shares one set of fonts between its tests, while each test gets its own rasteriser
 * and a cleared log. Panels and rings come from static functions, so their tests run without the
 * fixture or any fonts.
 */
#include "platform/sdl/SdlPictureRasterizer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/sdl/SdlFonts.hpp"
#include "sdl/SurfaceChecks.hpp"

namespace mt {
namespace {

using test::At;
using test::Rgba;
using test::SurfacePtr;

// Each name here must draw something in the layer's colour without a warning. A name outside the
// list, such as "hexagon", serves below as an undrawable shape.
const char* const kShapes[] = {"rounded-box", "circle",    "ring",       "home", "games", "statistics",
                               "music-on",    "music-off", "back-arrow", "play", "star",  "burst"};

PictureLayer Layer(std::string emoji, std::string glyph, std::string shape) {
    PictureLayer layer;
    layer.emoji = std::move(emoji);
    layer.glyph = std::move(glyph);
    layer.shape = std::move(shape);
    return layer;
}

// Compares alpha only, so two drawings that differ just in colour count as equal. Surfaces of
// different sizes count as differing in all of a's pixels, which makes a check for zero fail. Both
// pointers must be non-null.
int DifferingPixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return a->w * a->h;
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) n += At(a, x, y).a != At(b, x, y).a;
    return n;
}

Picture Emoji(const std::string& e) { return Picture{{Layer(e, "", "")}}; }
Picture Glyph(const std::string& g) { return Picture{{Layer("", g, "")}}; }
Picture Shape(const std::string& s, Color color = {1, 1, 1, 1}) {
    PictureLayer layer = Layer("", "", s);
    layer.color = color;
    return Picture{{layer}};
}

// The fonts are loaded once for the suite, and the rasteriser is a member built afresh for each
// test, so what one instance remembers, such as warnings already given, does not carry over to the
// next test.
class SdlPictureRasterizerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts = new SdlFonts(); }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so missing fonts show up as such
        // and not as a string of pixel mismatches.
        ASSERT_TRUE(fonts->Available());
        ASSERT_TRUE(fonts->EmojiAvailable());
        // Warning counts are exact, so messages left by font loading or by an earlier test have to
        // go first.
        Log::Clear();
    }

    // The returned surface is freed with the SurfacePtr. A refused picture stays a null pointer,
    // which the size tests compare against.
    SurfacePtr Draw(const Picture& picture, int size) {
        return SurfacePtr(rasterizer.Rasterize(picture, size));
    }

    static SdlFonts* fonts;
    // This initialiser runs when a test object is constructed, which is after SetUpTestSuite, so
    // the pointer is already set when it is dereferenced.
    SdlPictureRasterizer rasterizer{*fonts};
};

SdlFonts* SdlPictureRasterizerTest::fonts = nullptr;

TEST_F(SdlPictureRasterizerTest, EmojiPicturesAreInColour) {
    for (const char* emoji : {"🍎", "🍌", "🐸", "🦊", "🧠"}) {
        SCOPED_TRACE(emoji);
        const SurfacePtr s = Draw(Emoji(emoji), 64);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, 64);
        EXPECT_EQ(s->h, 64);
        // The pixel helpers decode ARGB8888 only, so every other check depends on this format.
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        // At least a fifth of the square, more than 819 of 4096 pixels, must be both nearly opaque
        // and strongly coloured. A single-colour grey or white glyph has no spread between its
        // channels and would count zero.
        EXPECT_GT(test::Count(s.get(), [](Rgba p) { return test::Opaque(p) && test::Colourful(p); }),
                  64 * 64 / 5);
    }
}

TEST_F(SdlPictureRasterizerTest, SmallEmojiAreAFaithfulReductionOfLargeOnes) {
    // A 32 px emoji should look like the 128 px one averaged down four times; a nearest-pixel scale
    // misses by a few levels on average and by whole pixels at the edges.
    for (const char* emoji : {"🍓", "🐼"}) {
        SCOPED_TRACE(emoji);
        const SurfacePtr large = Draw(Emoji(emoji), 128);
        const SurfacePtr small = Draw(Emoji(emoji), 32);
        ASSERT_NE(large, nullptr);
        ASSERT_NE(small, nullptr);
        double total = 0, worst = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                double r = 0, g = 0, a = 0;
                // Walks the 4 by 4 block of the large picture that lies under one small pixel. For
                // k = 6 that is column 2, row 1 of the block.
                for (int k = 0; k < 16; ++k) {
                    const Rgba p = At(large.get(), x * 4 + k % 4, y * 4 + k / 4);
                    // Colour is weighted by alpha before averaging, so the hidden colour of clear
                    // pixels has no effect. Red 200 at alpha 128 adds 200 * 128 / 255 / 16, about
                    // 6.3.
                    r += p.r * p.a / 255.0 / 16;
                    g += p.g * p.a / 255.0 / 16;
                    a += p.a / 16.0;
                }
                const Rgba q = At(small.get(), x, y);
                // The small pixel is weighted by its own alpha too, so both sides are on the same
                // scale. One miss adds up the red, green and alpha errors in levels of 255.
                const double miss =
                    std::abs(r - q.r * q.a / 255.0) + std::abs(g - q.g * q.a / 255.0) + std::abs(a - q.a);
                total += miss;
                worst = std::max(worst, miss);
            }
        }
        // The mean catches a slight drift over the whole picture, while the worst pixel catches a
        // bad edge that the mean would hide.
        EXPECT_LT(total / (32 * 32), 1.0);
        EXPECT_LT(worst, 24);
    }
}

TEST_F(SdlPictureRasterizerTest, SunglassesWithVariationSelectorAreDrawn) {
    const SurfacePtr s = Draw(Emoji("🕶️"), 64);
    ASSERT_NE(s, nullptr);
    EXPECT_GT(test::Count(s.get(), test::Opaque), 200);
    // Some fonts have no glyph for the variation selector after the emoji. It must neither spoil
    // the drawing nor be reported as a missing character.
    EXPECT_EQ(test::WarningsLogged(), 0);
}

TEST_F(SdlPictureRasterizerTest, GlyphSignsAreWhiteAndCentred) {
    for (const char* sign : {"+", "=", "?", "*", "-"}) {
        SCOPED_TRACE(sign);
        const SurfacePtr s = Draw(Glyph(sign), 64);
        ASSERT_NE(s, nullptr);
        EXPECT_GT(test::Count(s.get(), test::Opaque), 60);
        // Even the faintest edge pixel has to be near white, which means smoothing belongs in
        // alpha and must not darken the colour.
        EXPECT_EQ(test::Count(s.get(), [](Rgba p) { return p.a > 0 && std::min({p.r, p.g, p.b}) < 245; }), 0);
        const SDL_Rect ink = test::Ink(s.get());
        // The centre of the ink box is its left edge plus half its width: ink from 20 with width
        // 24 is centred on 32.
        EXPECT_NEAR(ink.x + ink.w / 2.0, 32, 1.5);
        EXPECT_NEAR(ink.y + ink.h / 2.0, 32, 1.5);
        EXPECT_LT(ink.w, 60);
        EXPECT_LT(ink.h, 60);
    }
}

TEST_F(SdlPictureRasterizerTest, TimesAndMinusAreTheRealSigns) {
    const SurfacePtr star = Draw(Glyph("*"), 64);
    const SurfacePtr times = Draw(Glyph("×"), 64);
    const SurfacePtr hyphen = Draw(Glyph("-"), 64);
    const SurfacePtr minus = Draw(Glyph("−"), 64);
    ASSERT_NE(star, nullptr);
    ASSERT_NE(hyphen, nullptr);
    // The typed characters and the mathematical signs must give the same coverage in every pixel.
    EXPECT_EQ(DifferingPixels(star.get(), times.get()), 0);
    EXPECT_EQ(DifferingPixels(hyphen.get(), minus.get()), 0);
    // The letter x has to differ, since the equalities above would also hold if every glyph drew
    // the same.
    EXPECT_GT(DifferingPixels(star.get(), Draw(Glyph("x"), 64).get()), 0);
}

TEST_F(SdlPictureRasterizerTest, LongGlyphTextShrinksIntoTheBox) {
    const SurfacePtr s = Draw(Glyph("12345"), 64);
    ASSERT_NE(s, nullptr);
    const SDL_Rect ink = test::Ink(s.get());
    // A left edge above 0 and a right edge below 64 leave at least one clear column on both sides.
    // The width check keeps the text from shrinking further than it needs to, and fails on a blank
    // surface.
    EXPECT_GT(ink.x, 0);
    EXPECT_LT(ink.x + ink.w, 64);
    EXPECT_GT(ink.w, 40);
}

TEST_F(SdlPictureRasterizerTest, RoundedBoxHasClearCornersAndASolidMiddle) {
    const SurfacePtr s = Draw(Shape("rounded-box"), 64);
    ASSERT_NE(s, nullptr);
    // The point (2, 2) lies inside the corner, so the rounding must cut away more than the
    // outermost pixel.
    for (SDL_Point corner :
         {SDL_Point{0, 0}, SDL_Point{63, 0}, SDL_Point{0, 63}, SDL_Point{63, 63}, SDL_Point{2, 2}})
        EXPECT_EQ(At(s.get(), corner.x, corner.y).a, 0) << corner.x << "," << corner.y;
    // The middle of each side is solid right up to the border, so the box fills the whole surface
    // with no margin.
    for (SDL_Point inside :
         {SDL_Point{32, 32}, SDL_Point{0, 32}, SDL_Point{32, 0}, SDL_Point{63, 32}, SDL_Point{32, 63}})
        EXPECT_EQ(At(s.get(), inside.x, inside.y).a, 255) << inside.x << "," << inside.y;
}

TEST_F(SdlPictureRasterizerTest, EveryShapeDrawsSomethingCentredInTheLayerColour) {
    // The three channels are all different, so swapping any two of them would show.
    const Color orange = Color::Rgb255(0xF1, 0x5A, 0x24);
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        const SurfacePtr s = Draw(Shape(shape, orange), 96);
        ASSERT_NE(s, nullptr);
        const int covered = test::Count(s.get(), [](Rgba p) { return p.a > 127; });
        // For 96 pixels the lower bound is 768 of 9216. The upper bound fails a shape that floods
        // the entire square.
        EXPECT_GT(covered, 96 * 96 / 12);
        EXPECT_LT(covered, 96 * 96);
        EXPECT_EQ(test::Count(s.get(),
                              [](Rgba p) {
                                  // One level of leeway allows for rounding. The test includes
                                  // barely visible edge pixels, where a wrong blend with a
                                  // background colour would show first.
                                  return p.a > 0 && (std::abs(p.r - 0xF1) > 1 || std::abs(p.g - 0x5A) > 1 ||
                                                     std::abs(p.b - 0x24) > 1);
                              }),
                  0);
        // Edges are shaded, not stair-stepped.
        EXPECT_GT(test::Count(s.get(), [](Rgba p) { return p.a > 20 && p.a < 235; }), 20);
        const SDL_FPoint centre = test::Centroid(s.get());
        // The leeway is about 11.5 pixels because the centre of weight is not the centre of the
        // outline: a triangle, for example, is heavier on its wide side.
        EXPECT_NEAR(centre.x, 48, 96 * 0.12);
        EXPECT_NEAR(centre.y, 48, 96 * 0.12);
    }
    EXPECT_EQ(test::WarningsLogged(), 0);
}

TEST_F(SdlPictureRasterizerTest, MusicOffIsTheNoteStruckThrough) {
    const SurfacePtr on = Draw(Shape("music-on"), 64);
    const SurfacePtr off = Draw(Shape("music-off"), 64);
    // Counts only large jumps in alpha, so slight differences in edge shading do not pass for the
    // stroke.
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            differing += std::abs(At(on.get(), x, y).a - At(off.get(), x, y).a) > 128;
    EXPECT_GT(differing, 100);
    // The stroke runs corner to corner, through places the note leaves empty.
    EXPECT_EQ(At(on.get(), 8, 8).a, 0);
    EXPECT_GT(At(off.get(), 8, 8).a, 128);
}

TEST_F(SdlPictureRasterizerTest, ScaleAndOffsetPlaceTheLayer) {
    PictureLayer dot = Layer("", "", "circle");
    // Offsets are fractions of the picture size and y grows downwards. At size 100, 0.25 moves the
    // centre from 50 to 75 and -0.25 moves it from 50 up to 25.
    dot.scale = 0.5f;
    dot.dx = 0.25f;
    dot.dy = -0.25f;
    const SurfacePtr s = Draw(Picture{{dot}}, 100);
    const SDL_FPoint centre = test::Centroid(s.get());
    EXPECT_NEAR(centre.x, 75, 0.5);
    EXPECT_NEAR(centre.y, 25, 0.5);
    // Adding up alpha as a fraction measures the area with partly covered edge pixels included.
    // Scale 0.5 turns a radius of 50 into 25, giving about 1963 pixels, and 20 is roughly one
    // percent of that.
    double area = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) area += At(s.get(), x, y).a / 255.0;
    EXPECT_NEAR(area, std::numbers::pi * 25 * 25, 20);
}

TEST_F(SdlPictureRasterizerTest, RotationTurnsLayersClockwise) {
    // A right-pointing triangle turned a quarter clockwise points down: its weight moves up, away
    // from the tip.
    PictureLayer play = Layer("", "", "play");
    // The temporary surface lives until the end of the full expression, so the raw pointer stays
    // valid while Centroid reads it.
    const SDL_FPoint flat = test::Centroid(Draw(Picture{{play}}, 64).get());
    play.rotation = 90;
    const SDL_FPoint turned = test::Centroid(Draw(Picture{{play}}, 64).get());
    EXPECT_LT(flat.x, 31);
    EXPECT_NEAR(turned.x, 32, 1);
    EXPECT_LT(turned.y, 31);

    // Emoji turn too: half a turn mirrors the picture through its centre.
    PictureLayer apple = Layer("🍎", "", "");
    const SurfacePtr upright = Draw(Picture{{apple}}, 64);
    apple.rotation = 180;
    const SurfacePtr upsideDown = Draw(Picture{{apple}}, 64);
    double difference = 0;
    // Half a turn sends (x, y) to (63 - x, 63 - y), so reading the turned picture backwards should
    // give the upright one. The average leaves room for resampling at the edges.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            difference += std::abs(At(upright.get(), x, y).a - At(upsideDown.get(), 63 - x, 63 - y).a);
    EXPECT_LT(difference / (64 * 64), 4.0);
}

TEST_F(SdlPictureRasterizerTest, LaterLayersCoverEarlierOnes) {
    PictureLayer back = Layer("", "", "circle");
    back.color = Color{1, 0, 0, 1};
    PictureLayer front = Layer("", "", "circle");
    front.color = Color{0, 0, 1, 0.5f};
    front.scale = 0.4f;
    const SurfacePtr s = Draw(Picture{{back, front}}, 64);
    // Half-transparent blue over opaque red leaves about half of each, near 128, and the result
    // stays fully opaque.
    const Rgba middle = At(s.get(), 32, 32);
    EXPECT_EQ(middle.a, 255);
    EXPECT_NEAR(middle.r, 128, 2);
    EXPECT_NEAR(middle.b, 128, 2);
    // The front circle has a radius of 0.4 * 32 = 12.8 pixels. This point is about 28 from the
    // centre, outside the front circle but inside the back one, so it must be pure red.
    const Rgba rim = At(s.get(), 32, 4);
    EXPECT_EQ(rim.r, 255);
    EXPECT_EQ(rim.b, 0);
}

TEST_F(SdlPictureRasterizerTest, UndrawableLayersAreLeftOutWithOneWarningEach) {
    const SurfacePtr plain = Draw(Shape("circle"), 48);
    Picture picture = Shape("circle");
    picture.layers.push_back(Layer("", "", "hexagon"));
    // A private-use code point has no standard character, so an emoji font is not expected to hold
    // a picture for it.
    picture.layers.push_back(Layer("\U000F0001", "", ""));
    // Three draws meet the two bad layers six times, yet two warnings are expected: the rasteriser
    // has to remember what it has already reported.
    for (int i = 0; i < 3; ++i) {
        const SurfacePtr s = Draw(picture, 48);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(DifferingPixels(s.get(), plain.get()), 0);
    }
    EXPECT_EQ(test::WarningsLogged(), 2);
}

TEST_F(SdlPictureRasterizerTest, OutOfRangeSizesAndLayersAreRefused) {
    EXPECT_EQ(Draw(Shape("circle"), 0), nullptr);
    EXPECT_EQ(Draw(Shape("circle"), -5), nullptr);
    EXPECT_EQ(Draw(Shape("circle"), SdlPictureRasterizer::maxSize + 1), nullptr);
    PictureLayer broken = Layer("", "", "circle");
    // NaN makes every ordered comparison false, so a test such as scale < 0 would not catch it.
    // The bad layer is dropped and the surface is still returned.
    broken.scale = std::nanf("");
    const SurfacePtr s = Draw(Picture{{broken}}, 32);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(test::Count(s.get(), [](Rgba p) { return p.a > 0; }), 0);
    // A picture without layers is valid and gives a blank surface of the requested size, unlike a
    // bad size, which gives null.
    EXPECT_EQ(Draw(Picture{}, 32)->w, 32);
}

TEST(SdlPanels, RoundedRectHasItsSizeColourAndASoftShadowBelow) {
    const SDL_Color panel{0x26, 0x30, 0x4F, 255};
    // With a shadow of 0 no margin is added, so the surface is exactly as large as the panel.
    const SurfacePtr plain(SdlPictureRasterizer::RoundedRect(200, 100, 24, panel, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->w, 200);
    EXPECT_EQ(plain->h, 100);
    EXPECT_EQ(At(plain.get(), 0, 0).a, 0);
    const Rgba centre = At(plain.get(), 100, 50);
    EXPECT_EQ(centre.r, 0x26);
    EXPECT_EQ(centre.g, 0x30);
    EXPECT_EQ(centre.b, 0x4F);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(At(plain.get(), 0, 50).a, 255);

    const SurfacePtr shadowed(SdlPictureRasterizer::RoundedRect(200, 100, 24, panel, 16));
    ASSERT_NE(shadowed, nullptr);
    // The shadow adds a margin of 16 on every side: 200 + 2 * 16 = 232 and 100 + 2 * 16 = 132.
    // Whoever places the panel must allow for this, as its own corner moves to (16, 16).
    EXPECT_EQ(shadowed->w, 232);
    EXPECT_EQ(shadowed->h, 132);
    EXPECT_EQ(At(shadowed.get(), 116, 66).r, 0x26);
    // Row 120 is four pixels below the panel's bottom edge and row 12 is four above its top edge,
    // so the two samples are equally far out.
    const Rgba below = At(shadowed.get(), 116, 16 + 100 + 4);
    const Rgba above = At(shadowed.get(), 116, 16 - 4);
    EXPECT_GT(below.a, 20);
    EXPECT_LT(below.a, 128);
    // The shadow is pure black and varies only in alpha. It must be stronger below than above, as
    // if lit from overhead.
    EXPECT_EQ(below.r + below.g + below.b, 0);
    EXPECT_GT(below.a, above.a);
    EXPECT_EQ(At(shadowed.get(), 0, 0).a, 0);

    // Refused sizes return null, so these raw results leave nothing to free.
    EXPECT_EQ(SdlPictureRasterizer::RoundedRect(0, 10, 4, panel), nullptr);
    EXPECT_EQ(SdlPictureRasterizer::RoundedRect(10, SdlPictureRasterizer::maxSize + 1, 4, panel), nullptr);
    // A radius too large for the panel makes a round-ended pill, not a failure.
    const SurfacePtr pill(SdlPictureRasterizer::RoundedRect(40, 10, 500, panel));
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(At(pill.get(), 20, 5).a, 255);
    EXPECT_EQ(At(pill.get(), 0, 0).a, 0);
}

TEST(SdlPanels, RingShowsItsFractionClockwiseFromTheTop) {
    constexpr int kSize = 100, kThickness = 10;
    // A point in the middle of the band at a clock angle (degrees clockwise from the top).
    auto bandAlpha = [](const SDL_Surface* s, double degrees) {
        // The radius to the middle of the band is 50 - 5 = 45. Using sine for x and minus cosine
        // for y starts at the top and runs clockwise, so 90 degrees lands at about (95, 50).
        const double radians = degrees * std::numbers::pi / 180, r = kSize / 2.0 - kThickness / 2.0;
        return At(s, static_cast<int>(kSize / 2.0 + r * std::sin(radians)),
                  static_cast<int>(kSize / 2.0 - r * std::cos(radians)))
            .a;
    };
    struct Case {
        float fraction;
        std::vector<double> shown, hidden;
    };
    // The angles keep clear of the cut, where edge smoothing gives partial alpha. A quarter ring
    // ends at 90 degrees, so 80 must be solid and 100 clear.
    for (const Case& c :
         {Case{1.0f, {10, 90, 180, 270, 350}, {}}, Case{0.25f, {10, 45, 80}, {100, 180, 270, 350}},
          Case{0.5f, {20, 160}, {200, 340}}, Case{0.0f, {}, {10, 90, 180, 270}}}) {
        SCOPED_TRACE(c.fraction);
        const SurfacePtr s(
            SdlPictureRasterizer::Ring(kSize, c.fraction, kThickness, SDL_Color{255, 255, 255, 255}));
        ASSERT_NE(s, nullptr);
        for (double angle : c.shown) EXPECT_EQ(bandAlpha(s.get(), angle), 255) << angle;
        for (double angle : c.hidden) EXPECT_EQ(bandAlpha(s.get(), angle), 0) << angle;
        EXPECT_EQ(At(s.get(), kSize / 2, kSize / 2).a, 0);
    }
    const SurfacePtr broken(
        SdlPictureRasterizer::Ring(kSize, std::nanf(""), kThickness, SDL_Color{255, 255, 255, 255}));
    ASSERT_NE(broken, nullptr);
    // A fraction that is not a number gives a blank surface, just as 0 does, and not a null
    // pointer.
    EXPECT_EQ(test::Count(broken.get(), [](Rgba p) { return p.a > 0; }), 0);
}

}  // namespace
}  // namespace mt
