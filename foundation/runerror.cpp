/*
 * Builds the two lines a stopping run reports and ends the process. A stop first removes the
 * pending output file, then sends the reason line, then the stop line, and exits with the code as
 * status. The pending path, the completed flag and the stop line's stream are file-wide state, set
 * as the run proceeds. The signal handlers in foundation/process.cpp use the first two as well, so
 * these are kept in plain static storage that needs no allocation.
 */
#include "foundation/runerror.h"

#include <unistd.h>

#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>

#include "foundation/fdio.h"
#include "foundation/shown.h"

namespace {

#ifdef CALCLIST_STOPHOOK
stophook currenthook = nullptr;
#endif
// Empty means that there is nothing to remove.
char pendingfile[PATH_MAX + 1];
volatile sig_atomic_t completedflag = 0;
int stopstream = STDOUT_FILENO;

// Writes exactly four digits from the right and no terminator, so 0x203 becomes "0203".
void puthex4(char* out, unsigned value) {
  for (int k = 3; k >= 0; --k) {
    out[k] = hexdigits[value & 0xF];
    value >>= 4;
  }
}

// Appends to a fixed buffer, dropping what does not fit.
struct linebuffer {
  char* data;
  std::size_t capacity;
  std::size_t size = 0;

  void put(std::string_view s) {
    for (char c : s)
      if (size < capacity) data[size++] = c;
  }
  // Expects n of 0 or more. Digits come out last first, 120 as "021", and are then put in reverse;
  // the do loop makes 0 print as "0".
  void put(long n) {
    char digits[24];
    std::size_t k = 0;
    do {
      digits[k++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0);
    while (k > 0) put(std::string_view(&digits[--k], 1));
  }
};

}  // namespace

stoptext stopline(int code, stopsite where) {
  stoptext t{};
  linebuffer b{t.bytes.data(), t.bytes.size()};
  b.put("Runtime error ");
  // Always three digits: 7 gives "007".
  const char digits[3] = {static_cast<char>('0' + code / 100 % 10),
                          static_cast<char>('0' + code / 10 % 10),
                          static_cast<char>('0' + code % 10)};
  b.put(std::string_view(digits, 3));
  b.put(" at ");
  // The site is printed as two 16-bit halves, so 0x00010203 reads "0001:0203".
  const auto location = static_cast<std::uint32_t>(where);
  char hex[9];
  puthex4(hex, location >> 16);
  hex[4] = ':';
  puthex4(hex + 5, location & 0xFFFF);
  b.put(std::string_view(hex, 9));
  b.put(".\r\n");
  t.size = b.size;
  return t;
}

reasontext reasonline(const stopreason& why) {
  reasontext t{};
  // The line end is kept even when the rest is cut.
  linebuffer b{t.bytes.data(), t.bytes.size() - 1};
  const auto put = [&](std::string_view piece) { b.put(piece); };
  const auto escapedsize = [](std::string_view s) {
    std::size_t n = 0;
    putescaped(s, [&](std::string_view piece) { n += piece.size(); });
    return n;
  };
  // Counts everything but the name: 2 for ": ", 3 for the two quotes and the space, and with a
  // name its own ": " plus ":" and the line number. What is left of the capacity is the name's
  // room.
  std::size_t rest = programname.size() + 2 + why.text.size();
  if (!why.quote.empty()) rest += escapedsize(why.quote) + 3;
  char digits[24];
  const auto linedigits = static_cast<std::size_t>(
      std::to_chars(digits, digits + sizeof digits, why.line).ptr - digits);
  if (!why.name.empty()) rest += 2 + (why.line > 0 ? 1 + linedigits : 0);
  b.put(programname);
  b.put(": ");
  if (!why.name.empty()) {
    // A name too long for the line is cut, not the cause after it.
    const std::size_t room = b.capacity > rest ? b.capacity - rest : 0;
    if (escapedsize(why.name) <= room) {
      putescaped(why.name, put);
    } else {
      std::size_t used = 0;
      for (std::size_t k = 0; k < why.name.size(); ++k) {
        const std::size_t piece = escapedsize(why.name.substr(k, 1));
        // Three characters stay reserved for the dots, and an escape is never split. With room 10
        // and a plain name of 12 characters, 7 are written and then "...".
        if (used + piece + 3 > room) break;
        putescaped(why.name.substr(k, 1), put);
        used += piece;
      }
      b.put("...");
    }
    if (why.line > 0) {
      b.put(":");
      b.put(why.line);
    }
    b.put(": ");
  }
  if (!why.quote.empty()) {
    b.put("\"");
    putescaped(why.quote, put);
    b.put("\" ");
  }
  b.put(why.text);
  // Fits without a check, as the capacity was set one byte short of the array.
  t.bytes[b.size++] = '\n';
  t.size = b.size;
  return t;
}

void movestopline() { stopstream = messagessilenced() ? -1 : STDERR_FILENO; }

void removeatstop(std::string_view path) {
  // An empty path clears the entry. One that does not fit is dropped whole, since a cut path could
  // name another file.
  const std::size_t n = path.size() < sizeof pendingfile ? path.size() : 0;
  path.copy(pendingfile, n);
  pendingfile[n] = '\0';
}

void markcompleted() { completedflag = 1; }

bool runcompleted() { return completedflag != 0; }

void removependingfile() {
  if (pendingfile[0] != '\0') ::unlink(pendingfile);
  // Cleared so that a second call does nothing.
  pendingfile[0] = '\0';
}

void stop(int code, stopsite where, const stopreason& why) {
#ifdef CALCLIST_STOPHOOK
  if (currenthook != nullptr) currenthook(code, where);
#endif
  removependingfile();
  const reasontext r = reasonline(why);
  tell({r.bytes.data(), r.size});
  const stoptext t = stopline(code, where);
  if (stopstream >= 0) writenosignal(stopstream, {t.bytes.data(), t.size});
  // _exit runs no destructors, so a replacement object cannot clean up here; the removal above
  // does it.
  _exit(code);
}

#ifdef CALCLIST_STOPHOOK
void setstophook(stophook hook) { currenthook = hook; }
#endif
