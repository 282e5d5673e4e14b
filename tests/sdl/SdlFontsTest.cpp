/*
 * Draws text and emoji with real fonts and checks the pixels, not the calls. Most tests share one
 * font object, which is made before the first of them and keeps its state between them; the log is
 * emptied before each, so warnings are counted per test. Drawn surfaces are owned by smart
 * pointers and reduced to column profiles, pixel counts or sizes, which are then compared with a
 * second drawing or with limits. The tests of resampling, of absent fonts and of the search
 * folders stand apart, and the last two make temporary folders and remove them at the end.
 */
#include "platform/sdl/SdlFonts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>

#include "sdl/SurfaceChecks.hpp"

namespace mt {
namespace {

using test::At;
using test::SurfacePtr;

// With white text every covered pixel should be white whatever its alpha, so a tinted or darkened
// edge shows in the colour channels.
constexpr SDL_Color kWhite{255, 255, 255, 255};

class SdlFontsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts = new SdlFonts(); }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    // The log is emptied last, so messages from loading the fonts don't count against the test
    // that follows.
    void SetUp() override {
        ASSERT_TRUE(fonts->Available()) << "DejaVu Sans is needed for these tests";
        Log::Clear();
    }

    // The returned pointer owns the surface and is null when nothing was drawn, so tests that read
    // pixels check it first.
    static SurfacePtr Text(const std::string& text, int size = 40, int wrap = 0,
                           int align = SdlFonts::alignLeft) {
        return SurfacePtr(fonts->RenderText(text, size, false, kWhite, wrap, align));
    }

    static SdlFonts* fonts;
};

SdlFonts* SdlFontsTest::fonts = nullptr;

// The inked columns of a drawing, from its first to its last inked column.
std::vector<double> InkedColumns(const SDL_Surface* s) {
    auto columns = test::ColumnInk(s);
    // Columns with ink up to 0.05 count as blank. The search from the right is turned back with
    // base(), which gives the place just after the last inked column, so the pair is a half-open
    // range. With no ink at all the first is the end and the last is the beginning, and the result
    // is empty.
    auto first = std::find_if(columns.begin(), columns.end(), [](double v) { return v > 0.05; });
    auto last = std::find_if(columns.rbegin(), columns.rend(), [](double v) { return v > 0.05; }).base();
    if (first >= last) return {};
    return {first, last};
}

// How far apart two column profiles are, as a share of the second one's ink; the first is read
// from its left end or its right end.
double ProfileDistance(const std::vector<double>& whole, const std::vector<double>& part, bool fromRight) {
    // A huge distance stands for "no match". This return also guards what follows: the subtraction
    // of unsigned sizes would wrap for a shorter whole, and an empty part would divide by zero.
    if (part.empty() || whole.size() < part.size()) return 1e9;
    // Reading from the right lines up the last columns: with 100 columns in the whole and 30 in
    // the part, the comparison starts at column 70.
    const std::size_t offset = fromRight ? whole.size() - part.size() : 0;
    double difference = 0;
    for (std::size_t i = 0; i < part.size(); ++i) difference += std::abs(whole[offset + i] - part[i]);
    return difference / std::accumulate(part.begin(), part.end(), 0.0);
}

TEST_F(SdlFontsTest, DrawsTextInManyScripts) {
    // Latin, Greek, Cyrillic, Hebrew, Arabic, Thai and Devanagari. The limit of 40 opaque pixels
    // only proves that something was drawn, not that the shapes are right.
    for (const char* text : {"Calculus", "Καλημέρα", "Привет", "שלום", "مرحبا", "สวัสดี", "नमस्ते"}) {
        SCOPED_TRACE(text);
        const SurfacePtr s = Text(text);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_GT(test::Count(s.get(), test::Opaque), 40);
        // Text is drawn in its colour: no darkened or tinted edges.
        EXPECT_EQ(test::Count(s.get(), [](test::Rgba p) { return p.a > 0 && (p.r < 250 || p.b < 250); }), 0);
    }
}

