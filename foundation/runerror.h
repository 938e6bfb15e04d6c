// The run-time stop. Any failure ends the process at once: one line
// "Runtime error NNN at UUUU:SSSS." CR LF goes to standard output in a single
// system call, bypassing buffered output, and NNN is the exit status. UUUU:SSSS
// is the fixed number of the check that found the failure (foundation/
// stopsites.h), four uppercase hex digits each. Nothing is flushed or closed on
// the way out.
#ifndef FOUNDATION_RUNERROR_H_
#define FOUNDATION_RUNERROR_H_

#include <array>
#include <cstddef>

#include "foundation/stopcodes.h"
#include "foundation/stopsites.h"

// Ends the process with `code` (0-255), found by the check `where`.
[[noreturn]] void stop(int code, stopsite where);

// The stop line for `code` found at `where`, and its length.
struct stoptext {
  std::array<char, 40> bytes;
  std::size_t size;
};
stoptext stopline(int code, stopsite where);

// Makes memory exhaustion stop with 203 and a keyboard break (SIGINT) end the
// process with status 255 and no stop line.
void installstops();

// Test seam: when set, stop() calls the hook instead of ending the process.
// The hook must not return (tests and fuzz targets throw from it). Never set
// in the shipped program.
using stophook = void (*)(int code, stopsite where);
void setstophook(stophook hook);

#endif  // FOUNDATION_RUNERROR_H_
