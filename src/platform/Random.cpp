/*
 * Draws integers from a half-open range, taking queued scripted values first and the 64-bit
 * generator after them. The generator, the script and the draw count share one state without a
 * lock.
 */
#include "platform/Random.hpp"

#include <limits>
#include <random>
#include <string>

#include "platform/Log.hpp"

namespace mt {

namespace {

struct RandomState {
    std::mt19937_64 engine{std::random_device{}()};
    std::deque<int> script;
    uint64_t draws = 0;
};

RandomState& State() {
    static RandomState state;
    return state;
}

// Our own reduction of the 64-bit output to a range, so that a seed gives the same game with every
// standard library (std::uniform_int_distribution is not specified bit for bit).
int UniformDraw(std::mt19937_64& engine, int a, int b) {
    // Widening to 64 bits first keeps b - a from overflowing when the range covers most of int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    // Plain modulo would favour small results. For a span of 6, 2^64 leaves a remainder of 4, so
    // the top 4 outputs are redrawn; for a span of 4 none are.
    const uint64_t limit = max - (max % span + 1) % span;  // accept [0, limit]: a whole number of spans
    uint64_t value = engine();
    while (value > limit) value = engine();
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(value % span));
}

}  // namespace

int Random::Int(int a, int b) {
    auto& state = State();
    // An empty range returns before the count and the script are touched.
    if (b <= a) {
        Log::Error("Random::Int(" + std::to_string(a) + ", " + std::to_string(b) + "): empty range, gives " +
                   std::to_string(a));
        return a;
    }
    ++state.draws;
    if (!state.script.empty()) {
        int scripted = state.script.front();
        // A scripted value is used up even when it falls outside the range.
        state.script.pop_front();
        if (scripted >= a && scripted < b) return scripted;
        Log::Error("Scripted random value " + std::to_string(scripted) + " is outside [" + std::to_string(a) +
                   ", " + std::to_string(b) + "); drawing instead");
    }
    return UniformDraw(state.engine, a, b);
}

// Restarts the sequence and the count but keeps queued scripted values.
void Random::Seed(uint64_t seed) {
    auto& state = State();
    state.engine.seed(seed);
    state.draws = 0;
}

void Random::Script(std::vector<int> draws) {
    auto& state = State();
    state.script.assign(draws.begin(), draws.end());
}

void Random::AppendScript(std::vector<int> draws) {
    auto& state = State();
    state.script.insert(state.script.end(), draws.begin(), draws.end());
}

void Random::ClearScript() { State().script.clear(); }

std::size_t Random::ScriptLeft() { return State().script.size(); }

uint64_t Random::Draws() { return State().draws; }

}  // namespace mt
