#include "conversion/tcvtlist.h"

#include <algorithm>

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
  if (!beginskey(first)) {
    if (distinctfirsts_ < fewfirsts) firstlanes_[distinctfirsts_].fill(first);
    ++distinctfirsts_;
  }
  firsts_.add(first);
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

std::size_t tcvtlist::longest(const unsigned char* text, std::size_t avail, int& hit) const {
  std::size_t best = 0;
  const int n = count();
  for (int lo = 0; lo < n; lo += 1 << spanbits) {
    const int spanend = std::min(n, lo + (1 << spanbits));
    if (!spanfirsts_[static_cast<std::size_t>(lo >> spanbits)].has(text[0])) continue;
#if defined(__SSE2__)
    // The blocks of 16 entries of this span that still have an entry whose
    // key begins with the first c + 1 bytes, in table order, and which of
    // their entries do; kept without a branch on each block.
    struct block {
      int base;
      unsigned agree;
    } live[(1 << spanbits) / 16];
    std::size_t nlive = 0;
    const __m128i first = _mm_set1_epi8(static_cast<char>(text[0]));
    const auto firstagree = [&](int base) {
      const __m128i bytes =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns_[0].data() + base));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, first)));
    };
    int base = lo;
    for (; base + 16 <= spanend; base += 16) {
      const unsigned agree = firstagree(base);
      live[nlive] = {base, agree};
      nlive += agree != 0;
    }
    if (base < spanend) {
      const unsigned agree = firstagree(base) & ((1u << (spanend - base)) - 1);
      live[nlive] = {base, agree};
      nlive += agree != 0;
    }
    // The span's longest prefix and its first entry; a later span moves the
    // hit only with a longer prefix, as an earlier entry comes first.
    for (std::size_t c = 0; nlive > 0; ++c) {
      if (c + 1 > best) {
        best = c + 1;
        hit = live[0].base + __builtin_ctz(live[0].agree);
      }
      if (c + 1 == avail) break;
      const __m128i wanted = _mm_set1_epi8(static_cast<char>(text[c + 1]));
      const unsigned char* column = columns_[c + 1].data();
      std::size_t kept = 0;
      for (std::size_t b = 0; b < nlive; ++b) {
        const __m128i bytes =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + live[b].base));
        const unsigned agree =
            live[b].agree & static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        live[kept] = {live[b].base, agree};
        kept += agree != 0;
      }
      nlive = kept;
    }
#else
    for (int k = lo; k < spanend; ++k) {
      std::size_t c = 0;
      while (c < avail && columns_[c][static_cast<std::size_t>(k)] == text[c]) ++c;
      if (c > best) {
        best = c;
        hit = k;
      }
    }
#endif
  }
  return best;
}

void tcvtlist::destroy() {
  entries_.destroy();
  for (auto& column : columns_) std::vector<unsigned char>().swap(column);
  std::vector<byteset>().swap(spanfirsts_);
  firsts_ = byteset();
  distinctfirsts_ = 0;
}
