#include "conversion/keyscan.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool has(const std::array<std::uint64_t, 4>& set, unsigned char b) {
  return (set[b >> 6] >> (b & 63)) & 1;
}

// The entries p to p + 63 whose byte in `column` is b: bit k for entry p + k.
std::uint64_t agreeing(const unsigned char* column, int p, unsigned char b) {
  std::uint64_t word = 0;
  column += p;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(b));
  for (std::size_t j = 0; j < 4; ++j) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + 16 * j));
    word |= static_cast<std::uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
            << (16 * j);
  }
#else
  for (int k = 0; k < 64; ++k) word |= std::uint64_t{column[k] == b} << k;
#endif
  return word;
}

// Appends base + k for each of the n bytes p[k] of 128 and above; 16 bytes
// at a time (8 without SSE2). p is readable 16 bytes past n.
void markhigh(const unsigned char* p, std::size_t n, std::size_t base,
              std::vector<std::size_t>& out) {
#if defined(__SSE2__)
  for (std::size_t k = 0; k < n; k += 16) {
    unsigned high = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k))));
    if (n - k < 16) high &= (1u << (n - k)) - 1;
    for (; high != 0; high &= high - 1)
      out.push_back(base + k + static_cast<std::size_t>(__builtin_ctz(high)));
  }
#else
  for (std::size_t k = 0; k < n; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + k, 8);
    if ((word & 0x8080808080808080u) == 0) continue;
    for (std::size_t j = k; j < k + 8 && j < n; ++j)
      if (p[j] >= 0x80) out.push_back(base + j);
  }
#endif
}

}  // namespace

void keyscan::add(const tcvt& entry) {
  const int k = count_++;
  const auto at = static_cast<std::size_t>(k);
  for (std::size_t c = 0; c < maxkey; ++c) {
    std::vector<unsigned char>& column = columns_[c];
    if (column.size() < at + 1 + block) column.resize(2 * column.size() + 1 + block, 0);
    column[at] = entry.inp.data[c];
  }
  for (std::size_t c = 0; c < entry.inp.len; ++c) keybytes_[entry.inp.data[c]] = true;
  lengths_.push_back(entry.inp.len);
  starts_.push_back(static_cast<std::uint32_t>(texts_.size()));
  sizes_.push_back(entry.out.len);
  texts_ += entry.out.view();
  const unsigned char first = entry.inp.data[0];
  range& r = firstrange_[first];
  if (r.lo == r.hi) {
    r.lo = k;
    if (distinctfirsts_ < fewfirsts) firstlanes_[distinctfirsts_].fill(first);
    ++distinctfirsts_;
    if (first >= 0x80) {
      highfirsts_ = true;
    } else {
      if (asciifirsts_ < fewfirsts) asciilanes_[asciifirsts_].fill(first);
      ++asciifirsts_;
    }
    second_.emplace_back();
    secondof_[first] = static_cast<std::uint16_t>(second_.size());
  }
  r.hi = k + 1;
  range& r2 = second_[secondof_[first] - 1][entry.inp.data[1]];
  if (r2.lo == r2.hi) r2.lo = k;
  r2.hi = k + 1;
  r2.longest = std::max<std::size_t>(r2.longest, entry.inp.len);
  if (k % block == 0) blockpairs_.emplace_back();
  const unsigned char pair = pairhash(first, entry.inp.data[1]);
  blockpairs_.back()[pair >> 6] |= std::uint64_t{1} << (pair & 63);
}

// Marks the positions below n (at most 256) of `text` whose byte begins a
// key: bit k % 64 of marks[k / 64]. `text` is readable 16 bytes past n.
void keyscan::markkeybytes(const unsigned char* text, std::size_t n,
                           std::array<std::uint64_t, 4>& marks) const {
  marks = {};
#if defined(__SSE2__)
  // The few bytes that begin keys are compared 16 lanes at a time; when
  // there are more, the few ASCII ones are, and a byte of 128 and above (of a
  // UTF-8 character) is looked up.
  const bool few = distinctfirsts_ <= fewfirsts;
  if (few || asciifirsts_ <= fewfirsts) {
    const std::size_t distinct = few ? distinctfirsts_ : asciifirsts_;
    const auto& lanes = few ? firstlanes_ : asciilanes_;
    const bool lookup = !few && highfirsts_;
    for (std::size_t i = 0; i < n; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      __m128i hits = _mm_setzero_si128();
      for (std::size_t f = 0; f < distinct; ++f)
        hits = _mm_or_si128(
            hits, _mm_cmpeq_epi8(
                      bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[f].data()))));
      auto found = static_cast<unsigned>(_mm_movemask_epi8(hits));
      if (lookup) {
        for (auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes)); high != 0;
             high &= high - 1) {
          const unsigned k = static_cast<unsigned>(__builtin_ctz(high));
          if (beginskey(text[i + k])) found |= 1u << k;
        }
      }
      marks[i / 64] |= static_cast<std::uint64_t>(found) << (i % 64);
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

