#include "table/cvtst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/tlist.h"
#include "foundation/utf8.h"
#include "foundation/warnings.h"
#include "testing/reference.h"
#include "testing/tables.h"

namespace {

std::string convert(const std::vector<entry>& entries, const std::string& text) {
  const tcvtlist PC = maketable(entries);
  tline line{};
  line.info.assign(text);
  std::vector<leftrun> left;
  cvtst(PC, line, left);
  return std::string(line.info.view());
}

TEST(CvtstTest, Converts) {
  const std::string key20 = "abcdefghijklmnopqrst";
  std::vector<entry> spread(700, {"a", 0});
  spread[0] = {"b", 1};
  spread[512] = {"bbbb", 2};
  struct row {
    const char* label;
    std::vector<entry> table;
    std::string text;
    std::string expected;
  } rows[] = {
      {"empty table", {}, "a->b", "a->b"},
      {"key replaced",
       {{"->", 200}},
       "a->b",
       "a\xC8"
       "b"},
      {"prefix of a key copied", {{"->", 200}}, "a-b", "a-b"},
      {"text ends inside a key", {{"abc", 1}}, "xab", "xab"},
      {"key at the end", {{"->", 200}}, "a->", "a\xC8"},
      {"key followed by a 0 byte", {{"a", 1}}, std::string("a\0b", 3), std::string("a\0b", 3)},
      {"20-byte key then more", {{key20, 7}}, key20 + "xyz", "\x07xyz"},
      {"longest candidate wins", {{"-", 1}, {"->", 2}, {"-->", 3}}, "-->->-", "\x03\x02\x01"},
      {"longer key listed first", {{"ab", 1}, {"a", 2}}, "ac ab", "ac \x01"},
      {"shorter key listed first",
       {{"a", 2}, {"ab", 1}},
       "ac ab",
       "\x02"
       "c \x01"},
      {"skipped candidate hides a key", {{"abc", 1}, {"bd", 2}}, "abd", "abd"},
      {"output not rescanned", {{"ab", 'a'}}, "abb", "ab"},
      {"high bytes pass or convert", {{"\xCF\x80", 135}}, "\xCF\x80\xCF\xFF", "\x87\xCF\xFF"},
      {"code 0", {{"x", 0}}, "axb", std::string("a\0b", 3)},
      {"empty text", {{"a", 1}}, "", ""},
      // Edges of the scan: 0 bytes of a text agree with a key's padding and
      // with keys that hold 0 bytes; a key that begins with "b" far down a
      // table of entries that do not is still found.
      {"0 bytes and padding",
       {{"x", 1}, {std::string("\0a", 2), 2}, {"\0", 3}},
       std::string(3, '\0'),
       std::string(3, '\0')},
      {"key far down the table", spread, "bbbbb", "\x02\x01"},
      {"text longer than its key",
       {{"\xE2\x89\x88", "~="}, {"x", "xyz"}},
       "x\xE2\x89\x88x",
       "xyz~=xyz"},
      {"empty text removes", {{"\xEF\xB8\x8F", ""}}, "a\xEF\xB8\x8F", "a"},
      {"text not rescanned", {{"a", "ab"}, {"b", "c"}}, "ab", "abc"},
  };
  for (const row& r : rows)
    EXPECT_EQ(hexbytes(convert(r.table, r.text)), hexbytes(r.expected)) << r.label;
}

// A run of superscripts is one "^", in parentheses unless it is a signed
// number; a lone one is its entry's text, and ¹ ² ³ join a run as digits.
TEST(CvtstTest, JoinsRunsOfSuperscripts) {
  const std::vector<entry> table = {
      {"\xE2\x81\xBF", "^n"},  // ⁿ
      {"\xE2\x81\xBB", "^-"},  // ⁻
      {"\xE2\x81\xB7", "^7"},  // ⁷
      {"\xCB\xA3", "^x"},      // ˣ
      {"\xC2\xB9", 185},       // ¹
      {"\xC2\xB2", 178},       // ²
      {"\xCF\x80", 135},       // π
      {"\xE2\x82\x82", "2"},   // ₂
  };
  struct row {
    const char* label;
    std::string text;
    std::string expected;
  } rows[] = {
      {"run of letters and signs", "x\xE2\x81\xBF\xE2\x81\xBB\xC2\xB9", "x^(n-1)"},
      {"signed number", "10\xE2\x81\xBB\xE2\x81\xB7", "10^-7"},
      {"lone superscript", "e\xCB\xA3", "e^x"},
      {"lone calculator superscript", "m\xC2\xB2", "m\xB2"},
      {"calculator superscripts in a run", "10\xC2\xB2\xE2\x81\xB7", "10^27"},
      {"two runs and text between",
       "\xCF\x80\xE2\x81\xBB\xC2\xB9+2\xE2\x81\xBF\xCB\xA3 \xE2\x82\x82", "\x87^-1+2^(nx) 2"},
      {"run at the end, subscript apart", "H\xE2\x82\x82O\xCB\xA3\xE2\x81\xBF", "H2O^(xn)"},
  };
  for (const row& r : rows)
    EXPECT_EQ(hexbytes(convert(table, r.text)), hexbytes(r.expected)) << r.label;
  // The first entry of a key decides; ¹ ² ³ among themselves keep their
  // codes.
  EXPECT_EQ(convert({{"\xCB\xA3", "x"}, {"\xCB\xA3", "^x"}, {"\xE2\x81\xBF", "^n"}},
                    "\xCB\xA3\xE2\x81\xBF"),
            "x^n");
  EXPECT_EQ(convert(table, "\xC2\xB2\xC2\xB9"), "\xB2\xB9");
}

// A run's place among the unconverted bytes counts from the result's start.
TEST(CvtstTest, LeftRunsAfterARunOfSuperscripts) {
  const tcvtlist PC = maketable({{"\xE2\x81\xBF", "^n"}});
  std::string out;
  std::vector<leftrun> left;
  EXPECT_EQ(cvtline(PC, "\xE2\x81\xBF\xE2\x81\xBF\xCF\x80", out, left), "^(nn)\xCF\x80");
  EXPECT_EQ(left, (std::vector<leftrun>{{5, 2}}));
}

// The scan builds what it needs of the table as texts need it: an entry
// appended after a conversion counts in the next, whether a text already
// needed the keys that begin with its first byte or not.
TEST(CvtstTest, EntriesAppendedAfterAConversionCount) {
  tcvtlist PC = maketable({{"ab", 1}});
  const auto converted = [&](std::string_view text) {
    std::string out;
    std::vector<leftrun> left;
    return std::string(cvtline(PC, text, out, left));
  };
  EXPECT_EQ(converted("abc"),
            "\x01"
            "c");
  for (const entry& e : std::vector<entry>{{"abc", 2}, {"c", 3}}) PC.append(e.key, e.out);
  EXPECT_EQ(converted("abc ab c"), "\x02 \x01 \x03");
}

// A record keeps the first 255 bytes of a result that replacement texts made
// longer, and is told how long the whole was.
TEST(CvtstTest, LongResultIsCutInTheRecord) {
  const tcvtlist PC = maketable({{"a", "xyz"}});
  tline line{};
  const std::string text = std::string(200, 'a') + "\xCF\x80";
  line.info.assign(text);
  std::vector<leftrun> left;
  EXPECT_EQ(cvtst(PC, line, left), 602u);
  std::string xyz;
  for (int k = 0; k < 85; ++k) xyz += "xyz";
  EXPECT_EQ(line.info.view(), xyz);
  // The unconverted pi lies past the kept bytes.
  EXPECT_TRUE(left.empty());
}

// A few bytes; more ranges of first bytes than the scan compares at once
// (ASCII, UTF-8 leads and continuation bytes), in every fourth table of
// which no key begins with a continuation byte; ranges at the ends of the
// bytes and across 7F and 80; and mostly ASCII, in every fourth table of
// which a key that begins with an ASCII byte goes on beyond ASCII.
TEST(CvtstTest, AgreesWithPlainReference) {
  for (const std::string& alphabet :
       {std::string("abc\xCF\0", 5),
        std::string("abcdef\x80\x9D\xBF\xC2\xC3\xCF\xE2\xF0\xF4\xFF\0", 17),
        std::string("\0\x01\x02z\x7E\x7F\x80\x81\xFE\xFF", 10),
        std::string("abcdefghijklmnopqx \xC3\xCC")}) {
    randomtext text(141, alphabet);
    std::mt19937& random = text.random;
    const char high = *std::find_if(alphabet.rbegin(), alphabet.rend(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    for (int trial = 0; trial < 100; ++trial) {
      // Codes, and in every other table replacement texts too.
      std::vector<entry> entries;
      for (unsigned n = random() % 150; n > 0; --n) {
        std::string key = text(1 + random() % 4);
        if (trial % 4 == 3 && iscontinuation(static_cast<unsigned char>(key[0]))) key[0] = 'a';
        if (trial % 4 == 2 && static_cast<unsigned char>(key[0]) < 0x80) {
          key.resize(std::max<std::size_t>(key.size(), 2));
          key[1] = high;
        }
        if (trial % 2 == 1 && random() % 3 == 0) {
          entries.push_back({key, text(random() % 6)});
        } else {
          entries.push_back({key, static_cast<int>(random() % 256)});
        }
      }
      const tcvtlist PC = maketable(entries);
      for (int c = 0; c < 20; ++c) {
        const std::string T = text(random() % maxline);
        tline line{};
        line.info.assign(T);
        converted want = reference(PC, T);
        std::vector<leftrun> left;
        ASSERT_EQ(cvtst(PC, line, left), want.text.size()) << trial << " " << c;
        want.text.resize(std::min(want.text.size(), maxline));
        std::erase_if(want.left, [](std::size_t at) { return at >= maxline; });
        ASSERT_EQ(positions(left), want.left) << trial << " " << c;
        ASSERT_EQ(hexbytes(line.info.view()), hexbytes(want.text)) << trial << " " << c;
        // A text of any length, keys across the marking windows included.
        const std::string longer = text(random() % 900);
        const converted wantlonger = reference(PC, longer);
        std::string out;
        const std::string_view got = cvtline(PC, longer, out, left);
        ASSERT_EQ(positions(left), wantlonger.left) << trial << " " << c;
        ASSERT_EQ(hexbytes(got), hexbytes(wantlonger.text)) << trial << " " << c;
      }
    }
  }
}

// Tables of up to 900 entries, texts beginning with any byte a key begins
// with, 0 among them; in half the tables keys begin with "b" only in some
// stretches of 256 entries, with none between them.
TEST(CvtstTest, LargeTablesAgreeWithPlainReference) {
  randomtext text(12, std::string("abc\0", 4));
  std::mt19937& random = text.random;
  for (int trial = 0; trial < 40; ++trial) {
    const bool rareb = trial % 2 == 1;
    const unsigned bspans = random();
    std::vector<entry> entries;
    for (unsigned n = random() % 900; n > 0; --n) {
      std::string key = text(1 + random() % 5);
      if (rareb && key[0] == 'b' && ((bspans >> (entries.size() / 256)) & 1) == 0) key[0] = 'a';
      entries.push_back({key, static_cast<int>(entries.size() % 256)});
    }
    entries.push_back({"b", 1});  // so that "b" always begins a key
    const tcvtlist PC = maketable(entries);
    for (int c = 0; c < 20; ++c) {
      const std::string T = text(random() % 200);
      std::vector<leftrun> left;
      std::string out;
      const std::string_view got = cvtline(PC, T, out, left);
      ASSERT_EQ(hexbytes(got), hexbytes(reference(PC, T).text)) << trial << " " << c;
    }
  }
}

// A record derived from tline, as a section is.
struct tsection : tline {
  int lines;
};

TEST(CvtstTest, BodyConvertsDerivedRecordsAlike) {
  const tcvtlist PC = maketable({{"->", 141}});
  tlist<tsection> indexlist;
  for (const char* name : {"a->b", "->"}) {
    auto indexp = std::make_unique<tsection>();
    indexp->info.assign(name);
    indexp->lines = 3;
    indexlist.append(std::move(indexp));
  }
  cvtbody(
      PC, indexlist, [](int, std::string_view, const std::vector<leftrun>&) {}, [](int) {});
  EXPECT_EQ(indexlist.at(0).info.view(),
            "a\x8D"
            "b");
  EXPECT_EQ(indexlist.at(1).info.view(), "\x8D");
  EXPECT_EQ(indexlist.at(0).lines, 3);
}

}  // namespace
