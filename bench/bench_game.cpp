// Benchmarks of the console rules and whole games over the scripted console: `make bench`.
#include "driver/driver.hpp"
#include "temple/endings.hpp"
#include "tests/scripted.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace numeriad {
namespace {

// Games lost at the first field fight, then 0 at the start prompt: the cost of a whole restart.
void lost_games(benchmark::State& state)
{
    const auto games = static_cast<int>(state.range(0));
    std::string keys;
    std::string lines;
    for (int i = 0; i < games; ++i) {
        keys += scripted::enters(15 + 7 + 2);
        lines += "1\n-1\n";
    }
    keys += scripted::enters(15);
    lines += "0\n";
    for (auto _ : state) {
        scripted::begin(keys, lines);
        benchmark::DoNotOptimize(scripted::finishes(play));
    }
    state.SetItemsProcessed(state.iterations() * games);
}
BENCHMARK(lost_games)->Arg(1000);

// Numbers read by ask from one long line.
void ask_numbers(benchmark::State& state)
{
    std::string line;
    for (int i = 0; i < 10000; ++i) line += std::to_string(i * 7919 - 40000000) + ' ';
    line += '\n';
    for (auto _ : state) {
        scripted::begin("", line);
        std::int32_t x = 0;
        for (int i = 0; i < 10000; ++i) ask(x);
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ask_numbers);

// The kill ending with its fade-out of a thousand lines.
void kill_ending(benchmark::State& state)
{
    for (auto _ : state) {
        scripted::begin(scripted::enters(200), "");
        benchmark::DoNotOptimize(scripted::finishes(killend));
    }
}
BENCHMARK(kill_ending);

} // namespace
} // namespace numeriad

BENCHMARK_MAIN();
