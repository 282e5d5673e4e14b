#pragma once
#include <cstdint>
#include <deque>
#include <vector>

namespace mt {

// The engine-wide random generator. Int(a, b) is uniform in [a, b). Tests can script exact
// draws: while scripted values remain, each draw takes the next one (a scripted value outside
// [a, b) is logged as an error and replaced by a real draw). An empty range (b <= a) gives a, logs an
// error and counts as no draw. Scripted values leave the generator's sequence where it was.
class Random {
public:
    static int Int(int a, int b);
    static void Seed(uint64_t seed);
    static void Script(std::vector<int> draws);
    static void AppendScript(std::vector<int> draws);
    static void ClearScript();
    static std::size_t ScriptLeft();
    static uint64_t Draws();  // number of draws made since the last Seed
};

}  // namespace mt
