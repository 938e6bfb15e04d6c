// The source and the table survive whatever surrounds a run, and a stop line
// never lands in a file: standard streams that are the source, the table or
// closed, an output that is the table or cannot be examined, block devices,
// a file size limit, a non-blocking pipe and a short write of the stop line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/runerror.h"
#include "foundation/tlist.h"
#include "testing/runcalclist.h"

namespace {

#ifdef CALCLIST_FAULTSHIM
// In the child about to become calclist: preloads the fault shim, so that the
// n-th call of `call` ("every": each one) fails as `kind` says (an errno, or
// "short" for a short transfer).
void injectfault(const char* call, const char* n, const std::string& kind) {
  setenv("LD_PRELOAD", CALCLIST_FAULTSHIM, 1);
  setenv("CALCLIST_FAULT_CALL", call, 1);
  setenv("CALCLIST_FAULT_N", n, 1);
  setenv("CALCLIST_FAULT_KIND", kind.c_str(), 1);
}
#endif

const std::string doc = "[A]\r\nalpha\r\n[B]\r\nbeta\r\n";
const std::string table = "->\r\n141\r\n";

// Opens `name` in `dir` on descriptor `fd` with `flags`, in the child.
void openon(const std::string& dir, const char* name, int fd, int flags) {
  const int opened = open((dir + "/" + name).c_str(), flags, 0644);
  if (opened < 0 || dup2(opened, fd) < 0) _exit(126);
  close(opened);
}

// Standard output that is the source or the table: the refusal's stop line
// goes to standard error, and neither file is touched.
TEST(SurroundingsTest, StandardOutputThatIsReadGetsNoStopLine) {
  struct row {
    const char* label;
    const char* stdoutfile;
    int flags;
    std::vector<std::string> args;
    stopsite where;
  } rows[] = {
      {"1<> source", "doc.txt", O_RDWR, {"doc.txt"}, stopsite::outputissource},
      {">> source", "doc.txt", O_WRONLY | O_APPEND, {"doc.txt"}, stopsite::outputissource},
      {"/dev/stdout as the output",
       "doc.txt",
       O_RDWR,
       {"doc.txt", "/dev/stdout"},
       stopsite::outputissource},
      {"1<> table", "cvt.lst", O_RDWR, {"doc.txt"}, stopsite::outputistable},
      {">> table", "cvt.lst", O_WRONLY | O_APPEND, {"doc.txt", "-"}, stopsite::outputistable},
      // The pages of a preview are written where a list would be.
      {"preview >> source",
       "doc.txt",
       O_WRONLY | O_APPEND,
       {"-p", "doc.txt"},
       stopsite::outputissource},
      {"preview 1<> source", "doc.txt", O_RDWR, {"-p", "doc.txt"}, stopsite::outputissource},
      {"preview >> table",
       "cvt.lst",
       O_WRONLY | O_APPEND,
       {"-p", "doc.txt"},
       stopsite::outputistable},
  };
  for (const row& r : rows) {
    const workdir dir({{"doc.txt", doc}, {"cvt.lst", table}});
    const result res = run(dir, r.args, [&] { openon(dir.path, r.stdoutfile, 1, r.flags); });
    EXPECT_EQ(res.status, accessdenied) << r.label;
    EXPECT_NE(res.err.find(stopout(accessdenied, r.where)), std::string::npos)
        << r.label << ": " << res.err;
    EXPECT_EQ(readfile(dir / "doc.txt"), doc) << r.label;
    EXPECT_EQ(readfile(dir / "cvt.lst"), table) << r.label;
  }
}

// Where a stop line goes is settled before anything can stop: a missing or
// bad table, or a missing source, while standard output is the source or
// the named output, leaves every file as it was, and the stop line goes to
// standard error.
TEST(SurroundingsTest, StopLineNeverLandsInAFileOfTheRun) {
  const std::string old = "an old list\r\n";
  struct row {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;
    const char* stdoutfile;
    int flags;
    std::vector<std::string> args;
    int status;
  } rows[] = {
      {"no table, >> source",
       {{"doc.txt", doc}},
       "doc.txt",
       O_WRONLY | O_APPEND,
       {"doc.txt"},
       filenotfound},
      {"no named table, 1<> source",
       {{"doc.txt", doc}},
       "doc.txt",
       O_RDWR,
       {"-t", "nosuch", "doc.txt"},
       filenotfound},
      {"bad code, >> source",
       {{"doc.txt", doc}, {"cvt.lst", "->\r\n14x\r\n"}},
       "doc.txt",
       O_WRONLY | O_APPEND,
       {"doc.txt"},
       badnumber},
      {"no source, the output /dev/stdout >> an old list",
       {{"cvt.lst", table}, {"keep.hp", old}},
       "keep.hp",
       O_WRONLY | O_APPEND,
       {"nosuch", "/dev/stdout"},
       filenotfound},
  };
  for (const row& r : rows) {
    const workdir dir;
    for (const auto& [name, bytes] : r.files) writebytes(dir / name, bytes);
    const result res = run(dir, r.args, [&] { openon(dir.path, r.stdoutfile, 1, r.flags); });
    EXPECT_EQ(res.status, r.status) << r.label;
    const std::string code = std::to_string(1000 + r.status).substr(1);
    EXPECT_NE(res.err.find("\nRuntime error " + code + " at "), std::string::npos)
        << r.label << ": " << res.err;
    for (const auto& [name, bytes] : r.files) EXPECT_EQ(readfile(dir / name), bytes) << r.label;
  }
}

// Nothing is written to a standard error that is the source or the table:
// neither warnings, nor a reason, nor a stop line.
TEST(SurroundingsTest, StandardErrorThatIsReadGetsNothing) {
  const std::string warned = "[A] x\r\nline\r\n";
  struct row {
    const char* label;
    const char* stderrfile;
    bool stdouttoo;
    std::vector<std::string> args;
    int status;
  } rows[] = {
      {"warnings 2>> source", "doc.txt", false, {"doc.txt", "o.hp"}, completed},
      {"warnings 2>> table", "cvt.lst", false, {"doc.txt", "o.hp"}, completed},
      {"refusal >> source 2>&1", "doc.txt", true, {"doc.txt"}, accessdenied},
  };
  for (const row& r : rows) {
    const workdir dir({{"doc.txt", warned}, {"cvt.lst", table}});
    const result res = run(dir, r.args, [&] {
      openon(dir.path, r.stderrfile, 2, O_WRONLY | O_APPEND);
      if (r.stdouttoo) dup2(2, 1);
    });
    EXPECT_EQ(res.status, r.status) << r.label;
    EXPECT_EQ(readfile(dir / "doc.txt"), warned) << r.label;
    EXPECT_EQ(readfile(dir / "cvt.lst"), table) << r.label;
  }
}

// A standard error that is a closed pipe changes nothing: the warnings are
// lost, the list and the status are as without them, and a stop line still
// reaches standard output.
TEST(SurroundingsTest, ClosedPipeAsStandardErrorChangesNothing) {
  const std::string warned = "[A] x\r\nline\r\n[B]\r\n";
  const workdir dir({{"doc.txt", warned}, {"cvt.lst", table}});
  const result expected = run(dir, {"doc.txt", "o.hp"});
  ASSERT_EQ(expected.status, 0);
  ASSERT_FALSE(expected.err.empty());
  const std::string list = readfile(dir / "o.hp");
  const auto closedpipe = [] {
    int p[2];
    if (pipe(p) != 0) _exit(126);
    close(p[0]);
    dup2(p[1], 2);
  };
  EXPECT_EQ(run(dir, {"doc.txt", "o.hp"}, closedpipe).status, 0);
  EXPECT_EQ(readfile(dir / "o.hp"), list);
  const result stopped = run(dir, {"nosuch", "o.hp"}, closedpipe);
  EXPECT_EQ(stopped.status, filenotfound);
  EXPECT_EQ(stopped.out, stopout(filenotfound, stopsite::openinput));
}

// --help and --version that cannot be written fail, with a reason.
TEST(SurroundingsTest, UnwrittenHelpFails) {
  const workdir dir;
  for (const char* option : {"--help", "-V"}) {
    const result res = run(dir, {option}, [] { openon("/dev", "full", 1, O_WRONLY); });
    EXPECT_EQ(res.status, usageerror) << option;
    EXPECT_EQ(res.err, "calclist: write error: No space left on device\n") << option;
  }
}

// The pages of a preview go through the same checked, retried writes as a
// list: a full device stops with 101.
TEST(SurroundingsTest, PreviewOnAFullDeviceStops) {
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", table}});
  const result res = run(dir, {"-p", "doc.txt"}, [] { openon("/dev", "full", 1, O_WRONLY); });
  EXPECT_EQ(res.status, diskfull);
  // The stop line went to the full device too.
  EXPECT_EQ(res.err, "calclist: standard output: No space left on device\n");
}

// A reason is one line, its name shown as warnings show names, and a name
// too long for the line is cut rather than the cause.
TEST(SurroundingsTest, ReasonIsOneLineWithItsCause) {
  const workdir dir({{"cvt.lst", table}});
  EXPECT_EQ(run(dir, {"no\nsuch", "o.hp"}).err,
            "calclist: no\\x0Asuch: No such file or directory\n");
  const result res = run(dir, {std::string(100000, 'n'), "o.hp"});
  EXPECT_EQ(res.status, pathnotfound);
  EXPECT_TRUE(res.err.ends_with("...: File name too long\n")) << res.err.substr(0, 40);
  EXPECT_EQ(std::count(res.err.begin(), res.err.end(), '\n'), 1);
  EXPECT_LE(res.err.size(), 512u);
}

// A bad table while standard output appends to it: the stop line goes to
// standard error.
TEST(SurroundingsTest, BadTableAppendedToByStandardOutputStaysWhole) {
  const std::string bad = "->\r\n14x\r\n";
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", bad}});
  const result res =
      run(dir, {"doc.txt", "doc.hp"}, [&] { openon(dir.path, "cvt.lst", 1, O_WRONLY | O_APPEND); });
  EXPECT_EQ(res.status, badnumber);
  EXPECT_EQ(res.err, "calclist: cvt.lst:2: \"14x\" is not a number\n" +
                         stopout(badnumber, stopsite::readnumber));
  EXPECT_EQ(readfile(dir / "cvt.lst"), bad);
}

// The table under any name or link is refused as the output.
TEST(SurroundingsTest, OutputThatIsTheTableIsRefused) {
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", table}});
  ASSERT_EQ(link((dir / "cvt.lst").c_str(), (dir / "hard.lst").c_str()), 0);
  ASSERT_EQ(symlink("cvt.lst", (dir / "soft.lst").c_str()), 0);
  for (const char* output : {"cvt.lst", "./cvt.lst", "hard.lst", "soft.lst"}) {
    const result res = run(dir, {"doc.txt", output});
    EXPECT_EQ(res.status, accessdenied) << output;
    EXPECT_EQ(res.out, stopout(accessdenied, stopsite::outputistable)) << output;
    EXPECT_EQ(readfile(dir / "cvt.lst"), table) << output;
  }
  const result named = run(dir, {"--table", "hard.lst", "doc.txt", "soft.lst"});
  EXPECT_EQ(named.status, accessdenied);
  EXPECT_EQ(readfile(dir / "cvt.lst"), table);
}

// An output that exists but cannot be examined might be the source: the
// check fails closed, before the output is truncated.
TEST(SurroundingsTest, OutputThatCannotBeExaminedIsNotTruncated) {
#ifndef CALCLIST_FAULTSHIM
  GTEST_SKIP() << "the fault shim is not built with the sanitizers";
#else
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", table}});
  ASSERT_EQ(link((dir / "doc.txt").c_str(), (dir / "doc.hp").c_str()), 0);
  const result res = run(dir, {"doc.txt", "doc.hp"}, [] {
    // The first three look at the table, the source and the output to see
    // where stop lines may go; the fourth examines the output before it is
    // created.
    injectfault("stat", "4", std::to_string(EIO));
  });
  EXPECT_EQ(res.status, generalfailure);
  EXPECT_EQ(res.out, stopout(generalfailure, stopsite::examineoutput));
  EXPECT_EQ(res.err, "calclist: doc.hp: Input/output error\n");
  EXPECT_EQ(readfile(dir / "doc.txt"), doc);
#endif
}

// A symbolic link whose output cannot be looked at as a link stays one: the
// list is written through it, in place, never over it.
TEST(SurroundingsTest, OutputThatCannotBeLookedAtStaysALink) {
#ifndef CALCLIST_FAULTSHIM
  GTEST_SKIP() << "the fault shim is not built with the sanitizers";
#else
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", table}, {"target.hp", "old"}});
  std::filesystem::create_symlink("target.hp", dir / "doc.hp");
  const result res =
      run(dir, {"doc.txt", "doc.hp"}, [] { injectfault("lstat", "every", std::to_string(EIO)); });
  EXPECT_EQ(res.status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "doc.hp"));
  EXPECT_NE(readfile(dir / "target.hp"), "old");
#endif
}

