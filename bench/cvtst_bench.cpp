// Converts up to the largest document calclist accepts: 16,380 body lines of
// 255 bytes of mixed ASCII and UTF-8 text, with a 130-entry table of 2- and
// 3-byte keys.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/records.h"
#include "source/document.h"
#include "table/cvtst.h"
#include "testing/benchdocs.h"

namespace {

void BM_ConvertLargestDocument(benchmark::State& state) {
  const tcvtlist cvts = maketable(benchtable());
  const int lines = static_cast<int>(state.range(0));
  const std::vector<std::string> text = benchlines(lines, maxline);
  tlinelist bodylist;
  for (const std::string& line : text) {
    auto bodyp = std::make_unique<tline>();
    bodyp->info.assign(line);
    bodylist.append(std::move(bodyp));
  }
  for (auto _ : state) {
    state.PauseTiming();
    int n = 0;
    bodylist.foreach([&](tline& l) { l.info.assign(text[n++]); });
    state.ResumeTiming();
    cvtbody(
        cvts, bodylist, [](int, std::string_view, const std::vector<leftrun>&) {}, [](int) {});
    benchmark::DoNotOptimize(bodylist.at(0).info.view().size());
  }
  const double bytes = static_cast<double>(lines) * maxline;
  state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes));
  state.counters["ns_per_byte"] = benchmark::Counter(
      bytes * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// A quarter, half and all of the largest document: the time grows linearly.
BENCHMARK(BM_ConvertLargestDocument)
    ->Arg(maxcollection / 4)
    ->Arg(maxcollection / 2)
    ->Arg(maxcollection)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
