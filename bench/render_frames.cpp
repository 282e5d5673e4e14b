// A full frame of each scene drawn as the window draws it, by SDL's software renderer into a
// 720 x 1280 surface: background, every object of the draw order, text and pictures from the
// renderer's textures. The game steps one frame between draws (untimed), so animations move and
// counters change as they do on screen; a scene that ends by itself is loaded again. Target: a median under 4
// ms per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "TestGame.hpp"
#include "platform/sdl/LocalAdService.hpp"
#include "platform/sdl/SdlAdCard.hpp"
#include "platform/sdl/SdlOffscreenRenderer.hpp"

namespace {

using mt::test::TestGame;

void SceneFrame(benchmark::State& state, const std::string& scene, float settleSeconds) {
    TestGame game;
    game.Load(scene);
    game.StepSeconds(settleSeconds);
    auto out = mt::SdlOffscreenRenderer::Create();
    if (!out) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    out->Render(game.engine);  // the first frame makes the textures
    const auto made = out->Drawing().TexturesMade();
    int restarts = 0;
    for (auto _ : state) {
        out->Render(game.engine);
        state.PauseTiming();
        game.engine.Step(TestGame::frame);
        // A scene that moves on by itself (the countdown, a game's clock) is started again.
        if (game.SceneName() != scene) {
            ++restarts;
            game.Load(scene);
            game.StepSeconds(settleSeconds);
        }
        state.ResumeTiming();
    }
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["objects drawn"] = static_cast<double>(game.engine.DrawOrder().size());
    state.counters["textures made after the first frame"] =
        static_cast<double>(out->Drawing().TexturesMade() - made);
    state.counters["textures kept"] = static_cast<double>(out->Drawing().TexturesKept());
}

void MainMenuFrame(benchmark::State& s) { SceneFrame(s, "MainMenuScene", 1.0f); }
void LoadingFrame(benchmark::State& s) { SceneFrame(s, "LoadingScene", 0.5f); }
void CalculusFrame(benchmark::State& s) { SceneFrame(s, "CalculusScene", 0.5f); }
void FlashFrame(benchmark::State& s) { SceneFrame(s, "FlashScene", 3.0f); }
void ShoppingFrame(benchmark::State& s) { SceneFrame(s, "ShoppingScene", 0.5f); }
void ScoreFrame(benchmark::State& s) { SceneFrame(s, "ScoreScene", 0.5f); }

// The local ad's card (it covers the game, which is not drawn under it), with its ring running down.
void AdCardFrame(benchmark::State& state) {
    auto out = mt::SdlOffscreenRenderer::Create();
    if (!out) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    mt::LocalAdService ads;
    mt::SdlAdCard card;
    ads.Show("video");
    for (auto _ : state) {
        mt::SdlRenderer& r = out->Drawing();
        r.BeginFrame();
        card.Draw(r, ads);
        r.EndFrame();
        SDL_RenderFlush(out->Renderer());
        state.PauseTiming();
        ads.Advance(TestGame::frame);
        if (!ads.Showing()) ads.Show("video");
        state.ResumeTiming();
    }
}

constexpr int kRepetitions = 9;

}  // namespace

BENCHMARK(MainMenuFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(LoadingFrame)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(CalculusFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(FlashFrame)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(ShoppingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(ScoreFrame)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(AdCardFrame)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
