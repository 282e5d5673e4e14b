/*
 * Tests how clicks and pointer input reach buttons: which button is hit, whether a click is still
 * allowed when it is delivered, which handlers run in what order, and which state and colour
 * result. The fixture makes a canvas that fills the screen and places square buttons on it. Input
 * is queued and acts only when the engine steps, so a test can change a button in between. Click
 * addresses a button directly, while Tap goes through the hit test and so depends on position,
 * visibility and drawing order.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "platform/Ui.hpp"

namespace mt {
namespace {

using test::Counter;
using test::EngineTest;
using test::Errors;

class ButtonTest : public EngineTest {
protected:
    // The canvas is a reference and must be bound in the initializer list; the engine belongs to
    // the base class, so it already exists by then.
    ButtonTest() : canvas(engine.CreateObject("Canvas")) {
        canvas.Rect() = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        canvas.AddComponent<Canvas>();
    }
    // A 100 x 100 button centred on the canvas point (x, y), top left origin.
    Button& MakeButton(SceneObject& parent, const std::string& name, float x, float y) {
        SceneObject& o = parent.AddChild(name);
        // Anchored to the parent's top left corner, where y grows upwards, hence the minus sign:
        // the point (100, 100) becomes the offset (100, -100).
        o.Rect() = RectTransform{{0, 1}, {0, 1}, {0.5f, 0.5f}, {x, -y}, {100, 100}};
        return o.AddComponent<Button>();
    }
    // Queues a click and steps a frame; true when the click was delivered.
    bool Click(Button& button) {
        // Stays false if the callback is never called. The callback writes to this local, so the
        // step that runs it must come before the return.
        bool delivered = false;
        engine.QueueClick(button, [&](bool ok) { delivered = ok; });
        Step();
        return delivered;
    }
    void Tap(float x, float y) {
        // Press and release are handled in the same frame and must still count as one click.
        engine.QueuePointerDown(x, y);
        engine.QueuePointerUp(x, y);
        Step();
    }
    SceneObject& canvas;
};

TEST_F(ButtonTest, ClickRunsBoundHandlersThenListeners) {
    auto& target = engine.CreateObject("Pad").AddComponent<Counter>();
    Button& button = MakeButton(canvas, "Seven", 100, 100);
    std::vector<std::string> order;
    // Added before the handlers are bound and notes how many calls the target has had. "listener
    // 2" therefore proves that both handlers ran first, whatever the order of registration.
    button.AddListener([&] { order.push_back("listener " + std::to_string(target.calls.size())); });
    button.Bind(target, &Counter::Add, 7);
    button.Bind(target, &Counter::Add, 8);
    EXPECT_TRUE(Click(button));
    EXPECT_EQ(target.calls, (std::vector<int>{7, 8}));
    EXPECT_EQ(order, (std::vector<std::string>{"listener 2"})) << "listeners run after the bound handlers";
}

struct RefusalCase {
    const char* name;
    std::function<void(Button&)> change;  // made after the click was queued
    bool delivered;
};

class ClickDeliveryTest : public ButtonTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ClickDeliveryTest, ClickIsCheckedWhenItIsDelivered) {
    auto& target = engine.CreateObject("Target").AddComponent<Counter>();
    SceneObject& panel = canvas.AddChild("Panel");
    Button& button = MakeButton(panel, "Button", 100, 100);
    button.Bind(target, &Counter::Add, 1);
    Step();
    // Starts as the opposite of the expected result, so the test also fails if the callback is
    // never called.
    bool delivered = !GetParam().delivered;
    engine.QueueClick(button, [&](bool ok) { delivered = ok; });
    // Falls between queuing and delivery. A check made while queuing would let every case through,
    // because the button is still usable at that point.
    GetParam().change(button);
    Step();
    EXPECT_EQ(delivered, GetParam().delivered);
    EXPECT_EQ(target.calls.size(), GetParam().delivered ? 1u : 0u);
}

// Only the state at delivery counts, so hiding and showing again before the step leaves the click
// valid. A button being destroyed still exists until the end of the frame, but already refuses the
// click.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickDeliveryTest,
    ::testing::Values(RefusalCase{"Unchanged", [](Button&) {}, true},
                      RefusalCase{"MadeNotInteractable", [](Button& b) { b.interactable = false; }, false},
                      RefusalCase{"HiddenItself", [](Button& b) { b.GetObject().SetActive(false); }, false},
                      RefusalCase{"ParentHidden", [](Button& b) { b.GetObject().Parent()->SetActive(false); },
                                  false},
                      RefusalCase{"BeingDestroyed", [](Button& b) { Scene::Destroy(b.GetObject()); }, false},
                      RefusalCase{"HiddenThenShownAgain",
                                  [](Button& b) {
                                      b.GetObject().SetActive(false);
                                      b.GetObject().SetActive(true);
                                  },
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ClickOnAButtonMadeInteractableBeforeDeliveryGoesThrough) {
    Button& button = MakeButton(canvas, "Late", 100, 100);
    button.interactable = false;
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    // The reverse of the refusals above: the button is not interactable when the click is queued,
    // but is by the time it is delivered.
    engine.QueueClick(button);
    button.interactable = true;
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickOnADestroyedButtonIsDropped) {
    Button& button = MakeButton(canvas, "Gone", 100, 100);
    // Both start at the value the callback must change: a dropped click still has to report back,
    // with false.
    bool called = false, delivered = true;
    engine.QueueClick(button, [&](bool ok) {
        called = true;
        delivered = ok;
    });
    engine.Destroy(button.GetObject());
    Step();  // destroyed at the end of this frame; the click was refused in it
    EXPECT_TRUE(called);
    EXPECT_FALSE(delivered);
}

TEST_F(ButtonTest, ListenerAddedByAHandlerRunsFromTheNextClick) {
    Button& button = MakeButton(canvas, "Grow", 100, 100);
    int added = 0;
    // Grows the listener list while it is being run, so the run must cope with that and leave the
    // newcomer out. The second click runs the first newcomer once and adds another, which makes 1
    // + 1 + 1 = 3 listeners.
    button.AddListener([&] { button.AddListener([&] { ++added; }); });
    Click(button);
    EXPECT_EQ(added, 0);
    Click(button);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(button.listeners.size(), 3u);
}

TEST_F(ButtonTest, FailingHandlerDoesNotStopTheOthers) {
    auto& target = engine.CreateObject("Target").AddComponent<Counter>();
    Button& button = MakeButton(canvas, "Mixed", 100, 100);
    bool listenerRan = false;
    // Each failure is caught on its own and logged, so the handler and the listener that follow
    // still run and the click counts as delivered. Errors are logged in running order, the bound
    // handler's first.
    button.Bind(target, &Counter::Fail, 0);
    button.Bind(target, &Counter::Add, 2);
    button.AddListener([] { throw LookupError("listener failed"); });
    button.AddListener([&] { listenerRan = true; });
    EXPECT_TRUE(Click(button));
    EXPECT_EQ(target.calls, (std::vector<int>{2}));
    EXPECT_TRUE(listenerRan);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("NoSuchObject"), std::string::npos);
    EXPECT_EQ(errors[1], "listener failed");
}

TEST_F(ButtonTest, BindingToADestroyedTargetIsSkipped) {
    SceneObject& targetObject = engine.CreateObject("Target");
    auto& target = targetObject.AddComponent<Counter>();
    Button& button = MakeButton(canvas, "Orphan", 100, 100);
    int listened = 0;
    button.Bind(target, &Counter::Add, 1);
    button.AddListener([&] { ++listened; });
    engine.Destroy(targetObject);
    // The target is really gone only after this step, so the reference to it must not be used
    // below. The binding has to notice that by itself: no call, no error, and the click still goes
    // through to the listener.
    Step();
    EXPECT_TRUE(Click(button));
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ButtonTest, TapClicksTheTopmostVisibleButton) {
    Button& under = MakeButton(canvas, "Under", 100, 100);
    // Under covers 50 to 150 on both axes, Over 70 to 170 and Hidden 80 to 180. The point (125,
    // 125) lies in all three, (60, 60) only in Under and (300, 300) in none.
    Button& over = MakeButton(canvas, "Over", 120, 120);  // later sibling: drawn on top
    Button& hidden = MakeButton(canvas, "Hidden", 130, 130);
    hidden.GetObject().SetActive(false);
    int underClicks = 0, overClicks = 0, hiddenClicks = 0;
    under.AddListener([&] { ++underClicks; });
    over.AddListener([&] { ++overClicks; });
    hidden.AddListener([&] { ++hiddenClicks; });

    EXPECT_EQ(engine.HitTest(125, 125), &over);
    EXPECT_EQ(engine.HitTest(60, 60), &under);
    EXPECT_EQ(engine.HitTest(300, 300), nullptr);
    Tap(125, 125);
    Tap(60, 60);
    Tap(300, 300);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(hiddenClicks, 0) << "a hidden button is not hit";

    SceneObject& popup = engine.CreateObject("Popup");
    popup.Rect() = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    popup.AddComponent<Canvas>().sortOrder = 1;
    // Covers 10 to 110, so it overlaps Under at (60, 60). The hit test finds it without a step in
    // between.
    Button& front = MakeButton(popup, "Front", 60, 60);
    EXPECT_EQ(engine.HitTest(60, 60), &front) << "a canvas with a higher sort order is on top";
}

TEST_F(ButtonTest, NotInteractableButtonTakesThePressAndDoesNothing) {
    Button& under = MakeButton(canvas, "Under", 100, 100);
    // Lies exactly over the other button. The press must stop here rather than fall through, and
    // it selects nothing either.
    Button& cover = MakeButton(canvas, "Cover", 100, 100);
    cover.interactable = false;
    int underClicks = 0, coverClicks = 0;
    under.AddListener([&] { ++underClicks; });
    cover.AddListener([&] { ++coverClicks; });
    Tap(100, 100);
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(coverClicks, 0);
    EXPECT_EQ(engine.SelectedButton(), nullptr);
}

TEST_F(ButtonTest, PressAndReleaseMustBeOnTheSameButton) {
    Button& a = MakeButton(canvas, "A", 100, 100);
    Button& b = MakeButton(canvas, "B", 300, 100);
    int clicks = 0;
    a.AddListener([&] { ++clicks; });
    b.AddListener([&] { ++clicks; });
    // A covers x from 50 to 150 and B from 250 to 350, so the press lands on one and the release
    // on the other, and neither is clicked.
    engine.QueuePointerDown(100, 100);
    engine.QueuePointerUp(300, 100);
    Step();
    EXPECT_EQ(clicks, 0);
    engine.QueuePointerDown(100, 100);
    // This step keeps press and release in separate frames, so the engine has to remember the
    // pressed button. The release then finds that button hidden: no click follows, but the press
    // is still forgotten.
    Step();
    EXPECT_EQ(engine.PressedButton(), &a);
    a.GetObject().SetActive(false);
    engine.QueuePointerUp(100, 100);
    Step();
    EXPECT_EQ(clicks, 0) << "hidden between press and release";
    EXPECT_EQ(engine.PressedButton(), nullptr);
}

TEST_F(ButtonTest, StatesFollowThePointerAndTheSelection) {
    Button& button = MakeButton(canvas, "Start", 100, 100);
    // All five colours differ, so a colour taken from the wrong state cannot match by chance.
    button.colors.normal = {0.5f, 0.5f, 0.5f, 1};
    button.colors.highlighted = {0.6f, 0.6f, 0.6f, 1};
    button.colors.pressed = {0.2f, 0.2f, 0.2f, 1};
    button.colors.selected = {0.8f, 0.8f, 0.8f, 1};
    button.colors.disabled = {0.1f, 0.1f, 0.1f, 0.5f};
    Button& other = MakeButton(canvas, "Other", 300, 100);

    EXPECT_EQ(button.State(), ButtonState::Normal);
    EXPECT_EQ(button.StateColor(), button.colors.normal);
    engine.QueuePointerMove(100, 100);
    Step();
    EXPECT_EQ(button.State(), ButtonState::Highlighted);
    EXPECT_EQ(button.StateColor(), button.colors.highlighted);
    engine.QueuePointerDown(100, 100);
    Step();
    EXPECT_EQ(button.State(), ButtonState::Pressed);
    EXPECT_EQ(button.StateColor(), button.colors.pressed);
    engine.QueuePointerUp(100, 100);
    // Moves the pointer off the button in the same frame, so that only the selection is left to
    // decide its state.
    engine.QueuePointerMove(500, 500);
    Step();
    EXPECT_EQ(button.State(), ButtonState::Selected) << "a clicked button stays selected";
    EXPECT_TRUE(button.IsSelected());
    EXPECT_EQ(button.StateColor(), button.colors.selected);
    // Takes effect without a step, and selecting one button deselects the one before.
    other.Select();
    EXPECT_EQ(button.State(), ButtonState::Normal);
    EXPECT_EQ(other.State(), ButtonState::Selected);
    // Disabled outranks selected: this button was the selected one just above.
    other.interactable = false;
    EXPECT_EQ(other.State(), ButtonState::Disabled);
    EXPECT_EQ(other.StateColor(), other.colors.disabled);
}

TEST_F(ButtonTest, ColourMultiplierBrightensAndClampsAtOne) {
    Button& button = MakeButton(canvas, "Bright", 100, 100);
    button.colors.normal = {0.25f, 0.5f, 0.75f, 1};
    button.colors.colorMultiplier = 2;
    // Red is 0.25 * 2 = 0.5 and green 0.5 * 2 = 1; blue would be 1.5 and alpha 2, and both are cut
    // to 1.
    EXPECT_EQ(button.StateColor(), (Color{0.5f, 1, 1, 1}));
    // The copy keeps the multiplier of 2, so blue is doubled again and cut back to 1, while the
    // zeros stay 0.
    ColorBlock whole = button.colors;  // the colour set is read and written whole
    whole.normal = {0, 0, 1, 1};
    button.colors = whole;
    EXPECT_EQ(button.StateColor(), (Color{0, 0, 1, 1}));
}

TEST_F(ButtonTest, WorldButtonsAreHitThroughTheCamera) {
    SceneObject& cell = engine.CreateObject("Cell");
    cell.localPosition = {1, 0, 0};  // canvas centre (488, 640), 128 px wide
    // Not under a canvas, so its area comes from its position as the camera sees it. Being 128 px
    // wide around (488, 640), it spans x from 424 to 552 and y from 576 to 704, with the left and
    // top edges included.
    Button& button = cell.AddComponent<Button>();
    EXPECT_EQ(engine.HitTest(488, 640), &button);
    EXPECT_EQ(engine.HitTest(424, 576), &button);
    EXPECT_EQ(engine.HitTest(423, 640), nullptr);
    EXPECT_EQ(engine.HitTest(552, 640), nullptr) << "right and bottom edges are outside";
}

}  // namespace
}  // namespace mt
