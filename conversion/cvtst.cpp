#include "conversion/cvtst.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::string_view sequenceat(std::string_view text, std::size_t at) {
  return text.substr(at, std::max<std::size_t>(1, utf8sequence(text, at)));
}

namespace {

// The position of the first byte of 128 or above among n bytes, or n; 16
// bytes at a time (8 without SSE2). p must be readable 16 bytes past n.
std::size_t firsthigh(const unsigned char* p, std::size_t n) {
#if defined(__SSE2__)
  for (std::size_t k = 0; k < n; k += 16) {
    unsigned high = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k))));
    if (n - k < 16) high &= (1u << (n - k)) - 1;
    if (high != 0) return k + static_cast<std::size_t>(__builtin_ctz(high));
  }
  return n;
#else
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + k, 8);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  while (k < n && p[k] < 0x80) ++k;
  return k;
#endif
}

// Converts the n bytes of T into s and gives the length of the result; sets
// `unconverted` to the position in s of the first byte of 128 or above that
// was copied rather than given by the table, unless it is set already. T
// must be readable and s writable `slack` bytes past n.
constexpr std::size_t slack = 32;

std::size_t convert(const tcvtlist& PC, const unsigned char* T, std::size_t n, unsigned char* s,
                    std::size_t& unconverted) {
  std::size_t sp = 0;
  // Copies input bytes, remembering where the first high one lands. Most
  // runs are short: those are copied as one 32-byte block.
  const auto copy = [&](std::size_t from, std::size_t count) {
    if (count <= slack) {
      std::memcpy(s + sp, T + from, slack);
    } else {
      std::memcpy(s + sp, T + from, count);
    }
    if (unconverted == allconverted) {
      // Read from the text, not from the bytes just stored.
      const std::size_t k = firsthigh(T + from, count);
      if (k < count) unconverted = sp + k;
    }
    sp += count;
  };
  // A byte that begins no key finds no entry: the runs between the bytes
  // that begin one are copied whole. The bytes that do are marked 256 bytes
  // of the text at a time; a marked byte inside a candidate already taken is
  // passed over.
  std::size_t i = 0;
  for (std::size_t window = 0; window < n; window += 256) {
    tcvtlist::positions marks;
    PC.markkeybytes(T + window, std::min<std::size_t>(256, n - window), marks);
    for (std::size_t w = 0; w < marks.size(); ++w) {
      for (std::uint64_t m = marks[w]; m != 0; m &= m - 1) {
        const std::size_t at = window + 64 * w + static_cast<std::size_t>(__builtin_ctzll(m));
        if (at < i) continue;
        copy(i, at - i);
        i = at;
        // The longest candidate that still begins a key, and the first entry
        // whose key begins with it.
        int hit = 0;
        const std::size_t len = PC.longest(T + i, std::min(maxkey, n - i), hit);
        // The key begins with the candidate, so equal lengths mean equal keys.
        const tcvt& tmpcvt = PC.at(hit);
        if (tmpcvt.inp.len == len) {
          s[sp++] = tmpcvt.out;
        } else {
          copy(i, len);
        }
        i += len;
      }
    }
  }
  if (i < n) copy(i, n - i);
  return sp;
}

}  // namespace

std::size_t cvtst(const tcvtlist& PC, tline& P) {
  const std::size_t n = P.info.len;
  unsigned char T[maxline + slack];
  std::memcpy(T, P.info.data, n);
  std::memset(T + n, 0, slack);
  unsigned char s[maxline + slack];
  std::size_t unconverted = allconverted;
  const std::size_t sp = convert(PC, T, n, s, unconverted);
  P.info.assign({reinterpret_cast<const char*>(s), sp});
  return unconverted;
}

std::size_t cvtline(const tcvtlist& PC, std::string_view line, std::string& out) {
  std::string T(line);
  T.append(slack, '\0');
  out.assign(T.size(), '\0');
  std::size_t unconverted = allconverted;
  const std::size_t sp = convert(PC, reinterpret_cast<const unsigned char*>(T.data()), line.size(),
                                 reinterpret_cast<unsigned char*>(out.data()), unconverted);
  out.resize(sp);
  return unconverted;
}
