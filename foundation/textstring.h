// Text strings: a length and a fixed-size byte field, as the DOS program
// stored them. Storing a longer value keeps only the first bytes. Bytes are
// 8-bit and never translated. Bytes of the field past the length are whatever
// was there before, which is 0 for a string in a freshly created record.
#ifndef FOUNDATION_TEXTSTRING_H_
#define FOUNDATION_TEXTSTRING_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Longest document line or section name that is kept.
inline constexpr std::size_t maxline = 255;
// Longest conversion key that is kept.
inline constexpr std::size_t maxkey = 20;

template <std::size_t N>
struct textstring {
  static_assert(N <= 255, "the length is one byte");
  static constexpr std::size_t capacity = N;

  std::uint8_t len;
  unsigned char data[N];

  // Keeps the first N bytes of s.
  void assign(std::string_view s) {
    len = static_cast<std::uint8_t>(std::min(s.size(), N));
    if (len > 0) std::memcpy(data, s.data(), len);
  }
  std::string_view view() const { return {reinterpret_cast<const char*>(data), len}; }
};

using linestr = textstring<maxline>;
using cvtstr = textstring<maxkey>;

#endif  // FOUNDATION_TEXTSTRING_H_
