// Counts the instructions whole calclist runs take, under valgrind's
// callgrind: a count does not depend on the machine's load, so a change shows
// its cost without the noise of a shared machine. Also the peak memory of a
// run, measured natively.
//
//   largest       16,380 lines of 255 bytes of mixed text, the 130-entry table
//   ascii         16,380 lines of 255 ASCII bytes, the same table, and the
//                 shipped table
//   realistic     250 lines of 40 bytes in 25 sections, the shipped table:
//                 what a short document costs a run without -t
//   prose         1 MB of prose with converted symbols, the shipped table
//   prose/5 -w 17 a fifth of it, wrapped for the stack
//   long -w 17    a line of 144 KB of words and quotes and one of 100 KB of
//                 "x", which begins a key of the shipped table, wrapped
//   preview       --preview of the list the largest gives, in each form
//   sections      16,380 sections of one line: peak memory (first, while this
//                 process is small)
//
// usage: instructions <calclist binary>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/benchdocs.h"
#include "testing/subprocess.h"

namespace fs = std::filesystem;

namespace {

// The instructions `argv` takes in `dir` under callgrind, or nothing when it
// fails.
std::optional<double> instructions(const fs::path& dir, const std::vector<std::string>& argv) {
  std::vector<std::string> traced = {"valgrind", "--tool=callgrind",
                                     "--callgrind-out-file=/dev/null"};
  traced.insert(traced.end(), argv.begin(), argv.end());
  const fs::path log = dir / ".callgrind";
  if (runcommand({.argv = traced, .dir = dir, .err = log}) != 0) return std::nullopt;
  const std::string text = readfile(log);
  const std::size_t at = text.find("Collected : ");
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(text.c_str() + at + 12, nullptr);
}

// The peak resident memory of `argv`, in bytes. Spawned without a copy of
// this process, whose pages a forked child would count as its own.
std::optional<long> peakmemory(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return std::nullopt;
  int wstatus = 0;
  rusage usage{};
  if (wait4(pid, &wstatus, 0, &usage) < 0 || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0)
    return std::nullopt;
  return usage.ru_maxrss * 1024L;
}

struct row {
  const char* name;
  std::string doc;
  std::string table;
  std::vector<std::string> options = {};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: instructions <calclist binary>\n");
    return 2;
  }
  const std::string calclist = fs::absolute(argv[1]);
  const std::optional<fs::path> scratch = makescratch("calclist-instructions");
  if (!scratch) return 2;
  const fs::path root = *scratch;

  // 16,380 sections of one 255-byte line, each named by 253 bytes, measured
  // first and written a line at a time: a child counts this process's pages
  // as its own until it starts calclist.
  {
    const fs::path dir = root / "sections";
    fs::create_directories(dir);
    spill(dir / "cvt.lst", tabletext(benchtable()));
    std::FILE* doc = std::fopen((dir / "doc.txt").c_str(), "wb");
    if (doc == nullptr) return 1;
    for (int s = 0; s < 16380; ++s) {
      std::string name = std::to_string(s);
      name.resize(253, 'n');
      std::fprintf(doc, "[%s]\r\n%s\r\n", name.c_str(), std::string(255, 'b').c_str());
    }
    std::fclose(doc);
    const std::optional<long> peak =
        peakmemory({calclist, "-q", "-t", dir / "cvt.lst", dir / "doc.txt", dir / "doc.hp"});
    const std::optional<long> floor = peakmemory({"/bin/true"});
    if (peak && floor) {
      std::printf("sections, %.1f MB: peak memory %.1f MB (a run of true: %.1f MB)\n",
                  static_cast<double>(fs::file_size(dir / "doc.txt")) / 1e6,
                  static_cast<double>(*peak) / 1e6, static_cast<double>(*floor) / 1e6);
    } else {
      std::printf("sections: failed\n");
    }
  }

  const std::string bench = tabletext(benchtable());
  const std::string shipped = readfile(CALCLIST_SOURCE_DIR "/cvt.lst");
  const std::string largest = benchdocument(1, 16380, 255);
  const std::string ascii = "[A]\r\n" + [] {
    std::string lines;
    for (int l = 0; l < 16380; ++l) {
      std::string line;
      for (int k = 0; k < 255; ++k) line += static_cast<char>('a' + (l + k * 7) % 26);
      lines += line + "\r\n";
    }
    return lines;
  }();
  const std::string prose = prosedocument(1 << 20);
  std::string longlines = "[A]\r\n";
  for (int k = 0; k < 9000; ++k) longlines += "say \"hi\" there ";
  longlines += "\r\n" + std::string(100000, 'x') + "\r\n";
  const std::vector<row> rows = {
      {"largest", largest, bench},
      {"largest -e", largest, bench, {"-e"}},
      {"largest -b", largest, bench, {"-b"}},
      {"ascii", ascii, bench},
      {"ascii -e", ascii, bench, {"-e"}},
      {"ascii, shipped", ascii, shipped},
      {"realistic, shipped", benchdocument(25, 10, 40), shipped},
      {"prose", prose, shipped},
      // Wrapped at 17, 1 MB would be more lines than a list holds.
      {"prose/5 -w 17", prosedocument(200000), shipped, {"-w", "17"}},
      {"long -w 17", longlines, shipped, {"-w", "17"}},
  };

  std::printf("%-20s %14s %10s %12s\n", "case", "instructions", "M", "per byte");
  const auto report = [](const char* name, std::optional<double> count, std::size_t bytes) {
    if (!count) {
      std::printf("%-20s failed\n", name);
      return;
    }
    std::printf("%-20s %14.0f %10.1f %12.1f\n", name, *count, *count / 1e6,
                *count / static_cast<double>(bytes));
  };
  int n = 0;
  for (const row& r : rows) {
    const fs::path dir = root / std::to_string(n++);
    fs::create_directories(dir);
    spill(dir / "doc.txt", r.doc);
    spill(dir / "cvt.lst", r.table);
    std::vector<std::string> run = {calclist, "-q"};
    run.insert(run.end(), r.options.begin(), r.options.end());
    run.insert(run.end(), {"doc.txt", "doc.hp"});
    report(r.name, instructions(dir, run), r.doc.size());
  }

  // The preview of the lists of the largest document, one a form.
  for (const char* form : {"", "-e", "-b"}) {
    const fs::path dir = root / (std::string("preview") + form);
    fs::create_directories(dir);
    spill(dir / "doc.txt", largest);
    spill(dir / "cvt.lst", bench);
    std::vector<std::string> make = {calclist, "-q", "doc.txt", "doc.hp"};
    if (*form != '\0') make.push_back(form);
    if (runcommand({.argv = make, .dir = dir}) != 0) return 1;
    const std::string name = std::string("preview ") + (*form != '\0' ? form : "default");
    report(name.c_str(), instructions(dir, {calclist, "-q", "--preview", "doc.hp"}),
           fs::file_size(dir / "doc.hp"));
  }

  fs::remove_all(root);
  return 0;
}
