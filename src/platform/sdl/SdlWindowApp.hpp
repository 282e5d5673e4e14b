#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/AppOptions.hpp"
#include "platform/Engine.hpp"
#include "platform/GameHooks.hpp"
#include "platform/sdl/LocalAdService.hpp"
#include "platform/sdl/SdlAdCard.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SdlRenderer.hpp"

namespace mt {

// The game in a desktop window: the engine stepped once per frame with the measured delta, the frame
// drawn and presented, mouse, touch and keys turned into the engine's input, sound through the
// mixer, and the local ad over everything while it shows. Frame() is one pass of the loop, so any
// host loop can drive it (a browser's animation callback as well as Run()).
class SdlWindowApp {
public:
    SdlWindowApp(const AppOptions& options, const GameHooks& hooks);
    ~SdlWindowApp();
    SdlWindowApp(const SdlWindowApp&) = delete;
    SdlWindowApp& operator=(const SdlWindowApp&) = delete;

    // Opens the window and starts the game; false with a message for the player when it cannot.
    bool Open(std::string& error);
    // One frame; false when the app is over.
    bool Frame();
    // Frames until the app is over; its exit status.
    int Run();

    // Handles one event of the window (also for tests, which make their own).
    void HandleEvent(const SDL_Event& event);

    Engine& GetEngine() { return engine; }
    LocalAdService& Ads() { return ads; }
    SdlAudio& Audio() { return audio; }
    SDL_Window* Window() const { return window; }
    uint64_t FramesPresented() const { return presented; }
    bool Paused() const { return paused; }
    // The canvas point of a window point (in the window's own coordinates).
    Vec2 CanvasPoint(float windowX, float windowY) const;

private:
    void Press(Vec2 canvas);
    void Release(Vec2 canvas);
    void Move(Vec2 canvas);
    void Key(const SDL_KeyboardEvent& key);
    void Draw();
    void SetIcon();
    void Pace(uint64_t frameStart);

    const AppOptions& options;
    const GameHooks& hooks;
    Engine engine;
    LocalAdService ads;
    SdlAdCard adCard;
    SdlAudio audio;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    bool videoStarted = false;
    bool quit = false;
    bool paused = false;
    bool adWasShowing = false;
    bool pointerDown = false;
    std::optional<SDL_FingerID> finger;
    uint64_t lastCounter = 0;
    uint64_t presented = 0;
    double framePeriod = 1.0 / 60.0;
};

}  // namespace mt