TEST_F(SdlFontsTest, HebrewReadsFromTheRight) {
    const SurfacePtr word = Text("שלום");
    const SurfacePtr firstLetter = Text("ש");
    ASSERT_NE(word, nullptr);
    ASSERT_NE(firstLetter, nullptr);
    const auto wordColumns = InkedColumns(word.get());
    const auto letterColumns = InkedColumns(firstLetter.get());
    // The word's first letter must match its right end. The second check makes sure that the
    // measure can tell the ends apart, since a letter that matched both would prove nothing.
    EXPECT_LT(ProfileDistance(wordColumns, letterColumns, true), 0.15);
    EXPECT_GT(ProfileDistance(wordColumns, letterColumns, false), 0.3);
}

TEST_F(SdlFontsTest, NumbersInRightToLeftTextStayLeftToRight) {
    const SurfacePtr line = Text("שלום 12");
    const SurfacePtr number = Text("12");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(number, nullptr);
    const auto lineColumns = InkedColumns(line.get());
    const auto numberColumns = InkedColumns(number.get());
    // The line reads right to left, so its number ends up on the left, still as "12".
    EXPECT_LT(ProfileDistance(lineColumns, numberColumns, false), 0.15);
    const SurfacePtr reversed = Text("21");
    // The same place compared with the digits swapped must not match, or a number drawn backwards
    // could pass unnoticed.
    EXPECT_GT(ProfileDistance(lineColumns, InkedColumns(reversed.get()), false), 0.15);
}

TEST_F(SdlFontsTest, EmojiInTextKeepTheirColours) {
    const SurfacePtr plain = Text("a b");
    const SurfacePtr withEmoji = Text("a 🍎 b");
    ASSERT_NE(withEmoji, nullptr);
    // The plain text shows that letters alone never count as colourful, so the ink counted next
    // comes from the emoji. Only opaque pixels count there, which leaves out its faint edges.
    EXPECT_EQ(test::Count(plain.get(), test::Colourful), 0);
    EXPECT_GT(
        test::Count(withEmoji.get(), [](test::Rgba p) { return test::Opaque(p) && test::Colourful(p); }),
        200);
    // The emoji sits on the line at about the text's size.
    EXPECT_LT(withEmoji->h, plain->h * 1.3);
}

TEST_F(SdlFontsTest, WrapsWordsIntoTheWidthAndKeepsLineBreaks) {
    const std::string body =
        "Solve each sum before the clock runs out; every right answer moves you up a level.";
    // One line of the same size serves as the unit of height for the checks below.
    const SurfacePtr one = Text("Solve", 30);
    const SurfacePtr wrapped = Text(body, 30, 300);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->w, 300);
    EXPECT_GE(wrapped->h, 4 * one->h);
    // A wrap of 0 means no limit: the same text stays on one line and runs past 300.
    const SurfacePtr unwrapped = Text(body, 30);
    EXPECT_GT(unwrapped->w, 300);
    EXPECT_EQ(unwrapped->h, one->h);

    const SurfacePtr twoLines = Text("first\nsecond", 30);
    EXPECT_EQ(twoLines->h, 2 * one->h);
    // A word longer than the whole line is broken rather than left sticking out.
    const SurfacePtr longWord = Text("Supercalifragilisticexpialidocious", 30, 120);
    ASSERT_NE(longWord, nullptr);
    EXPECT_LE(longWord->w, 120);
    EXPECT_GE(longWord->h, 3 * one->h);
}

TEST_F(SdlFontsTest, AlignsEachLineInTheWidestOne) {
    struct Case {
        int align;
        float lo, hi;  // where the short line's middle may fall, as a share of the width
    };
    // The ranges leave room for the short line's own width, as its middle can't lie exactly on
    // either edge.
    for (const Case& c : {Case{SdlFonts::alignLeft, 0.0f, 0.15f}, Case{SdlFonts::alignCentre, 0.42f, 0.58f},
                          Case{SdlFonts::alignRight, 0.85f, 1.0f}}) {
        SCOPED_TRACE(c.align);
        const SurfacePtr s = Text("MMMMMMMMMM\nii", 30, 0, c.align);
        ASSERT_NE(s, nullptr);
        double sum = 0, weight = 0;
        // Only the lower half is read, which holds the short second line. The mean of the columns,
        // weighted by alpha, gives the middle of its ink; 0.5 moves from a pixel's left edge to
        // its centre. Ink around column 9 of 300 would give 0.03, well inside the left range.
        for (int y = s->h / 2; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                sum += At(s.get(), x, y).a * (x + 0.5);
                weight += At(s.get(), x, y).a;
            }
        ASSERT_GT(weight, 0);
        const double middle = sum / weight / s->w;
        EXPECT_GE(middle, c.lo);
        EXPECT_LE(middle, c.hi);
    }
}

