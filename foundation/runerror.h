// The run-time stop. Any failure ends the process at once: one line
// "Runtime error NNN at UUUU:LLLL." CR LF goes to standard output in a single
// system call, bypassing buffered output, and NNN is the exit status. UUUU is
// the unit that detected the failure and LLLL the source line of the
// detection, both four hex digits, so the same build always prints the same
// location. Nothing is flushed or closed on the way out.
#ifndef FOUNDATION_RUNERROR_H_
#define FOUNDATION_RUNERROR_H_

#include <array>
#include <cstdint>

// Stop codes raised by this program itself; operating-system codes come
// from the text file unit.
inline constexpr int diskfull = 101;
inline constexpr int badnumber = 106;
inline constexpr int outofmemory = 203;
inline constexpr int badposition = 213;
inline constexpr int listfull = 214;

// Exit status after a keyboard break.
inline constexpr int breakstatus = 255;

// The unit numbers printed as the first half of the location.
enum class unit : std::uint16_t { textfile = 1, tlist = 2, memory = 3, driver = 4 };

// Ends the process with `code` (0-255) as described above; `line` defaults to
// the line of the call (a compiler builtin, as both g++ and clang 14 have it,
// unlike std::source_location).
[[noreturn]] void stop(int code, unit where, std::uint_least32_t line = __builtin_LINE());

// The stop line for `code` detected in `where` at `line`, and its length.
struct stoptext {
  std::array<char, 40> bytes;
  std::size_t size;
};
stoptext stopline(int code, unit where, std::uint_least32_t line);

// Makes memory exhaustion stop with 203 and a keyboard break (SIGINT) end the
// process with status 255 and no stop line.
void installstops();

// Test seam: when set, stop() calls the hook instead of ending the process.
// The hook must not return (fuzz targets throw from it). Never set in the
// shipped program.
using stophook = void (*)(int code);
void setstophook(stophook hook);

#endif  // FOUNDATION_RUNERROR_H_
