/*
 * Moves bytes out through raw write calls and leaves errno telling why when it fails. writeall
 * loops until nothing is left and asks retried whether a failed write deserves another attempt.
 * writenosignal runs that loop with SIGPIPE blocked, and tell drops its result.
 */
#include "foundation/fdio.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

bool silenced = false;

}  // namespace

bool retried(int fd, short events) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd p{fd, events, 0};
  // poll also returns for an error or hangup; the repeated call then reports the real cause.
  while (::poll(&p, 1, -1) < 0)
    if (errno != EINTR) return false;
  return true;
}

bool writeall(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && retried(fd, POLLOUT)) continue;
    if (w < 0) return false;
    // A write that takes nothing sets no errno and would loop forever, so it counts as a full
    // disk.
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool writenosignal(int fd, std::string_view bytes) {
  // SIGPIPE is held while writing, and one the write raised is taken back.
  sigset_t pipe;
  sigset_t old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigprocmask(SIG_BLOCK, &pipe, &old);
  sigset_t pending;
  sigpending(&pending);
  const bool waspending = sigismember(&pending, SIGPIPE) == 1;
  const bool written = writeall(fd, bytes.data(), bytes.size());
  const int err = errno;
  // A SIGPIPE pending beforehand belongs to someone else and stays; the zero timeout keeps this
  // from blocking.
  if (!written && err == EPIPE && !waspending) {
    const timespec now{0, 0};
    sigtimedwait(&pipe, nullptr, &now);
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  errno = err;
  return written;
}

void tell(std::string_view message) {
  if (!silenced) writenosignal(STDERR_FILENO, message);
}

void silencemessages() { silenced = true; }

bool messagessilenced() { return silenced; }
