// One headless frame (Engine::Step of 1/60 s) of a scene as the game registers it: what every frame
// of the window and of the automation driver costs before drawing. Target: a median under 5 µs.
#include <benchmark/benchmark.h>

#include <string>

#include "TestGame.hpp"
#include "platform/Animator.hpp"
#include "scenes/Look.hpp"

namespace {

using mt::test::TestGame;

void Settle(TestGame& game, const std::string& scene) {
    game.Load(scene);
    game.Step();
}

// The size of the scene measured, shown beside the figures.
void CountScene(benchmark::State& state, const TestGame& game) {
    double objects = 0, components = 0;
    for (const mt::SceneObject* o : game.engine.AllObjects()) {
        ++objects;
        components += static_cast<double>(o->Components().size());
    }
    state.counters["objects"] = objects;
    state.counters["components"] = components;
    state.counters["errors"] = 0;
    for (const auto& e : mt::Log::Peek())
        if (e.level == mt::LogLevel::Error) state.counters["errors"] += 1;
}

// The menu idles until the player acts, so its frames are measured after the first one.
void MainMenuFrame(benchmark::State& state) {
    TestGame game;
    Settle(game, "MainMenuScene");
    game.StepSeconds(1.0f);  // past the opening slide
    for (auto _ : state) game.engine.Step(TestGame::frame);
    if (game.SceneName() != "MainMenuScene") state.SkipWithError("the menu left its scene");
    CountScene(state, game);
}

// The loading countdown opens the game after three seconds. Every frame a player sees here is a
// countdown frame (including the ones that change the number and beep), so the scene is loaded
// afresh before the countdown ends, outside the measured time, and all of its frames are measured.
void LoadingFrame(benchmark::State& state) {
    constexpr int framesPerLoad = 170;  // under the 180 frames of the countdown
    TestGame game;
    Settle(game, "LoadingScene");
    int frames = 1;
    for (auto _ : state) {
        if (frames == framesPerLoad) {
            state.PauseTiming();
            Settle(game, "LoadingScene");
            frames = 1;
            state.ResumeTiming();
        }
        game.engine.Step(TestGame::frame);
        ++frames;
    }
    if (game.SceneName() != "LoadingScene") state.SkipWithError("the countdown ended inside the measure");
    CountScene(state, game);
}

// A menu-sized fixture: `pages` panels of twelve labelled buttons each, one looping animation, as
// the finished menu will hold; shows how a frame grows with the scene.
// The second argument hides that many pages, whose widgets wait for their start.
void WideSceneFrame(benchmark::State& state) {
    TestGame game;
    const int pages = static_cast<int>(state.range(0));
    const int hidden = static_cast<int>(state.range(1));
    game.engine.RegisterScene("Wide", [pages, hidden](mt::Engine& e) {
        mt::SceneObject& canvas = mt::look::MakeCanvas(e, "Canvas");
        for (int p = 0; p < pages; ++p) {
            mt::SceneObject& page = mt::look::MakePanel(canvas, "Page" + std::to_string(p));
            for (int b = 0; b < 12; ++b)
                mt::look::MakeButton(page, "Button" + std::to_string(b), "Label", mt::look::accent);
            page.SetActive(p >= hidden);
        }
        mt::SceneObject& brain = mt::look::MakeImage(canvas, "Brain", "Brain");
        brain.AddComponent<mt::Animator>().boolClips = {{"p_easy", "LoadingRing"}};
        brain.RequireComponent<mt::Animator>().SetBool("p_easy", true);
    });
    Settle(game, "Wide");
    for (auto _ : state) game.engine.Step(TestGame::frame);
    CountScene(state, game);
}

BENCHMARK(WideSceneFrame)
    ->Args({4, 0})
    ->Args({16, 0})
    ->Args({16, 8})
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MainMenuFrame)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadingFrame)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
