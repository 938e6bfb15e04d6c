#include "foundation/byteclass.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr bool iscontrol(unsigned char b) { return b < 0x20 || b == 0x7F; }

}  // namespace

byteclasses classify(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  byteclasses found;
#if defined(__SSE2__)
  if (n >= 16) {
    // The bytes of 128 and above are the sign bits of their OR; a control
    // byte is one whose minimum with 1F is itself, or 7F.
    const __m128i below = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    __m128i high = _mm_setzero_si128();
    __m128i control = _mm_setzero_si128();
    const auto take = [&](std::size_t at) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
      high = _mm_or_si128(high, x);
      control = _mm_or_si128(
          control, _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, below), x), _mm_cmpeq_epi8(x, del)));
    };
    std::size_t k = 0;
    for (; k + 32 <= n; k += 32) {
      take(k);
      take(k + 16);
    }
    if (k + 16 <= n) take(k);
    // The last few bytes with the 16 that end the text.
    if (n % 16 != 0) take(n - 16);
    found.high = _mm_movemask_epi8(high) != 0;
    found.control = _mm_movemask_epi8(control) != 0;
    return found;
  }
#endif
  for (std::size_t k = 0; k < n; ++k) {
    found.high = found.high || p[k] >= 0x80;
    found.control = found.control || iscontrol(p[k]);
  }
  return found;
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
