// The output is replaced whole: a run that stops, or is broken off, leaves
// the old output as it was and no file of its own; a completed one puts the
// new list in place with the old file's permission bits, at a symbolic
// link's target, and in place where the file has other names.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/stopcodes.h"
#include "testing/runcalclist.h"

namespace {

namespace fs = std::filesystem;

const std::string doc = "[A]\r\nalpha\r\n";
const std::string old = "an old list\r\n";

// The names in `dir` besides those given.
std::vector<std::string> others(const workdir& dir, const std::vector<std::string>& known) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path)) {
    const std::string name = e.path().filename().string();
    if (name != ".stdout" && name != ".stderr" &&
        std::find(known.begin(), known.end(), name) == known.end())
      names.push_back(name);
  }
  return names;
}

mode_t modeof(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(OutputTest, KeepsThePermissionBitsOfTheOldFile) {
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", ""}, {"doc.hp", old}});
  ::chmod((dir / "doc.hp").c_str(), 0640);
  ASSERT_EQ(run(dir, {"doc.txt", "doc.hp"}).status, 0);
  EXPECT_NE(readfile(dir / "doc.hp"), old);
  EXPECT_EQ(modeof(dir / "doc.hp"), 0640u);
  // A new one gets what creating a file gives.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_EQ(run(dir, {"doc.txt", "new.hp"}).status, 0);
  EXPECT_EQ(modeof(dir / "new.hp"), 0666u & ~mask);
  EXPECT_EQ(others(dir, {"doc.txt", "cvt.lst", "doc.hp", "new.hp"}), std::vector<std::string>{});
}

TEST(OutputTest, SymbolicLinkIsReplacedAtItsTarget) {
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", ""}, {"target.hp", old}});
  fs::create_symlink("target.hp", dir / "doc.hp");
  ASSERT_EQ(run(dir, {"doc.txt", "doc.hp"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "doc.hp"));
  EXPECT_NE(readfile(dir / "target.hp"), old);
  EXPECT_EQ(others(dir, {"doc.txt", "cvt.lst", "doc.hp", "target.hp"}), std::vector<std::string>{});
}

TEST(OutputTest, FileWithAnotherNameIsWrittenInPlace) {
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", ""}, {"doc.hp", old}});
  fs::create_hard_link(dir / "doc.hp", dir / "other.hp");
  ASSERT_EQ(run(dir, {"doc.txt", "doc.hp"}).status, 0);
  EXPECT_NE(readfile(dir / "doc.hp"), old);
  EXPECT_EQ(readfile(dir / "other.hp"), readfile(dir / "doc.hp"));
}

// Past a file size limit the write fails: the old output stays, and no new
// one is made.
TEST(OutputTest, StopKeepsTheOldOutput) {
  std::string big = "[A]\r\n";
  for (int k = 0; k < 200; ++k) big += "a line of the document\r\n";
  const workdir dir({{"doc.txt", big}, {"cvt.lst", ""}, {"doc.hp", old}});
  const auto limited = [] {
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  };
  const result res = run(dir, {"doc.txt", "doc.hp"}, limited);
  EXPECT_EQ(res.status, diskfull);
  EXPECT_EQ(res.out, stopout(diskfull, stopsite::flushatclose));
  EXPECT_EQ(res.err, "calclist: doc.hp: File too large\n");
  EXPECT_EQ(readfile(dir / "doc.hp"), old);
  EXPECT_EQ(readfile(dir / "doc.txt"), big);
  EXPECT_EQ(run(dir, {"doc.txt", "new.hp"}, limited).status, diskfull);
  EXPECT_EQ(others(dir, {"doc.txt", "cvt.lst", "doc.hp"}), std::vector<std::string>{});
}

// A break or a termination at any moment leaves the old output or the whole
// new list, and nothing else; a completed run, the whole list.
TEST(OutputTest, BreakAtAnyMomentLeavesNoPartialFile) {
  std::string big = "[A]\r\n";
  for (int k = 0; k < 16000; ++k) big += "a line of the document, long enough to take a while\r\n";
  const workdir dir({{"doc.txt", big}, {"cvt.lst", ""}});
  ASSERT_EQ(run(dir, {"doc.txt", "whole.hp"}).status, 0);
  const std::string whole = readfile(dir / "whole.hp");
  std::mt19937 random(25);
  for (int trial = 0; trial < 30; ++trial) {
    spill(dir / "doc.hp", old);
    const int sig = trial % 3 == 2 ? SIGTERM : SIGINT;
    const pid_t pid = start(calclist(dir, {"doc.txt", "doc.hp"}));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
    kill(pid, sig);
    const int status = finish(pid);
    const std::string output = readfile(dir / "doc.hp");
    // Before its handlers are in place a signal ends the process as signals do.
    EXPECT_TRUE(status == 0 || status == 128 + sig || (sig == SIGINT && status == breakstatus))
        << trial << ": " << status;
    EXPECT_EQ(output == whole || output == old, true) << trial << ": " << output.size();
    // A break that comes once the list is in place leaves it there.
    if (status == 0) {
      EXPECT_EQ(output, whole) << trial;
    }
    EXPECT_EQ(others(dir, {"doc.txt", "cvt.lst", "doc.hp", "whole.hp"}), std::vector<std::string>{})
        << trial;
  }
}

}  // namespace
