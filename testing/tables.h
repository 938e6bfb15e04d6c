// Conversion tables built in memory from a list of entries.
#ifndef TESTING_TABLES_H_
#define TESTING_TABLES_H_

#include <memory>
#include <ostream>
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

// The entries of a table, in table order.
inline std::vector<entry> entriesof(const tcvtlist& cvts) {
  std::vector<entry> entries;
  cvts.foreach([&](const tcvt& e) { entries.push_back({std::string(e.inp.view()), e.out}); });
  return entries;
}

#endif  // TESTING_TABLES_H_
