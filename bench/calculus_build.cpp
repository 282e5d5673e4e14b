// Building a Calculus puzzle: what a player waits for between a right answer and the next puzzle.
// Measured from the request to load "CalculusScene" through its first frame, for each layout
// difficulty. Target: a median under 0.5 ms for every layout.
#include <benchmark/benchmark.h>

#include "TestGame.hpp"
#include "platform/Log.hpp"
#include "state/GameInfo.hpp"

namespace {

void CalculusBuild(benchmark::State& state) {
    const int difficult = static_cast<int>(state.range(0));
    mt::test::TestGame game;
    mt::GameInfo::DifficultPlayerSelected(0);
    std::size_t pictures = 0;
    for (auto _ : state) {
        mt::GameInfo::Difficult(difficult);
        mt::GameInfo::TimeInfo(120);
        game.Load("CalculusScene");
        game.Step();
        benchmark::DoNotOptimize(pictures = game.engine.Roots().size());
    }
    mt::Log::Clear();
    state.counters["root_objects"] = static_cast<double>(pictures);
}

}  // namespace

BENCHMARK(CalculusBuild)
    ->DenseRange(0, 5)
    ->ArgName("layout")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
