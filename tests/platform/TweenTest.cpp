/*
 * Checks the easing curves and the tweens that slide a page's anchored position over time.
 * MoveAnchored merely files a request; the page moves during engine steps, in a tween pass that
 * comes after the frame's updates. A tween takes its start position in its first pass and not at
 * the request, and several tweens on one page run in the order they were requested. The value
 * tables cover exact end positions and the number of frames a duration takes.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "platform/Tween.hpp"

namespace mt {
namespace {

using test::EngineTest;
using test::Recorder;

struct EaseCase {
    const char* name;
    Ease ease;
    float t;
    float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

// The comparison allows a few units in the last place, since the curves are worked out in float.
TEST_P(EaseTest, MapsProgressToDistance) {
    EXPECT_FLOAT_EQ(Eased(GetParam().ease, GetParam().t), GetParam().expected);
}

// OutQuad is 1 - (1 - t)², so 0.25 gives 1 - 0.5625 = 0.4375. InOutQuad is 2t² in the first half,
// where 0.25 gives 0.125, and mirrors that in the second, where 0.75 gives 0.875. The last two
// rows need t limited to 0..1 first: at -1 the bare OutQuad formula would give -3.
INSTANTIATE_TEST_SUITE_P(Cases, EaseTest,
                         ::testing::Values(EaseCase{"LinearMiddle", Ease::Linear, 0.3f, 0.3f},
                                           EaseCase{"InQuadMiddle", Ease::InQuad, 0.5f, 0.25f},
                                           EaseCase{"OutQuadMiddle", Ease::OutQuad, 0.5f, 0.75f},
                                           EaseCase{"OutQuadQuarter", Ease::OutQuad, 0.25f, 0.4375f},
                                           EaseCase{"InOutQuadQuarter", Ease::InOutQuad, 0.25f, 0.125f},
                                           EaseCase{"InOutQuadMiddle", Ease::InOutQuad, 0.5f, 0.5f},
                                           EaseCase{"InOutQuadThreeQuarters", Ease::InOutQuad, 0.75f, 0.875f},
                                           EaseCase{"OutQuadEnd", Ease::OutQuad, 1, 1},
                                           EaseCase{"InQuadStart", Ease::InQuad, 0, 0},
                                           EaseCase{"BeforeTheStart", Ease::OutQuad, -1, 0},
                                           EaseCase{"PastTheEnd", Ease::InOutQuad, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class TweenTest : public EngineTest {
protected:
    TweenTest() : page(engine.CreateObject("Page")) { page.Rect().anchoredPosition = {0, 0}; }
    // Dereferences `page.rect` without a check, so it relies on the rect the constructor has set
    // up through Rect().
    Vec2 At() const { return page.rect->anchoredPosition; }
    SceneObject& page;
};

TEST_F(TweenTest, DefaultEasingIsOutQuad) { EXPECT_EQ(Tween::defaultEase, Ease::OutQuad); }

// A quarter of the time covers 0.4375 of the way and half of it 0.75, as OutQuad starts fast and
// slows down. The last step uses up exactly one second, and the tween is dropped in that same
// frame.
TEST_F(TweenTest, SlidesOverItsDurationWithTheEasing) {
    Tween::MoveAnchored(page, {-700, 0}, 1.0f);
    EXPECT_EQ(At(), (Vec2{0, 0})) << "the request returns at once";
    EXPECT_EQ(Tween::Running(), 1u);
    engine.Step(0.25f);
    EXPECT_FLOAT_EQ(At().x, -700 * 0.4375f);
    engine.Step(0.25f);
    EXPECT_FLOAT_EQ(At().x, -700 * 0.75f);
    engine.Step(0.5f);
    EXPECT_EQ(At(), (Vec2{-700, 0}));
    EXPECT_EQ(Tween::Running(), 0u);
}

struct TargetCase {
    const char* name;
    Vec2 from, to;
    float duration;
    float delta;
};

class TweenTargetTest : public TweenTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TweenTargetTest, EndsExactlyOnTheTarget) {
    const TargetCase& c = GetParam();
    page.Rect().anchoredPosition = c.from;
    Tween::MoveAnchored(page, c.to, c.duration);
    // The limit keeps a tween that never finishes from hanging the test.
    for (int i = 0; i < 100 && Tween::Running() > 0; ++i) engine.Step(c.delta);
    EXPECT_EQ(Tween::Running(), 0u);
    // This compares without tolerance. Start plus full distance can miss a target such as 0.1 by a
    // rounding error in float, so the last pass has to land on the target itself.
    EXPECT_EQ(At(), c.to);
    engine.Step(c.delta);
    EXPECT_EQ(At(), c.to) << "a finished tween leaves the page alone";
}

// The rows pair fractional targets with frames that do not divide the duration: at 0.1 s per
// frame, a 0.25 s slide is passed at 0.3 s and must not run beyond its target. With a duration of
// 0 a single pass has to finish it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenTargetTest,
    ::testing::Values(TargetCase{"WholeUnits", {0, 1500}, {0, 0}, 0.25f, 1.0f / 60.0f},
                      TargetCase{"FractionalTarget", {-700, 0}, {0.1f, 0.3f}, 0.25f, 1.0f / 60.0f},
                      TargetCase{"FractionalStart", {1500, -700}, {123.456f, 0.3f}, 0.25f, 0.1f},
                      TargetCase{"OvershootingFrame", {-700, 0}, {33.3f, -0.7f}, 0.25f, 0.3f},
                      TargetCase{"ZeroDuration", {-700, 0}, {0.1f, 0}, 0, 1.0f / 60.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
    const char* name;
    float duration;
    float delta;
    // Steps from the request until no tween is running, counting the one in which the slide
    // finishes.
    int frames;
};

class TweenLengthTest : public TweenTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(TweenLengthTest, TakesTheFramesItsDurationMakes) {
    const LengthCase& c = GetParam();
    Tween::MoveAnchored(page, {-700, 0}, c.duration);
    int frames = 0;
    while (Tween::Running() > 0 && frames < 1000) {
        engine.Step(c.delta);
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(At(), (Vec2{-700, 0}));
}

// The overshooting row needs 3 frames, since two of 0.1 s reach just 0.2 of 0.25 s. The others
// divide evenly on paper but not in binary, so a sum ending slightly short would show up as one
// frame too many.
INSTANTIATE_TEST_SUITE_P(Cases, TweenLengthTest,
                         ::testing::Values(LengthCase{"QuarterSecondAtSixtyFps", 0.25f, 1.0f / 60.0f, 15},
                                           LengthCase{"OneSecondAtSixtyFps", 1.0f, 1.0f / 60.0f, 60},
                                           LengthCase{"TwoSecondsAtSixtyFps", 2.0f, 1.0f / 60.0f, 120},
                                           LengthCase{"OneAndAHalfSecondsAtThirtyFps", 1.5f, 1.0f / 30.0f,
                                                      45},
                                           LengthCase{"HalfASecondAt120Fps", 0.5f, 1.0f / 120.0f, 60},
                                           LengthCase{"OvershootingFrames", 0.25f, 0.1f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, StartsFromWhereThePageIsWhenItFirstRuns) {
    Tween::MoveAnchored(page, {100, 0}, 1.0f, Ease::Linear);
    page.Rect().anchoredPosition = {50, 10};  // moved after the request, before the tween's pass
    engine.Step(0.5f);
    // Halfway from (50, 10) to (100, 0) is (75, 5). A start taken at the time of the request would
    // have given (50, 0).
    EXPECT_EQ(At(), (Vec2{75, 5}));
}

// The request is made during the update and the tween pass comes later in the same frame, so the
// full 0.25 s counts and 25 of 100 units are covered. A sequence's wait differs: it skips the
// frame it begins in.
TEST_F(TweenTest, TweenRequestedInAFrameAdvancesInThatFrame) {
    AddRecorder(page, "page").onUpdate = [](Recorder& self) {
        if (self.updates == 1) Tween::MoveAnchored(self.GetObject(), {0, 100}, 1.0f, Ease::Linear);
    };
    engine.Step(0.25f);
    EXPECT_EQ(At(), (Vec2{0, 25}));
}

TEST_F(TweenTest, ZeroDurationSnapsInTheNextPass) {
    Tween::MoveAnchored(page, {0, 1500}, 0);
    EXPECT_EQ(At(), (Vec2{0, 0}));
    // A delta of 0 adds no time, but a duration of 0 is already used up, so the first pass ends
    // the tween.
    engine.Step(0);
    EXPECT_EQ(At(), (Vec2{0, 1500})) << "even a frame without time finishes it";
}

TEST_F(TweenTest, TwoTweensOnOnePageBothRunAndTheLaterOneEndsIt) {
    // The games page starts down to (0, 0) and is sent back up before it gets there.
    page.Rect().anchoredPosition = {0, 1500};
    Tween::MoveAnchored(page, {0, 0}, 0.25f, Ease::Linear);
    engine.Step(0.125f);
    EXPECT_EQ(At(), (Vec2{0, 750}));
    // Linear easing keeps the numbers simple: each step of 0.125 s is half a slide, or 750 units.
    // This second tween has not taken its start position yet.
    Tween::MoveAnchored(page, {0, 1500}, 0.25f, Ease::Linear);
    EXPECT_EQ(Tween::Running(), 2u) << "nothing is cancelled";
    engine.Step(0.125f);
    // The first reaches (0, 0); the second, starting from there, is an eighth of a second in.
    EXPECT_EQ(At(), (Vec2{0, 750}));
    EXPECT_EQ(Tween::Running(), 1u);
    engine.Step(0.125f);
    EXPECT_EQ(At(), (Vec2{0, 1500}));
    EXPECT_EQ(Tween::Running(), 0u);
}

TEST_F(TweenTest, TweensOnSeveralPagesRunTogether) {
    SceneObject& other = engine.CreateObject("Other");
    other.Rect().anchoredPosition = {700, 0};
    Tween::MoveAnchored(page, {-700, 0}, 0.25f);
    Tween::MoveAnchored(other, {0, 0}, 0.25f);
    // Fifteen sixtieths make up the 0.25 s, so both slides end in the last of these frames, each
    // on its own target.
    for (int i = 0; i < 15; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_EQ(At(), (Vec2{-700, 0}));
    EXPECT_EQ(other.rect->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(TweenTest, DestroyedPageDropsItsTween) {
    Tween::MoveAnchored(page, {-700, 0}, 1.0f);
    engine.Destroy(page);
    // The page is still there during this frame, as destruction waits for its end. The second step
    // gives the tween pass a frame in which the page is gone. Just 0.5 s of the 1 s slide has
    // passed by then, so a count of 0 cannot come from the tween finishing normally.
    engine.Step(0.25f);
    engine.Step(0.25f);
    EXPECT_EQ(Tween::Running(), 0u);
}

}  // namespace
}  // namespace mt
