#include "conversion/cvtst.h"

void cvtst(const tcvtlist& PC, tline& P) {
  const std::string_view T = P.info.view();
  const std::size_t n = T.size();
  unsigned char s[maxline];
  std::size_t sp = 0;
  std::size_t i = 0;
  while (i < n) {
    const tcvt* tmpcvt = find(PC, T.substr(i, 1));
    if (tmpcvt == nullptr) {
      s[sp++] = static_cast<unsigned char>(T[i++]);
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
      for (std::size_t k = 0; k < len; ++k) s[sp++] = static_cast<unsigned char>(T[i + k]);
    }
    i += len;
  }
  P.info.assign({reinterpret_cast<const char*>(s), sp});
}
