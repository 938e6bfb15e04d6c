// The run-time stop. Any failure ends the process at once. First one line
// tells the user why on standard error, "calclist: NAME:LINE: TEXT" (NAME and
// LINE where known); then "Runtime error NNN at UUUU:SSSS." CR LF goes to
// standard output, bypassing buffered output, and NNN is the exit status.
// UUUU:SSSS is the fixed number of the check that found the failure
// (foundation/stopsites.h), four uppercase hex digits each. Neither line is
// allocated, so a stop for exhausted memory can write them. Nothing is flushed
// or closed on the way out.
#ifndef FOUNDATION_RUNERROR_H_
#define FOUNDATION_RUNERROR_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "foundation/stopcodes.h"
#include "foundation/stopsites.h"

// Every line calclist writes to standard error starts with this.
inline constexpr std::string_view programname = "calclist";

// Why a run stopped. `quote`, when given, is shown in double quotes before
// `text`: cvt.lst:14: "12ab" is not a number.
struct stopreason {
  std::string_view name = {};
  long line = 0;
  std::string_view text = {};
  std::string_view quote = {};
};

// Ends the process with `code` (0-255), found by the check `where`.
[[noreturn]] void stop(int code, stopsite where, const stopreason& why);

// The stop line for `code` found at `where`, and its length.
struct stoptext {
  std::array<char, 40> bytes;
  std::size_t size;
};
stoptext stopline(int code, stopsite where);

// The reason line for `why`, cut to the buffer, and its length.
struct reasontext {
  std::array<char, 512> bytes;
  std::size_t size;
};
reasontext reasonline(const stopreason& why);

// The file a stop, a keyboard break or a termination signal removes before
// the process ends: an output not yet complete (foundation/replacement.h).
// Empty for none; a path longer than PATH_MAX is not kept.
void removeatstop(std::string_view path);
// Removes that file; safe in a signal handler.
void removependingfile();

// The list is in place, whole: a keyboard break or a termination signal
// that comes from now on ends the run as completed (foundation/process.h).
void markcompleted();
// True once marked; safe in a signal handler.
bool runcompleted();

// Sends the stop line to standard error instead of standard output, or
// nowhere when messages are silenced (foundation/fdio.h).
void movestopline();

#ifdef CALCLIST_STOPHOOK
// Test seam, only in builds with tests or fuzz targets: when set, stop()
// calls the hook instead of ending the process. The hook must not return
// (tests and fuzz targets throw from it).
using stophook = void (*)(int code, stopsite where);
void setstophook(stophook hook);
#endif

#endif  // FOUNDATION_RUNERROR_H_
