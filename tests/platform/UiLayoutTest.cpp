/*
 * Checks where scene objects land on the 720 x 1280 reference canvas and in what order the engine
 * draws them. The layout tests build objects under a canvas, or in the world beside it, and ask
 * CanvasRect for the resulting box. Anchors, pivots and offsets count y upwards, while the box has
 * its origin at the top left and y down, so most expected numbers include a flip. CanvasRect
 * answers from the current values: a test can edit a transform or a grid and measure again without
 * stepping the engine.
 */
#include <gtest/gtest.h>

#include <array>

#include "EngineFixture.hpp"
#include "platform/Ui.hpp"

namespace mt {
namespace {

// Rectangles as {x, y, w, h}, so that a failure prints them.
using Box = std::array<float, 4>;
Box Boxed(const Rect& r) { return {r.x, r.y, r.w, r.h}; }
Box At(const SceneObject& o) { return Boxed(CanvasRect(o)); }

using test::EngineTest;

class UiLayoutTest : public EngineTest {
protected:
    // A canvas filling the reference screen, as scene data makes it.
    UiLayoutTest() : canvas(engine.CreateObject("Canvas")) {
        // Anchors at opposite corners with zero size make the canvas exactly as large as the
        // screen. The expected boxes of its children rest on that.
        canvas.Rect() = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        canvas.AddComponent<Canvas>();
    }
    static SceneObject& Place(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                              Vec2 size) {
        o.Rect() = RectTransform{anchorMin, anchorMax, pivot, pos, size};
        return o;
    }
    SceneObject& canvas;
};

struct RectCase {
    const char* name;
    RectTransform rect;
    Vec3 scale;
    Box expected;  // top left origin, y down
};

// UiLayoutTest is already a gtest fixture, so only the parameter interface is added to it.
class CanvasRectTest : public UiLayoutTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(CanvasRectTest, PlacesTheRectangleOnTheReferenceCanvas) {
    const RectCase& c = GetParam();
    SceneObject& o = canvas.AddChild("Widget");
    o.Rect() = c.rect;
    o.localScale = c.scale;
    // The comparison is exact, without a tolerance, so new cases need values that floats hold
    // exactly, such as halves and whole pixels.
    EXPECT_EQ(At(o), c.expected);
}

// BottomRightCorner, traced: the anchor is the canvas corner (720, 0) with y up, and the offset
// puts the pivot at (710, 10). The pivot is the widget's own bottom right, so it spans x 660 to
// 710 and y 10 to 70. Flipped, its top is 1280 - 70 = 1210. Where the anchors span the parent, the
// size is added to the span: 720 - 40 = 680 in StretchedWithInset.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasRectTest,
    ::testing::Values(
        RectCase{"Centred",
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
                 {1, 1, 1},
                 {310, 615, 100, 50}},
        RectCase{
            "TopLeftCorner", {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}}, {1, 1, 1}, {20, 30, 200, 100}},
        RectCase{"BottomRightCorner",
                 {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 60}},
                 {1, 1, 1},
                 {660, 1210, 50, 60}},
        RectCase{"StretchedWithInset",
                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
                 {1, 1, 1},
                 {20, 20, 680, 1240}},
        RectCase{"TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}}, {1, 1, 1}, {0, 0, 720, 120}},
        RectCase{"StretchedAndMoved",
                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-700, 0}, {0, 0}},
                 {1, 1, 1},
                 {-700, 0, 720, 1280}},
        RectCase{"PivotAtBottomLeft",
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 100}},
                 {1, 1, 1},
                 {370, 520, 100, 100}},
        RectCase{"ScaledAroundItsPivot",
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
                 {2, 2, 1},
                 {260, 540, 200, 200}},
        RectCase{"ScaledFromItsCorner",
                 {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100}},
                 {0.5f, 0.5f, 1},
                 {0, 0, 50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLayoutTest, NestedRectanglesAreMeasuredInTheirParent) {
    // The panel's box is {20, 30, 200, 100}, and the boxes of its children are worked out from
    // that, not from the canvas.
    SceneObject& panel = Place(canvas.AddChild("Panel"), {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100});
    SceneObject& inset = Place(panel.AddChild("Inset"), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    SceneObject& badge = Place(panel.AddChild("Badge"), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {40, 40});
    SceneObject& dot = Place(badge.AddChild("Dot"), {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10});
    EXPECT_EQ(At(inset), (Box{30, 40, 180, 80}));
    EXPECT_EQ(At(badge), (Box{180, 60, 40, 40}));
    // The dot sits 5 px in from the badge's bottom left corner, which is (180, 100) with y down.
    // Its bottom is therefore at 95 and its top at 85.
    EXPECT_EQ(At(dot), (Box{185, 85, 10, 10}));

    panel.Rect().anchoredPosition.x += 100;  // sliding a page moves everything on it
    EXPECT_EQ(At(dot), (Box{285, 85, 10, 10}));
    // Moving a child must leave its ancestors where they were.
    EXPECT_EQ(At(canvas), (Box{0, 0, 720, 1280}));
}

struct WorldRectCase {
    const char* name;
    Vec3 position;
    Vec3 scale;
    Vec2 size;
    Box expected;
};

class WorldRectTest : public UiLayoutTest, public ::testing::WithParamInterface<WorldRectCase> {};

// The camera maps the world origin to (360, 640) and one unit to 128 px. An object's position is
// its centre, and its extent is size times scale.
TEST_P(WorldRectTest, WorldObjectsAreSeenThroughTheCamera) {
    const WorldRectCase& c = GetParam();
    SceneObject& o = engine.CreateObject("Sprite");
    o.localPosition = c.position;
    o.localScale = c.scale;
    o.size = c.size;
    EXPECT_EQ(At(o), c.expected);
}

// MovedAndScaled, traced: the centre is (360 + 128, 640 + 256) = (488, 896) and the side is 2 *
// 0.5 * 128 = 128, so the corner is (424, 832). Wide has a depth of 5, which changes nothing in
// the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldRectTest,
    ::testing::Values(WorldRectCase{"AtTheOrigin", {0, 0, 0}, {1, 1, 1}, {1, 1}, {296, 576, 128, 128}},
                      WorldRectCase{"UpIsUp", {0, 2, 0}, {1, 1, 1}, {1, 1}, {296, 320, 128, 128}},
                      WorldRectCase{
                          "MovedAndScaled", {1, -2, 0}, {0.5f, 0.5f, 1}, {2, 2}, {424, 832, 128, 128}},
                      WorldRectCase{"Wide", {-1, 0, 5}, {1, 1, 1}, {3, 0.5f}, {40, 608, 384, 64}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLayoutTest, WorldChildrenTakeTheirParentsScale) {
    SceneObject& board = engine.CreateObject("Board");
    board.localPosition = {1, 1, 0};
    board.localScale = {0.5f, 0.5f, 1};
    SceneObject& cell = board.AddChild("Cell");
    cell.localPosition = {2, -2, 0};
    // The parent's scale acts on the child's offset as well as its size: (1, 1) + 0.5 * (2, -2) =
    // (2, 0), which is canvas point (616, 640), and a unit cell becomes 64 px wide.
    EXPECT_EQ(At(cell), (Box{584, 608, 64, 64}));
}

TEST_F(UiLayoutTest, CanvasAndWorldPointsConvertBothWays) {
    EXPECT_EQ(CanvasToWorld(360, 640), (Vec2{0, 0}));
    EXPECT_EQ(CanvasToWorld(488, 384), (Vec2{1, 2}));
    EXPECT_EQ(WorldToCanvas({1, 2, 7}), (Vec2{488, 384}));
    // Half the width is 360 / 128 = 2.8125 units and half the height is 640 / 128 = 5, so this
    // world point is the canvas's top left corner.
    EXPECT_EQ(WorldToCanvas({-2.8125f, 5, 0}), (Vec2{0, 0})) << "the camera is ten units tall";
}

class GridTest : public UiLayoutTest {
protected:
    GridTest()
        : grid(Place(canvas.AddChild("Grid"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400})) {
        layout = &grid.AddComponent<GridLayout>();
        layout->cellSize = {100, 100};
        layout->spacing = {10, 10};
        layout->columns = 3;
        // The cells get no rectangles of their own: the grid alone decides where they lie. The
        // pointers are kept so that tests can hide or destroy single cells.
        for (int i = 0; i < 5; ++i) cells.push_back(&grid.AddChild("Cell" + std::to_string(i)));
    }
    SceneObject& grid;
    GridLayout* layout = nullptr;
    std::vector<SceneObject*> cells;
};

TEST_F(GridTest, CellsFillRowsFromTheTopLeftOfACentredBlock) {
    // Three columns of 100 with 10 between: a 320 x 210 block centred in the 400 x 400 grid.
    EXPECT_EQ(At(*cells[0]), (Box{200, 535, 100, 100}));
    // The grid's corner is (160, 440). Centring adds (400 - 320) / 2 = 40 across and (400 - 210) /
    // 2 = 95 down, so the first cell starts at (200, 535), and each further column or row adds
    // 110.
    EXPECT_EQ(At(*cells[2]), (Box{420, 535, 100, 100}));
    EXPECT_EQ(At(*cells[3]), (Box{200, 645, 100, 100}));
    EXPECT_EQ(At(*cells[4]), (Box{310, 645, 100, 100}));

    // Without centring the block starts at the grid's own corner.
    layout->centered = false;
    EXPECT_EQ(At(*cells[0]), (Box{160, 440, 100, 100}));
    layout->columns = 0;  // as many as fit: (400 + 10) / 110 = 3
    EXPECT_EQ(At(*cells[3]), (Box{160, 550, 100, 100}));
    layout->cellSize = {50, 50};  // now 6 fit
    // With a pitch of 60, (400 + 10) / 60 gives 6 whole columns, so the fifth cell stays in the
    // first row at 160 + 4 * 60 = 400.
    EXPECT_EQ(At(*cells[4]), (Box{400, 440, 50, 50}));
}

TEST_F(GridTest, HiddenAndDestroyedChildrenTakeNoCell) {
    cells[1]->SetActive(false);
    // The third child moves up to the second place. Four cells still need two rows, so the block
    // keeps its height.
    EXPECT_EQ(At(*cells[2]), (Box{310, 535, 100, 100}));
    // Three cells are left in one row of 100, so the block starts at 440 + (400 - 100) / 2 = 590.
    engine.Destroy(*cells[0]);
    EXPECT_EQ(At(*cells[2]), (Box{200, 590, 100, 100}))
        << "a child being destroyed leaves its cell in the frame it is destroyed: 3 cells, one row";
    Step();
    // Completing the destruction must not shift the cells a second time.
    EXPECT_EQ(At(*cells[2]), (Box{200, 590, 100, 100}));
}

TEST_F(UiLayoutTest, DrawOrderIsWorldThenCanvasesBySortOrder) {
    SceneObject& overlay = engine.CreateObject("Overlay");
    overlay.Rect() = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    // The overlay and the world objects are created in an order that differs from the expected
    // one, so creation order alone can't pass the test.
    overlay.AddComponent<Canvas>().sortOrder = 5;
    SceneObject& popup = overlay.AddChild("Popup");
    SceneObject& title = canvas.AddChild("Title");
    SceneObject& hidden = canvas.AddChild("Hidden");
    hidden.AddChild("UnderHidden");
    // Hiding a parent drops its child from the list too, although the child was never hidden
    // itself.
    hidden.SetActive(false);
    SceneObject& footer = canvas.AddChild("Footer");
    SceneObject& world = engine.CreateObject("World");
    SceneObject& sprite = world.AddChild("Sprite");

    EXPECT_EQ(engine.DrawOrder(),
              (std::vector<SceneObject*>{&world, &sprite, &canvas, &title, &footer, &overlay, &popup}));
    // The new order shows in the next DrawOrder call, with no step between. A canvas moves
    // together with its children.
    canvas.RequireComponent<Canvas>().sortOrder = 9;
    EXPECT_EQ(engine.DrawOrder(),
              (std::vector<SceneObject*>{&world, &sprite, &overlay, &popup, &canvas, &title, &footer}));
}

}  // namespace
}  // namespace mt
