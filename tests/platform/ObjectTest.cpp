/*
 * Pins how scene objects form trees and how they are found, placed and tied to components and
 * references. Each test builds a small tree through the fixture's engine, then questions the
 * objects or the engine, often comparing addresses so that an equal but different object would
 * fail. Destroying is deferred, so tests that destroy something run Step() before they expect it
 * to be gone. The static Scene functions are checked beside the engine's own look-ups, because
 * both have to give the same object.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "platform/Ui.hpp"

namespace mt {
namespace {

using test::Counter;
using test::EngineTest;

using ObjectTest = EngineTest;

TEST_F(ObjectTest, ActiveInHierarchyNeedsEveryAncestorActive) {
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& mid = root.AddChild("Mid");
    SceneObject& leaf = mid.AddChild("Leaf");
    EXPECT_TRUE(leaf.ActiveInHierarchy());

    // Switching off the middle object leaves the leaf's own flag set and changes only its answer
    // for the hierarchy. The effect runs downwards, so the root stays active.
    mid.SetActive(false);
    EXPECT_TRUE(leaf.ActiveSelf());
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(root.ActiveInHierarchy());

    // The middle object goes back on first, so the root alone makes the leaf inactive: a
    // grandparent counts as much as a parent.
    mid.SetActive(true);
    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    root.SetActive(true);
    leaf.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(mid.ActiveInHierarchy());
}

TEST_F(ObjectTest, ChildrenKeepTheirOrderAndAnswerToPaths) {
    SceneObject& canvas = engine.CreateObject("CanvasPlayer");
    SceneObject& info = canvas.AddChild("InfoPanel");
    SceneObject& level = info.AddChild("LevelText");
    SceneObject& time = info.AddChild("TimeText");
    canvas.AddChild("Pad");

    // An assertion that stops the test, since the next lines index into the list.
    ASSERT_EQ(info.Children().size(), 2u);
    // The reference to the first text was taken before the second was added. Equal addresses show
    // that adding a sibling does not move the earlier child, so such references may be held.
    EXPECT_EQ(info.Children()[0].get(), &level);
    EXPECT_EQ(info.Children()[1].get(), &time);
    EXPECT_EQ(time.Parent(), &info);
    EXPECT_EQ(&time.Root(), &canvas);
    EXPECT_TRUE(time.Live()) << "children of live objects are live";

    EXPECT_EQ(canvas.FindChild("InfoPanel/TimeText"), &time);
    EXPECT_EQ(&canvas.Child("InfoPanel/LevelText"), &level);
    EXPECT_EQ(canvas.FindChild("InfoPanel"), &info);
    EXPECT_EQ(canvas.FindChild("TimeText"), nullptr) << "paths start at the direct children";
    EXPECT_EQ(canvas.FindChild("InfoPanel/Missing"), nullptr);
    // Both names exist under the canvas, but the text is not below Pad. Each step of a path must
    // match inside the object found by the step before.
    EXPECT_EQ(canvas.FindChild("Pad/TimeText"), nullptr);
    // Child() and FindChild() walk the same paths and differ on a miss: one throws, the other
    // gives null.
    EXPECT_THROW(canvas.Child("InfoPanel/Missing"), LookupError);
    EXPECT_EQ(time.Path(), "CanvasPlayer/InfoPanel/TimeText");

    EXPECT_EQ(engine.FindByPath("CanvasPlayer/InfoPanel/TimeText"), &time);
    EXPECT_EQ(engine.FindByPath("CanvasPlayer/Pad/TimeText"), nullptr);
    // InfoPanel is not a root, so a name without a slash is searched at every depth, while a path
    // with slashes starts at a root.
    EXPECT_EQ(engine.FindByPath("InfoPanel"), &info) << "a bare name is a name look-up";
}

TEST_F(ObjectTest, PathLookUpTriesEveryRootOfThatName) {
    // The first Panel has no B below it, so a look-up that gave up after the first matching root
    // would return null.
    engine.CreateObject("Panel").AddChild("A");
    SceneObject& b = engine.CreateObject("Panel").AddChild("B");
    EXPECT_EQ(engine.FindByPath("Panel/B"), &b);
}

// One row of the position table. The expected world position is parentPosition + parentScale *
// childPosition, axis by axis, and the name becomes the test's suffix, so it may hold only
// characters that GoogleTest accepts there.
struct WorldCase {
    const char* name;
    Vec3 parentPosition;
    Vec3 parentScale;
    Vec3 childPosition;
    Vec3 expectedWorld;
};

class WorldPositionTest : public EngineTest, public ::testing::WithParamInterface<WorldCase> {};

TEST_P(WorldPositionTest, ChildPositionIsScaledByItsParents) {
    const WorldCase& c = GetParam();
    SceneObject& root = engine.CreateObject("Root");
    root.localPosition = c.parentPosition;
    root.localScale = c.parentScale;
    SceneObject& child = root.AddChild("Child");
    child.localPosition = c.childPosition;
    EXPECT_EQ(child.WorldPosition(), c.expectedWorld);

    // Setting the world position back gives the same local position.
    child.localPosition = {};
    // With the local position zeroed, the checks below can pass only if the parent's transform is
    // inverted. For MovedAndScaled, x is (0 - -1) / 0.5 = 2 and y is (2 - 1) / 4 = 0.25. The
    // division is why no row has a zero scale.
    child.SetWorldPosition(c.expectedWorld);
    EXPECT_EQ(child.WorldPosition(), c.expectedWorld);
    EXPECT_EQ(child.localPosition, c.childPosition);
}

// MovedAndScaled traced forwards: x is -1 + 0.5 * 2 = 0 and y is 1 + 4 * 0.25 = 2. The numbers are
// whole or binary fractions, so floats hold them and their results without rounding.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldPositionTest,
    ::testing::Values(WorldCase{"Identity", {0, 0, 0}, {1, 1, 1}, {3, -2, 0}, {3, -2, 0}},
                      WorldCase{"Moved", {1, 2, 0}, {1, 1, 1}, {3, -2, 1}, {4, 0, 1}},
                      WorldCase{"Scaled", {0, 0, 0}, {2, 0.5f, 1}, {3, -2, 0}, {6, -1, 0}},
                      WorldCase{"MovedAndScaled", {-1, 1, 0}, {0.5f, 4, 1}, {2, 0.25f, 0}, {0, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectTest, WorldPositionCompoundsScalesThroughTheTree) {
    SceneObject& root = engine.CreateObject("Root");
    root.localPosition = {10, 0, 0};
    root.localScale = {2, 2, 1};
    SceneObject& mid = root.AddChild("Mid");
    mid.localPosition = {1, 1, 0};
    mid.localScale = {3, 0.5f, 1};
    SceneObject& leaf = mid.AddChild("Leaf");
    leaf.localPosition = {1, 2, 0};
    // mid at (12, 2); leaf offset scaled by 2*3 and 2*0.5.
    EXPECT_EQ(mid.WorldPosition(), (Vec3{12, 2, 0}));
    EXPECT_EQ(leaf.WorldScale(), (Vec3{6, 1, 1}));
    EXPECT_EQ(leaf.WorldPosition(), (Vec3{18, 4, 0}));

    // The inverse must use the compounded scale (6, 1, 1) and the middle object's world position
    // (12, 2, 0): (0 - 12) / 6 = -2 and (0 - 2) / 1 = -2.
    leaf.SetWorldPosition({0, 0, 0});
    EXPECT_EQ(leaf.localPosition, (Vec3{-2, -2, 0}));
    EXPECT_EQ(leaf.WorldPosition(), (Vec3{0, 0, 0}));
}

TEST_F(ObjectTest, NameLookUpFollowsHierarchyOrderThenObjectsKeptAcrossLoads) {
    // The kept object is made before the others, so a search in order of creation would find it
    // first and fail below.
    SceneObject& keep = engine.CreateObject("Twin");
    engine.DontDestroyOnLoad(keep);
    SceneObject& first = engine.CreateObject("First");
    SceneObject& deep = first.AddChild("Inner").AddChild("Twin");
    SceneObject& second = engine.CreateObject("Twin");

    // Depth first through the first root, before the next root; kept objects come last.
    EXPECT_EQ(engine.FindByName("Twin"), &deep);
    // Destroy() only marks the object. Step() ends the frame and removes it, after which the
    // search moves on to the next match.
    engine.Destroy(deep);
    EXPECT_EQ(engine.FindByName("Twin"), &deep) << "destroyed objects are found until the frame ends";
    Step();
    EXPECT_EQ(engine.FindByName("Twin"), &second);
    engine.Destroy(second);
    Step();
    EXPECT_EQ(engine.FindByName("Twin"), &keep);
    // Scene::Find() throws when nothing matches, while Scene::TryFind() and the engine's
    // FindByName() give null.
    EXPECT_EQ(&Scene::Find("Twin"), &keep);
    EXPECT_EQ(engine.FindByName("Nobody"), nullptr);
    EXPECT_EQ(Scene::TryFind("Nobody"), nullptr);
    EXPECT_THROW(Scene::Find("Nobody"), LookupError);
}

TEST_F(ObjectTest, TagLookUpsFindOneOrAllInHierarchyOrder) {
    SceneObject& kept = engine.CreateObject("Kept");
    kept.tag = "Cell";
    engine.DontDestroyOnLoad(kept);
    SceneObject& grid = engine.CreateObject("Grid");
    SceneObject& a = grid.AddChild("A");
    SceneObject& b = grid.AddChild("B");
    SceneObject& c = grid.AddChild("C");
    a.tag = "Cell";
    c.tag = "Cell";
    b.tag = "Other";
    SceneObject& d = engine.CreateObject("D");
    d.tag = "Cell";
    // Switching the object off must not hide it from tag searches; it still appears in the full
    // list below.
    d.SetActive(false);

    EXPECT_EQ(engine.FindWithTag("Cell"), &a);
    EXPECT_EQ(&Scene::FindWithTag("Other"), &b);
    EXPECT_EQ(Scene::FindAllWithTag("Cell"), (std::vector<SceneObject*>{&a, &c, &d, &kept}))
        << "hidden objects carry their tag too";
    EXPECT_TRUE(Scene::FindAllWithTag("None").empty());
    EXPECT_THROW(Scene::FindWithTag("None"), LookupError);
    // The grid never gets a tag, so an empty search string would match it if it were compared like
    // any other tag.
    EXPECT_EQ(engine.FindWithTag(""), nullptr) << "untagged objects are not found by an empty tag";
    EXPECT_TRUE(engine.FindAllWithTag("").empty());
}

TEST_F(ObjectTest, ComponentsOfAnObjectAndItsChildrenComeInOrder) {
    SceneObject& row = engine.CreateObject("Row");
    auto& own = row.AddComponent<Text>();
    SceneObject& left = row.AddChild("Left");
    auto& leftText = left.AddComponent<Text>();
    auto& leftInner = left.AddChild("Inner").AddComponent<Text>();
    auto& right = row.AddChild("Right").AddComponent<Text>();
    row.AddChild("Plain").AddComponent<Counter>();

    // The order is the object itself first, then each child with its whole subtree: Inner comes
    // before Right although it lies deeper.
    EXPECT_EQ(row.GetComponentsInChildren<Text>(), (std::vector<Text*>{&own, &leftText, &leftInner, &right}));
    EXPECT_EQ(row.GetComponentInChildren<Text>(), &own);
    EXPECT_EQ(left.GetComponentInChildren<Counter>(), nullptr);
    EXPECT_NE(row.GetComponentInChildren<Counter>(), nullptr);
    // GetComponent() looks at the object alone. The Counter sits on the child Plain, so only the
    // search through the children finds it.
    EXPECT_EQ(row.GetComponent<Counter>(), nullptr);
    EXPECT_EQ(&row.RequireComponent<Text>(), &own);
    EXPECT_THROW(row.RequireComponent<Counter>(), LookupError);
    EXPECT_EQ(&own.GetObject(), &row);
    EXPECT_EQ(own.GetComponent<Text>(), &own);
}

TEST_F(ObjectTest, ChildrenOfCanvasObjectsAreCanvasObjects) {
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    EXPECT_TRUE(canvas.AddChild("Panel").IsCanvas()) << "under a canvas component";
    SceneObject& world = engine.CreateObject("World");
    EXPECT_FALSE(world.AddChild("Sprite").IsCanvas());
    SceneObject& tmpl = engine.CreateTemplate("Template");
    // The template has no Canvas component. Asking for its Rect() is enough to make it a canvas
    // object, and the child added afterwards takes that over.
    tmpl.Rect();
    EXPECT_TRUE(tmpl.AddChild("Label").IsCanvas());
}

TEST_F(ObjectTest, RefTurnsNullWhenItsObjectIsDestroyedAndThrowsWhenUsed) {
    SceneObject& o = engine.CreateObject("Target");
    auto& text = o.AddComponent<Text>();
    // The references follow the object and one of its components separately, so the test can show
    // that destroying the object empties both.
    Ref<SceneObject> toObject(o);
    Ref<Text> toText(text);
    Ref<Text> empty;
    EXPECT_EQ(toObject.Get(), &o);
    EXPECT_EQ(&toText->GetObject(), &o);
    EXPECT_FALSE(empty);
    // Using an empty reference throws instead of reaching through a null pointer; Get() and the
    // bool test are the ways to ask without throwing.
    EXPECT_THROW(empty->text = "x", LookupError);

    engine.Destroy(o);
    EXPECT_TRUE(toText) << "still there until the end of the frame";
    // The object goes at the end of this frame, so from here on the test asks only the Refs and
    // leaves the plain references alone.
    Step();
    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toText);
    EXPECT_EQ(toText.Get(), nullptr);
    EXPECT_THROW(*toText, LookupError);
}

}  // namespace
}  // namespace mt
