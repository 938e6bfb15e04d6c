// Runs calclist under the fault-injecting shim (testing/faultshim.c) with
// every N (sampled where the calls are many) of every call and every fault,
// on the shipped manual and on a document of about 1 MB, and holds each run
// to the rules a user relies on:
//
// - the exit status is 0, or the code the fault maps to;
// - standard output is empty or exactly one whole stop line of that code;
// - the source and cvt.lst are byte-identical afterwards;
// - the output is untouched after a stop, the whole list after a status 0,
//   and the folder holds no other file (no temporary one left behind);
// - EINTR, EAGAIN and short transfers change nothing: status 0, whole list.
//
// Prints how many runs ended in each way; fails on the first run outside the
// rules, naming it.
//
// usage: faultsweep <calclist binary> <shim library> <source directory>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testing/subprocess.h"

namespace fs = std::filesystem;

namespace {

struct fault {
  std::string call;
  std::string kind;  // an errno number, "short", "eintr", "eagain"
  unsigned long n;
};

struct outcome {
  int status;
  std::string out;
};

// Runs calclist in `dir` with the shim and `f` (n 0: none).
outcome run(const std::string& binary, const std::string& shim, const fs::path& dir, const fault& f,
            const fs::path& counts = {}) {
  const auto shimmed = [&] {
    setenv("LD_PRELOAD", shim.c_str(), 1);
    setenv("CALCLIST_FAULT_CALL", f.call.c_str(), 1);
    setenv("CALCLIST_FAULT_KIND", f.kind.c_str(), 1);
    setenv("CALCLIST_FAULT_N", std::to_string(f.n).c_str(), 1);
    if (!counts.empty()) setenv("CALCLIST_FAULT_COUNTS", counts.c_str(), 1);
  };
  const command c{
      .argv = {binary, "doc.txt", "doc.hp"}, .dir = dir, .out = dir / ".stdout", .setup = shimmed};
  const int status = runcommand(c);
  return {status, readfile(c.out)};
}

// The stop code calclist gives for an errno.
int mapped(int err) {
  switch (err) {
    case EACCES:
      return 5;
    case EMFILE:
      return 4;
    case ENOSPC:
    case EDQUOT:
      return 101;
    case EROFS:
      return 150;
    case ENOMEM:
      return 203;
    default:
      return 162;
  }
}

bool isstopline(const std::string& out, int status) {
  char head[32];
  std::snprintf(head, sizeof head, "Runtime error %03d at ", status);
  const std::string h = head;
  if (out.size() != h.size() + 12 || out.compare(0, h.size(), h) != 0) return false;
  for (std::size_t k = h.size(); k < h.size() + 9; ++k)
    if (k != h.size() + 4 && !std::isxdigit(static_cast<unsigned char>(out[k]))) return false;
  return out[h.size() + 4] == ':' && out.compare(out.size() - 3, 3, ".\r\n") == 0;
}

// About `most` values of 1..count, always the first and last few.
std::vector<unsigned long> sample(unsigned long count, unsigned long most) {
  std::vector<unsigned long> ns;
  const unsigned long step = count <= most ? 1 : count / most;
  for (unsigned long n = 1; n <= count; n += (n <= 5 || n + 5 > count) ? 1 : step) ns.push_back(n);
  return ns;
}

// A document of about 1 MB: 40 sections of 125 lines of 200 bytes, mixing
// ASCII with symbols of the shipped table.
std::string largedocument() {
  std::string doc;
  const std::string symbols[] = {"\xCF\x80", "\xE2\x86\x92", "\xC3\xA9", "\xCE\xA3"};
  for (int s = 0; s < 40; ++s) {
    doc += "[Section " + std::to_string(s) + "]\r\n";
    for (int l = 0; l < 125; ++l) {
      std::string line;
      while (line.size() < 196) line += "word " + symbols[(s + l + line.size()) % 4] + " ";
      doc += line.substr(0, 200) + "\r\n";
    }
  }
  return doc;
}

// A file in `dir` that is none of the run's: its name, or empty.
std::string leftover(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name != "doc.txt" && name != "cvt.lst" && name != "doc.hp" && name != ".stdout" &&
        name != ".counts")
      return name;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: faultsweep <calclist binary> <shim library> <source dir>\n");
    return 2;
  }
  const std::string binary = fs::absolute(argv[1]);
  const std::string shim = fs::absolute(argv[2]);
  const fs::path source = argv[3];
  const std::string table = readfile(source / "cvt.lst");
  const std::string old = "an old list\r\n";
  const struct {
    const char* label;
    std::string doc;
    unsigned long most;  // values of N per call and fault
  } documents[] = {{"manual", readfile(source / "Calclist.doc"), 150},
                   {"1 MB document", largedocument(), 30}};

  const std::vector<std::string> errnos = {std::to_string(EIO),    std::to_string(ENOSPC),
                                           std::to_string(EDQUOT), std::to_string(EMFILE),
                                           std::to_string(EACCES), std::to_string(EROFS)};
  std::map<std::string, long> classes;
  long runs = 0;
  bool ok = true;

  const std::optional<fs::path> scratch = makescratch("calclist-sweep");
  if (!scratch) return 2;
  const fs::path dir = *scratch;

  for (const auto& d : documents) {
    const auto prepare = [&] {
      spill(dir / "doc.txt", d.doc);
      spill(dir / "cvt.lst", table);
      spill(dir / "doc.hp", old);
    };
    prepare();
    const outcome clean = run(binary, shim, dir, {"none", "0", 0}, dir / ".counts");
    const std::string list = readfile(dir / "doc.hp");
    if (clean.status != 0 || !clean.out.empty()) {
      std::fprintf(stderr, "%s: the clean run failed: %d\n", d.label, clean.status);
      return 1;
    }
    std::map<std::string, unsigned long> counts;
    std::ifstream in(dir / ".counts");
    for (std::string call; in >> call;) in >> counts[call];
    // A shim that counted nothing would make every fault a no-op.
    if (counts["open"] == 0 || counts["write"] == 0) {
      std::fprintf(stderr, "%s: the clean run counted no calls\n", d.label);
      return 1;
    }

    for (const auto& [call, count] : counts) {
      std::vector<std::string> kinds = errnos;
      if (call == "read" || call == "write")
        kinds.insert(kinds.end(), {"short", "eintr", "eagain"});
      if (call == "malloc") kinds = {std::to_string(ENOMEM)};
      for (const std::string& kind : kinds) {
        const bool transient = kind == "short" || kind == "eintr" || kind == "eagain";
        for (unsigned long n : sample(count, d.most)) {
          prepare();
          const outcome o = run(binary, shim, dir, {call, kind, n});
          ++runs;
          const std::string output = readfile(dir / "doc.hp");
          std::string why;
          if (transient && (o.status != 0 || output != list)) {
            why = "a transient fault changed the run";
          } else if (o.status != 0 && o.status != mapped(std::atoi(kind.c_str()))) {
            why = "status " + std::to_string(o.status);
          } else if (!(o.out.empty() || isstopline(o.out, o.status)) ||
                     (o.status != 0) != !o.out.empty()) {
            why = "standard output: " + o.out;
          } else if (readfile(dir / "doc.txt") != d.doc || readfile(dir / "cvt.lst") != table) {
            why = "an input changed";
          } else if (output != (o.status == 0 ? list : old)) {
            why = o.status == 0 ? "the list is not whole" : "the output was touched";
          } else if (const std::string left = leftover(dir); !left.empty()) {
            why = "a file was left behind: " + left;
          }
          if (!why.empty()) {
            std::fprintf(stderr, "%s, %s call %lu, fault %s: %s\n", d.label, call.c_str(), n,
                         kind.c_str(), why.c_str());
            ok = false;
          }
          const std::string result =
              o.status == 0 ? "completed, whole list"
                            : "stopped " + std::to_string(o.status) +
                                  (output == old ? ", output untouched" : ", output changed");
          ++classes[result];
        }
      }
    }
  }
  fs::remove_all(dir);

  std::printf("%ld runs\n", runs);
  for (const auto& [result, n] : classes) std::printf("%6ld  %s\n", n, result.c_str());
  return ok ? 0 : 1;
}
