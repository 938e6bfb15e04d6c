// Runs the built calclist binary for what the case folders cannot show: the
// banner on a real terminal, a keyboard break, and the list limits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/banner.h"
#include "foundation/listformat.h"
#include "foundation/runerror.h"
#include "foundation/shown.h"
#include "foundation/tlist.h"
#include "foundation/utf8.h"
#include "testing/benchdocs.h"
#include "testing/listdecoder.h"
#include "testing/runcalclist.h"
#include "testing/testfiles.h"
#include "testing/utf8encode.h"

namespace {

constexpr int maxbody = maxcollection;

// The bytes of a list of one section "A" with `lines` body lines of `width`
// bytes each: the header and opener, the index string, the index filler,
// the section header string, the body strings and the closer. A string is
// its text in quotes and CR LF.
std::size_t onesectionlist(std::size_t lines, std::size_t width) {
  const auto string = [](std::size_t text) { return text + 4; };
  return transferheader.size() + 1 + listopen.size() + string(pagelabel(2).size() + 2) +
         (pagesize - 1) * string(0) + string(pagelabel(2).size() + 4) + lines * string(width) +
         listclose.size() + 2;
}

TEST(CalclistTest, BannerGoesToTheTerminal) {
  const workdir dir;
  termios raw{};
  cfmakeraw(&raw);
  int master;
  const pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    command c = calclist(dir, {});
    c.in = "/dev/tty";
    execute(c);
  }
  std::string screen;
  char buf[256];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) screen.append(buf, n);
  EXPECT_EQ(finish(pid), 0);
  close(master);
  EXPECT_EQ(screen, bannertext);
  EXPECT_EQ(readfile(dir / ".stdout"), "");
  EXPECT_EQ(readfile(dir / ".stderr"), "");
}

// The names in `dir` that a run made beside its output: temporary files.
std::vector<std::string> temporaries(const workdir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    if (e.path().filename().string().rfind(".doc.hp.", 0) == 0) names.push_back(e.path());
  return names;
}

// A run whose source comes through a pipe, started with SIGINT ignored when
// `ignored` (as for a background job), and left waiting for the rest of its
// source once it has read what came: its pid and the pipe's end. It creates
// no file before its source ends.
struct waitingrun {
  pid_t pid;
  int feed;
};
waitingrun startwaiting(const workdir& dir, bool ignored) {
  int feed[2];
  if (pipe(feed) != 0) return {-1, -1};
  const pid_t pid = start(calclist(dir, {"", "doc.hp"}, [&] {
    close(feed[1]);
    dup2(feed[0], 0);
    if (ignored) signal(SIGINT, SIG_IGN);
  }));
  close(feed[0]);
  if (write(feed[1], "[A]\r\nx", 6) != 6) return {pid, feed[1]};
  for (int unread = 1; ioctl(feed[1], FIONREAD, &unread) == 0 && unread > 0;)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return {pid, feed[1]};
}

TEST(CalclistTest, KeyboardBreakEndsWith255) {
  const workdir dir({{"cvt.lst", ""}});
  const waitingrun r = startwaiting(dir, false);
  ASSERT_GE(r.pid, 0);
  kill(r.pid, SIGINT);
  EXPECT_EQ(finish(r.pid), 255);
  close(r.feed);
  EXPECT_EQ(readfile(dir / ".stdout"), "");
  // No output, and nothing left of the one begun.
  EXPECT_FALSE(std::filesystem::exists(dir / "doc.hp"));
  EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
}

