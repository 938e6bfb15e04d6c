// Conversion tables built in memory from a list of entries.
#ifndef TESTING_TABLES_H_
#define TESTING_TABLES_H_

#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "table/tcvtlist.h"

// A table entry: its key and its replacement, one code or a text.
struct entry {
  entry(std::string k, int code) : key(std::move(k)), out(1, static_cast<char>(code)) {}
  entry(std::string k, std::string text) : key(std::move(k)), out(std::move(text)) {}
  std::string key;
  std::string out;
  bool operator==(const entry&) const = default;
};

inline void PrintTo(const entry& e, std::ostream* os) {
  *os << "{\"" << e.key << "\", \"" << e.out << "\"}";
}

inline tcvtlist maketable(const std::vector<entry>& entries) {
  tcvtlist cvts;
  for (const entry& e : entries) cvts.append(e.key, e.out);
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
  cvts.foreach([&](const tcvt& e) {
    entries.emplace_back(std::string(e.inp.view()), std::string(e.out.view()));
  });
  return entries;
}

#endif  // TESTING_TABLES_H_
