// Times whole calclist runs against dd copying the same document, which
// starts, opens, creates its output, reads, writes and closes with no work in
// between: the floor for a program of this kind. The runs of the two
// alternate, so a drift of the machine's speed hits both; each row prints the
// medians and their ratio.
//
//   realistic   250 lines of 40 bytes in 25 sections, the 130-entry table,
//               and the shipped table, which a run without -t loads
//   prose       1 MB of prose with converted symbols, the shipped table
//   largest     16,380 lines of 255 bytes, one section
//   half        8,190 lines of 255 bytes (for the growth of the largest)
//   largest -b  the largest, written as a binary object
//   largest -e  the largest, written in the calculator's 7-bit form
//   adversarial 16,379 keys "b" + 19 "a", then "a", on 16,380 lines of "a"
//
// usage: versus_dd <calclist binary> [runs]
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/benchdocs.h"
#include "testing/subprocess.h"

namespace fs = std::filesystem;

namespace {

// Runs argv in `dir`, its streams on /dev/null: its exit status. Spawned,
// not forked: a fork copies this process, which holds every document, and
// that copy would be timed with the run.
int spawned(const fs::path& dir, const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed != 0 ? 127 : finish(pid);
}

// Seconds taken by one run of argv in `dir`, its output thrown away.
double timed(const fs::path& dir, const std::vector<std::string>& argv) {
  const auto start = std::chrono::steady_clock::now();
  const int status = spawned(dir, argv);
  if (status != 0) {
    std::fprintf(stderr, "%s failed in %s\n", argv[0].c_str(), dir.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: versus_dd <calclist binary> [runs]\n");
    return 2;
  }
  const std::string calclist = fs::absolute(argv[1]);
  const int runs = argc > 2 ? std::atoi(argv[2]) : 21;
  const std::optional<fs::path> scratch = makescratch("calclist-bench");
  if (!scratch) return 2;
  const fs::path root = *scratch;

  const struct {
    const char* name;
    std::string doc;
    std::string table;
    std::string form = "";  // an option choosing the list's form
  } rows[] = {
      {"realistic", benchdocument(25, 10, 40), tabletext(benchtable())},
      {"realistic, shipped", benchdocument(25, 10, 40), readfile(CALCLIST_SOURCE_DIR "/cvt.lst")},
      {"prose", prosedocument(1 << 20), readfile(CALCLIST_SOURCE_DIR "/cvt.lst")},
      {"largest", benchdocument(1, 16380, 255), tabletext(benchtable())},
      {"half", benchdocument(1, 8190, 255), tabletext(benchtable())},
      {"largest -b", benchdocument(1, 16380, 255), tabletext(benchtable()), "-b"},
      {"largest -e", benchdocument(1, 16380, 255), tabletext(benchtable()), "-e"},
      {"adversarial",
       "[A]\r\n" +
           [] {
             std::string lines;
             for (int l = 0; l < 16380; ++l) lines += std::string(255, 'a') + "\r\n";
             return lines;
           }(),
       tabletext(adversarialtable(16380)), ""},
  };

  // Every round runs each row's pair once, so that the rows, and the growth
  // between the largest and the half, see the same drift of the machine.
  const std::size_t count = std::size(rows);
  std::vector<fs::path> dirs;
  for (const auto& r : rows) {
    dirs.push_back(root / r.name);
    fs::create_directories(dirs.back());
    spill(dirs.back() / "doc.txt", r.doc);
    spill(dirs.back() / "cvt.lst", r.table);
  }
  std::vector<std::vector<std::string>> ours;
  for (const auto& r : rows) {
    ours.push_back({calclist, "-q", "doc.txt", "doc.hp"});
    if (!r.form.empty()) ours.back().push_back(r.form);
  }
  const std::vector<std::string> dd = {"/bin/dd", "if=doc.txt", "of=copy", "bs=1M", "status=none"};
  std::vector<std::vector<double>> a(count), b(count);
  for (int k = -1; k < runs; ++k) {
    for (std::size_t n = 0; n < count; ++n) {
      // Which of the pair goes first alternates, so neither always follows
      // the previous row's heavier run.
      const bool oursfirst = k % 2 == 0;
      const double tfirst = timed(dirs[n], oursfirst ? ours[n] : dd);
      const double tsecond = timed(dirs[n], oursfirst ? dd : ours[n]);
      const double ta = oursfirst ? tfirst : tsecond;
      const double tb = oursfirst ? tsecond : tfirst;
      if (k < 0) continue;  // the first round warms the caches
      a[n].push_back(ta);
      b[n].push_back(tb);
    }
  }

  std::printf("%-20s %12s %12s %8s\n", "case", "calclist ms", "dd ms", "ratio");
  for (std::size_t n = 0; n < count; ++n) {
    const double ma = median(a[n]), mb = median(b[n]);
    std::printf("%-20s %12.2f %12.2f %8.2f\n", rows[n].name, ma * 1e3, mb * 1e3, ma / mb);
  }
  // The growth is the median of the rounds' own ratios of the largest and
  // the half.
  const auto rowof = [&](std::string_view name) {
    return static_cast<std::size_t>(std::find_if(std::begin(rows), std::end(rows),
                                                 [&](const auto& r) { return r.name == name; }) -
                                    std::begin(rows));
  };
  const std::size_t largest = rowof("largest"), half = rowof("half");
  std::vector<double> perround;
  for (int k = 0; k < runs; ++k) perround.push_back(a[largest][k] / a[half][k]);
  std::printf("growth, largest against half: %.2f\n", median(perround));
  fs::remove_all(root);
  return 0;
}
