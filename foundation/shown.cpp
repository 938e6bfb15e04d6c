#include "foundation/shown.h"

std::string hexbytes(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += hexdigits[b >> 4];
    out += hexdigits[b & 15];
  }
  return out;
}

std::string shown(std::string_view bytes, std::size_t max) {
  std::string out = "\"";
  for (std::size_t k = 0; k < bytes.size() && k < max; ++k) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    if (b < 0x20 || b == 0x7F) {
      out += "\\x";
      out += hexdigits[b >> 4];
      out += hexdigits[b & 15];
    } else {
      out += static_cast<char>(b);
    }
  }
  if (bytes.size() > max) out += "...";
  return out + "\"";
}

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t k = 0; k < n; ++k) out += s;
  return out;
}
