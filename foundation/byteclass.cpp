/*
 * Looks for a byte with its top bit set, in blocks where SSE2 is there and singly otherwise or for
 * texts under 16 bytes.
 */
#include "foundation/byteclass.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  // The last block overlaps bytes already found to be ASCII: for n = 70, k is 64 and the load
  // starts at 54.
  if (k < n && n >= 16) return _mm_movemask_epi8(load(n - 16)) != 0;
#endif
  for (; k < n; ++k)
    if (p[k] >= 0x80) return true;
  return false;
}
