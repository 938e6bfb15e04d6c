#include "conversion/tcvtlist.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void tcvtlist::append(std::unique_ptr<tcvt> convt) {
  const tcvt& entry = *convt;
  const int k = count();
  entries_.append(std::move(convt));
  for (std::size_t c = 0; c < maxkey; ++c) {
    std::vector<unsigned char>& column = columns_[c];
    if (column.size() < static_cast<std::size_t>(k + 1 + padding))
      column.resize(2 * column.size() + 1 + padding, 0);
    column[static_cast<std::size_t>(k)] = entry.inp.data[c];
  }
  const unsigned char first = entry.inp.data[0];
  range& r = firstrange_[first];
  if (r.lo == r.hi) {
    r.lo = k;
    if (distinctfirsts_ < fewfirsts) firstlanes_[distinctfirsts_].fill(first);
    ++distinctfirsts_;
  }
  r.hi = k + 1;
  if (k % (1 << spanbits) == 0) spanfirsts_.emplace_back();
  spanfirsts_.back().add(first);
}

void tcvtlist::markkeybytes(const unsigned char* text, std::size_t n, positions& marks) const {
  marks = {};
#if defined(__SSE2__)
  if (distinctfirsts_ <= fewfirsts) {
    const std::size_t distinct = distinctfirsts_;
    for (std::size_t i = 0; i < n; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      __m128i hits = _mm_setzero_si128();
      for (std::size_t f = 0; f < distinct; ++f)
        hits = _mm_or_si128(
            hits,
            _mm_cmpeq_epi8(
                bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(firstlanes_[f].data()))));
      marks[i / 64] |= static_cast<std::uint64_t>(_mm_movemask_epi8(hits)) << (i % 64);
    }
    // Bytes past n were compared too.
    if (n % 64 != 0) marks[n / 64] &= (std::uint64_t{1} << (n % 64)) - 1;
    for (std::size_t w = (n + 63) / 64; w < marks.size(); ++w) marks[w] = 0;
    return;
  }
#endif
  for (std::size_t i = 0; i < n; ++i)
    if (beginskey(text[i])) marks[i / 64] |= std::uint64_t{1} << (i % 64);
}

namespace {

// The entries p to p + 63 whose byte in `column` is b: bit k for entry p + k.
std::uint64_t agreeing(const unsigned char* column, int p, unsigned char b) {
  std::uint64_t word = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(b));
  for (int j = 0; j < 4; ++j) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + p + 16 * j));
    word |= static_cast<std::uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
            << (16 * j);
  }
#else
  for (int k = 0; k < 64; ++k) word |= std::uint64_t{column[p + k] == b} << k;
#endif
  return word;
}

}  // namespace

std::size_t tcvtlist::longest(const unsigned char* text, std::size_t avail, int& hit) const {
  const range r = firstrange_[text[0]];
  if (r.lo == r.hi) return 0;
  hit = r.lo;
  std::size_t best = 1;
  if (avail == 1) return best;
  const int n = count();
  // The range 64 entries at a time. The span of its first entry holds a key
  // that begins with text[0]; a later span may hold none.
  for (int p = r.lo; p < r.hi; p += 64) {
    if (p != r.lo && !spanfirsts_[static_cast<std::size_t>(p >> spanbits)].has(text[0])) {
      p = (((p >> spanbits) + 1) << spanbits) - 64;
      continue;
    }
    // The entries whose key begins with the first c bytes; past the last
    // entry are padding lanes.
    std::uint64_t word =
        agreeing(columns_[0].data(), p, text[0]) & agreeing(columns_[1].data(), p, text[1]);
    if (n - p < 64) word &= (std::uint64_t{1} << (n - p)) - 1;
    // A later block moves the hit only with a longer prefix, as an earlier
    // entry comes first.
    for (std::size_t c = 2; word != 0; ++c) {
      if (c > best) {
        best = c;
        hit = p + __builtin_ctzll(word);
      }
      if (c == avail) break;
      word &= agreeing(columns_[c].data(), p, text[c]);
    }
  }
  return best;
}

void tcvtlist::destroy() {
  entries_.destroy();
  for (auto& column : columns_) std::vector<unsigned char>().swap(column);
  std::vector<byteset>().swap(spanfirsts_);
  firstrange_ = {};
  distinctfirsts_ = 0;
}
