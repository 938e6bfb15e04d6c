// Runs code with the run-time stop turned into an exception, so a test or a
// fuzz target can see which code a stop would have ended the process with.
#ifndef TESTING_STOPTRAP_H_
#define TESTING_STOPTRAP_H_

#include <optional>

#include "foundation/runerror.h"

struct stopped {
  int code;
  stopsite where;
};

// The stop raised while running f, or nothing when f returned normally. The
// hook is removed however f ends, also when it throws something else.
template <class F>
std::optional<stopped> stopof(F&& f) {
  struct hookguard {
    hookguard() {
      setstophook([](int code, stopsite where) { throw stopped{code, where}; });
    }
    ~hookguard() { setstophook(nullptr); }
  } guard;
  try {
    f();
  } catch (const stopped& s) {
    return s;
  }
  return std::nullopt;
}

// The code of the stop raised while running f, or nothing.
template <class F>
std::optional<int> stopcode(F&& f) {
  const std::optional<stopped> s = stopof(std::forward<F>(f));
  return s ? std::optional<int>(s->code) : std::nullopt;
}

#endif  // TESTING_STOPTRAP_H_
