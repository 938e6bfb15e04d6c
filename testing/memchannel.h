// A byte channel in memory: a text file reads `input` from it and writes into
// `output`, the way leveldb's tests use in-memory files. Reads can be made
// short, and the sink can be given a size after which it reports no room.
#ifndef TESTING_MEMCHANNEL_H_
#define TESTING_MEMCHANNEL_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "foundation/bytechannel.h"

class memchannel : public bytechannel {
 public:
  explicit memchannel(std::string_view in = {}) : input(in) {}

  long read(unsigned char* p, std::size_t n) override {
    n = std::min({n, chunk, input.size() - at});
    if (n > 0) std::memcpy(p, input.data() + at, n);
    at += n;
    return static_cast<long>(n);
  }
  long write(const unsigned char* p, std::size_t n) override {
    n = std::min(n, room - std::min(room, output.size()));
    output.append(reinterpret_cast<const char*>(p), n);
    return static_cast<long>(n);
  }
  bool chardevice() const override { return device; }

  std::string input;
  std::size_t at = 0;
  std::string output;
  // The most bytes one read gives.
  std::size_t chunk = std::numeric_limits<std::size_t>::max();
  // The most bytes the sink holds.
  std::size_t room = std::numeric_limits<std::size_t>::max();
  bool device = false;
};

#endif  // TESTING_MEMCHANNEL_H_
