// A long Calculus game: 10,000 right answers in a row, typed on the pad through the engine's click
// path. Resident memory after the first 100 puzzles and after all of them must stay within 1 MiB
// of each other: nothing of a puzzle may outlive its scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "TestGame.hpp"
#include "games/calculus/GameManager.hpp"
#include "platform/Log.hpp"
#include "state/GameInfo.hpp"

namespace {

double ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr);
    return -1;
}

// Queues the presses of `number` and of OK; they are all delivered in the next frame.
void QueueAnswer(mt::test::TestGame& game, int number) {
    auto press = [&](const std::string& name) {
        game.engine.QueueClick(game.Find(name).RequireComponent<mt::Button>());
    };
    for (char d : std::to_string(std::llabs(static_cast<long long>(number))))
        press(std::string("PadDigit") + d);
    if (number < 0) press("PadSign");
    press("PadOk");
}

void CalculusSoak(benchmark::State& state) {
    constexpr int kAnswers = 10000;
    for (auto _ : state) {
        mt::test::TestGame game;
        // Chosen difficulty 2 reaches the biggest layout, with its logic puzzles, after a few answers.
        mt::GameInfo::DifficultPlayerSelected(2);
        mt::GameInfo::TimeStartCalculus();
        game.Load("CalculusScene");
        double after100 = 0;
        for (int answer = 1; answer <= kAnswers; ++answer) {
            const int solution = game.Find("GameManager").RequireComponent<mt::GameManager>().solution;
            QueueAnswer(game, solution);
            game.Step();
            if (mt::GameInfo::LevelInfo() != answer + 1) {
                state.SkipWithError("a right answer did not advance the level");
                return;
            }
            // The driver reads and empties the log capture as it goes; so does this game.
            mt::Log::Clear();
            if (answer == 100) after100 = ResidentKiB();
        }
        const double after = ResidentKiB();
        state.counters["rss_after_100_KiB"] = after100;
        state.counters["rss_after_10000_KiB"] = after;
        state.counters["rss_growth_KiB"] = after - after100;
        state.counters["layout"] = mt::GameInfo::Difficult();
    }
}

}  // namespace

BENCHMARK(CalculusSoak)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
