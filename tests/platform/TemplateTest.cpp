/*
 * Checks what Instantiate makes of a template: a live copy of an object tree that is independent
 * of its source. Each test builds a template with CreateTemplate, copies it and compares names,
 * values, references and hooks on both sides. References into the copied tree are redirected
 * through a CloneMap, which each component applies to its own members, and those that lead outside
 * stay as they are. Templates take no part in searches or updates, and they go away with the scene
 * they were made in.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "platform/Ui.hpp"

namespace mt {
namespace {

using test::Counter;
using test::EngineTest;
using test::Journal;
using test::Recorder;

// A component with references of every kind that a template may hold.
class Linker : public ComponentOf<Linker> {
public:
    // A plain value is carried over by the copy itself and needs no entry in RemapReferences.
    int value = 0;
    Ref<SceneObject> object;
    Ref<Text> text;
    std::vector<Ref<SceneObject>> list;
    Ref<SceneObject> unmapped;  // deliberately not remapped: keeps pointing at the original

    // The copied component starts with references to the originals. The map swaps those whose
    // target was copied too and leaves the others alone. A component must pass in each reference
    // it wants redirected, because a member left out keeps its old target.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(object);
        map.Remap(text);
        map.Remap(list);
    }
};

using TemplateTest = EngineTest;

TEST_F(TemplateTest, InstancesAreNamedAfterTheirSourceWithCloneAdded) {
    SceneObject& tmpl = engine.CreateTemplate("4Fantasma");
    tmpl.AddChild("Hat");
    SceneObject& first = engine.Instantiate(tmpl);
    // The source here is itself a copy, so the suffix is added to a name that already has one.
    SceneObject& second = engine.Instantiate(first);
    EXPECT_EQ(first.name, "4Fantasma(Clone)");
    EXPECT_EQ(second.name, "4Fantasma(Clone)(Clone)");
    ASSERT_EQ(first.Children().size(), 1u);
    EXPECT_EQ(first.Children()[0]->name, "Hat") << "only the copied root is renamed";
    EXPECT_EQ(second.Children()[0]->name, "Hat");
    EXPECT_TRUE(first.Live());
    EXPECT_TRUE(first.Children()[0]->Live());
    EXPECT_FALSE(tmpl.Live());
    EXPECT_NE(first.Id(), second.Id());
}

TEST_F(TemplateTest, TemplatesAreNotPartOfTheSceneAndCannotBeDestroyed) {
    SceneObject& tmpl = engine.CreateTemplate("Cell");
    tmpl.tag = "Cell";
    tmpl.AddChild("Label");
    EXPECT_EQ(engine.FindByName("Cell"), nullptr);
    EXPECT_EQ(engine.FindByName("Label"), nullptr);
    EXPECT_EQ(engine.FindWithTag("Cell"), nullptr);

    engine.Destroy(tmpl);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Destroying templates is not permitted"));
    // Destruction takes effect at the end of a frame, so a frame has to pass before the template
    // can be shown to have survived.
    Step();
    EXPECT_EQ(engine.Instantiate(tmpl).name, "Cell(Clone)") << "the template is still usable";
    EXPECT_EQ(engine.FindWithTag("Cell")->name, "Cell(Clone)") << "instances carry the tag";
}

TEST_F(TemplateTest, InstanceCopiesTheCurrentValuesOfTheSource) {
    SceneObject& tmpl = engine.CreateTemplate("Box");
    tmpl.tag = "Box";
    tmpl.localPosition = {1, 2, 0};
    tmpl.localScale = {2, 2, 1};
    tmpl.size = {3, 4};
    auto& text = tmpl.AddComponent<Text>();
    text.text = "7";
    auto& counter = tmpl.AddComponent<Counter>();
    counter.enabled = false;

    SceneObject& a = engine.Instantiate(tmpl);
    // The copies split here: `a` was made while the text was "7" and `b` is made with "8". `a` is
    // then changed to "9", and `c`, copied from `a`, takes that value along with the scale and the
    // inactive state.
    text.text = "8";  // later changes to the template reach later copies only
    SceneObject& b = engine.Instantiate(tmpl);
    a.RequireComponent<Text>().text = "9";
    a.localScale = {5, 5, 1};
    a.SetActive(false);
    SceneObject& c = engine.Instantiate(a);

    EXPECT_EQ(a.RequireComponent<Text>().text, "9");
    EXPECT_EQ(b.RequireComponent<Text>().text, "8");
    EXPECT_EQ(c.RequireComponent<Text>().text, "9") << "an instance of an instance copies its current values";
    EXPECT_EQ(c.localScale, (Vec3{5, 5, 1}));
    EXPECT_FALSE(c.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_EQ(b.tag, "Box");
    EXPECT_EQ(b.localPosition, (Vec3{1, 2, 0})) << "without a position: the template's own placement";
    EXPECT_EQ(b.size, (Vec2{3, 4}));
    EXPECT_FALSE(b.RequireComponent<Counter>().enabled);
    // Equal values alone would not prove a copy; the component must also be a different object.
    EXPECT_NE(&b.RequireComponent<Text>(), &text);
}

TEST_F(TemplateTest, InstanceAtAPositionUnderAParent) {
    SceneObject& tmpl = engine.CreateTemplate("Sign");
    tmpl.localPosition = {9, 9, 0};
    SceneObject& board = engine.CreateObject("Board");
    board.localPosition = {1, 1, 0};
    board.localScale = {2, 2, 1};

    // The board sits at (1, 1) with scale 2, so world (3, -1) becomes local ((3 - 1) / 2, (-1 - 1)
    // / 2) = (1, -1).
    SceneObject& placed = engine.Instantiate(tmpl, Vec3{3, -1, 0}, &board);
    EXPECT_EQ(placed.Parent(), &board);
    EXPECT_EQ(board.Children().back().get(), &placed);
    EXPECT_EQ(placed.WorldPosition(), (Vec3{3, -1, 0})) << "the position is a world position";
    EXPECT_EQ(placed.localPosition, (Vec3{1, -1, 0}));

    // Without a position the template's local (9, 9, 0) is kept as it is and now counts relative
    // to the board.
    SceneObject& kept = engine.Instantiate(tmpl, std::nullopt, &board);
    EXPECT_EQ(kept.localPosition, (Vec3{9, 9, 0}));
    // Two children of the board now share this name, and the path gives the first one added.
    EXPECT_EQ(engine.FindByPath("Board/Sign(Clone)"), &placed);

    // Without a parent, world and local position are the same, and the given position replaces the
    // template's (9, 9, 0).
    SceneObject& top = Scene::Instantiate(tmpl, Vec3{4, 5, 0});
    EXPECT_EQ(top.Parent(), nullptr);
    EXPECT_EQ(top.localPosition, (Vec3{4, 5, 0}));
}

TEST_F(TemplateTest, InnerReferencesPointAtTheCopyAndOuterOnesStay) {
    SceneObject& outside = engine.CreateObject("Outside");
    auto& outsideText = outside.AddComponent<Text>();

    SceneObject& tmpl = engine.CreateTemplate("Row");
    SceneObject& label = tmpl.AddChild("Label");
    auto& labelText = label.AddComponent<Text>();
    auto& link = tmpl.AddComponent<Linker>();
    link.value = 3;
    link.object = Ref<SceneObject>(label);
    link.text = Ref<Text>(labelText);
    // The list mixes an inner child, an object outside the tree and the root, so one pass over it
    // shows all three outcomes.
    link.list = {Ref<SceneObject>(label), Ref<SceneObject>(outside), Ref<SceneObject>(tmpl)};
    link.unmapped = Ref<SceneObject>(label);

    SceneObject& copy = engine.Instantiate(tmpl);
    auto& copied = copy.RequireComponent<Linker>();
    SceneObject& copyLabel = copy.Child("Label");
    EXPECT_EQ(copied.value, 3);
    EXPECT_EQ(copied.object.Get(), &copyLabel);
    EXPECT_EQ(copied.text.Get(), &copyLabel.RequireComponent<Text>());
    ASSERT_EQ(copied.list.size(), 3u);
    EXPECT_EQ(copied.list[0].Get(), &copyLabel);
    EXPECT_EQ(copied.list[1].Get(), &outside) << "a reference outside the copied tree stays";
    EXPECT_EQ(copied.list[2].Get(), &copy) << "the root itself maps to the copy's root";
    // This member was not handed to the map, so the copy still points at the template's own label.
    EXPECT_EQ(copied.unmapped.Get(), &label);

    // References into the outside scene keep working through a copy of the copy.
    link.text = Ref<Text>(outsideText);
    // `copy` was made before the line above changed the template, so its text reference still
    // leads to its own label and is redirected once more. The next line copies the changed
    // template, whose reference now leads outside and is kept.
    SceneObject& again = engine.Instantiate(copy);
    EXPECT_EQ(again.RequireComponent<Linker>().text.Get(), &again.Child("Label").RequireComponent<Text>());
    EXPECT_EQ(engine.Instantiate(tmpl).RequireComponent<Linker>().text.Get(), &outsideText);
}

TEST_F(TemplateTest, ButtonBindingsInsideATemplateCallTheCopysTarget) {
    SceneObject& scoreBoard = engine.CreateObject("ScoreBoard");
    auto& outsideCounter = scoreBoard.AddComponent<Counter>();

    SceneObject& tmpl = engine.CreateTemplate("Cell");
    auto& cellCounter = tmpl.AddComponent<Counter>();
    auto& button = tmpl.AddChild("Press").AddComponent<Button>();
    // The first target is part of the template and is redirected in each copy, while the second
    // lies outside and is shared by all copies. One click on `a` and two on `b` therefore give
    // {1}, {1, 1} and, on the shared counter, three entries of 2.
    button.Bind(cellCounter, &Counter::Add, 1);
    button.Bind(outsideCounter, &Counter::Add, 2);

    SceneObject& a = engine.Instantiate(tmpl);
    SceneObject& b = engine.Instantiate(tmpl);
    // Clicks are queued here and reach the bound methods during the Step below.
    engine.QueueClick(a.Child("Press").RequireComponent<Button>());
    engine.QueueClick(b.Child("Press").RequireComponent<Button>());
    engine.QueueClick(b.Child("Press").RequireComponent<Button>());
    Step();

    EXPECT_EQ(a.RequireComponent<Counter>().calls, (std::vector<int>{1}));
    EXPECT_EQ(b.RequireComponent<Counter>().calls, (std::vector<int>{1, 1}));
    EXPECT_TRUE(cellCounter.calls.empty()) << "the template's own target is never called";
    EXPECT_EQ(outsideCounter.calls, (std::vector<int>{2, 2, 2}));
}

TEST_F(TemplateTest, InstanceIsCreatedAtOnceAndStartsInTheNextFrame) {
    SceneObject& tmpl = engine.CreateTemplate("Piece");
    tmpl.AddComponent<Recorder>(&journal, "piece");
    tmpl.AddChild("Part").AddComponent<Recorder>(&journal, "part");
    EXPECT_TRUE(journal.empty()) << "templates get no hooks";

    SceneObject& maker = engine.CreateObject("Maker");
    auto& rec = AddRecorder(maker, "maker");
    rec.onUpdate = [&](Recorder& self) {
        // Makes one copy, in the first update. Without it the second frame would create another
        // and add its OnCreate lines to the journal.
        if (self.updates != 1) return;
        SceneObject& made = engine.Instantiate(tmpl);
        journal.push_back(engine.FindByName("Piece(Clone)") == &made ? "found" : "missing");
    };
    Step();
    // The lookup by name comes right after Instantiate and already finds the copy, whose OnCreate
    // hooks have run, parent before child. Neither Start nor Update follows in this frame.
    EXPECT_EQ(journal, (Journal{"maker.OnCreate", "maker.Start", "maker.Update", "piece.OnCreate",
                                "part.OnCreate", "found"}));
    journal.clear();
    Step();
    // The new objects get Start ahead of the frame's updates, even before that of the older maker,
    // and then update after it.
    EXPECT_EQ(journal, (Journal{"piece.Start", "part.Start", "maker.Update", "piece.Update", "part.Update"}));
}

TEST_F(TemplateTest, TemplatesAndTheirReferencesGoWithTheScene) {
    Ref<SceneObject> held;
    // The scene function runs inside LoadSceneNow("A") and fills `held` there, which the ASSERT
    // confirms before the scene is replaced.
    engine.RegisterScene("A", [&](Engine& e) { held = Ref<SceneObject>(e.CreateTemplate("Tile")); });
    engine.RegisterScene("B", [](Engine&) {});
    engine.LoadSceneNow("A");
    ASSERT_TRUE(held);
    engine.LoadSceneNow("B");
    // The reference does not keep its target alive: it tests false once the template has gone with
    // scene A.
    EXPECT_FALSE(held);
}

}  // namespace
}  // namespace mt
