// The converter as its rules state it, with the plain lookup (find) for
// every candidate: the reference the program's fast scan is held to by the
// tests and the fuzz target.
#ifndef TESTING_REFERENCE_H_
#define TESTING_REFERENCE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/loadcvtlist.h"
#include "table/tcvtlist.h"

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
