// UTF-8 of a code point, for tests and benchmarks that build documents and
// tables of calculator characters.
#ifndef TESTING_UTF8ENCODE_H_
#define TESTING_UTF8ENCODE_H_

#include <string>

inline std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  return s + static_cast<char>(0x80 | (c & 0x3F));
}

#endif  // TESTING_UTF8ENCODE_H_
