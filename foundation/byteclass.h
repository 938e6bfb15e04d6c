// Which kinds of byte a text holds, found in one pass. Most lines of a
// document hold no control byte, and many no byte of 128 and above: each
// later look for one (a UTF-8 check, a tab, a table key that begins beyond
// ASCII) is then passed over.
#ifndef FOUNDATION_BYTECLASS_H_
#define FOUNDATION_BYTECLASS_H_

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct byteclasses {
  bool high = false;     // a byte of 128 and above
  bool control = false;  // a byte below 0x20, or DEL
};

// Where the first byte of `text` that is a, b or c is (text.size() for
// none), and which kinds of byte come before it: a line's end and what the
// line holds, in one pass.
struct classified {
  std::size_t end;
  byteclasses classes;
};

// A byte below 0x20, or DEL.
constexpr bool iscontrol(unsigned char b) { return b < 0x20 || b == 0x7F; }

// Inline, so that a call with constant stops compares with constants.
[[gnu::always_inline]] inline classified classifyupto(std::string_view text, unsigned char a,
                                                      unsigned char b, unsigned char c) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  byteclasses found;
  std::size_t k = 0;
#if defined(__SSE2__)
  // The bytes of 128 and above are the sign bits of their OR; a control
  // byte is one whose minimum with 1F is itself, or 7F. The stops are
  // looked for only in a block that holds a control byte when they are
  // control bytes, as a line's ends are.
  const bool stopsarecontrols = iscontrol(a) && iscontrol(b) && iscontrol(c);
  const __m128i below = _mm_set1_epi8(0x1F);
  const __m128i del = _mm_set1_epi8(0x7F);
  const auto controlsin = [&](__m128i x) {
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, below), x), _mm_cmpeq_epi8(x, del))));
  };
  const auto stopsin = [&](__m128i x) {
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(a))),
                                  _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(b)))),
                     _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(c))))));
  };
  const auto highsin = [](__m128i x) { return static_cast<unsigned>(_mm_movemask_epi8(x)); };
  __m128i high = _mm_setzero_si128();
  // The look ends at the first of the stops of the bytes from k; only the
  // control bytes and bytes of 128 and above before it count.
  const auto endat = [&](unsigned stops, unsigned controls, unsigned highs) {
    const auto at = static_cast<unsigned>(__builtin_ctz(stops));
    const unsigned before = (1u << at) - 1;
    found.high = highsin(high) != 0 || (highs & before) != 0;
    found.control = found.control || (controls & before) != 0;
    return classified{k + at, found};
  };
  // A line's end is looked for 32 bytes at a time, then in the 16 bytes
  // left, if so many are.
  if (stopsarecontrols) {
    for (; k + 32 <= n; k += 32) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 16));
      const unsigned controls = controlsin(x) | controlsin(y) << 16;
      if (controls != 0) {
        if (const unsigned stops = stopsin(x) | stopsin(y) << 16; stops != 0)
          return endat(stops, controls, highsin(x) | highsin(y) << 16);
        found.control = true;
      }
      high = _mm_or_si128(high, _mm_or_si128(x, y));
    }
  }
  for (; k + 16 <= n; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const unsigned controls = controlsin(x);
    if (controls != 0 || !stopsarecontrols) {
      const unsigned stops = stopsin(x);
      if (stops != 0) return endat(stops, controls, highsin(x));
      found.control = found.control || controls != 0;
    }
    high = _mm_or_si128(high, x);
  }
  found.high = highsin(high) != 0;
#endif
  for (; k < n; ++k) {
    if (p[k] == a || p[k] == b || p[k] == c) return {k, found};
    found.high = found.high || p[k] >= 0x80;
    found.control = found.control || iscontrol(p[k]);
  }
  return {n, found};
}

// Whether `text` holds a byte of 128 and above, the look ending at the first.
bool holdshigh(std::string_view text);

#endif  // FOUNDATION_BYTECLASS_H_
