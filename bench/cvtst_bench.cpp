// Converts up to the largest document calclist accepts: 16,380 body lines of 255
// bytes of mixed ASCII and UTF-8 text, with a 130-entry table of 2- and 3-byte
// keys.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "conversion/cvtst.h"
#include "document/document.h"
#include "foundation/records.h"
#include "testing/tables.h"
#include "testing/utf8.h"

namespace {

// Latin-1 letters (2 bytes) and arrows (3 bytes).
std::vector<std::string> keys() {
  std::vector<std::string> k;
  for (char32_t c = 0xA0; c <= 0xFF; ++c) k.push_back(utf8(c));
  for (char32_t c = 0x2190; c < 0x2190 + 34; ++c) k.push_back(utf8(c));
  return k;
}

tcvtlist table(const std::vector<std::string>& k) {
  std::vector<entry> entries;
  for (std::size_t n = 0; n < k.size(); ++n)
    entries.push_back({k[n], static_cast<int>(128 + n % 128)});
  return maketable(entries);
}

// Mostly ASCII; about one character in eight is a key, and some are UTF-8
// characters that share a key's first bytes without being keys.
std::vector<std::string> document(const std::vector<std::string>& k, int lines) {
  std::mt19937 random(48);
  std::vector<std::string> doc;
  for (int l = 0; l < lines; ++l) {
    std::string line;
    while (line.size() < maxline) {
      const unsigned r = random() % 100;
      std::string piece = r < 12   ? k[random() % k.size()]
                          : r < 15 ? utf8(0x2200 + random() % 64)
                                   : std::string(1, static_cast<char>(' ' + random() % 95));
      if (line.size() + piece.size() > maxline) break;
      line += piece;
    }
    line.resize(maxline, ' ');
    doc.push_back(line);
  }
  return doc;
}

void BM_ConvertLargestDocument(benchmark::State& state) {
  const std::vector<std::string> k = keys();
  const tcvtlist cvts = table(k);
  const int lines = static_cast<int>(state.range(0));
  const std::vector<std::string> text = document(k, lines);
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
    cvtbody(cvts, bodylist);
    benchmark::DoNotOptimize(bodylist.at(0).info.len);
  }
  state.SetBytesProcessed(state.iterations() * lines * static_cast<long>(maxline));
}
// A quarter, half and all of the largest document: the time grows linearly.
BENCHMARK(BM_ConvertLargestDocument)
    ->Arg(maxcollection / 4)
    ->Arg(maxcollection / 2)
    ->Arg(maxcollection)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
