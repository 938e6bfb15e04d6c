// Starting a program from a test, a test tool or a benchmark, and reading
// and writing whole files; no test framework needed.
#ifndef TESTING_SUBPROCESS_H_
#define TESTING_SUBPROCESS_H_

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bytes of the file `path`, or nothing when it cannot be opened.
inline std::optional<std::string> slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of the file `path`; empty when it cannot be opened.
inline std::string readfile(const std::string& path) { return slurp(path).value_or(""); }

// Writes `bytes` to the file `path`; false when it cannot.
inline bool spill(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out.good();
}

// A new folder under the system's temporary directory, named `prefix` and
// a unique tail; nothing when it cannot be made. Its maker removes it.
inline std::optional<std::filesystem::path> makescratch(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  return std::filesystem::path(pattern);
}

// A program to start: its arguments (the first is the path), its working
// directory, and the files its standard streams are opened on.
struct command {
  std::vector<std::string> argv = {};
  std::string dir = {};  // empty: the current one
  std::string in = "/dev/null";
  std::string out = "/dev/null";
  std::string err = "/dev/null";
  // Runs in the child after the redirections, before the program starts, to
  // change its surroundings (descriptors, limits, environment).
  std::function<void()> setup = {};
};

// In a child process: becomes the program of `c`, in its working directory
// (where relative paths of the redirections are taken), with its
// redirections and its setup.
[[noreturn]] inline void execute(const command& c) {
  if (!c.dir.empty() && chdir(c.dir.c_str()) != 0) _exit(127);
  const auto openon = [](const std::string& path, int fd, int flags) {
    const int opened = open(path.c_str(), flags, 0644);
    if (opened < 0 || dup2(opened, fd) < 0) _exit(126);
    if (opened != fd) close(opened);
  };
  openon(c.in, STDIN_FILENO, O_RDONLY);
  openon(c.out, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  openon(c.err, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  if (c.setup) c.setup();
  std::vector<char*> argv;
  for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Starts `c` in a new session, so without a controlling terminal: its pid,
// or -1.
inline pid_t start(const command& c) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setsid();
  execute(c);
}

// Waits for the child `pid`: its exit status, or 128 + the signal that
// ended it.
inline int finish(pid_t pid) {
  int wstatus = 0;
  if (pid < 0 || waitpid(pid, &wstatus, 0) < 0) return -1;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

inline int runcommand(const command& c) { return finish(start(c)); }

#endif  // TESTING_SUBPROCESS_H_
