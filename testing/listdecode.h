// Reading back the two other forms of a written list, as the calculator
// reads them, for the tests: the binary object and the calculator's own
// 7-bit form. Written apart from the program's writer, from the facts of
// the calculator: its nibble order and its two-character codes.
#ifndef TESTING_LISTDECODE_H_
#define TESTING_LISTDECODE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/liststrings.h"

// The strings of a binary object file holding one list of strings, or
// nothing when it is not one, or when its size is not exactly 8 bytes and
// its nibbles.
inline std::optional<std::vector<std::string>> binarystrings(std::string_view file) {
  if (file.substr(0, 8) != "HPHP48-R") return std::nullopt;
  std::vector<unsigned> nib;
  for (const unsigned char b : file.substr(8)) {
    nib.push_back(b & 0xF);
    nib.push_back(b >> 4);
  }
  std::size_t at = 0;
  const auto field = [&]() -> std::optional<std::uint32_t> {
    if (at + 5 > nib.size()) return std::nullopt;
    std::uint32_t v = 0;
    for (int k = 4; k >= 0; --k) v = v << 4 | nib[at + static_cast<std::size_t>(k)];
    at += 5;
    return v;
  };
  if (field() != 0x02A74u) return std::nullopt;
  std::vector<std::string> strings;
  for (;;) {
    const std::optional<std::uint32_t> prolog = field();
    if (!prolog) return std::nullopt;
    if (*prolog == 0x0312Bu) break;
    const std::optional<std::uint32_t> length = field();
    if (*prolog != 0x02A2Cu || !length || *length < 5 || (*length - 5) % 2 != 0)
      return std::nullopt;
    std::string s;
    for (std::uint32_t k = 0; k < (*length - 5) / 2; ++k, at += 2) {
      if (at + 2 > nib.size()) return std::nullopt;
      s += static_cast<char>(nib[at] | nib[at + 1] << 4);
    }
    strings.push_back(s);
  }
  // Nothing after the end but a pad nibble in the last byte.
  if ((at + 1) / 2 != file.size() - 8) return std::nullopt;
  return strings;
}

// The text the calculator holds for `text` received in translation mode 3:
// "\\" is a backslash, a two-character code its character, and "\" with
// three digits from 000 to 255 that code; any other backslash stays.
inline std::string translated(std::string_view text) {
  static const std::string codes128 =
      "<)x-.Vv/.SGS|>pi.d<=>==/Ga-><-|v|^GgGdGeGnGhGlGrGsGtGwGDPIGW[]oo";
  static const std::vector<std::pair<std::string, int>> others = {
      {"<<", 171}, {"^o", 176}, {"Gm", 181}, {">>", 187},
      {".x", 215}, {"O/", 216}, {"Gb", 223}, {":-", 247}};
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\\' || k + 1 >= text.size()) {
      out += text[k];
      continue;
    }
    if (text[k + 1] == '\\') {
      out += '\\';
      ++k;
      continue;
    }
    const std::string_view two = text.substr(k + 1, 2);
    int code = -1;
    for (std::size_t c = 0; c + 2 <= codes128.size() && two.size() == 2; c += 2)
      if (codes128.compare(c, 2, two) == 0) code = 128 + static_cast<int>(c / 2);
    for (const auto& [t, c] : others)
      if (two == t) code = c;
    if (code >= 0) {
      out += static_cast<char>(code);
      k += 2;
      continue;
    }
    const std::string_view three = text.substr(k + 1, 3);
    if (three.size() == 3 &&
        std::all_of(three.begin(), three.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        std::stoi(std::string(three)) <= 255) {
      out += static_cast<char>(std::stoi(std::string(three)));
      k += 3;
      continue;
    }
    out += '\\';
  }
  return out;
}

// The strings the calculator holds from a list in the transfer form, each
// without its quotes and translated as in mode 3.
inline std::optional<std::vector<std::string>> heldstrings(std::string_view list) {
  std::optional<std::vector<std::string>> strings = liststrings(list);
  if (!strings) return strings;
  for (std::string& s : *strings) s = translated(std::string_view(s).substr(1, s.size() - 2));
  return strings;
}

#endif  // TESTING_LISTDECODE_H_
