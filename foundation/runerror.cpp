#include "foundation/runerror.h"

#include <unistd.h>

#include <cstdint>

#include "foundation/fdio.h"
#include "foundation/shown.h"

namespace {

stophook currenthook = nullptr;
int stopstream = STDOUT_FILENO;
std::string_view placename;
const long* placeline = nullptr;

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
  const char digits[3] = {static_cast<char>('0' + code / 100 % 10),
                          static_cast<char>('0' + code / 10 % 10),
                          static_cast<char>('0' + code % 10)};
  b.put(std::string_view(digits, 3));
  b.put(" at ");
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
  b.put(programname);
  b.put(": ");
  if (!why.name.empty()) {
    b.put(why.name);
    if (why.line > 0) {
      b.put(":");
      b.put(why.line);
    }
    b.put(": ");
  }
  if (!why.quote.empty()) {
    b.put("\"");
    b.put(why.quote);
    b.put("\" ");
  }
  b.put(why.text);
  t.bytes[b.size++] = '\n';
  t.size = b.size;
  return t;
}

void setstopstream(int fd) { stopstream = fd; }

void setreadplace(std::string_view name, const long* line) {
  placename = name;
  placeline = line;
}

void clearreadplace(const long* line) {
  if (placeline == line) setreadplace({}, nullptr);
}

stopreason atreadplace(std::string_view text) {
  return {.name = placename, .line = placeline != nullptr ? *placeline : 0, .text = text};
}

void stop(int code, stopsite where, const stopreason& why) {
  if (currenthook != nullptr) currenthook(code, where);
  const reasontext r = reasonline(why);
  writeall(STDERR_FILENO, r.bytes.data(), r.size);
  const stoptext t = stopline(code, where);
  writeall(stopstream, t.bytes.data(), t.size);
  _exit(code);
}

void setstophook(stophook hook) { currenthook = hook; }
