/*
 * Exercises buffered text input and output against in-memory channels, then against a real device
 * and disk files. Tests choose tiny buffers, short reads or limited room so that refills and
 * flushes fall at chosen bytes. Reading starts with reset() and goes line by line or number by
 * number until eof(). Writing starts with rewrite(), gathers items into a statement that
 * endwrite() finishes, and leaves close() to send what is still buffered. Expected failures are
 * caught as codes by stopcode().
 */
#include "foundation/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/runerror.h"
#include "testing/memchannel.h"
#include "testing/stoptrap.h"
#include "testing/testfiles.h"

namespace {

// Reads every line of `bytes` with read-line(max) until the end of the text.
std::vector<std::string> readlines(const std::string& bytes, std::size_t max, std::size_t buffer) {
  memchannel source(bytes);
  textfile f(buffer);
  f.reset(source);
  std::vector<std::string> lines;
  // The size of this span is the read's limit: a longer line is cut to it and its remainder
  // dropped, so "abcdefgh\r\ni" with max 4 gives "abcd" and then "i".
  std::vector<unsigned char> line(max);
  while (!f.eof()) {
    const std::size_t n = f.readline(line);
    // The vector is reused, so bytes past n may be left from an earlier, longer line.
    lines.emplace_back(line.begin(), line.begin() + static_cast<long>(n));
  }
  f.close();
  return lines;
}

// CR LF counts as one line end, a lone CR or LF as one each. LF followed by CR is therefore two
// ends, which is why "d\n\re" yields an empty line between d and e.
TEST(TextfileTest, ReadLine) {
  const std::string x300(300, 'x');
  struct row {
    const char* label;
    std::string input;
    std::size_t max;
    // Places the refills: with 3, "ab\r" fills the buffer and the LF arrives with the next fill,
    // yet must still be joined to that CR rather than end an empty line.
    std::size_t buffer;
    std::vector<std::string> lines;
  } rows[] = {
      {"cr lf", "ab\r\ncd\r\n", 255, 64, {"ab", "cd"}},
      {"bare cr", "ab\rcd\r", 255, 64, {"ab", "cd"}},
      {"bare lf", "ab\ncd\n\nef", 255, 64, {"ab", "cd", "", "ef"}},
      {"mixed ends", "a\r\nb\nc\rd\n\re", 255, 64, {"a", "b", "c", "d", "", "e"}},
      {"lf after cr lf ends an empty line", "a\r\n\nb", 255, 64, {"a", "", "b"}},
      {"lf lines across refills", "abc\ndef\n", 255, 2, {"abc", "def"}},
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
  memchannel source(
      "a\r\n\x1A"
      "b");
  textfile f;
  f.reset(source);
  EXPECT_FALSE(f.eof());
  EXPECT_FALSE(f.eoln());
  unsigned char c[1];
  // An empty span still consumes the whole line "a" with its CR LF, which leaves the Ctrl-Z next.
  EXPECT_EQ(f.readline(std::span<unsigned char>(c, 0)), 0u);
  // The Ctrl-Z is never consumed: the text stays at its end.
  EXPECT_TRUE(f.eof());
  // The end of the text also counts as the end of a line.
  EXPECT_TRUE(f.eoln());
  // Skipping at the end must not step over the Ctrl-Z, or "b" would become readable.
  f.skipline();
  EXPECT_TRUE(f.eof());
  f.close();
}

// Hex digits fill a 32-bit pattern, so $FFFFFFFF is -1, and a minus then negates the value. Blanks
// and line ends before the number are skipped; meeting the end of the text there gives 0 instead
// of a stop.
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
    memchannel source(r.input);
    textfile f;
    f.reset(source);
    EXPECT_EQ(f.readinteger(), r.value) << r.label;
    unsigned char line[255];
    // Shows that the byte ending the number was left unread: after 5 from "+5 x", the rest still
    // begins with the space.
    const std::size_t n = f.readline(line);
    EXPECT_EQ(std::string(line, line + n), r.rest) << r.label;
    f.close();
  }
}

// The whole token has to be a number, so "12ab" does not pass as 12. The range cases lie one past
// each limit, and $100000000 needs 33 bits.
TEST(TextfileTest, ReadIntegerRejectsWith106) {
  for (const char* input : {"12ab", "2147483648", "-2147483649", "-", "+", "$", "-$", "$100000000",
                            "$1G", "1$", "0x10", "--1"}) {
    memchannel source(input);
    textfile f;
    f.reset(source);
    EXPECT_EQ(stopcode([&] { f.readinteger(); }), badnumber) << input;
  }
}

TEST(TextfileTest, WriteItems) {
  memchannel sink;
  textfile f;
  f.rewrite(sink);
  f.writetext(" 5");
  f.writebyte('"');
  f.writetext("\x80\xFF");
  f.writelineend();
  f.endwrite();
  f.close();
  EXPECT_EQ(sink.output, " 5\"\x80\xFF\r\n");
}

TEST(TextfileTest, DiskOutputWaitsForFullBuffer) {
  memchannel sink;
  textfile f(8);
  f.rewrite(sink);
  f.writetext("abcde");
  f.endwrite();
  EXPECT_EQ(sink.output, "");
  // Ten bytes have now been written to a buffer of 8: the first eight go out and "ij" waits for
  // close().
  f.writetext("fghij");
  f.endwrite();
  EXPECT_EQ(sink.output, "abcdefgh");
  f.close();
  EXPECT_EQ(sink.output, "abcdefghij");
}

TEST(TextfileTest, DeviceGetsEveryStatement) {
  memchannel sink;
  sink.device = true;
  textfile f(8);
  f.rewrite(sink);
  f.writetext("abc");
  EXPECT_EQ(sink.output, "");
  // For a device the end of a statement sends the 3 bytes although the buffer of 8 is not full.
  f.endwrite();
  EXPECT_EQ(sink.output, "abc");
  f.close();
}

