// Running the built calclist binary (CALCLIST_BINARY) from a test, in a
// working directory of the test's own, with the surroundings the test sets.
#ifndef TESTING_RUNCALCLIST_H_
#define TESTING_RUNCALCLIST_H_

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/runerror.h"
#include "testing/testfiles.h"

#ifndef CALCLIST_BINARY
#error "the test target defines CALCLIST_BINARY, the path of the built calclist"
#endif

struct result {
  int status;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

inline int statusof(int wstatus) {
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

// A fresh working directory for the running test, holding `files`.
inline std::string workdir(const std::vector<std::pair<std::string, std::string>>& files) {
  const std::string dir = temppath("work");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : files) writebytes(dir + "/" + name, bytes);
  return dir;
}

// In a child process: becomes calclist with `args`, in `dir`.
[[noreturn]] inline void execcalclist(const std::string& dir,
                                      const std::vector<std::string>& args) {
  if (chdir(dir.c_str()) != 0) _exit(127);
  std::vector<char*> argv{const_cast<char*>(CALCLIST_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(CALCLIST_BINARY, argv.data());
  _exit(127);
}

// Runs calclist in `dir` without a terminal, standard input from /dev/null,
// standard output and error into dir/.stdout and dir/.stderr. `setup`, when
// given, runs in the child after those redirections and before calclist
// starts, to change its surroundings (descriptors, limits, environment).
inline result run(const std::string& dir, const std::vector<std::string>& args,
                  const std::function<void()>& setup = {}) {
  const std::string out = dir + "/.stdout";
  const std::string err = dir + "/.stderr";
  const pid_t pid = fork();
  if (pid < 0) return {-1, "fork failed", ""};
  if (pid == 0) {
    setsid();
    dup2(open("/dev/null", O_RDONLY), 0);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    if (setup) setup();
    execcalclist(dir, args);
  }
  int wstatus;
  waitpid(pid, &wstatus, 0);
  return {statusof(wstatus), readfile(out), readfile(err)};
}

// The stop line calclist writes for `code` found at `where`.
inline std::string stopout(int code, stopsite where) {
  const stoptext t = stopline(code, where);
  return {t.bytes.data(), t.size};
}

#endif  // TESTING_RUNCALCLIST_H_
