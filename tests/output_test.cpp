// The output is replaced whole: a run that stops, or is broken off, leaves
// the old output as it was and no file of its own; a completed one puts the
// new list in place with the old file's permission bits, at a symbolic
// link's target, and in place where the file has other names.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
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

// A run that stops before its list is whole leaves an output written in
// place as it was: it is truncated only once the list is complete.
TEST(OutputTest, StopKeepsAnOutputWrittenInPlace) {
  std::string toolong = "[A]\r\n";
  for (int k = 0; k < 16390; ++k) toolong += "x\r\n";
  const workdir dir({{"doc.txt", doc}, {"bad.txt", toolong}, {"cvt.lst", ""}, {"doc.hp", old}});
  fs::create_hard_link(dir / "doc.hp", dir / "other.hp");
  EXPECT_EQ(run(dir, {"bad.txt", "doc.hp"}).status, listfull);
  EXPECT_EQ(readfile(dir / "doc.hp"), old);
  EXPECT_EQ(readfile(dir / "other.hp"), old);
}

// A name too long for the usual temporary name beside it is still replaced
// whole, under a shorter temporary name.
TEST(OutputTest, LongNameIsReplacedWhole) {
  const std::string name = std::string(250, 'n') + ".hp";
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", ""}, {name, old}});
  struct stat before {};
  ::stat((dir / name).c_str(), &before);
  ASSERT_EQ(run(dir, {"doc.txt", name}).status, 0);
  struct stat after {};
  ::stat((dir / name).c_str(), &after);
  // Replaced, not written in place.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_NE(readfile(dir / name), old);
  EXPECT_EQ(others(dir, {"doc.txt", "cvt.lst", name}), std::vector<std::string>{});
}

// The new file keeps the old one's ACL and extended attributes, and its
// group where a setgid folder would give another.
TEST(OutputTest, KeepsTheAttributesOfTheOldFile) {
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", ""}, {"doc.hp", old}});
  const std::string path = dir / "doc.hp";
  if (::setxattr(path.c_str(), "user.origin", "notes", 5, 0) != 0)
    GTEST_SKIP() << "the file system takes no user attributes";
  ASSERT_EQ(std::system(("setfacl -m u:nobody:rw,g::r '" + path + "'").c_str()), 0);
  const auto acl = [&] {
    FILE* p = ::popen(("getfacl -cp '" + path + "'").c_str(), "r");
    std::string text;
    for (int c; (c = std::fgetc(p)) != EOF;) text += static_cast<char>(c);
    ::pclose(p);
    return text;
  };
  const std::string before = acl();
  ASSERT_EQ(run(dir, {"doc.txt", "doc.hp"}).status, 0);
  EXPECT_NE(readfile(dir / "doc.hp"), old);
  EXPECT_EQ(acl(), before);
  char value[16] = {};
  EXPECT_EQ(::getxattr(path.c_str(), "user.origin", value, sizeof value), 5);
  EXPECT_STREQ(value, "notes");
  EXPECT_EQ(others(dir, {"doc.txt", "cvt.lst", "doc.hp"}), std::vector<std::string>{});
}

TEST(OutputTest, KeepsTheGroupInASetgidFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder another group needs root";
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", ""}});
  const fs::path folder = dir / "shared";
  fs::create_directory(folder);
  const gid_t other = 65534;
  ASSERT_EQ(::chown(folder.c_str(), 0, other), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
  spill(folder / "doc.hp", old);
  ASSERT_EQ(::chown((folder / "doc.hp").c_str(), 0, 0), 0);
  ASSERT_EQ(run(dir, {"doc.txt", "shared/doc.hp"}).status, 0);
  struct stat st {};
  ::stat((folder / "doc.hp").c_str(), &st);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_NE(readfile(folder / "doc.hp"), old);
  // A new file takes the folder's group, as any new file there does.
  ASSERT_EQ(run(dir, {"doc.txt", "shared/new.hp"}).status, 0);
  ::stat((folder / "new.hp").c_str(), &st);
  EXPECT_EQ(st.st_gid, other);
}

// A temporary file that a killed run left is removed by the next run that
// writes the same output; one of a run still going, or of another shape, is
// not.
TEST(OutputTest, StaleTemporaryFileIsRemoved) {
  pid_t gone = 4194303;
  while (gone > 1 && (::kill(gone, 0) == 0 || errno != ESRCH)) --gone;
  const std::string stale = ".doc.hp.calclist-" + std::to_string(gone) + "-aB3dE9";
  const std::string live = ".doc.hp.calclist-" + std::to_string(::getpid()) + "-aB3dE9";
  const std::string unlike = ".doc.hp.calclist-" + std::to_string(gone) + "-0";
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", ""}, {stale, ""}, {live, ""}, {unlike, ""}});
  ASSERT_EQ(run(dir, {"doc.txt", "doc.hp"}).status, 0);
  EXPECT_EQ(others(dir, {"doc.txt", "cvt.lst", "doc.hp", live, unlike}),
            std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(dir / live));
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
  for (int trial = 0; trial < 42; ++trial) {
    spill(dir / "doc.hp", old);
    const int signals[] = {SIGINT, SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE};
    const int sig = signals[trial % std::size(signals)];
    // SIGQUIT dumps no core into the folder.
    const pid_t pid = start(calclist(dir, {"doc.txt", "doc.hp"}, [] {
      const rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);
    }));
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
