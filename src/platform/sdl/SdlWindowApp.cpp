#include "platform/sdl/SdlWindowApp.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/Input.hpp"
#include "platform/Log.hpp"

namespace mt {

namespace {

// A frame that took longer than this (a stall, a debugger) counts as this long.
constexpr double kMaxDelta = 0.25;

// The keys the game reads besides the back key (the Calculus pad), main row and keypad.
std::optional<Key> GameKey(SDL_Keycode code) {
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
    switch (code) {
        case SDLK_KP_0:
            return Key::Digit0;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        default:
            return std::nullopt;
    }
}

// Whether the machine has a graphics device to draw with. Without one, OpenGL is itself drawn in
// software, slower than SDL's own software renderer (which the renderer's textures are made for)
// and after a long start. A renderer named in SDL_RENDER_DRIVER is always used.
bool GraphicsHardware() {
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    if (asked != nullptr && *asked != '\0') return true;
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec);
#else
    return true;
#endif
}

}  // namespace

SdlWindowApp::SdlWindowApp(const AppOptions& o, const GameHooks& h) : options(o), hooks(h), ads(o.noAds) {}

SdlWindowApp::~SdlWindowApp() {
    Ads::Use(nullptr);
    engine.UseAudio(nullptr);
    audio.BeginClose();
    renderer.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowApp::Open(std::string& error) {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const char* askedDriver = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = askedDriver != nullptr && *askedDriver != '\0';
#ifdef __linux__
    // With no desktop session only the console's own display can be had; trying the others just
    // fills the terminal with their libraries' complaints.
    if (!driverAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    videoStarted = true;
    // SDL falls back on drivers that show nothing; those run only when asked for by name (as the
    // tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string current = driver ? driver : "";
    if (!driverAsked && (current == "offscreen" || current == "dummy")) {
        error = "no display available";
        return false;
    }

    int w = options.windowWidth, h = options.windowHeight;
    if (w <= 0 || h <= 0) {
        // Portrait, as tall as the desktop comfortably allows, never above the reference size.
        SDL_Rect usable{0, 0, 720, 1280};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
        h = std::min(1280, static_cast<int>(usable.h * 0.92));
        w = h * 720 / 1280;
        if (w > usable.w * 0.92) {
            w = static_cast<int>(usable.w * 0.92);
            h = w * 1280 / 720;
        }
        w = std::max(w, 180);
        h = std::max(h, 320);
    }
    // The game starts before the window exists, so that the pixels of its first frame can be made
    // on a worker while the window and its renderer are being set up (the longest part of opening).
    if (hooks.setup) hooks.setup(engine);
    Ads::Use(&ads);
    audio.SetMuted(options.mute);
    audio.Open();
    engine.UseAudio(&audio);
    engine.LoadSceneNow(hooks.firstScene);
    renderer = std::make_unique<SdlRenderer>();
    int expectW = w, expectH = h;
    SDL_DisplayMode desktop;
    if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        expectW = desktop.w, expectH = desktop.h;
    std::thread prepare([this, expectW, expectH] {
        try {
            renderer->Prepare(engine, expectW, expectH);
        } catch (...) {
            // Whatever was not prepared is made by the first frame.
        }
    });
    struct JoinOnReturn {
        std::thread& worker;
        ~JoinOnReturn() {
            if (worker.joinable()) worker.join();
        }
    } joinPrepare{prepare};

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("MindTrio", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        error = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    if (!GraphicsHardware()) {
        // Straight to the window system's own image, not through an OpenGL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, 0);
    if (!sdlRenderer) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 30)
        framePeriod = 1.0 / mode.refresh_rate;
    prepare.join();
    renderer->UseRenderer(sdlRenderer);
    lastCounter = SDL_GetPerformanceCounter();
    return true;
}

int SdlWindowApp::Run() {
    while (Frame()) {
    }
    return 0;
}

Vec2 SdlWindowApp::CanvasPoint(float x, float y) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    if (sdlRenderer) SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
    // High-DPI displays give more pixels than window points.
    float sx = ww > 0 ? static_cast<float>(pw) / ww : 1, sy = wh > 0 ? static_cast<float>(ph) / wh : 1;
    SdlCanvasView view(pw, ph);
    return view.ToCanvas({x * sx, y * sy});
}

void SdlWindowApp::Press(Vec2 p) {
    if (ads.Showing()) {
        if (SdlAdCard::SkipRect().Contains(p.x, p.y)) ads.Skip();
        return;
    }
    pointerDown = true;
    engine.QueuePointerDown(p.x, p.y);
}

void SdlWindowApp::Release(Vec2 p) {
    if (!pointerDown) return;
    pointerDown = false;
    engine.QueuePointerUp(p.x, p.y);
}

void SdlWindowApp::Move(Vec2 p) {
    if (ads.Showing()) return;
    engine.QueuePointerMove(p.x, p.y);
}

void SdlWindowApp::Key(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // The ad covers the game like a phone's ad screen: the back key does not reach it.
            if (!ads.Showing()) engine.QueueBack();
            break;
        case SDLK_F11:
            if (window) {
                bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        case SDLK_m:
            audio.SetMuted(!audio.Muted());
            break;
        default:
            if (auto game = GameKey(key.keysym.sym); game && !ads.Showing()) engine.QueueKey(*game);
            break;
    }
}

void SdlWindowApp::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    paused = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (paused) lastCounter = SDL_GetPerformanceCounter();  // the time away is not game time
                    paused = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            Key(e.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Press(CanvasPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Release(CanvasPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Move(CanvasPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // One finger at a time plays; the others are ignored until it lifts.
            if (finger && *finger != e.tfinger.fingerId) break;
            int ww = 1, wh = 1;
            if (window) SDL_GetWindowSize(window, &ww, &wh);
            Vec2 p = CanvasPoint(e.tfinger.x * ww, e.tfinger.y * wh);
            if (e.type == SDL_FINGERDOWN) {
                if (finger) break;
                finger = e.tfinger.fingerId;
                Press(p);
            } else if (e.type == SDL_FINGERUP) {
                finger.reset();
                Release(p);
                Move({-1, -1});  // a lifted finger hovers over nothing
            } else {
                Move(p);
            }
            break;
        }
        default:
            break;
    }
}

void SdlWindowApp::Draw() {
    renderer->BeginFrame();
    // The ad's card covers the whole canvas: the game under it is not drawn.
    if (ads.Showing())
        adCard.Draw(*renderer, ads);
    else
        renderer->DrawScene(engine);
    renderer->EndFrame();
    SDL_RenderPresent(sdlRenderer);
    ++presented;
}

void SdlWindowApp::SetIcon() {
    Picture brain;
    brain.layers.emplace_back();
    brain.layers.back().emoji = "\xF0\x9F\xA7\xA0";
    if (SDL_Surface* icon = renderer->Rasterize(brain, 64)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

void SdlWindowApp::Pace(uint64_t frameStart) {
    // With vsync the present waited for the display; without it (some drivers, a virtual display)
    // the rest of the frame is slept away so the loop does not spin.
    double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / SDL_GetPerformanceFrequency();
    double rest = framePeriod - spent;
    if (rest > 0.002) SDL_Delay(static_cast<Uint32>((rest - 0.001) * 1000));
}

bool SdlWindowApp::Frame() {
    if (!renderer) return false;
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (window) {
        Uint32 flags = SDL_GetWindowFlags(window);
        if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
            if (!paused) paused = true;
        }
    }
    if (quit) return false;
    if (paused) {
        // Nothing is stepped or drawn while nobody can see the window.
        SDL_WaitEventTimeout(nullptr, 100);
        return true;
    }

    const uint64_t now = SDL_GetPerformanceCounter();
    double delta = static_cast<double>(now - lastCounter) / SDL_GetPerformanceFrequency();
    lastCounter = now;
    delta = std::clamp(delta, 0.0, kMaxDelta);

    if (ads.Showing()) {
        // The game waits behind the ad; the card runs on the window's clock.
        if (!adWasShowing) adCard.Next();
        adWasShowing = true;
        if (pointerDown) {
            pointerDown = false;
            engine.QueuePointerUp(-1, -1);
        }
        ads.Advance(static_cast<float>(delta));
        engine.Step(0);
    } else {
        adWasShowing = false;
        engine.Step(static_cast<float>(delta));
    }
    audio.Follow(engine);
    if (engine.QuitRequested()) return false;

    Draw();
    if (presented == 1) SetIcon();
    if (options.frames && static_cast<int64_t>(presented) >= *options.frames) return false;
    Pace(frameStart);
    return true;
}

}  // namespace mt