// A sink that takes fewer bytes than a flush hands it is a full disk; the
// failed item stops at the end of its statement, and what the sink took stays.
TEST(TextfileTest, ShortWriteStopsWith101AtStatementEnd) {
  memchannel sink;
  sink.room = 5;
  textfile f(4);
  f.rewrite(sink);
  f.writetext("abcdefgh");
  // Comes after the sink's room ran out, so it must return normally and add nothing; only
  // endwrite() below may stop.
  f.writetext("ij");
  EXPECT_EQ(stopcode([&] { f.endwrite(); }), diskfull);
  EXPECT_EQ(sink.output, "abcde");
}

// Room asked for in place beyond what the buffer has left sends the buffer
// on first, and beyond the whole buffer makes it larger; only the bytes
// said to be written count.
TEST(TextfileTest, ItemsWrittenInPlace) {
  memchannel sink;
  textfile f(4);
  f.rewrite(sink);
  f.writetext("ab");
  // Two of the 4 bytes are in use, so this call sends "ab" and then grows the buffer to hold 6.
  std::memcpy(f.writeroom(6), "cdefgh", 6);
  EXPECT_EQ(sink.output, "ab");
  f.wrote(6);
  std::memcpy(f.writeroom(3), "ixx", 3);
  // Three bytes were copied but one is counted, so "xx" never reaches the sink.
  f.wrote(1);
  f.endwrite();
  f.close();
  EXPECT_EQ(sink.output, "abcdefghi");
}

// An item written in place after a failed flush writes nothing; the
// statement stops at its end.
TEST(TextfileTest, ItemInPlaceAfterShortWriteStopsWith101) {
  memchannel sink;
  sink.room = 1;
  textfile f(4);
  f.rewrite(sink);
  f.writetext("abc");
  // Making room flushes "abc", of which the sink takes only "a". The pointer returned must still
  // have 4 writable bytes, because the copy is unconditional.
  std::memcpy(f.writeroom(4), "defg", 4);
  f.wrote(4);
  EXPECT_EQ(stopcode([&] { f.endwrite(); }), diskfull);
  EXPECT_EQ(sink.output, "a");
}

TEST(TextfileTest, ShortReadsGiveTheSameLines) {
  memchannel source("ab\r\ncd\r\nef");
  // Each read now delivers a single byte, so a short read must not be taken for the end of the
  // text.
  source.chunk = 1;
  textfile f(4);
  f.reset(source);
  unsigned char line[255];
  std::vector<std::string> lines;
  while (!f.eof()) {
    const std::size_t n = f.readline(line);
    lines.emplace_back(line, line + n);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "ef"}));
}

// A look ahead gathers short reads past a small buffer and leaves every
// byte to be read.
TEST(TextfileTest, AheadReadsNothing) {
  memchannel source("ab\ncdefgh");
  source.chunk = 1;
  textfile f(4);
  f.reset(source);
  EXPECT_EQ(f.lookahead(6), "ab\ncde");
  // Asking for more than the source holds gives the 9 bytes there are.
  EXPECT_EQ(f.lookahead(20), "ab\ncdefgh");
  unsigned char line[255];
  EXPECT_EQ(f.readline(line), 2u);
  EXPECT_EQ(std::string(line, line + 2), "ab");
}

TEST(TextfileTest, DeviceFullStopsWith101AtStatementEnd) {
  textfile f;
  // On Linux this device opens normally and refuses writes for lack of space, so the failure first
  // appears when the statement's bytes are sent.
  f.assign("/dev/full");
  f.rewrite();
  f.writetext("abc");
  EXPECT_EQ(stopcode([&] { f.endwrite(); }), diskfull);
}

TEST(TextfileTest, OpenFailures) {
  const workdir scratch;
  const std::string& dir = scratch.path;
  const tempfile file("file", "x");
  struct row {
    const char* label;
    std::string name;
    bool forwriting;
    int code;
  } rows[] = {
      {"missing file", temppath("missing"), false, filenotfound},
      {"missing directory", temppath("nodir") + "/x", false, pathnotfound},
      {"directory as source", dir, false, accessdenied},
      {"file used as directory", file.path + "/x", false, pathnotfound},
      {"name too long", temppath(std::string(5000, 'n')), false, pathnotfound},
      {"create in missing directory", temppath("nodir") + "/x", true, pathnotfound},
      {"create over a directory", dir, true, accessdenied},
  };
  // A POSIX open for reading succeeds on a directory, so the "directory as source" row needs
  // reset() to look at what it opened.
  for (const row& r : rows) {
    textfile f;
    f.assign(r.name);
    EXPECT_EQ(stopcode([&] { r.forwriting ? f.rewrite() : f.reset(); }), r.code) << r.label;
  }
}

TEST(TextfileTest, RealFileRoundTrip) {
  const tempfile out("out", "");
  const std::string& path = out.path;
  textfile outf;
  outf.assign(path);
  outf.rewrite();
  outf.writetext("ab");
  outf.writelineend();
  outf.endwrite();
  // Must come before the file is read back, since short disk output may still be in the buffer.
  outf.close();
  textfile inf;
  inf.assign(path);
  inf.reset();
  // reset() examined the file it opened.
  EXPECT_EQ(inf.id().type, static_cast<mode_t>(S_IFREG));
  unsigned char line[255];
  EXPECT_EQ(inf.readline(line), 2u);
  EXPECT_TRUE(inf.eof());
  inf.close();
  // Reads the bytes apart from textfile, so the CR LF on disk is checked itself.
  EXPECT_EQ(readfile(path), "ab\r\n");
}

}  // namespace