// One scan in table order gives what lengthening the candidate one byte at
// a time, with a lookup for each length, gives. Reads text[0, avail).
std::size_t keyscan::longestat(const unsigned char* text, std::size_t avail, int& first) const {
  const range r = firstrange_[text[0]];
  if (r.lo == r.hi) return 0;
  first = r.lo;
  std::size_t best = 1;
  if (avail == 1) return best;
  // Only the entries from the first to the last whose key field begins with
  // the text's two bytes can agree on more than one.
  const range two = second_[secondof_[text[0]] - 1][text[1]];
  // The range 64 entries at a time, from a multiple of 64: the entries
  // before the range's first cannot agree on two bytes. A block none of whose
  // key fields begins with the two bytes is passed over.
  const unsigned char pair = pairhash(text[0], text[1]);
  for (int p = two.lo - two.lo % block; p < two.hi; p += block) {
    if (!has(blockpairs_[static_cast<std::size_t>(p / block)], pair)) continue;
    // The entries whose key begins with the first c bytes; past the last
    // entry are the columns' margins.
    std::uint64_t word =
        agreeing(columns_[0].data(), p, text[0]) & agreeing(columns_[1].data(), p, text[1]);
    if (count_ - p < block) word &= (std::uint64_t{1} << (count_ - p)) - 1;
    // A later block moves the hit only with a longer prefix, as an earlier
    // entry comes first.
    for (std::size_t c = 2; word != 0; ++c) {
      if (c > best) {
        best = c;
        first = p + __builtin_ctzll(word);
      }
      if (c == avail) break;
      word &= agreeing(columns_[c].data(), p, text[c]);
    }
    // A later entry agreeing on more columns than the range's longest key
    // would agree on padding, which the entry found agrees on as well.
    if (best >= two.longest) break;
  }
  return best;
}

// Converts the n bytes of T into out. T is readable `slack` bytes past n.
void keyscan::run(const unsigned char* T, std::size_t n, std::string& out,
                  std::vector<std::size_t>& unconverted) const {
  // The result is as long as the text unless replacements are longer than
  // their keys; out is kept `slack` bytes longer than what is written next.
  out.resize(n + slack);
  auto* s = reinterpret_cast<unsigned char*>(out.data());
  std::size_t sp = 0;
  const auto room = [&](std::size_t count) {
    if (sp + count + slack <= out.size()) return;
    out.resize(std::max(2 * out.size(), sp + count + slack));
    s = reinterpret_cast<unsigned char*>(out.data());
  };
  // Copies input bytes, remembering where the high ones land. Most runs are
  // short: those are copied as one 32-byte block.
  const auto copy = [&](std::size_t from, std::size_t count) {
    room(count);
    if (count <= slack) {
      std::memcpy(s + sp, T + from, slack);
    } else {
      std::memcpy(s + sp, T + from, count);
    }
    // Read from the text, not from the bytes just stored.
    markhigh(T + from, count, sp, unconverted);
    sp += count;
  };
  // A byte that begins no key finds no entry: the runs between the bytes
  // that begin one are copied whole. The bytes that do are marked 256 bytes
  // of the text at a time; a marked byte inside a candidate already taken is
  // passed over.
  std::size_t i = 0;
  for (std::size_t window = 0; window < n; window += 256) {
    std::array<std::uint64_t, 4> marks;
    markkeybytes(T + window, std::min<std::size_t>(256, n - window), marks);
    for (std::size_t w = 0; w < marks.size(); ++w) {
      for (std::uint64_t m = marks[w]; m != 0; m &= m - 1) {
        const std::size_t at = window + 64 * w + static_cast<std::size_t>(__builtin_ctzll(m));
        if (at < i) continue;
        copy(i, at - i);
        i = at;
        int hit = 0;
        const std::size_t len = longestat(T + i, std::min(maxkey, n - i), hit);
        // The key begins with the candidate, so equal lengths mean equal keys.
        const auto h = static_cast<std::size_t>(hit);
        if (lengths_[h] != len) {
          copy(i, len);
        } else {
          const std::size_t size = sizes_[h];
          room(size);
          if (size == 1) {
            s[sp] = static_cast<unsigned char>(texts_[starts_[h]]);
          } else if (size > 0) {
            std::memcpy(s + sp, texts_.data() + starts_[h], size);
          }
          sp += size;
        }
        i += len;
      }
    }
  }
  if (i < n) copy(i, n - i);
  out.resize(sp);
}

void keyscan::convert(std::string_view text, std::string& out,
                      std::vector<std::size_t>& unconverted) const {
  const std::size_t n = text.size();
  // The text with its margin; on the stack for a line that fits a record.
  unsigned char small[maxline + slack];
  std::vector<unsigned char> large;
  unsigned char* T = small;
  if (n > maxline) {
    large.resize(n + slack);
    T = large.data();
  }
  if (n > 0) std::memcpy(T, text.data(), n);
  std::memset(T + n, 0, slack);
  run(T, n, out, unconverted);
}
