/*
 * Builds strings that show bytes readably, on top of putescaped and the hexdigits table; unlike
 * putescaped, these allocate.
 */
#include "foundation/shown.h"

std::string hexbytes(std::string_view bytes) {
  std::string out;
  // Unsigned, so that a byte from 0x80 up gives a table index of 8 to 15, not a negative one.
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += hexdigits[b >> 4];
    out += hexdigits[b & 15];
  }
  return out;
}

std::string escaped(std::string_view bytes) {
  std::string out;
  putescaped(bytes, [&](std::string_view piece) { out += piece; });
  return out;
}

std::string shown(std::string_view bytes, std::size_t max) {
  std::string out = "\"";
  // The cut counts raw bytes before escaping, so 60 control bytes still show as 240 characters.
  putescaped(bytes.substr(0, max), [&](std::string_view piece) { out += piece; });
  return out += bytes.size() > max ? "...\"" : "\"";
}

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t k = 0; k < n; ++k) out += s;
  return out;
}
