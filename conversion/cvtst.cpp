#include "conversion/cvtst.h"

std::string_view sequenceat(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t need = lead >= 0xF0 && lead <= 0xF4   ? 4
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                                                          : 1;
  if (at + need > text.size()) return text.substr(at, 1);
  for (std::size_t k = 1; k < need; ++k)
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return text.substr(at, 1);
  return text.substr(at, need);
}

std::size_t cvtst(const tcvtlist& PC, tline& P) {
  const std::string_view T = P.info.view();
  const std::size_t n = T.size();
  unsigned char s[maxline];
  std::size_t sp = 0;
  std::size_t i = 0;
  std::size_t unconverted = allconverted;
  // Copies input bytes, remembering where the first high one lands.
  const auto copy = [&](std::size_t from, std::size_t count) {
    for (std::size_t k = from; k < from + count; ++k) {
      const auto b = static_cast<unsigned char>(T[k]);
      if (b >= 0x80 && unconverted == allconverted) unconverted = sp;
      s[sp++] = b;
    }
  };
  while (i < n) {
    const tcvt* tmpcvt = find(PC, T.substr(i, 1));
    if (tmpcvt == nullptr) {
      copy(i++, 1);
      continue;
    }
    // Lengthen the candidate while a key still begins with it. The entry
    // found for the last length is the one a fresh lookup of the final
    // candidate would give.
    std::size_t len = 1;
    while (len < maxkey && i + len < n) {
      const tcvt* longer = find(PC, T.substr(i, len + 1));
      if (longer == nullptr) break;
      tmpcvt = longer;
      ++len;
    }
    // The key begins with the candidate, so equal lengths mean equal keys.
    if (tmpcvt->inp.len == len) {
      s[sp++] = tmpcvt->out;
    } else {
      copy(i, len);
    }
    i += len;
  }
  P.info.assign({reinterpret_cast<const char*>(s), sp});
  return unconverted;
}