TEST_F(SdlFontsTest, MeasureMatchesWhatIsDrawn) {
    for (const char* text : {"Score 1200", "שלום עולם", "a 🍎 b", "one two three four five six seven eight"}) {
        for (int wrap : {0, 200}) {
            SCOPED_TRACE(std::string(text) + " wrap " + std::to_string(wrap));
            const SurfacePtr s(fonts->RenderText(text, 30, true, kWhite, wrap));
            ASSERT_NE(s, nullptr);
            // Measuring has to agree to the pixel, since a layout made from a size that differs
            // would clip or shift the text. Right-to-left text, emoji and wrapping are included
            // because each can change the width or the height.
            const SDL_Point size = fonts->MeasureText(text, 30, true, wrap);
            EXPECT_EQ(size.x, s->w);
            EXPECT_EQ(size.y, s->h);
        }
    }
}

TEST_F(SdlFontsTest, DamagedOrEmptyTextNeverFails) {
    // Two bytes that UTF-8 never uses, and a three-byte character cut off after its second byte.
    // The readable rest must still be drawn.
    EXPECT_NE(Text("score \xff\xfe 10 \xe2\x82"), nullptr);
    // Nothing to draw is an ordinary case: null without a warning.
    EXPECT_EQ(Text(""), nullptr);
    EXPECT_EQ(Text("\n"), nullptr);
    EXPECT_EQ(test::WarningsLogged(), 0);
    // Sizes just outside the range, one at each end, also give null but with a warning each,
    // making two.
    EXPECT_EQ(fonts->RenderText("big", 0, false, kWhite), nullptr);
    EXPECT_EQ(fonts->RenderText("big", SdlFonts::maxPixelSize + 1, false, kWhite), nullptr);
    EXPECT_EQ(test::WarningsLogged(), 2);
}

