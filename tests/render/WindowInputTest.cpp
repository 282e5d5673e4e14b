// The window's input on a real (dummy-driver) window: presses hit-tested like a touch, the letterbox
// mapping, keys, the loop's clock and the ad over the game.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <thread>

#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/SdlAdCard.hpp"
#include "platform/sdl/SdlWindowApp.hpp"
#include "scenes/Look.hpp"

namespace mt {
namespace {

// A scene of three buttons: "Under" (100..400), "Over" (250..550, drawn later), "Alone" (600..700),
// counting their clicks.
class Counter : public ComponentOf<Counter> {
public:
    // Must be set before the first click, since Count writes through it unchecked.
    std::map<std::string, int>* clicks = nullptr;
    // The number is bound to each button when it is made: 0 and 1 name the two that overlap, and
    // any other value counts for "Alone".
    void Count(int which) { ++(*clicks)[which == 0 ? "Under" : which == 1 ? "Over" : "Alone"]; }
};

// Lives outside the scene so that a test can read it without reaching into the engine. Open
// empties it, as all tests share it.
std::map<std::string, int> gClicks;

// Writes down, every frame, the keys the game saw.
class KeyWatcher : public ComponentOf<KeyWatcher> {
public:
    // Static for the same reason as the click counts: the tests read it without finding the
    // component.
    static inline std::vector<std::string> seen;
    void Update() override {
        // Back adds at most one entry a frame and goes before that frame's other keys, so the
        // order of the list is exact between frames, but not between back and a key of the same
        // frame.
        if (Input::BackPressed()) seen.push_back("back");
        for (Key k : Input::KeysPressed()) seen.push_back("key " + std::to_string(static_cast<int>(k)));
    }
};

// The order of the make calls matters: later buttons are drawn on top, and hit-testing follows the
// drawing. "Over" must stay after "Under".
void BuildButtons(Engine& engine) {
    SceneObject& canvas = look::MakeCanvas(engine, "Canvas");
    canvas.AddComponent<KeyWatcher>();
    auto& counter = canvas.AddComponent<Counter>();
    counter.clicks = &gClicks;
    // Takes x and y from the canvas's top left with y downwards, as the pointer events do. The
    // anchor is the top left corner and the layout's y runs upwards, hence the minus sign. "Alone"
    // at (600, 1000) with size 100 has its middle at (650, 1050), the point the tests press.
    auto make = [&](const char* name, float x, float y, float w, float h, int which) {
        Button& b = look::MakeButton(canvas, name, "", {1, 1, 1, 1});
        look::Place(b.GetObject(), {0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h});
        b.Bind(counter, &Counter::Count, which);
        return &b;
    };
    make("Under", 100, 100, 300, 300, 0);
    make("Over", 250, 250, 300, 300, 1);
    make("Alone", 600, 1000, 100, 100, 2);
}

class WindowInput : public ::testing::Test {
protected:
    // Called by each test and not from SetUp, so that a test can pick its window size and change
    // the options first; the app gets them when it is constructed. The shared counts, keys and log
    // are emptied before the scene is built.
    void Open(int w, int h) {
        gClicks.clear();
        KeyWatcher::seen.clear();
        Log::Clear();
        options.windowWidth = w;
        options.windowHeight = h;
        options.mute = true;
        hooks.setup = [](Engine& e) { e.RegisterScene("Buttons", BuildButtons); };
        hooks.firstScene = "Buttons";
        app = std::make_unique<SdlWindowApp>(options, hooks);
        std::string error;
        ASSERT_TRUE(app->Open(error)) << error;
    }
    void TearDown() override {
        // The app goes first, since its window has to be released while SDL is still running.
        app.reset();
        SDL_Quit();
    }

    // A left click at a point of the window, then one frame.
    void ClickWindow(int x, int y) {
        // Press and release both arrive before the one step, so a click shorter than a frame must
        // still count. The device number 0 marks a real mouse, not the copy SDL makes of a touch.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = x;
        e.button.y = y;
        app->HandleEvent(e);
        e.type = SDL_MOUSEBUTTONUP;
        app->HandleEvent(e);
        app->GetEngine().Step(1.0f / 60);
    }
    // Holds only for a 720 x 1280 window, where canvas and window points are the same. Other sizes
    // have to go through ClickWindow.
    void ClickCanvas(float x, float y) { ClickWindow(static_cast<int>(x), static_cast<int>(y)); }
    // Sends no key-up and runs no frame, so several keys can be gathered into one step.
    void KeyDown(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        app->HandleEvent(e);
    }
    // The name must exist in the scene, as the found object is used without a check.
    Button& ButtonNamed(const char* name) {
        return app->GetEngine().FindByName(name)->RequireComponent<Button>();
    }

