#include "foundation/byteclass.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr bool iscontrol(unsigned char b) { return b < 0x20 || b == 0x7F; }

}  // namespace

classified classifyupto(std::string_view text, unsigned char a, unsigned char b, unsigned char c) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  byteclasses found;
  std::size_t k = 0;
#if defined(__SSE2__)
  // The bytes of 128 and above are the sign bits of their OR; a control
  // byte is one whose minimum with 1F is itself, or 7F. The stops are
  // looked for only in a block that holds a control byte when they are
  // control bytes, as a line's ends are; in the block that holds the first,
  // only the bytes before it count.
  const bool stopsarecontrols = iscontrol(a) && iscontrol(b) && iscontrol(c);
  const __m128i below = _mm_set1_epi8(0x1F);
  const __m128i del = _mm_set1_epi8(0x7F);
  __m128i high = _mm_setzero_si128();
  for (; k + 16 <= n; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const auto controls = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, below), x), _mm_cmpeq_epi8(x, del))));
    if (controls != 0 || !stopsarecontrols) {
      const auto stops = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(a))),
                                    _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(b)))),
                       _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(c))))));
      if (stops != 0) {
        const auto at = static_cast<unsigned>(__builtin_ctz(stops));
        const unsigned before = (1u << at) - 1;
        found.high = _mm_movemask_epi8(high) != 0 ||
                     (static_cast<unsigned>(_mm_movemask_epi8(x)) & before) != 0;
        found.control = found.control || (controls & before) != 0;
        return {k + at, found};
      }
      found.control = found.control || controls != 0;
    }
    high = _mm_or_si128(high, x);
  }
  found.high = _mm_movemask_epi8(high) != 0;
#endif
  for (; k < n; ++k) {
    if (p[k] == a || p[k] == b || p[k] == c) return {k, found};
    found.high = found.high || p[k] >= 0x80;
    found.control = found.control || iscontrol(p[k]);
  }
  return {n, found};
}

bool holdshigh(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t k = 0;
#if defined(__SSE2__)
  const auto load = [&](std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
  };
  // 64 bytes a step, the first high byte ending the look.
  for (; k + 64 <= n; k += 64) {
    const __m128i x =
        _mm_or_si128(_mm_or_si128(load(k), load(k + 16)), _mm_or_si128(load(k + 32), load(k + 48)));
    if (_mm_movemask_epi8(x) != 0) return true;
  }
  for (; k + 16 <= n; k += 16)
    if (_mm_movemask_epi8(load(k)) != 0) return true;
  if (k < n && n >= 16) return _mm_movemask_epi8(load(n - 16)) != 0;
#endif
  for (; k < n; ++k)
    if (p[k] >= 0x80) return true;
  return false;
}
