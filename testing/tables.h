// Conversion tables built in memory from a list of entries.
#ifndef TESTING_TABLES_H_
#define TESTING_TABLES_H_

#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "conversion/tcvtlist.h"

struct entry {
  std::string key;
  int code;
  bool operator==(const entry&) const = default;
};

inline void PrintTo(const entry& e, std::ostream* os) {
  *os << "{\"" << e.key << "\", " << e.code << "}";
}

inline tcvtlist maketable(const std::vector<entry>& entries) {
  tcvtlist cvts;
  for (const entry& e : entries) {
    auto convt = std::make_unique<tcvt>();
    convt->inp.assign(e.key);
    convt->out = static_cast<std::uint8_t>(e.code);
    cvts.append(std::move(convt));
  }
  return cvts;
}

// Texts of n bytes drawn from a small alphabet, so that random keys and
// texts share beginnings often: the cases where lookups go wrong.
class randomtext {
 public:
  randomtext(unsigned seed, std::string alphabet) : random(seed), alphabet_(std::move(alphabet)) {}
  std::string operator()(std::size_t n) {
    std::string s;
    while (s.size() < n) s += alphabet_[random() % alphabet_.size()];
    return s;
  }
  std::mt19937 random;

 private:
  std::string alphabet_;
};

// The entries of a table, in table order.
inline std::vector<entry> entriesof(const tcvtlist& cvts) {
  std::vector<entry> entries;
  cvts.foreach([&](const tcvt& e) { entries.push_back({std::string(e.inp.view()), e.out}); });
  return entries;
}

#endif  // TESTING_TABLES_H_
