// How messages and drawings show bytes.
#ifndef FOUNDATION_SHOWN_H_
#define FOUNDATION_SHOWN_H_

#include <cstddef>
#include <string>
#include <string_view>

// The digits of a byte or a location written in hex, uppercase.
inline constexpr char hexdigits[] = "0123456789ABCDEF";

// Calls put(piece) with `bytes` as messages show them: control bytes and DEL
// as \xNN, every other byte as it is. Never allocates.
template <class Put>
void putescaped(std::string_view bytes, Put&& put) {
  std::size_t from = 0;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    if (b >= 0x20 && b != 0x7F) continue;
    put(bytes.substr(from, k - from));
    const char escape[4] = {'\\', 'x', hexdigits[b >> 4], hexdigits[b & 15]};
    put(std::string_view(escape, 4));
    from = k + 1;
  }
  put(bytes.substr(from));
}

// `bytes` as putescaped shows them.
std::string escaped(std::string_view bytes);

// `bytes` in hex, two digits a byte separated by blanks: "E2 89 88".
std::string hexbytes(std::string_view bytes);

// `bytes` as a warning shows a text: escaped, in double quotes, cut after
// `max` bytes with "...".
std::string shown(std::string_view bytes, std::size_t max = 60);

// `s` written `n` times.
std::string repeat(std::string_view s, std::size_t n);

#endif  // FOUNDATION_SHOWN_H_