    AppOptions options;
    GameHooks hooks;
    std::unique_ptr<SdlWindowApp> app;
};

TEST_F(WindowInput, TheTopmostVisibleButtonTakesThePress) {
    Open(720, 1280);
    ClickCanvas(300, 300);  // where Over lies on Under
    EXPECT_EQ(gClicks["Over"], 1);
    EXPECT_EQ(gClicks["Under"], 0);
    ClickCanvas(150, 150);  // Under alone
    EXPECT_EQ(gClicks["Under"], 1);
}

TEST_F(WindowInput, AHiddenButtonIsNotHit) {
    Open(720, 1280);
    ButtonNamed("Over").GetObject().SetActive(false);
    // The hit test is asked directly as well, so a failure tells whether the wrong button was
    // found or the click was lost later.
    EXPECT_EQ(app->GetEngine().HitTest(300, 300), &ButtonNamed("Under"));
    ClickCanvas(300, 300);
    EXPECT_EQ(gClicks["Under"], 1);
    EXPECT_EQ(gClicks["Over"], 0);
}

TEST_F(WindowInput, ANonInteractableButtonTakesThePressAndDoesNothing) {
    Open(720, 1280);
    ButtonNamed("Over").interactable = false;
    // The disabled button is still the one that is hit. It shields what lies under it, unlike a
    // hidden button, which lets the press through.
    EXPECT_EQ(app->GetEngine().HitTest(300, 300), &ButtonNamed("Over"));
    ClickCanvas(300, 300);
    EXPECT_EQ(gClicks["Over"], 0);
    EXPECT_EQ(gClicks["Under"], 0) << "the button below does not get it either";
    EXPECT_EQ(app->GetEngine().SelectedButton(), nullptr);
}

TEST_F(WindowInput, APressIsHeldUntilTheRelease) {
    Open(720, 1280);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // The middle of "Alone". The step between the two events lets the pressed state be seen;
    // ClickWindow would skip past it.
    e.button.x = 650;
    e.button.y = 1050;
    app->HandleEvent(e);
    app->GetEngine().Step(1.0f / 60);
    EXPECT_EQ(ButtonNamed("Alone").State(), ButtonState::Pressed);
    EXPECT_EQ(gClicks["Alone"], 0);
    e.type = SDL_MOUSEBUTTONUP;
    app->HandleEvent(e);
    app->GetEngine().Step(1.0f / 60);
    EXPECT_EQ(gClicks["Alone"], 1);
    EXPECT_NE(ButtonNamed("Alone").State(), ButtonState::Pressed);
}

TEST_F(WindowInput, WindowPointsMapThroughTheScaleAndTheBars) {
    // 600 x 640: the canvas is drawn at half size, 360 wide, with bars of 120 on each side.
    Open(600, 640);
    // Take off the bar, then divide by the scale: (170 - 120) / 0.5 is 100 across, and 50 / 0.5 is
    // 100 down, where there is no bar.
    Vec2 p = app->CanvasPoint(120 + 50, 50);
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 100);
    // Here (445 - 120) / 0.5 is 650 and 525 / 0.5 is 1050.
    ClickWindow(120 + 325, 525);  // canvas (650, 1050): Alone
    EXPECT_EQ(gClicks["Alone"], 1);
    // The picture covers x from 120 to 480. These two points map to -120 and 940, outside the
    // canvas, and must not be pulled onto a button near its edge.
    ClickWindow(60, 525);   // in the left bar
    ClickWindow(590, 525);  // in the right bar
    EXPECT_EQ(gClicks["Alone"], 1);
    EXPECT_EQ(gClicks["Under"] + gClicks["Over"], 0);
}

TEST_F(WindowInput, ATouchPressesLikeTheMouseAndMouseEventsMadeFromTouchAreIgnored) {
    Open(720, 1280);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // SDL gives finger positions as shares of the window, from 0 to 1, so the point in pixels is
    // divided by the window's size.
    e.tfinger.x = 650.0f / 720;
    e.tfinger.y = 1050.0f / 1280;
    app->HandleEvent(e);
    // The copy SDL makes of a touch for mouse users.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    // This device number is how a copied event is told from a real mouse. The copies are
    // interleaved with the touch: finger down, mouse down, finger up, mouse up.
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 650;
    m.button.y = 1050;
    app->HandleEvent(m);
    e.type = SDL_FINGERUP;
    app->HandleEvent(e);
    m.type = SDL_MOUSEBUTTONUP;
    app->HandleEvent(m);
    app->GetEngine().Step(1.0f / 60);
    // Exactly one click, so the copied press and release did not count beside the finger's own.
    EXPECT_EQ(gClicks["Alone"], 1);
    EXPECT_EQ(app->GetEngine().HoveredButton(), nullptr) << "a lifted finger leaves no hover";
}

TEST_F(WindowInput, KeysReachTheGame) {
    Open(720, 1280);
    Engine& engine = app->GetEngine();
    // Escape and the system's back key mean the same to the game. Each gets its own step, because
    // two in one frame would leave a single "back" in the list.
    KeyDown(SDLK_ESCAPE);
    engine.Step(1.0f / 60);
    KeyDown(SDLK_AC_BACK);
    engine.Step(1.0f / 60);
    EXPECT_EQ(KeyWatcher::seen, (std::vector<std::string>{"back", "back"}));
    KeyWatcher::seen.clear();
    // All seven go into one frame and must come out in the order pressed. The keypad digits give
    // the same keys as the main row, and the letter gives none, so six remain.
    for (SDL_Keycode k : {SDLK_7, SDLK_KP_0, SDLK_KP_9, SDLK_MINUS, SDLK_BACKSPACE, SDLK_RETURN, SDLK_a})
        KeyDown(k);
    engine.Step(1.0f / 60);
    auto key = [](Key k) { return "key " + std::to_string(static_cast<int>(k)); };
    EXPECT_EQ(KeyWatcher::seen,
              (std::vector<std::string>{key(Key::Digit7), key(Key::Digit0), key(Key::Digit9), key(Key::Minus),
                                        key(Key::Backspace), key(Key::Enter)}));
}

TEST_F(WindowInput, MMutesAndUnmutesAllSound) {
    Open(720, 1280);
    // Open sets the mute option, so the first press of M turns the sound on, not off.
    EXPECT_TRUE(app->Audio().Muted()) << "--mute";
    KeyDown(SDLK_m);
    EXPECT_FALSE(app->Audio().Muted());
    KeyDown(SDLK_m);
    EXPECT_TRUE(app->Audio().Muted());
}

TEST_F(WindowInput, F11TogglesFullScreen) {
    Open(720, 1280);
    // The desktop flag includes the bit of ordinary full screen, so comparing with zero accepts
    // either kind.
    auto full = [&] { return (SDL_GetWindowFlags(app->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    EXPECT_FALSE(full());
    KeyDown(SDLK_F11);
    EXPECT_TRUE(full());
    KeyDown(SDLK_F11);
    EXPECT_FALSE(full());
}

// ---- the loop ------------------------------------------------------------------------------------

TEST_F(WindowInput, EachFrameStepsOnceWithTheMeasuredDeltaClampedToAQuarterSecond) {
    Open(360, 640);
    Engine& engine = app->GetEngine();
    ASSERT_TRUE(app->Frame());
    // Counted from after the first frame, so the check doesn't depend on how many steps opening
    // and the first frame take.
    const auto frames = engine.FrameCount();
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(engine.FrameCount(), frames + 1);
    EXPECT_GT(engine.Delta(), 0.0f);
    EXPECT_LE(engine.Delta(), 0.25f);
    // 400 milliseconds is beyond the limit, so the delta must be exactly 0.25 and not about 0.4. A
    // long stall thus can't throw the game far ahead in one step.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(app->Frame());
    EXPECT_FLOAT_EQ(engine.Delta(), 0.25f);
    EXPECT_EQ(app->FramesPresented(), 3u);
}

TEST_F(WindowInput, NothingIsSteppedWhileMinimisedAndTheTimeAwayIsNotGameTime) {
    Open(360, 640);
    Engine& engine = app->GetEngine();
    ASSERT_TRUE(app->Frame());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    app->HandleEvent(e);
    const auto frames = engine.FrameCount();
    const auto presented = app->FramesPresented();
    // Frame still returns true while minimised: the app goes on running, but the engine's count
    // and the presented count both stand still.
    ASSERT_TRUE(app->Frame());
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(engine.FrameCount(), frames);
    EXPECT_EQ(app->FramesPresented(), presented);
    // Longer than the 0.1 allowed below, so the check fails if the time away is counted. The clock
    // has to start afresh on return, as the quarter-second limit alone would let 150 milliseconds
    // through.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    app->HandleEvent(e);
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(engine.FrameCount(), frames + 1);
    EXPECT_LT(engine.Delta(), 0.1f);
}

TEST_F(WindowInput, TheCloseButtonEndsTheAppLikeItsOwnQuit) {
    Open(360, 640);
    ASSERT_TRUE(app->Frame());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Put in SDL's own queue, not handed to HandleEvent, so this also shows that Frame collects
    // the waiting events.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app->Frame());
}

TEST_F(WindowInput, TheAppsOwnQuitEndsTheLoop) {
    Open(360, 640);
    ASSERT_TRUE(app->Frame());
    app->GetEngine().Quit();
    // The very next Frame reports the end, without any window event.
    EXPECT_FALSE(app->Frame());
}

// ---- the ad over the game --------------------------------------------------------------------------

class AdHeard : public IAdListener {
public:
    // What the listener was told, in order. Ready notices are left out, so the lists compared
    // below hold just errors, starts and finishes.
    std::vector<std::string> heard;
    void OnAdReady(const std::string&) override {}
    void OnAdError(const std::string& m) override { heard.push_back("error " + m); }
    void OnAdStarted(const std::string& p) override { heard.push_back("started " + p); }
    void OnAdFinished(const std::string& p, ShowResult r) override {
        heard.push_back("finished " + p + " " + ShowResultName(r));
    }
};

TEST_F(WindowInput, TheGameWaitsBehindTheAdAndItsSkipControlEndsIt) {
    Open(720, 1280);
    AdHeard listener;
    Ads::Service().AddListener([&listener] { return &listener; });
    Ads::Service().Show("rewardedVideo");
    // Show asks for the ad; the start has been reported by the end of this frame.
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(app->GetEngine().Delta(), 0.0f) << "the game's clock stands while the ad shows";
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started rewardedVideo"}));

    // Presses go to the card, not to the game below it; the skip control is not there yet.
    Rect skip = SdlAdCard::SkipRect();
    // The middle of where the skip control will be. A press there this early must not end the ad,
    // which the check on Showing confirms.
    ClickCanvas(skip.x + skip.w / 2, skip.y + skip.h / 2);
    ClickCanvas(650, 1050);
    EXPECT_EQ(gClicks["Alone"], 0);
    EXPECT_TRUE(app->Ads().Showing());
    KeyDown(SDLK_ESCAPE);
    // The game is stepped by hand, with no time passing, so that the key watcher gets a chance to
    // run. An Escape that had leaked through would be recorded now.
    app->GetEngine().Step(0);
    EXPECT_TRUE(KeyWatcher::seen.empty()) << "the back key does not reach the game behind the ad";

    // Moves the ad's own clock on by two seconds without waiting, which is enough for the skip
    // control to take a press.
    app->Ads().Advance(2.0f);
    ClickCanvas(skip.x + skip.w / 2, skip.y + skip.h / 2);
    EXPECT_FALSE(app->Ads().Showing());
    // One more frame before the result is read and the clock checked: the finish is reported as
    // skipped, and the game's delta is above zero again.
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(listener.heard.back(), "finished rewardedVideo skipped");
    EXPECT_GT(app->GetEngine().Delta(), 0.0f);
    Ads::Use(nullptr);
}

TEST_F(WindowInput, WithoutAdsEveryAdFailsAtOnce) {
    // Set before Open, because the app is built from the options there.
    options.noAds = true;
    Open(720, 1280);
    AdHeard listener;
    Ads::Service().AddListener([&listener] { return &listener; });
    Ads::Service().Show("");
    ASSERT_TRUE(app->Frame());
    EXPECT_FALSE(app->Ads().Showing());
    ASSERT_FALSE(listener.heard.empty());
    // Only the last notice is compared, so an error reported before the finish is allowed. The
    // finish must still come, or a game waiting for it would hang.
    EXPECT_EQ(listener.heard.back(), "finished video failed");
}

}  // namespace
}  // namespace mt
