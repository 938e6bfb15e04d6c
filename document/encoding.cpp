#include "document/encoding.h"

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

#if defined(__SSE2__)
// How many of the 16 bytes at p are whole UTF-8 characters: 16, fewer (13 to
// 15) when the last character goes on past them, 0 when they are not.
// While `in1252` (no byte Windows-1252 lacks seen yet), clears it when one
// of the 16 is such a byte.
std::size_t wholecharacters(const unsigned char* p, bool& in1252) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto high = static_cast<unsigned>(_mm_movemask_epi8(x));
  if (high == 0) return 16;
  // Unsigned x >= t is signed (x ^ 80h) > (t ^ 80h) - 1.
  const __m128i s = _mm_xor_si128(x, _mm_set1_epi8(static_cast<char>(0x80)));
  const auto atleast = [&](int t) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpgt_epi8(s, _mm_set1_epi8(static_cast<char>((t ^ 0x80) - 1)))));
  };
  const auto equal = [&](int b) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(b)))));
  };
  const unsigned c0 = atleast(0xC0), c2 = atleast(0xC2), e0 = atleast(0xE0), f0 = atleast(0xF0),
                 f5 = atleast(0xF5);
  // C0, C1 and F5 to FF lead nothing; every other byte of C0 and above
  // leads a character of 2 bytes or more, of E0 and above of 3 or more, of
  // F0 and above of 4.
  if (((c0 & ~c2) | f5) != 0) return 0;
  // Where continuation bytes must be: exactly there, as far as the 16 go.
  const unsigned expected = c0 << 1 | e0 << 2 | f0 << 3;
  if ((expected & 0xFFFF) != (high & ~c0)) return 0;
  // The characters that go on past the 16 are left from the first one's
  // lead byte on.
  const unsigned past = (c0 & 0x8000) | (e0 & 0xC000) | (f0 & 0xE000);
  const std::size_t whole = past == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(past));
  if (in1252) {
    unsigned lacking = 0;
    for (const unsigned char u : undefined1252) lacking |= equal(u);
    in1252 = lacking == 0;
  }
  return whole;
}
#endif

}  // namespace

void encodingcheck::add(std::string_view piece, long line) {
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const std::size_t n = piece.size();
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
  // 16 bytes at a time while they are whole characters, else a character
  // at a time: ASCII runs passed over, a lead byte checked with its
  // continuations.
  for (;;) {
#if defined(__SSE2__)
    if (k + 16 <= n) {
      if (const std::size_t whole = wholecharacters(p + k, doc_.windows1252); whole > 0) {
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

void encodingcheck::endline(long line) {
  if (waiting_ > 0) foreign(lead_, line);
  waiting_ = 0;
}

void encodingcheck::foreign(unsigned char b, long line) {
  if (doc_.foreignline != 0) return;
  doc_.foreignline = line;
  doc_.foreignbyte = b;
}
