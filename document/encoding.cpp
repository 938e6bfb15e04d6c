#include "document/encoding.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/utf8.h"

namespace {

// The bytes Windows-1252 leaves undefined.
constexpr bool notin1252(unsigned char b) {
  return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// The offset of the first byte of 128 and above in p[k, n), or n; 16 bytes
// at a time with SSE2, else 8.
std::size_t nexthigh(const unsigned char* p, std::size_t k, std::size_t n) {
#if defined(__SSE2__)
  for (; k + 16 <= n; k += 16) {
    const auto high = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k))));
    if (high != 0) return k + static_cast<std::size_t>(__builtin_ctz(high));
  }
#endif
  for (std::uint64_t word; k + 8 <= n; k += 8) {
    std::memcpy(&word, p + k, 8);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  while (k < n && p[k] < 0x80) ++k;
  return k;
}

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
  // A character at a time: ASCII runs passed over, a lead byte checked with
  // its continuations.
  while ((k = nexthigh(p, k, n)) < n) {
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
