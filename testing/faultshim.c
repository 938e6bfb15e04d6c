/* A fault-injecting shim for the whole-program tests, loaded with LD_PRELOAD
 * into the calclist binary. It counts the calls of open, openat, read, write,
 * close, fstat, stat, lstat, fchmod, rename and malloc, and makes the Nth call
 * of one of them fail:
 *
 *   CALCLIST_FAULT_CALL   the call: open, openat, read, write, close, fstat,
 *                         stat, lstat, fchmod, rename or malloc (open counts
 *                         open and openat alike)
 *   CALCLIST_FAULT_N      which call of it, from 1; "every" for all of them;
 *                         0 or unset for none
 *   CALCLIST_FAULT_KIND   an errno number for a failure; "short" for a read
 *                         or write of half the bytes; "eintr" or "eagain" for
 *                         a read or write that fails with EINTR or EAGAIN
 *                         without transferring anything; malloc always gives
 *                         NULL with ENOMEM
 *   CALCLIST_FAULT_COUNTS a file that receives, when the process ends
 *                         normally, one line "CALL COUNT" per call
 *
 * The real calls are made with syscall() and __libc_malloc, so the shim
 * needs no dlsym and never allocates itself. Linux only; test-only. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);

enum {
  c_open,
  c_read,
  c_write,
  c_close,
  c_fstat,
  c_stat,
  c_lstat,
  c_fchmod,
  c_rename,
  c_malloc,
  c_calls
};
static const char* const names[c_calls] = {"open", "read",  "write",  "close",  "fstat",
                                           "stat", "lstat", "fchmod", "rename", "malloc"};
static unsigned long counts[c_calls];
static int faultcall = -1;
static unsigned long faultn;
static int faultevery;
static int faulterrno;
static enum { k_fail, k_short, k_eintr, k_eagain } faultkind;

static unsigned long number(const char* s) { return s ? strtoul(s, NULL, 10) : 0; }

__attribute__((constructor)) static void configure(void) {
  const char* call = getenv("CALCLIST_FAULT_CALL");
  const char* kind = getenv("CALCLIST_FAULT_KIND");
  faultn = number(getenv("CALCLIST_FAULT_N"));
  faultevery = getenv("CALCLIST_FAULT_N") && strcmp(getenv("CALCLIST_FAULT_N"), "every") == 0;
  for (int c = 0; call && c < c_calls; ++c)
    if (strcmp(call, names[c]) == 0 || (c == c_open && strcmp(call, "openat") == 0)) faultcall = c;
  if (kind && strcmp(kind, "short") == 0)
    faultkind = k_short;
  else if (kind && strcmp(kind, "eintr") == 0)
    faultkind = k_eintr;
  else if (kind && strcmp(kind, "eagain") == 0)
    faultkind = k_eagain;
  else
    faulterrno = (int)number(kind);
}

static void put(int fd, const char* s) { syscall(SYS_write, fd, s, strlen(s)); }

__attribute__((destructor)) static void report(void) {
  static int reported;
  if (reported) return;
  reported = 1;
  const char* path = getenv("CALCLIST_FAULT_COUNTS");
  if (!path) return;
  const int fd = (int)syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  for (int c = 0; c < c_calls; ++c) {
    char digits[24];
    int k = sizeof digits - 1;
    digits[k] = '\0';
    unsigned long n = counts[c];
    do digits[--k] = (char)('0' + n % 10);
    while ((n /= 10) > 0);
    put(fd, names[c]);
    put(fd, " ");
    put(fd, digits + k);
    put(fd, "\n");
  }
  syscall(SYS_close, fd);
}

/* The program ends with _exit, which runs no destructor: the counts are
 * written there too. */
void _exit(int status) {
  report();
  syscall(SYS_exit_group, status);
  for (;;) continue;
}

/* True when this call of `c` is the one to fail. */
static int hit(int c) { return (++counts[c] == faultn || faultevery) && faultcall == c; }

static long fail(int err) {
  errno = err;
  return -1;
}

/* A read or write of n bytes at the faulty call: how many to transfer, or -1
 * when it must fail without transferring. */
static long transfer(size_t* n) {
  switch (faultkind) {
    case k_short:
      if (*n > 1) *n /= 2;
      return 0;
    case k_eintr:
      return fail(EINTR);
    case k_eagain:
      return fail(EAGAIN);
    default:
      return fail(faulterrno);
  }
}

ssize_t read(int fd, void* p, size_t n) {
  if (hit(c_read) && transfer(&n) < 0) return -1;
  return syscall(SYS_read, fd, p, n);
}

ssize_t write(int fd, const void* p, size_t n) {
  if (hit(c_write) && transfer(&n) < 0) return -1;
  return syscall(SYS_write, fd, p, n);
}

int close(int fd) {
  if (hit(c_close)) {
    syscall(SYS_close, fd);
    return (int)fail(faulterrno);
  }
  return (int)syscall(SYS_close, fd);
}

static int openfile(int dir, const char* path, int flags, mode_t mode) {
  if (hit(c_open)) return (int)fail(faulterrno);
  return (int)syscall(SYS_openat, dir, path, flags, mode);
}

#define MODEARG(flags)                   \
  mode_t mode = 0;                       \
  if ((flags) & (O_CREAT | O_TMPFILE)) { \
    va_list a;                           \
    va_start(a, flags);                  \
    mode = va_arg(a, mode_t);            \
    va_end(a);                           \
  }

int open(const char* path, int flags, ...) {
  MODEARG(flags)
  return openfile(AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  MODEARG(flags)
  return openfile(AT_FDCWD, path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
  MODEARG(flags)
  return openfile(dir, path, flags, mode);
}
int openat64(int dir, const char* path, int flags, ...) {
  MODEARG(flags)
  return openfile(dir, path, flags, mode);
}

int fstat(int fd, struct stat* st) {
  if (hit(c_fstat)) return (int)fail(faulterrno);
  return (int)syscall(SYS_fstat, fd, st);
}
int fstat64(int fd, struct stat64* st) { return fstat(fd, (struct stat*)st); }

int stat(const char* path, struct stat* st) {
  if (hit(c_stat)) return (int)fail(faulterrno);
  return (int)syscall(SYS_newfstatat, AT_FDCWD, path, st, 0);
}
int stat64(const char* path, struct stat64* st) { return stat(path, (struct stat*)st); }

int lstat(const char* path, struct stat* st) {
  if (hit(c_lstat)) return (int)fail(faulterrno);
  return (int)syscall(SYS_newfstatat, AT_FDCWD, path, st, AT_SYMLINK_NOFOLLOW);
}
int lstat64(const char* path, struct stat64* st) { return lstat(path, (struct stat*)st); }

int fchmod(int fd, mode_t mode) {
  if (hit(c_fchmod)) return (int)fail(faulterrno);
  return (int)syscall(SYS_fchmod, fd, mode);
}

int rename(const char* from, const char* to) {
  if (hit(c_rename)) return (int)fail(faulterrno);
  return (int)syscall(SYS_rename, from, to);
}

void* malloc(size_t size) {
  if (hit(c_malloc)) {
    errno = ENOMEM;
    return NULL;
  }
  return __libc_malloc(size);
}
