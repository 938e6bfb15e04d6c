// Test helper: conversion tables built in memory.
#ifndef CONVERSION_CVTTESTING_H_
#define CONVERSION_CVTTESTING_H_

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "conversion/cvtlist.h"

// Turns a list of keys and codes written in a test into a tcvtlist, one tcvt for each entry, in
// the order given.
struct entry {
  std::string key;
  int code;
  bool operator==(const entry&) const = default;
};

inline void PrintTo(const entry& e, std::ostream* os) {
  *os << "{\"" << e.key << "\", " << e.code << "}";
}

inline tcvtlist maketable(const std::vector<entry>& entries) {
  tcvtlist cvts(50, 10);
  for (const entry& e : entries) {
    auto convt = std::make_unique<tcvt>();
    convt->inp.assign(e.key);
    // The cast keeps the low 8 bits: a code of 300 is stored as 44.
    convt->out = static_cast<std::uint8_t>(e.code);
    // Order counts: of entries with equal keys, keyscan takes the first added.
    cvts.append(std::move(convt));
  }
  return cvts;
}

#endif  // CONVERSION_CVTTESTING_H_
