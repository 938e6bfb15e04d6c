// Test helper: runs code with the run-time stop turned into an exception, so a
// test can see which code a stop would have ended the process with.
#ifndef FOUNDATION_STOPTRAP_H_
#define FOUNDATION_STOPTRAP_H_

#include <optional>

#include "foundation/runerror.h"

struct stopped {
  int code;
};

// The stop code raised while running f, or nothing when f returned normally.
template <class F>
std::optional<int> stopcode(F&& f) {
  setstophook([](int code) { throw stopped{code}; });
  std::optional<int> code;
  try {
    f();
  } catch (const stopped& s) {
    code = s.code;
  }
  setstophook(nullptr);
  return code;
}

#endif  // FOUNDATION_STOPTRAP_H_
