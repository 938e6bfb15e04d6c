#include "foundation/runerror.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>

namespace {

stophook currenthook = nullptr;

void puthex4(char* out, unsigned value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  for (int k = 3; k >= 0; --k) {
    out[k] = digits[value & 0xF];
    value >>= 4;
  }
}

void outofmemorystop() { stop(outofmemory, stopsite::nomemory); }

// Only async-signal-safe calls here.
extern "C" void breakhandler(int) { _exit(breakstatus); }

}  // namespace

stoptext stopline(int code, stopsite where) {
  // Formatted by hand into a fixed buffer: a stop for exhausted memory must
  // not allocate.
  stoptext t{};
  static constexpr char head[] = "Runtime error ";
  std::size_t n = 0;
  for (const char* p = head; *p != '\0'; ++p) t.bytes[n++] = *p;
  t.bytes[n++] = static_cast<char>('0' + code / 100 % 10);
  t.bytes[n++] = static_cast<char>('0' + code / 10 % 10);
  t.bytes[n++] = static_cast<char>('0' + code % 10);
  for (const char* p = " at "; *p != '\0'; ++p) t.bytes[n++] = *p;
  const auto location = static_cast<std::uint32_t>(where);
  puthex4(&t.bytes[n], location >> 16);
  n += 4;
  t.bytes[n++] = ':';
  puthex4(&t.bytes[n], location & 0xFFFF);
  n += 4;
  t.bytes[n++] = '.';
  t.bytes[n++] = '\r';
  t.bytes[n++] = '\n';
  t.size = n;
  return t;
}

void stop(int code, stopsite where) {
  if (currenthook != nullptr) currenthook(code, where);
  const stoptext t = stopline(code, where);
  ssize_t written;
  do {
    written = ::write(STDOUT_FILENO, t.bytes.data(), t.size);
  } while (written < 0 && errno == EINTR);
  _exit(code);
}

void installstops() {
  std::set_new_handler(outofmemorystop);
  struct sigaction action {};
  action.sa_handler = breakhandler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void setstophook(stophook hook) { currenthook = hook; }