TEST_F(SdlFontsTest, EmojiIgnoreVariationSelectors) {
    const SurfacePtr plain(fonts->RenderEmoji("🕶"));
    // The second string ends in an invisible variation selector, which must neither add width nor
    // turn into a missing glyph.
    const SurfacePtr selected(fonts->RenderEmoji("🕶️"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(plain->w, selected->w);
    ASSERT_EQ(plain->h, selected->h);
    // The sizes were asserted equal first, so the same coordinates are valid in both surfaces.
    int differing = 0;
    for (int y = 0; y < plain->h; ++y)
        for (int x = 0; x < plain->w; ++x) differing += At(plain.get(), x, y).a != At(selected.get(), x, y).a;
    EXPECT_EQ(differing, 0);

    const SurfacePtr sized(fonts->RenderEmoji("🍎", 48));
    ASSERT_NE(sized, nullptr);
    // The given size is the height of the result; the width is left to the emoji's shape.
    EXPECT_EQ(sized->h, 48);
}

TEST_F(SdlFontsTest, MissingEmojiWarnOnceAndDrawNothing) {
    // A private-use code point, for which no emoji is expected. The second request is silent
    // because the first is remembered beyond the call, so no other test here should ask for this
    // code point: the single warning could then have been spent before the log was emptied.
    EXPECT_EQ(fonts->RenderEmoji("\U000F0001"), nullptr);
    EXPECT_EQ(fonts->RenderEmoji("\U000F0001"), nullptr);
    EXPECT_EQ(test::WarningsLogged(), 1);
}

TEST(SdlFontsResample, KeepsEdgeColoursWhenShrinkingAndGrowing) {
    SurfacePtr source(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(source, nullptr);
    // Averaging the colours without regard to alpha would mix this hidden white into the red at
    // the border and give pink. Weighted by alpha, every visible pixel stays red.
    SDL_FillRect(source.get(), nullptr, 0x00FFFFFF);  // clear, but white underneath
    SDL_Rect left{0, 0, 4, 8};
    SDL_FillRect(source.get(), &left, 0xFFFF0000);
    // Two sizes shrink and one grows. Their odd widths put a middle column across the border.
    for (SDL_Point size : {SDL_Point{3, 3}, SDL_Point{5, 2}, SDL_Point{20, 20}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const SurfacePtr out(SdlFonts::Resample(source.get(), size.x, size.y));
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->w, size.x);
        EXPECT_EQ(out->h, size.y);
        EXPECT_EQ(
            test::Count(out.get(), [](test::Rgba p) { return p.a > 0 && (p.r < 250 || p.g > 3 || p.b > 3); }),
            0);
        EXPECT_GT(At(out.get(), 0, 0).a, 250);
        EXPECT_EQ(At(out.get(), size.x - 1, 0).a, 0);
        // The half-way column is half covered.
        if (size.x % 2 == 1) {
            // At width 3 each column spans 8/3 source columns, so the middle one runs from 2.67 to
            // 5.33 and the border at 4 halves it. At width 5 it runs from 3.2 to 4.8, with the
            // same result.
            EXPECT_NEAR(At(out.get(), size.x / 2, 0).a, 128, 3);
        }
    }
    // An empty size or a null source gives null and no surface.
    EXPECT_EQ(SdlFonts::Resample(source.get(), 0, 5), nullptr);
    EXPECT_EQ(SdlFonts::Resample(nullptr, 5, 5), nullptr);
}

TEST(SdlFontsMissing, NoFontsMeansOneWarningAndNoText) {
    const auto empty = std::filesystem::temp_directory_path() / "mindtrio-no-fonts";
    std::filesystem::create_directories(empty);
    Log::Clear();
    {
        // The folder list is given outright, so fonts installed on the machine are not found.
        // Every request must then come back empty without a crash.
        SdlFonts fonts(std::vector<std::string>{empty.string()});
        EXPECT_FALSE(fonts.Available());
        EXPECT_FALSE(fonts.EmojiAvailable());
        EXPECT_EQ(fonts.RenderText("Score", 30, true, kWhite), nullptr);
        EXPECT_EQ(fonts.RenderText("Score", 30, false, kWhite, 100), nullptr);
        EXPECT_EQ(fonts.RenderEmoji("🍎"), nullptr);
        EXPECT_EQ(fonts.UiFont(30, true), nullptr);
        EXPECT_EQ(fonts.MeasureText("Score", 30, true).x, 0);
    }
    const auto lines = Log::Take();
    // One warning for all the failed requests, and it names both missing fonts, so the reader
    // learns at once what to install.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("DejaVu Sans"), std::string::npos);
    EXPECT_NE(lines[0].text.find("Noto Color Emoji"), std::string::npos);
    std::filesystem::remove_all(empty);
}

TEST(SdlFontsSearch, OverrideFolderMustBeAnAbsoluteFolder) {
    const auto folder = std::filesystem::temp_directory_path() / "mindtrio-fonts-override";
    std::filesystem::create_directories(folder);
    struct Case {
        std::string value;
        bool used;
    };
    // A relative path and a folder that doesn't exist are both turned down. The list still isn't
    // empty then, as the usual folders remain.
    for (const Case& c :
         {Case{folder.string(), true}, Case{"fonts", false}, Case{(folder / "absent").string(), false}}) {
        SCOPED_TRACE(c.value);
        setenv("MINDTRIO_FONTS", c.value.c_str(), 1);
        Log::Clear();
        const auto dirs = SdlFonts::DefaultSearchDirs();
        ASSERT_FALSE(dirs.empty());
        // An accepted folder goes first, so its fonts are found before the installed ones.
        EXPECT_EQ(dirs.front() == folder.string(), c.used);
        EXPECT_EQ(test::WarningsLogged(), c.used ? 0 : 1);
        // It is listed once and not repeated further down, and a rejected value isn't listed at
        // all.
        EXPECT_EQ(std::count(dirs.begin(), dirs.end(), c.value), c.used ? 1 : 0);
    }
    unsetenv("MINDTRIO_FONTS");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mt