// A file mounted in its place cannot be renamed over (EBUSY): it is written
// in place with the whole list, and the temporary file goes.
TEST(SurroundingsTest, OutputThatCannotBeRenamedOverIsWrittenInPlace) {
#ifndef CALCLIST_FAULTSHIM
  GTEST_SKIP() << "the fault shim is not built with the sanitizers";
#else
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", table}});
  ASSERT_EQ(run(dir, {"doc.txt", "whole.hp"}).status, 0);
  spill(dir / "doc.hp", "old");
  const result res =
      run(dir, {"doc.txt", "doc.hp"}, [] { injectfault("rename", "1", std::to_string(EBUSY)); });
  EXPECT_EQ(res.status, 0);
  EXPECT_EQ(readfile(dir / "doc.hp"), readfile(dir / "whole.hp"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++files;
  // doc.txt, cvt.lst, whole.hp, doc.hp, .stdout, .stderr.
  EXPECT_EQ(files, 6u);
#endif
}

// When the standard streams cannot be examined at all, either might be the
// source or the table: neither gets the reason or the stop line.
TEST(SurroundingsTest, StreamsThatCannotBeExaminedGetNothing) {
#ifndef CALCLIST_FAULTSHIM
  GTEST_SKIP() << "the fault shim is not built with the sanitizers";
#else
  for (const char* file : {"doc.txt", "cvt.lst"}) {
    for (const int fd : {1, 2}) {
      const workdir dir({{"doc.txt", doc}, {"cvt.lst", table}});
      const result res = run(dir, {"doc.txt", "doc.hp"}, [&] {
        openon(dir.path, file, fd, O_WRONLY | O_APPEND);
        injectfault("fstat", "every", std::to_string(EIO));
      });
      EXPECT_EQ(res.status, generalfailure) << file << " " << fd;
      EXPECT_EQ(readfile(dir / "doc.txt"), doc) << file << " " << fd;
      EXPECT_EQ(readfile(dir / "cvt.lst"), table) << file << " " << fd;
    }
  }
#endif
}

// A block device read as the source is refused as the output under another
// node of the same device; /dev/null stays allowed.
TEST(SurroundingsTest, BlockDeviceIsNotOverwritten) {
  struct stat loop;
  if (geteuid() != 0 || stat("/dev/loop7", &loop) != 0 || !S_ISBLK(loop.st_mode))
    GTEST_SKIP() << "needs root and the block device /dev/loop7";
  const workdir dir({{"cvt.lst", table}});
  ASSERT_EQ(mknod((dir / "disk").c_str(), S_IFBLK | 0600, loop.st_rdev), 0);
  const result res = run(dir, {"/dev/loop7", "disk"});
  EXPECT_EQ(res.status, accessdenied);
  EXPECT_EQ(res.out, stopout(accessdenied, stopsite::outputissource));
  EXPECT_EQ(run(dir, {"/dev/loop7", "/dev/null"}).status, 0);
}

// Past the file size limit a write fails with EFBIG instead of the signal
// killing the process: a stop with 101.
// Closed standard streams are opened on /dev/null, so no file calclist opens
// takes their place: the source is not taken for standard output, and the
// list file never receives the stop line; but a list meant for a closed
// standard output is a failed write.
TEST(SurroundingsTest, ClosedStandardStreamsTakeNoFile) {
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", table}});
  // A list or preview for a closed standard output fails as a write would.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"doc.txt"}, std::vector<std::string>{"-p", "doc.txt"}}) {
    const result closed = run(dir, args, [] { close(1); });
    EXPECT_EQ(closed.status, diskfull) << args[0];
    EXPECT_EQ(closed.err, "calclist: write error: standard output is closed\n") << args[0];
    EXPECT_EQ(readfile(dir / "doc.txt"), doc);
  }
  EXPECT_EQ(run(dir, {"doc.txt", "named.hp"}, [] { close(1); }).status, 0);

  std::string toolong = "[A]\r\n";
  for (int k = 0; k <= maxcollection; ++k) toolong += "x\r\n";
  writebytes(dir / "m.doc", toolong);
  const result res = run(dir, {"m.doc", "o.hp"}, [] {
    close(0);
    close(1);
  });
  EXPECT_EQ(res.status, listfull);
  EXPECT_FALSE(std::filesystem::exists(dir / "o.hp"));
  EXPECT_EQ(readfile(dir / "m.doc"), toolong);
}

// Standard output left non-blocking by the parent: calclist waits for room
// and the list, or the preview, arrives whole.
TEST(SurroundingsTest, NonBlockingPipeGetsTheWholeList) {
  std::string big = "[A]\r\n";
  for (int k = 0; k < 4000; ++k) big += "a line of the document, long enough to fill a pipe\r\n";
  const workdir dir({{"doc.txt", big}, {"cvt.lst", table}});
  const std::vector<std::vector<std::string>> calls = {{"doc.txt"}, {"-p", "doc.txt"}};
  for (const std::vector<std::string>& args : calls) {
    const result expected = run(dir, args);
    ASSERT_EQ(expected.status, 0);
    ASSERT_GT(expected.out.size(), 65536u);

    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    const pid_t pid = start(calclist(dir, args, [&] {
      close(pipefd[0]);
      dup2(pipefd[1], 1);
      fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK);
    }));
    ASSERT_GE(pid, 0);
    close(pipefd[1]);
    // Let the pipe fill before reading.
    poll(nullptr, 0, 100);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) got.append(buf, n);
    close(pipefd[0]);
    EXPECT_EQ(finish(pid), 0);
    EXPECT_EQ(got, expected.out);
  }
}

// A short write of the stop line is followed by the rest of it.
TEST(SurroundingsTest, ShortWriteStillGivesTheWholeStopLine) {
#ifndef CALCLIST_FAULTSHIM
  GTEST_SKIP() << "the fault shim is not built with the sanitizers";
#else
  const workdir dir({{"cvt.lst", table}});
  // The reason line is the first write, the stop line the second.
  const result res =
      run(dir, {"missing.txt", "doc.hp"}, [] { injectfault("write", "2", "short"); });
  EXPECT_EQ(res.status, filenotfound);
  EXPECT_EQ(res.out, stopout(filenotfound, stopsite::openinput));
#endif
}

}  // namespace
