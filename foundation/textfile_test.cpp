#include "foundation/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/stoptrap.h"
#include "foundation/testfiles.h"

namespace {

// Reads every line of `bytes` with read-line(max) until the end of the text.
std::vector<std::string> readlines(const std::string& bytes, std::size_t max, std::size_t buffer) {
  textfile f(buffer);
  f.assign(writefile("in", bytes));
  f.reset();
  std::vector<std::string> lines;
  std::vector<unsigned char> line(max);
  while (!f.eof()) {
    const std::size_t n = f.readline(line);
    lines.emplace_back(line.begin(), line.begin() + static_cast<long>(n));
  }
  f.close();
  return lines;
}

TEST(TextfileTest, ReadLine) {
  const std::string x300(300, 'x');
  struct row {
    const char* label;
    std::string input;
    std::size_t max;
    std::size_t buffer;
    std::vector<std::string> lines;
  } rows[] = {
      {"cr lf", "ab\r\ncd\r\n", 255, 64, {"ab", "cd"}},
      {"bare cr", "ab\rcd\r", 255, 64, {"ab", "cd"}},
      {"lf alone is data", "ab\ncd\n", 255, 64, {"ab\ncd\n"}},
      {"lf after cr lf is data", "a\r\n\nb", 255, 64, {"a", "\nb"}},
      {"empty lines", "\r\n\r\nx", 255, 64, {"", "", "x"}},
      {"long line cut", x300 + "\r\nnext\r\n", 255, 64, {x300.substr(0, 255), "next"}},
      {"last line without end", "ab\r\ncd", 255, 64, {"ab", "cd"}},
      {"ctrl-z ends text",
       "ab\r\ncd\x1A"
       "ef\r\ngh\r\n",
       255,
       64,
       {"ab", "cd"}},
      {"ctrl-z at line start",
       "ab\r\n\x1A"
       "cd",
       255,
       64,
       {"ab"}},
      {"cr lf across refill", "ab\r\ncd", 255, 3, {"ab", "cd"}},
      {"line across refills", "abcdefgh\r\ni", 4, 3, {"abcd", "i"}},
      {"empty file", "", 255, 64, {}},
  };
  for (const row& r : rows) EXPECT_EQ(readlines(r.input, r.max, r.buffer), r.lines) << r.label;
}

TEST(TextfileTest, EndTests) {
  textfile f;
  f.assign(writefile("in",
                     "a\r\n\x1A"
                     "b"));
  f.reset();
  EXPECT_FALSE(f.eof());
  EXPECT_FALSE(f.eoln());
  unsigned char c[1];
  EXPECT_EQ(f.readline(std::span<unsigned char>(c, 0)), 0u);
  // The Ctrl-Z is never consumed: the text stays at its end.
  EXPECT_TRUE(f.eof());
  EXPECT_TRUE(f.eoln());
  f.skipline();
  EXPECT_TRUE(f.eof());
  f.close();
}

TEST(TextfileTest, ReadIntegerAccepts) {
  struct row {
    const char* label;
    std::string input;
    std::int32_t value;
    std::string rest;  // what read-line gives after the number
  } rows[] = {
      {"hex", "  $1F", 31, ""},
      {"lower hex", "$e0\r\nnext", 224, ""},
      {"negative", "-1\r\n", -1, ""},
      {"plus", "+5 x", 5, " x"},
      {"hex all ones", "$FFFFFFFF", -1, ""},
      {"negated hex", "-$1F", -31, ""},
      {"largest", "2147483647", 2147483647, ""},
      {"smallest", "-2147483648", -2147483647 - 1, ""},
      {"words after", "65 some words\r\nx", 65, " some words"},
      {"crosses blank lines", "  \r\n\t\r\n  7\r\n", 7, ""},
      {"end of text", "   ", 0, ""},
      {"ctrl-z before token",
       " \x1A"
       "5",
       0, ""},
      {"token ends at control byte",
       "12\x01"
       "ab",
       12,
       "\x01"
       "ab"},
  };
  for (const row& r : rows) {
    textfile f;
    f.assign(writefile("in", r.input));
    f.reset();
    EXPECT_EQ(f.readinteger(), r.value) << r.label;
    unsigned char line[255];
    const std::size_t n = f.readline(line);
    EXPECT_EQ(std::string(line, line + n), r.rest) << r.label;
    f.close();
  }
}

TEST(TextfileTest, ReadIntegerRejectsWith106) {
  for (const char* input : {"12ab", "2147483648", "-2147483649", "-", "+", "$", "-$", "$100000000",
                            "$1G", "1$", "0x10", "--1"}) {
    textfile f;
    f.assign(writefile("in", input));
    f.reset();
    EXPECT_EQ(stopcode([&] { f.readinteger(); }), 106) << input;
  }
}

TEST(TextfileTest, WriteItems) {
  const std::string path = temppath("out");
  textfile f;
  f.assign(path);
  f.rewrite();
  f.writeinteger(5, 2);
  f.writeinteger(12, 2);
  f.writeinteger(100, 2);
  f.writeinteger(-3, 2);
  f.writeinteger(7, 0);
  f.writebyte('"');
  f.writetext("\x80\xFF");
  f.writelineend();
  f.endwrite();
  f.close();
  EXPECT_EQ(readfile(path), " 512100-37\"\x80\xFF\r\n");
}

TEST(TextfileTest, DiskOutputWaitsForFullBuffer) {
  const std::string path = temppath("out");
  textfile f(8);
  f.assign(path);
  f.rewrite();
  f.writetext("abcde");
  f.endwrite();
  EXPECT_EQ(readfile(path), "");
  f.writetext("fghij");
  f.endwrite();
  EXPECT_EQ(readfile(path), "abcdefgh");
  f.close();
  EXPECT_EQ(readfile(path), "abcdefghij");
}

TEST(TextfileTest, DeviceFullStopsWith101AtStatementEnd) {
  textfile f;
  f.assign("/dev/full");
  f.rewrite();
  f.writetext("abc");
  EXPECT_EQ(stopcode([&] { f.endwrite(); }), 101);
}

TEST(TextfileTest, OpenFailures) {
  const std::string dir = temppath("dir");
  ::mkdir(dir.c_str(), 0755);
  const std::string file = writefile("file", "x");
  struct row {
    const char* label;
    std::string name;
    bool forwriting;
    int code;
  } rows[] = {
      {"missing file", temppath("missing"), false, 2},
      {"missing directory", temppath("nodir") + "/x", false, 3},
      {"directory as source", dir, false, 5},
      {"file used as directory", file + "/x", false, 3},
      {"name too long", temppath(std::string(5000, 'n')), false, 3},
      {"create in missing directory", temppath("nodir") + "/x", true, 3},
      {"create over a directory", dir, true, 5},
  };
  for (const row& r : rows) {
    textfile f;
    f.assign(r.name);
    EXPECT_EQ(stopcode([&] { r.forwriting ? f.rewrite() : f.reset(); }), r.code) << r.label;
  }
}

TEST(TextfileTest, IsSameFile) {
  const std::string source = writefile("source", "x");
  const std::string other = writefile("other", "x");
  const std::string link = temppath("link");
  const std::string hard = temppath("hard");
  ::unlink(link.c_str());
  ::unlink(hard.c_str());
  ASSERT_EQ(::symlink(source.c_str(), link.c_str()), 0);
  ASSERT_EQ(::link(source.c_str(), hard.c_str()), 0);
  textfile in;
  in.assign(source);
  in.reset();
  struct row {
    std::string name;
    bool same;
  } rows[] = {
      {source, true},      {link, true}, {hard, true}, {other, false}, {temppath("absent"), false},
      {"/dev/null", false}};
  for (const row& r : rows) {
    textfile out;
    out.assign(r.name);
    EXPECT_EQ(out.issamefile(in), r.same) << r.name;
  }
  in.close();
}

}  // namespace
