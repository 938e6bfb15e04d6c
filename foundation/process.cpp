#include "foundation/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "foundation/runerror.h"

void outofmemorystop() { stop(outofmemory, stopsite::nomemory, {.text = "out of memory"}); }

namespace {

// Only async-signal-safe calls here. Once the list is in place the run has
// done what it was for.
extern "C" void breakhandler(int) {
  if (runcompleted()) _exit(completed);
  removependingfile();
  _exit(breakstatus);
}

// A termination still ends the process as the signal does, without an output
// half written.
extern "C" void terminationhandler(int sig) {
  if (runcompleted()) _exit(completed);
  removependingfile();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Installs `handler` for `sig`, unless the parent has it ignored.
void unlessignored(int sig, void (*handler)(int)) {
  struct sigaction current {};
  sigaction(sig, nullptr, &current);
  if (current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

}  // namespace

namespace {
bool outputclosed = false;
}  // namespace

void guardstandardstreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) outputclosed = true;
    // The lowest free descriptor is this one: the ones below are open.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

bool standardoutputclosed() { return outputclosed; }

void installstops() {
  std::set_new_handler(outofmemorystop);
  // A keyboard break the parent ignores (a background job's) stays ignored.
  unlessignored(SIGINT, breakhandler);
  // Every other signal whose default ends the process, and that can be
  // caught.
  for (const int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM,
                        SIGPROF, SIGXCPU, SIGIO, SIGPWR})
    unlessignored(sig, terminationhandler);
  signal(SIGXFSZ, SIG_IGN);
}
