/*
 * Feeds the encoding check small documents, line by line and piece by piece, and compares what it
 * notes in the document with the expected findings. One test is a table of single cases; the other
 * makes random lines, cuts them at random places and holds the result against a plain reading of
 * the uncut lines. Both go through one helper, which takes a fresh document for each run, adds the
 * pieces of a line in order and then ends the line.
 */
#include "source/encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/utf8.h"

namespace {

struct found {
  long line;
  unsigned char byte;
  bool windows1252;
  bool operator==(const found&) const = default;
};

// Checks `lines`, each handed over in the pieces given.
found check(const std::vector<std::vector<std::string>>& lines) {
  tdocument doc;
  encodingcheck encoding(doc);
  long number = 0;
  for (const auto& pieces : lines) {
    ++number;
    for (const std::string& piece : pieces) encoding.add(piece, number);
    encoding.endline(number);
  }
  return {doc.foreignline, doc.foreignbyte, doc.windows1252};
}

TEST(EncodingTest, FindsTheFirstByteThatIsNotUtf8) {
  // Longer than 32 bytes, so that where SSE2 is used a whole block is passed before the byte in
  // question comes.
  const std::string ascii(40, 'a');
  struct row {
    const char* label;
    std::vector<std::vector<std::string>> lines;
    found want;
  } rows[] = {
      {"ASCII", {{ascii}, {"b"}}, {0, 0, true}},
      {"UTF-8 among ASCII", {{ascii + "\xC3\xA9" + ascii + "\xE2\x86\x92"}}, {0, 0, true}},
      {"Latin-1 byte", {{"ok"}, {ascii + "caf\xE9" + ascii}}, {2, 0xE9, true}},
      {"lone continuation", {{"\x80"}}, {1, 0x80, true}},
      {"lead without continuation",
       {{"\xE2\x86"
         "a"}},
       {1, 0xE2, true}},
      {"character cut between pieces", {{"a\xE2", "\x86", "\x92z"}}, {0, 0, true}},
      {"piece after a cut is not a continuation", {{"a\xE2", "b"}}, {1, 0xE2, true}},
      {"line ends inside a character", {{"\xC3"}, {"\xA9"}}, {1, 0xC3, true}},
      {"byte Windows-1252 lacks, in a character", {{"\xC3\x81"}}, {0, 0, false}},
      {"byte Windows-1252 lacks, alone", {{"\xE9 \x9D"}}, {1, 0xE9, false}},
      {"after the first foreign byte", {{"\xE9"}, {"\x8F"}}, {1, 0xE9, false}},
      {"after the first foreign byte, among ASCII",
       {{"\xE9"}, {ascii + "\xE9", ascii + "\x90" + ascii}},
       {1, 0xE9, false}},
      {"lead byte never used", {{"\xC0\x80"}}, {1, 0xC0, true}},
  };
  for (const row& r : rows) EXPECT_EQ(check(r.lines), r.want) << r.label;
}

// The rule read plainly over whole lines: the first byte where no UTF-8
// character starts (foundation/utf8.h), and whether any byte Windows-1252
// lacks occurs.
found reference(const std::vector<std::string>& lines) {
  found f{0, 0, true};
  long number = 0;
  for (const std::string& line : lines) {
    ++number;
    for (std::size_t k = 0; k < line.size();) {
      const std::size_t n = utf8sequence(line, k);
      // Only the first such byte is kept. The flag is carried over because earlier lines may have
      // cleared it already.
      if (n == 0 && f.line == 0) f = {number, static_cast<unsigned char>(line[k]), f.windows1252};
      k += n == 0 ? 1 : n;
    }
    // Bytes inside whole characters count too: C3 81 is UTF-8, yet its 81 clears the flag.
    for (const char c : line) {
      const auto b = static_cast<unsigned char>(c);
      if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) f.windows1252 = false;
    }
  }
  return f;
}

// Random lines of ASCII, whole and broken characters, in random pieces.
TEST(EncodingTest, AgreesWithThePlainRule) {
  std::mt19937 random(9);
  // The first six must stay whole characters without a byte Windows-1252 lacks, because clean
  // lines draw from these alone.
  const std::vector<std::string> parts = {"a",        "b c",          std::string(20, 'x'),
                                          "\xC3\xA9", "\xE2\x86\x92", "\xF0\x9F\x98\x80",
                                          "\xC3",     "\xE2\x86",     "\x80",
                                          "\xBF",     "\xC0\x80",     "\xF5",
                                          "\xFF",     "\xC2\x81",     "\xC2\x9D",
                                          "\xE9",     "\xC1\xBF"};
  for (int trial = 0; trial < 2000; ++trial) {
    std::vector<std::string> lines(1 + random() % 3);
    for (std::string& line : lines) {
      // Mostly well-formed, so that the 16-byte blocks are tried.
      const bool clean = random() % 4 != 0;
      for (unsigned n = random() % 30; n > 0; --n) {
        const std::string& part = parts[random() % (clean ? 6 : parts.size())];
        line += part;
      }
    }
    std::vector<std::vector<std::string>> pieces;
    for (const std::string& line : lines) {
      std::vector<std::string> cut;
      for (std::size_t at = 0; at < line.size();) {
        // A cut may fall inside a character, and an empty line gets no piece at all, only its end.
        const std::size_t take = 1 + random() % 40;
        cut.push_back(line.substr(at, take));
        at += take;
      }
      pieces.push_back(cut);
    }
    ASSERT_EQ(check(pieces), reference(lines)) << trial;
  }
}

}  // namespace
