#include "source/encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/utf8.h"

namespace {

// The bytes Windows-1252 leaves undefined.
constexpr unsigned char undefined1252[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

constexpr bool notin1252(unsigned char b) {
  for (const unsigned char u : undefined1252)
    if (b == u) return true;
  return false;
}

// The offset of the first byte of 128 and above in p[k, n), or n; 16 bytes
// at a time with SSE2, else 8.
std::size_t nexthigh(const unsigned char* p, std::size_t k, std::size_t n) {
#if defined(__SSE2__)
  const auto highs = [&](std::size_t from) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from))));
  };
  for (; k + 16 <= n; k += 16)
    if (const unsigned high = highs(k); high != 0)
      return k + static_cast<std::size_t>(__builtin_ctz(high));
  // The last few bytes with the 16 that end the text.
  if (k < n && n >= 16 && highs(n - 16) == 0) return n;
#endif
  for (std::uint64_t word; k + 8 <= n; k += 8) {
    std::memcpy(&word, p + k, 8);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  while (k < n && p[k] < 0x80) ++k;
  return k;
}

// True when one of the n bytes at p is a byte Windows-1252 lacks; 16 at a
// time with SSE2.
bool holdsundefined1252(const unsigned char* p, std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  for (; k + 16 <= n; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    __m128i hits = _mm_setzero_si128();
    for (const unsigned char u : undefined1252)
      hits = _mm_or_si128(hits, _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(u))));
    if (_mm_movemask_epi8(hits) != 0) return true;
  }
#endif
  for (; k < n; ++k)
    if (notin1252(p[k])) return true;
  return false;
}

#if defined(__SSE2__)
// 16 bytes, and which of them are 128 and above, as bits.
struct block {
  __m128i x;
  std::uint64_t high;
};

block loadblock(const unsigned char* p) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return {x, static_cast<unsigned>(_mm_movemask_epi8(x))};
}

// Which bytes of b are at least t (of 128 and above), as bits.
std::uint64_t atleastin(const block& b, int t) {
  // Unsigned x >= t is signed (x ^ 80h) > (t ^ 80h) - 1.
  const __m128i s = _mm_xor_si128(b.x, _mm_set1_epi8(static_cast<char>(0x80)));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpgt_epi8(s, _mm_set1_epi8(static_cast<char>((t ^ 0x80) - 1)))));
}

// Which bytes of b are `byte`, as bits.
std::uint64_t equalin(const block& b, int byte) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(b.x, _mm_set1_epi8(static_cast<char>(byte)))));
}

// How many of the W (16 or 32) bytes at p are whole UTF-8 characters: W,
// fewer (W - 3 to W - 1) when the last character goes on past them, 0 when
// they are not. While `in1252` (no byte Windows-1252 lacks seen yet), clears
// it when one of the W is such a byte. 32 bytes at once share the work on
// the masks.
template <std::size_t W>
std::size_t wholecharacters(const unsigned char* p, bool& in1252) {
  constexpr std::size_t blocks = W / 16;
  std::array<block, blocks> b;
  std::uint64_t high = 0;
  for (std::size_t h = 0; h < blocks; ++h) {
    b[h] = loadblock(p + 16 * h);
    high |= b[h].high << (16 * h);
  }
  if (high == 0) return W;
  const auto atleast = [&](int t) {
    std::uint64_t m = 0;
    for (std::size_t h = 0; h < blocks; ++h) m |= atleastin(b[h], t) << (16 * h);
    return m;
  };
  const std::uint64_t c0 = atleast(0xC0), c2 = atleast(0xC2), e0 = atleast(0xE0),
                      f0 = atleast(0xF0), f5 = atleast(0xF5);
  // C0, C1 and F5 to FF lead nothing; every other byte of C0 and above
  // leads a character of 2 bytes or more, of E0 and above of 3 or more, of
  // F0 and above of 4.
  if (((c0 & ~c2) | f5) != 0) return 0;
  // Where continuation bytes must be: exactly there, as far as the W go.
  constexpr std::uint64_t all = (std::uint64_t{1} << W) - 1;
  const std::uint64_t expected = c0 << 1 | e0 << 2 | f0 << 3;
  if ((expected & all) != (high & ~c0)) return 0;
  // The characters that go on past the W are left from the first one's
  // lead byte on.
  const std::uint64_t past =
      (c0 & (all & ~(all >> 1))) | (e0 & (all & ~(all >> 2))) | (f0 & (all & ~(all >> 3)));
  const std::size_t whole = past == 0 ? W : static_cast<std::size_t>(__builtin_ctzll(past));
  if (in1252) {
    std::uint64_t lacking = 0;
    for (std::size_t h = 0; h < blocks; ++h)
      for (const unsigned char u : undefined1252) lacking |= equalin(b[h], u);
    in1252 = lacking == 0;
  }
  return whole;
}
#endif

}  // namespace

void encodingcheck::add(std::string_view piece, long line) {
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const std::size_t n = piece.size();
  // Once a byte is known not to be UTF-8, only a byte Windows-1252 lacks can
  // change what is told: a document in another encoding has the bytes of
  // 128 and above on every line.
  if (doc_.foreignline != 0) {
    if (doc_.windows1252 && holdsundefined1252(p, n)) doc_.windows1252 = false;
    return;
  }
  std::size_t k = 0;
  // A character the piece before cut goes on here.
  for (; waiting_ > 0 && k < n; ++k, --waiting_) {
    if (!iscontinuation(p[k])) {
      foreign(lead_, line);
      waiting_ = 0;
      break;
    }
    if (notin1252(p[k])) doc_.windows1252 = false;
  }
  if (waiting_ > 0) return;
  // 32 or 16 bytes at a time while they are whole characters, else a character
  // at a time: ASCII runs passed over, a lead byte checked with its
  // continuations.
  for (;;) {
#if defined(__SSE2__)
    if (k + 16 <= n) {
      const std::size_t whole = k + 32 <= n ? wholecharacters<32>(p + k, doc_.windows1252)
                                            : wholecharacters<16>(p + k, doc_.windows1252);
      if (whole > 0) {
        k += whole;
        continue;
      }
    }
#endif
    if ((k = nexthigh(p, k, n)) == n) break;
    const unsigned char lead = p[k];
    if (notin1252(lead)) doc_.windows1252 = false;
    const std::size_t length = utf8length(lead);
    std::size_t j = 1;
    for (; j < length && k + j < n && iscontinuation(p[k + j]); ++j)
      if (notin1252(p[k + j])) doc_.windows1252 = false;
    if (length > 1 && k + j == n && j < length) {
      lead_ = lead;
      waiting_ = length - j;
      return;
    }
    if (j < length || length == 0) foreign(lead, line);
    k += j;
  }
}

void encodingcheck::foreign(unsigned char b, long line) {
  if (doc_.foreignline != 0) return;
  doc_.foreignline = line;
  doc_.foreignbyte = b;
}
