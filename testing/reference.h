// The conversion table's lookups and the converter as their rules state
// them, a plain scan of every entry for every lookup: the reference the
// program's fast scan is held to by the tests and the fuzz target.
#ifndef TESTING_REFERENCE_H_
#define TESTING_REFERENCE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/tcvtlist.h"

// True when byte k of st equals byte k of the entry's 20-byte key field for
// every k of st: the key begins with st, and a 0 byte of st past the key's
// end also compares equal.
inline bool match(const tcvt& cvtp, std::string_view st) {
  for (std::size_t k = 0; k < st.size(); ++k)
    if (static_cast<unsigned char>(st[k]) != cvtp.inp.data[k]) return false;
  return true;
}

// The first entry of P, in table order, whose key matches the first 20 bytes
// of st, or nullptr. An empty candidate matches every entry.
inline const tcvt* find(const tcvtlist& P, std::string_view st) {
  st = st.substr(0, maxkey);
  return P.firstthat([st](const tcvt& cvtp) { return match(cvtp, st); });
}

struct converted {
  std::string text;
  // Where the bytes of 128 and above that were copied land.
  std::vector<std::size_t> left;
};

// The converter as the rules state it, with a fresh plain scan for every
// lookup: the reference the fast converter must agree with.
inline converted reference(const tcvtlist& PC, const std::string& T) {
  converted r;
  const auto copied = [&](std::string_view bytes) {
    for (const char b : bytes) {
      if (static_cast<unsigned char>(b) >= 128) r.left.push_back(r.text.size());
      r.text += b;
    }
  };
  for (std::size_t i = 0; i < T.size();) {
    if (find(PC, T.substr(i, 1)) == nullptr) {
      copied(T.substr(i++, 1));
      continue;
    }
    std::size_t len = 1;
    while (len < maxkey && i + len < T.size() &&
           find(PC, std::string_view(T).substr(i, len + 1)) != nullptr)
      ++len;
    const tcvt& e = *find(PC, std::string_view(T).substr(i, len));
    if (e.inp.len == len) {
      r.text += e.out.view();
    } else {
      copied(T.substr(i, len));
    }
    i += len;
  }
  return r;
}

// Every position the runs hold, in order.
inline std::vector<std::size_t> positions(const std::vector<leftrun>& left) {
  std::vector<std::size_t> at;
  for (const leftrun& run : left)
    for (std::size_t k = 0; k < run.count; ++k) at.push_back(run.at + k);
  return at;
}

#endif  // TESTING_REFERENCE_H_
