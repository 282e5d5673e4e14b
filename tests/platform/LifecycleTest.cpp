/*
 * Covers the life of objects and components: creation, Start, updates, hiding, destruction and
 * failures in hooks. Recorders write each hook call into the fixture's journal, and tests step the
 * engine by hand and compare the whole journal or the lines of one label. A component gets
 * OnCreate first, then one Start once its object is shown, then updates while it is shown and
 * enabled. Destroys wait for the end of the frame.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EngineFixture.hpp"
#include "platform/Ui.hpp"

namespace mt {
namespace {

using test::EngineTest;
using test::Errors;
using test::Journal;
using test::Only;
using test::Recorder;

using LifecycleTest = EngineTest;

// Within a scene build OnCreate is held back until the builder returns, then all starts follow,
// still inside LoadSceneNow and without a step.
TEST_F(LifecycleTest, SceneBuildCreatesEverythingThenStartsItBeforeTheFirstFrame) {
    engine.RegisterScene("Fixture", [&](Engine& e) {
        auto& first = e.CreateObject("First").AddComponent<Recorder>(&journal, "first");
        // OnCreate comes after the builder: the last object already exists.
        first.onCreate = [&](Recorder&) {
            journal.push_back(Scene::TryFind("Last") ? "sees Last" : "misses Last");
        };
        e.CreateObject("Last").AddComponent<Recorder>(&journal, "last");
        journal.push_back("built");
    });
    engine.LoadSceneNow("Fixture");
    EXPECT_EQ(journal, (Journal{"built", "first.OnCreate", "sees Last", "last.OnCreate", "first.Start",
                                "last.Start"}));
    // Starts are already done, so the first step brings updates alone.
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"first.Update", "last.Update"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateThenUpdatesInCreationOrder) {
    // B is made before A, yet a1 comes first in the journal: the order follows when the components
    // were added, not when their objects were made.
    SceneObject& b = engine.CreateObject("B");
    SceneObject& a = engine.CreateObject("A");
    AddRecorder(a, "a1");
    AddRecorder(b, "b");
    AddRecorder(a, "a2");
    EXPECT_EQ(journal, (Journal{"a1.OnCreate", "b.OnCreate", "a2.OnCreate"}))
        << "made outside a frame: at once";
    journal.clear();
    Step(2);
    EXPECT_EQ(journal, (Journal{"a1.Start", "b.Start", "a2.Start", "a1.Update", "b.Update", "a2.Update",
                                "a1.Update", "b.Update", "a2.Update"}));
}

// Text, Image and Button components are mixed in between recorders, on the same object and on
// children, and must not disturb the a, b, c order.
TEST_F(LifecycleTest, WidgetsBetweenControllersLeaveTheUpdateOrderAlone) {
    SceneObject& row = engine.CreateObject("Row");
    AddRecorder(row, "a");
    row.AddComponent<Text>();
    AddRecorder(row.AddChild("Middle"), "b");
    row.AddComponent<Image>();
    row.AddChild("Label").AddComponent<Text>();
    AddRecorder(row, "c");
    journal.clear();
    Step(3);
    EXPECT_EQ(Only(journal, "a.Update").size(), 3u);
    journal.clear();
    // A recorder added between steps joins at the end of the order and starts in the next step.
    AddRecorder(engine.CreateObject("Late"), "d");
    row.AddComponent<Button>();
    Step(2);
    EXPECT_EQ(journal, (Journal{"d.OnCreate", "d.Start", "a.Update", "b.Update", "c.Update", "d.Update",
                                "a.Update", "b.Update", "c.Update", "d.Update"}));
}

// OnCreate runs inside AddComponent, even in the middle of another component's update, while Start
// and the first update wait for the next frame.
TEST_F(LifecycleTest, ObjectsMadeInAFrameAreFoundAtOnceAndStartInTheNext) {
    auto& maker = AddRecorder(engine.CreateObject("Maker"), "maker");
    maker.onUpdate = [&](Recorder& self) {
        if (self.updates != 1) return;
        SceneObject& made = engine.CreateObject("Made");
        // The tag is set after creation and the lookup below still finds it at once.
        made.tag = "New";
        AddRecorder(made, "made");
        journal.push_back(Scene::FindWithTag("New").name);
    };
    auto& after = AddRecorder(engine.CreateObject("After"), "after");
    after.onUpdate = [&](Recorder&) {
        journal.push_back(Scene::TryFind("Made") ? "after sees" : "after misses");
    };
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"maker.Start", "after.Start", "maker.Update", "made.OnCreate", "Made",
                                "after.Update", "after sees"}))
        << "found by tag at once, by later updates too, and not updated in the frame it was made";
    journal.clear();
    Step();
    EXPECT_EQ(Only(journal, "made."), (Journal{"made.Start", "made.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreNeitherStartedNorUpdatedUntilShown) {
    SceneObject& panel = engine.CreateObject("Panel");
    SceneObject& child = panel.AddChild("Child");
    AddRecorder(child, "child");
    // Hidden through its parent; the child's own active flag is not touched.
    panel.SetActive(false);
    auto& disabled = AddRecorder(engine.CreateObject("Disabled"), "disabled");
    // Disabling a component differs from hiding its object: Start still runs and only the updates
    // are held back.
    disabled.enabled = false;
    journal.clear();

    Step(3);
    EXPECT_EQ(Only(journal, "child."), Journal{});
    EXPECT_EQ(Only(journal, "disabled."), (Journal{"disabled.Start"}))
        << "a disabled component is not updated";

    panel.SetActive(true);
    journal.clear();
    Step();
    EXPECT_EQ(Only(journal, "child."), (Journal{"child.Start", "child.Update"}));
    panel.SetActive(false);
    journal.clear();
    Step();
    EXPECT_EQ(Only(journal, "child."), Journal{}) << "hidden again: no updates, no second start";
    panel.SetActive(true);
    // The journal was last cleared while the panel was hidden, so a second Start would show up in
    // this comparison.
    Step();
    EXPECT_EQ(Only(journal, "child."), (Journal{"child.Update"}));
}

// Walks through three ways to be shown: by a button click, by the object's own flag while its
// parent is hidden, and by the parent. In each case Start must wait for the next frame's round of
// starts.
TEST_F(LifecycleTest, WaitingStartsNoticeEveryWayAnObjectIsShown) {
    SceneObject& tmpl = engine.CreateTemplate("Card");
    tmpl.AddComponent<Recorder>(&journal, "card");
    // The clone is made hidden as well, so the click has something to show.
    tmpl.SetActive(false);
    SceneObject& page = engine.CreateObject("Page");
    page.SetActive(false);
    SceneObject& item = page.AddChild("Item");
    AddRecorder(item, "item");
    item.SetActive(false);
    auto& button = engine.CreateObject("Show").AddComponent<Button>();
    button.AddListener([&] { Scene::Find("Card(Clone)").SetActive(true); });
    auto& driver = AddRecorder(engine.CreateObject("Driver"), "driver");
    // Frame 2 makes the hidden card. Frame 4 activates the item under its hidden page, which is
    // not enough to start it. Frame 5 shows the page, but after that frame's starts, so the item
    // starts in frame 6.
    driver.onUpdate = [&](Recorder& self) {
        if (self.updates == 2) engine.Instantiate(tmpl);
        if (self.updates == 4) item.SetActive(true);  // its page is still hidden
        if (self.updates == 5) page.SetActive(true);
    };
    Step(3);
    // Being hidden delays Start but not OnCreate.
    EXPECT_EQ(Only(journal, "card."), (Journal{"card.OnCreate"})) << "made hidden: waits";
    engine.QueueClick(button);  // shown by a click, after this frame's starts
    Step();
    EXPECT_EQ(Only(journal, "card."), (Journal{"card.OnCreate"}));
    Step();
    EXPECT_EQ(Only(journal, "card."), (Journal{"card.OnCreate", "card.Start", "card.Update"}));
    EXPECT_EQ(Only(journal, "item."), (Journal{"item.OnCreate"}));
    Step();
    EXPECT_EQ(Only(journal, "item."), (Journal{"item.OnCreate", "item.Start", "item.Update"}));
}

TEST_F(LifecycleTest, ShownByAStartHookStartsInTheSameRound) {
    engine.RegisterScene("Fixture", [&](Engine& e) {
        // Made before Shower and hidden, so by the time Shower's Start shows it, its place in
        // creation order has passed; the round must pick it up again.
        SceneObject& hidden = e.CreateObject("Hidden");
        hidden.AddComponent<Recorder>(&journal, "hidden");
        hidden.SetActive(false);
        auto& shower = e.CreateObject("Shower").AddComponent<Recorder>(&journal, "shower");
        shower.onStart = [](Recorder&) { Scene::Find("Hidden").SetActive(true); };
    });
    engine.LoadSceneNow("Fixture");
    EXPECT_EQ(Only(journal, "hidden."), (Journal{"hidden.OnCreate", "hidden.Start"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject& victim = engine.CreateObject("Victim");
    victim.tag = "Target";
    AddRecorder(victim.AddChild("Inner"), "inner");
    // A Ref turns false once its object is gone, so it can be tested after the step, when a plain
    // reference would dangle.
    Ref<SceneObject> victimRef(victim);
    Ref<SceneObject> innerRef(victim.Child("Inner"));

    auto& killer = AddRecorder(engine.CreateObject("Killer"), "killer");
    killer.onUpdate = [&](Recorder& self) {
        // The kill waits for the second update, so the first step can take the starts out of the
        // way.
        if (self.updates != 2) return;
        SceneObject& target = Scene::FindWithTag("Target");
        Scene::Destroy(target);
        Scene::Destroy(target);  // twice is harmless
        journal.push_back(Scene::TryFind("Victim") ? "found" : "gone");
        journal.push_back(Scene::FindAllWithTag("Target").size() == 1 ? "tag found" : "tag gone");
        journal.push_back(target.Destroying() ? "destroying" : "not destroying");
    };
    AddRecorder(engine.CreateObject("Later"), "later").onUpdate = [&](Recorder&) {
        if (Scene::TryFind("Victim")) journal.push_back("later sees victim");
    };
    // This step covers the starts and the first updates; the kill comes in the next one.
    Step();
    journal.clear();
    Step();
    // Between the request and the end of the frame the victim is still found by name and tag, even
    // by a later component; only Destroying tells that it is going.
    EXPECT_EQ(journal, (Journal{"inner.Update", "killer.Update", "found", "tag found", "destroying",
                                "later.Update", "later sees victim"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(innerRef) << "children go with their parent";
    EXPECT_EQ(engine.FindWithTag("Target"), nullptr);
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"killer.Update", "later.Update"}));
    EXPECT_TRUE(Errors().empty());
}

// One child is queued before its parent and one after, so the parent's removal meets both a child
// already handled and a child still waiting.
TEST_F(LifecycleTest, DestroyingAParentAndItsChildInOneFrameIsSafe) {
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = parent.AddChild("Child");
    SceneObject& other = parent.AddChild("Other");
    Ref<SceneObject> otherRef(other);
    engine.Destroy(child);
    engine.Destroy(parent);
    engine.Destroy(other);
    Step();
    EXPECT_FALSE(otherRef);
    EXPECT_TRUE(engine.Roots().empty());
}

TEST_F(LifecycleTest, DestroyingAChildKeepsItsSiblings) {
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& a = parent.AddChild("A");
    SceneObject& b = parent.AddChild("B");
    SceneObject& c = parent.AddChild("C");
    engine.Destroy(b);
    Step();
    ASSERT_EQ(parent.Children().size(), 2u);
    // Comparing addresses shows that the remaining siblings are the same objects in the same
    // order.
    EXPECT_EQ(parent.Children()[0].get(), &a);
    EXPECT_EQ(parent.Children()[1].get(), &c);
}

// A failure in one component's OnCreate, Start or Update must not stop the hooks of the others.
TEST_F(LifecycleTest, FailuresInHooksAreLoggedAndTheFrameGoesOn) {
    engine.RegisterScene("Fixture", [&](Engine& e) {
        e.CreateObject("BadCreate").AddComponent<Recorder>(&journal, "badCreate").onCreate = [](Recorder&) {
            Scene::Find("MissingOnCreate");
        };
        e.CreateObject("BadStart").AddComponent<Recorder>(&journal, "badStart").onStart = [](Recorder&) {
            Scene::Find("MissingOnStart");
        };
        auto& badUpdate = e.CreateObject("BadUpdate").AddComponent<Recorder>(&journal, "badUpdate");
        badUpdate.onUpdate = [&](Recorder&) {
            // Going through an empty Ref raises an error that leaves the hook, so the journal line
            // after it is not reached.
            Ref<Text> empty;
            empty->text = "never";
            journal.push_back("after the failure");
        };
        e.CreateObject("Good").AddComponent<Recorder>(&journal, "good");
    });
    engine.LoadSceneNow("Fixture");
    Step(2);
    EXPECT_EQ(Only(journal, "good."), (Journal{"good.OnCreate", "good.Start", "good.Update", "good.Update"}));
    EXPECT_EQ(Only(journal, "badUpdate."),
              (Journal{"badUpdate.OnCreate", "badUpdate.Start", "badUpdate.Update", "badUpdate.Update"}))
        << "a failed update ends that call only; the next frame calls it again";
    EXPECT_EQ(Only(journal, "after"), Journal{});
    auto errors = Errors();
    // One error from OnCreate, one from Start and two from the update, which fails in both frames.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("MissingOnCreate"), std::string::npos);
    EXPECT_NE(errors[1].find("MissingOnStart"), std::string::npos);
    EXPECT_NE(errors[2].find("Missing reference"), std::string::npos);
}

// Unusable deltas are turned into 0 before hooks read them, so game code needs no check of its
// own.
TEST_F(LifecycleTest, EveryHookSeesTheFramesDelta) {
    std::vector<float> deltas;
    AddRecorder(engine.CreateObject("Clock"), "clock").onUpdate = [&](Recorder&) {
        deltas.push_back(Time::Delta());
    };
    engine.Step(0.25f);
    engine.Step(1.0f / 30.0f);
    engine.Step(0);
    engine.Step(-1);
    engine.Step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(deltas, (std::vector<float>{0.25f, 1.0f / 30.0f, 0, 0, 0}))
        << "a negative or non-finite delta counts as no time";
    // The clock adds up in double, so the expected value widens the float 1/30 instead of using
    // the double 1.0 / 30. The last three steps add nothing.
    EXPECT_DOUBLE_EQ(engine.Now(), 0.25 + double(1.0f / 30.0f));
    // Frames without time still count.
    EXPECT_EQ(engine.FrameCount(), 5u);
}

}  // namespace
}  // namespace mt
