// The tests' own reading of a written list, apart from the program's list
// reader, from the facts of the calculator: its transfer header, its nibble
// order and its two-character codes. It takes only what calclist writes:
// the transfer header and an LF, "{ ", each string in double quotes (none
// inside) and CR LF, "}" and CR LF; or "HPHP48-R" and one list object.
#ifndef TESTING_LISTDECODER_H_
#define TESTING_LISTDECODER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace listdecoder {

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
// CR LF is LF, "\\" is a backslash, a two-character code its character, and
// "\" with three digits from 000 to 255 that code; any other backslash stays.
inline std::string translated(std::string_view text) {
  static const std::string codes128 =
      "<)x-.Vv/.SGS|>pi.d<=>==/Ga-><-|v|^GgGdGeGnGhGlGrGsGtGwGDPIGW[]oo";
  static const std::vector<std::pair<std::string, int>> others = {
      {"<<", 171}, {"^o", 176}, {"Gm", 181}, {">>", 187},
      {".x", 215}, {"O/", 216}, {"Gb", 223}, {":-", 247}};
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text.substr(k, 2) == "\r\n") {
      out += '\n';
      ++k;
      continue;
    }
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

}  // namespace listdecoder

// The strings of a written list: as written between their quotes, and as
// the calculator holds them (the transfer form read in translation mode 3).
// In the binary form both are the object's strings.
struct decodedlist {
  std::vector<std::string> written;
  std::vector<std::string> held;
};

// The strings of `file`, or nothing when it is not a whole list as calclist
// writes one.
inline std::optional<decodedlist> decodelist(std::string_view file) {
  if (file.substr(0, 8) == "HPHP48-R") {
    std::optional<std::vector<std::string>> strings = listdecoder::binarystrings(file);
    if (!strings) return std::nullopt;
    return decodedlist{*strings, *strings};
  }
  const std::string_view head = "%%HP: T(3)A(D)F(.);\n{ ";
  const std::string_view tail = "}\r\n";
  if (file.size() < head.size() + tail.size() || file.substr(0, head.size()) != head ||
      file.substr(file.size() - tail.size()) != tail)
    return std::nullopt;
  const std::string_view body = file.substr(head.size(), file.size() - head.size() - tail.size());
  decodedlist l;
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t close = body.find('"', at + 1);
    if (body[at] != '"' || close == body.npos || body.substr(close + 1, 2) != "\r\n")
      return std::nullopt;
    l.written.emplace_back(body.substr(at + 1, close - at - 1));
    l.held.push_back(listdecoder::translated(l.written.back()));
    at = close + 3;
  }
  return l;
}

#endif  // TESTING_LISTDECODER_H_
