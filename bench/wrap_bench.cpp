// Wraps one line of 100 KB, 1 MB and 10 MB to 22 characters, without blanks
// and of words: the time a byte stays flat as the line grows.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/textfile.h"
#include "shaping/wrap.h"

namespace {

void wrapbench(benchmark::State& state, bool words) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const std::string word = words ? "word " : "x";
  std::string line;
  line.reserve(bytes + word.size());
  while (line.size() < bytes) line += word;
  line.resize(bytes);
  std::size_t pieces = 0;
  const takepiece count = [&](std::string_view) { ++pieces; };
  wrapper w(22, listform::transfer);
  for (auto _ : state) {
    // In the parts a text file reads.
    w.start();
    for (std::size_t at = 0; at < line.size(); at += textfile::defaultbuffer)
      w.add(std::string_view(line).substr(at, textfile::defaultbuffer), count);
    w.finish(count);
    benchmark::DoNotOptimize(pieces);
  }
  state.counters["ns_per_byte"] = benchmark::Counter(
      static_cast<double>(bytes) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WrapWithoutBlanks(benchmark::State& state) { wrapbench(state, false); }
void BM_WrapWords(benchmark::State& state) { wrapbench(state, true); }
BENCHMARK(BM_WrapWithoutBlanks)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapWords)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
