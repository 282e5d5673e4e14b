#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ads.hpp"
#include "platform/Engine.hpp"
#include "platform/GameHooks.hpp"
#include "platform/Render.hpp"

namespace mt {

// The automation driver: the real game on a headless engine, played by one text command per line,
// each answered by one line of JSON (see the automation guide for the commands).
class Driver {
public:
    static constexpr float frameSeconds = 1.0f / 60.0f;
    static constexpr long long maxFrames = 1000000;
    static constexpr float maxDelta = 10;

    // Sets the game up on a fresh engine, loads its first scene and runs one frame. `renderer` may
    // be null (then `screenshot` is refused); it must outlive the driver.
    Driver(const GameHooks& hooks, IFrameRenderer* renderer);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The answer to one command line; empty for a blank line or a '#' comment.
    std::string Execute(std::string_view line);

    // The `quit` command was given.
    bool Finished() const { return finished; }
    // The game itself asked to quit (the back key in the main menu).
    bool GameQuit() const { return engine.QuitRequested(); }

    Engine& GetEngine() { return engine; }
    ScriptedAdService& AdService() { return ads; }

    // Answers every line of `in` on `out` until its end, `quit`, or the game quitting; the exit status.
    static int Run(const GameHooks& hooks, IFrameRenderer* renderer, std::istream& in, std::ostream& out);

private:
    using Words = std::vector<std::string_view>;

    std::string Dispatch(const Words& words, std::string_view rest);
    std::string Step(const Words& words);
    std::string Wait(const Words& words);
    std::string Click(const Words& words);
    std::string Tap(const Words& words);
    std::string Back(const Words& words);
    std::string Find(std::string_view target, bool withChildren);
    std::string Dump(std::string_view target);
    std::string State(const Words& words);
    std::string Set(const Words& words);
    std::string StoreAll(const Words& words);
    std::string StoreSet(const Words& words);
    std::string TakeLog(const Words& words);
    std::string Sounds(const Words& words);
    std::string AdsShown(const Words& words);
    std::string AdEnd(const Words& words);
    std::string Solution(const Words& words);
    std::string Screenshot(std::string_view file);
    std::string Quit(const Words& words);

    std::string SceneAnswer() const;
    // Runs frames of `delta` until `count` ran or the game quits; how many ran.
    long long RunFrames(long long count, float delta);

    GameHooks hooks;
    IFrameRenderer* renderer;
    ScriptedAdService ads;
    Engine engine;
    bool finished = false;
};

}  // namespace mt