// A keyboard break the parent ignores, as for a background job, stays
// ignored: the run goes on to its end.
TEST(CalclistTest, IgnoredBreakStaysIgnored) {
  const workdir dir({{"cvt.lst", ""}});
  const waitingrun r = startwaiting(dir, true);
  ASSERT_GE(r.pid, 0);
  kill(r.pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Still running.
  ASSERT_EQ(waitpid(r.pid, nullptr, WNOHANG), 0);
  ASSERT_EQ(write(r.feed, "\r\n", 2), 2);
  close(r.feed);
  EXPECT_EQ(finish(r.pid), 0);
  EXPECT_NE(readfile(dir / "doc.hp").find("\"x\""), std::string::npos);
}

// Documents at the list limit convert; one element more stops with 214 and
// makes no output.
TEST(CalclistTest, DocumentLimits) {
  const std::size_t fullsection = onesectionlist(maxbody, 1);
  struct row {
    const char* label;
    std::string doc;
    bool fits;
    std::size_t listsize;  // 0: not checked
  } rows[] = {
      {"16380 body lines", "[A]\r\n" + repeat("x\r\n", maxbody), true, fullsection},
      {"16381 body lines", "[A]\r\n" + repeat("x\r\n", maxbody + 1), false, 0},
      // The last header of a source makes no section of its own.
      {"16380 sections", repeat("[s]\r\n", maxbody + 1), true, 0},
      {"16381 sections", repeat("[s]\r\n", maxbody + 2), false, 0},
      // Lines before a header are dropped, however many; without one they
      // are the body.
      {"16381 lines before a header", repeat("x\r\n", maxbody + 1) + "[A]\r\ny\r\n", true, 0},
      {"16381 lines without a header", repeat("x\r\n", maxbody + 1), false, 0},
  };
  for (const row& r : rows) {
    const workdir dir({{"doc.txt", r.doc}, {"cvt.lst", ""}});
    const result res = run(dir, {"doc.txt", "doc.hp"});
    const std::string list = readfile(dir / "doc.hp");
    if (r.fits) {
      EXPECT_EQ(res.status, 0) << r.label;
      EXPECT_EQ(res.out, "") << r.label;
      if (r.listsize != 0) {
        EXPECT_EQ(list.size(), r.listsize) << r.label;
      }
    } else {
      EXPECT_EQ(res.status, listfull) << r.label;
      EXPECT_EQ(res.out, stopout(listfull, stopsite::appendfull)) << r.label;
      EXPECT_FALSE(std::filesystem::exists(dir / "doc.hp")) << r.label;
    }
    EXPECT_EQ(readfile(dir / "doc.txt"), r.doc) << r.label;
  }
}

TEST(CalclistTest, TableLimit) {
  for (int entries : {maxbody, maxbody + 1}) {
    const std::string table = repeat("ab\r\n1\r\n", entries);
    const workdir dir({{"doc.txt", "[A]\r\n"}, {"cvt.lst", table}});
    const result r = run(dir, {"doc.txt", "doc.hp"});
    EXPECT_EQ(r.status, entries == maxbody ? 0 : listfull) << entries;
    EXPECT_EQ(r.out, entries == maxbody ? "" : stopout(listfull, stopsite::appendfull));
    // The table is loaded before the output is created.
    EXPECT_EQ(access((dir / "doc.hp").c_str(), F_OK) == 0, entries == maxbody);
    EXPECT_EQ(readfile(dir / "cvt.lst"), table);
  }
}

// Under ever smaller address-space limits a large run either completes, or
// stops with 203 leaving no output or an empty one, or (below what the
// dynamic loader needs) never starts; it never crashes.
TEST(CalclistTest, ExhaustedMemoryStopsWith203) {
#ifdef CALCLIST_SANITIZED
  GTEST_SKIP() << "the sanitizers need more address space than any limit here";
#endif
  const std::string doc = "[A]\r\n" + repeat(std::string(250, 'y') + "\r\n", 16000);
  const std::string table = readfile(CALCLIST_SOURCE_DIR "/cvt.lst");
  int stops = 0;
  for (rlim_t mb = 32; mb >= 2; --mb) {
    const workdir dir({{"doc.txt", doc}, {"cvt.lst", table}});
    const result r = run(dir, {"doc.txt", "doc.hp"}, [mb] {
      const rlimit limit{mb << 20, mb << 20};
      setrlimit(RLIMIT_AS, &limit);
    });
    const std::string list = readfile(dir / "doc.hp");
    if (r.status == outofmemory) {
      ++stops;
      EXPECT_EQ(r.out, stopout(outofmemory, stopsite::nomemory));
      EXPECT_EQ(r.err, "calclist: out of memory\n");
      EXPECT_EQ(list, "") << mb;
    } else if (r.status == 0) {
      EXPECT_EQ(list.size(), onesectionlist(16000, 250)) << mb;
    } else {
      EXPECT_EQ(r.status, 127) << mb << " MB";  // the loader could not map the program
    }
    EXPECT_EQ(readfile(dir / "doc.txt"), doc);
    EXPECT_EQ(readfile(dir / "cvt.lst"), table);
  }
  EXPECT_GT(stops, 0);
}

// A line however long is wrapped holding little of it, whatever its bytes
// and whatever the table makes of them: each run ends as it must within an
// address-space limit a small part of the input's size.
TEST(CalclistTest, LongLinesNeedLittleMemory) {
#ifdef CALCLIST_SANITIZED
  GTEST_SKIP() << "the sanitizers need more address space than any limit here";
#endif
  std::string longtexts;
  for (char c = '!'; c <= '~'; ++c)
    if (c != '"') longtexts += std::string(1, c) + "\r\n\"" + std::string(253, 'R') + "\"\r\n";
  const std::string shipped = readfile(CALCLIST_SOURCE_DIR "/cvt.lst");
  const std::size_t big = 40 << 20;
  const std::string widetable = repeat("|h", 64) + "|\n" + repeat("|-", 64) + "|\n";
  const struct row {
    const char* label;
    std::string doc;
    std::string table;
    const char* width;
    int status;
    const char* name = "doc.txt";
    rlim_t mb = 64;
  } rows[] = {
      {"a word before the first header", std::string(big, 'a'), "", "8", listfull},
      {"blanks", "[A]\r\n" + std::string(big, ' '), "", "17", completed},
      {"letters with marks", "[A]\r\n" + repeat("\xC3\xA9", big / 2), shipped, "17", listfull},
      {"stray UTF-8 bytes", "[A]\r\n" + std::string(big, '\x80'), shipped, "17", listfull},
      {"long replacement texts", "[A]\r\n" + repeat("abcdefghij", 200000), longtexts, "17",
       listfull},
      {"a Markdown paragraph of 12 MB", "# A\n\n" + std::string(12 << 20, 'w'), "", "17", listfull,
       "doc.md"},
      // The parser itself takes about 100 bytes a byte of text.
      {"a wide table over 1 MB of short rows", widetable + repeat("|x|\n", 250000), "", "255",
       completed, "doc.md", 160},
  };
  for (const row& r : rows) {
    const workdir dir({{r.name, r.doc}, {"cvt.lst", r.table}});
    const result res = run(dir, {"-w", r.width, r.name, "doc.hp"}, [&r] {
      const rlimit limit{r.mb << 20, r.mb << 20};
      setrlimit(RLIMIT_AS, &limit);
    });
    EXPECT_EQ(res.status, r.status) << r.label << ": " << res.err;
  }
}

// A list file far longer than any calculator takes is refused from its
// first bytes past that, not read whole.
TEST(CalclistTest, HugeListFileIsRefusedEarly) {
#ifdef CALCLIST_SANITIZED
  GTEST_SKIP() << "the sanitizers need more address space than any limit here";
#endif
  const workdir dir({{"big.hp", "%%HP: T(3);\n{ " + repeat("\"a\"\r\n", 20 << 20) + "}\r\n"}});
  const result res = run(dir, {"--preview", "big.hp"}, [] {
    const rlimit limit{64 << 20, 64 << 20};
    setrlimit(RLIMIT_AS, &limit);
  });
  EXPECT_EQ(res.status, notalist);
  EXPECT_NE(res.err.find("longer than the"), std::string::npos) << res.err;
}

// The strings of a list, as written between their quotes.
std::vector<std::string> bodystrings(const std::string& list) {
  const std::optional<decodedlist> l = decodelist(list);
  return l ? l->written : std::vector<std::string>{};
}

// Every character of the calculator's codes 128 to 255, and the documented
// alternates and typography, written in UTF-8, becomes its single code.
TEST(CalclistTest, ShippedTableConvertsEveryCharacter) {
  const char32_t symbols[32] = {0x2221, 0,      0x2207, 0x221A, 0x222B, 0x03A3, 0x25B6, 0x03C0,
                                0x2202, 0x2264, 0x2265, 0x2260, 0x03B1, 0x2192, 0x2190, 0x2193,
                                0x2191, 0x03B3, 0x03B4, 0x03B5, 0x03B7, 0x03B8, 0x03BB, 0x03C1,
                                0x03C3, 0x03C4, 0x03C9, 0x0394, 0x03A0, 0x03A9, 0x25A0, 0x221E};
  std::vector<std::pair<std::string, int>> keys;
  for (int code = 128; code < 160; ++code)
    keys.push_back({code == 129 ? "x\xCC\x84" : utf8(symbols[code - 128]), code});
  for (int code = 160; code < 256; ++code)
    keys.push_back({utf8(static_cast<char32_t>(code)), code});
  for (auto [alternate, code] : std::vector<std::pair<char32_t, int>>{{0x2220, 128},
                                                                      {0x0101, 129},
                                                                      {0x2211, 133},
                                                                      {0x03BC, 181},
                                                                      {0x2206, 155},
                                                                      {0x220F, 156},
                                                                      {0x2126, 157}})
    keys.push_back({utf8(alternate), code});
  // Typography that word processors put into plain text.
  for (auto [mark, code] : std::vector<std::pair<char32_t, int>>{{0x2018, '\''},
                                                                 {0x2019, '\''},
                                                                 {0x201A, '\''},
                                                                 {0x2032, '\''},
                                                                 {0x201C, '"'},
                                                                 {0x201D, '"'},
                                                                 {0x201E, '"'},
                                                                 {0x2033, '"'},
                                                                 {0x2013, '-'},
                                                                 {0x2014, '-'},
                                                                 {0x2212, '-'},
                                                                 {0x2026, 31}})
    keys.push_back({utf8(mark), code});

  std::string doc = "[all]\r\n";
  for (const auto& [key, code] : keys) doc += key + "\r\n";
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", readfile(CALCLIST_SOURCE_DIR "/cvt.lst")}});
  ASSERT_EQ(run(dir, {"doc.txt", "doc.hp"}).status, 0);
  const std::vector<std::string> strings = bodystrings(readfile(dir / "doc.hp"));
  ASSERT_EQ(strings.size(), pagesize + 1 + keys.size());
  // A double quote is written as two apostrophes.
  for (std::size_t k = 0; k < keys.size(); ++k)
    EXPECT_EQ(strings[pagesize + 1 + k], keys[k].second == '"'
                                             ? std::string(mendedquote)
                                             : std::string(1, static_cast<char>(keys[k].second)))
        << keys[k].second;
}

// What documents hold beyond the calculator's characters becomes a code that
// looks the same, a readable text, or nothing where it shows nothing.
TEST(CalclistTest, ShippedTableCoversWhatDocumentsHold) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"≈", "~="},
      {"⇒", "=>"},
      {"⇔", "<=>"},
      {"∈", "in"},
      {"ℝ", "R"},
      {"•", "\xB7"},
      {"✓", "v"},
      {"⚠", "!"},
      {"β", "b"},
      {"Η", "H"},
      {"ς", "\x98"},
      {"щ", "shch"},
      {"Ж", "Zh"},
      {"ł", "l"},
      {"ș", "s"},
      {"ễ", "\xEA"},
      {"└", "+"},
      {"─", "-"},
      {"│", "|"},
      {"‐", "-"},
      {"―", "-"},
      {"⁴", "^4"},
      {"₂", "2"},
      {"⅓", "1/3"},
      {"ﬁ", "fi"},
      {"€", "EUR"},
      {"℃",
       "\xB0"
       "C"},
      {"e\u0301", "e"},
      {"a\uFE0Fb", "ab"},
      {"a\u200Bb", "ab"},
  };
  std::string doc = "[all]\n";
  for (const auto& [text, shown] : cases) doc += text + "\n";
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", readfile(CALCLIST_SOURCE_DIR "/cvt.lst")}});
  const result r = run(dir, {"doc.txt", "doc.hp"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> strings = bodystrings(readfile(dir / "doc.hp"));
  ASSERT_EQ(strings.size(), pagesize + 1 + cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k)
    EXPECT_EQ(strings[pagesize + 1 + k], cases[k].second) << cases[k].first;
}

// The README's example, with the shipped table.
TEST(CalclistTest, ReadmeExample) {
  const workdir dir({{"notes.txt",
                      "My notes (this line is ignored)\n[Units]\n1 in = 2.54 cm\n[Greek]\n"
                      "π ≈ 3.14159\nΣ → sum ☕\n"},
                     {"cvt.lst", readfile(CALCLIST_SOURCE_DIR "/cvt.lst")}});
  const result r = run(dir, {"notes.txt", "notes.hp"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "calclist: notes.txt:6: warning: \"☕\" (E2 98 95) is not in the table and is "
            "written as it is; add it to the table, or write it otherwise with --missing TEXT\n");
  const std::vector<std::string> strings = bodystrings(readfile(dir / "notes.hp"));
  ASSERT_EQ(strings.size(), 2 * pagesize + 3);
  EXPECT_EQ(strings[0], " 2 Units");
  EXPECT_EQ(strings[pagesize + 1], "1 in = 2.54 cm");
  EXPECT_EQ(strings[2 * pagesize + 1], "\x87 ~= 3.14159");
  EXPECT_EQ(strings[2 * pagesize + 2], "\x85 \x8D sum ☕");
}

// The shipped manual converts with the shipped table without a warning, every
// symbol in it becomes a calculator code, and every string reads whole on
// the stack.
TEST(CalclistTest, ManualConverts) {
  const workdir dir({{"Calclist.doc", readfile(CALCLIST_SOURCE_DIR "/Calclist.doc")},
                     {"cvt.lst", readfile(CALCLIST_SOURCE_DIR "/cvt.lst")}});
  const result r = run(dir, {"Calclist.doc", "Calclist.hp"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> strings = bodystrings(readfile(dir / "Calclist.hp"));
  ASSERT_GT(strings.size(), 100u);
  for (const std::string& s : strings) {
    EXPECT_LE(s.size(), stackwidth) << s;
    // A whole UTF-8 sequence is a character left unconverted.
    for (std::size_t k = 0; k < s.size(); ++k)
      EXPECT_LT(utf8sequence(s, k), 2u) << "unconverted UTF-8 in: " << s;
  }
}

// Wrapping takes time linear in the line, and a line that makes more pieces
// than a list holds stops at the first piece too many. The alarm ends a run
// that hangs (a 1 MB line once took seconds).
TEST(CalclistTest, LongLineWrapsInTime) {
  const std::string doc = "[A]\r\n" + std::string(2'000'000, 'x') + "\r\n";
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", ""}});
  const result r = run(dir, {"-w", "22", "doc.txt", "doc.hp"}, [] { alarm(20); });
  EXPECT_EQ(r.status, listfull);
  EXPECT_EQ(r.out, stopout(listfull, stopsite::appendfull));
  EXPECT_EQ(r.err, "calclist: doc.txt:2: more than 16,380 body lines\n");
}

}  // namespace

namespace {

// A table whose keys all share their later bytes with the text: every "a"
// of the text begins to match 16,379 keys "b" + 19 "a" at their second byte,
// and only the last key, "a", is the one. Each "a" becomes its code 200. The
// alarm ends a run that hangs (the lookups once took minutes here).
TEST(CalclistTest, AdversarialTableConvertsInTime) {
  std::string doc = "[A]\r\n";
  for (int l = 0; l < maxbody / 10; ++l) doc += std::string(255, 'a') + "\r\n";
  const workdir dir({{"doc.txt", doc}, {"cvt.lst", tabletext(adversarialtable(maxbody))}});
  const result r = run(dir, {"doc.txt", "doc.hp"}, [] { alarm(20); });
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> strings = bodystrings(readfile(dir / "doc.hp"));
  ASSERT_EQ(strings.size(), static_cast<std::size_t>(pagesize + 1 + maxbody / 10));
  for (std::size_t k = pagesize + 1; k < strings.size(); ++k)
    ASSERT_EQ(strings[k], std::string(255, '\xC8')) << k;
}

}  // namespace
