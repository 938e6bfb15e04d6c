#include "shaping/shaper.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/shown.h"
#include "foundation/warnings.h"
#include "shaping/wrap.h"
#include "source/sections.h"
#include "testing/memchannel.h"
#include "testing/tables.h"
#include "testing/wholeline.h"

namespace {

// The document read from `source` with the shaper for `wrap`, converted as
// the run converts it, as "line:text" strings.
std::vector<std::string> shapebody(const tcvtlist& cvts, std::size_t wrap,
                                   const std::string& source,
                                   std::size_t buffer = textfile::defaultbuffer,
                                   bool reflow = false) {
  memchannel bytes(source);
  textfile inf(buffer);
  inf.reset(bytes);
  converter convert(cvts);
  const auto shaper = makeshaper(wrap, reflow, listform::transfer, convert, inf.shownname());
  tdocument doc = readsections(inf, *shaper);
  convert.names(doc);
  convert.tell({}, doc);
  inf.close();
  std::vector<std::string> body;
  for (int c = 0; c < doc.bodylist.count(); ++c)
    body.push_back(std::to_string(doc.lineofbody(c)) + ":" +
                   std::string(doc.bodylist.at(c).info.view()));
  return body;
}

// Without a width a line is stored cut to 255 bytes and converted; with one
// it is converted, then wrapped, counting a converted
// key as one character. Either way a byte the table leaves is told at its
// line.
TEST(ShaperTest, PlainAndWrapped) {
  const tcvtlist cvts = maketable({{"->", 141}});
  const std::string x300(300, 'x');
  const std::string source = "[A]\r\nab->cd ef->gh\r\n" + x300 + "\r\n\xE9\r\n";
  const std::string unconverted =
      "calclist: standard input:4: warning: the byte E9 is not in the table and is written as it "
      "is; add it to the table\n";
  EXPECT_EQ(shapebody(cvts, 0, source),
            (std::vector<std::string>{"2:ab\x8D"
                                      "cd ef\x8Dgh",
                                      "3:" + x300.substr(0, 255), "4:\xE9"}));
  EXPECT_EQ(warnings().take(),
            (std::vector<std::string>{"calclist: standard input:3: warning: line longer than 255 "
                                      "bytes: cut to 255\n",
                                      unconverted}));

  std::vector<std::string> wrapped = {
      "2:ab\x8D"
      "cd",
      "2:ef\x8Dgh"};
  for (std::size_t at = 0; at < x300.size(); at += 8) wrapped.push_back("3:" + x300.substr(at, 8));
  wrapped.push_back("4:\xE9");
  EXPECT_EQ(shapebody(cvts, 8, source), wrapped);
  EXPECT_EQ(warnings().take(), (std::vector<std::string>{unconverted}));
}

// A line comes to the shaper in the parts the text file's buffer holds: with
// tables whose keys hold blanks or not, tabs, quotes and UTF-8 characters
// cut between parts, the body lines of each line wrapped whole.
TEST(ShaperTest, PartsShapeAsTheWholeLine) {
  randomtext text(26, std::string("ab \t\"\xCF\x80\xE2\x86\x92", 10));
  std::mt19937& random = text.random;
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<entry> entries;
    for (unsigned n = random() % 6; n > 0; --n)
      entries.push_back({text(1 + random() % 3), 128 + static_cast<int>(random() % 128)});
    const tcvtlist cvts = maketable(entries);
    const std::size_t width = minwrap + random() % 20;
    std::string source = "[A]\r\n";
    std::vector<std::string> expected;
    for (int line = 2; line < 6; ++line) {
      std::string t = text(1 + random() % 120);
      for (char& c : t)
        if (c == '\r' || c == '\n' || c == '\x1A' || c == '[') c = 'a';
      source += t + "\r\n";
      for (const std::string& p : wholeshaped(cvts, t, width, listform::transfer))
        expected.push_back(std::to_string(line) + ":" + p.substr(0, maxline));
    }
    EXPECT_EQ(shapebody(cvts, width, source, 1 + random() % 9), expected) << trial;
  }
  warnings().take();
}

// A line longer than the shaper holds before converting (16 KiB) is converted
// in parts, each ending at a byte no key holds or, in a run that holds none,
// where no candidate reaches over, and shapes as it would whole: random
// lines, and four that hold no such byte: two of which a cut anywhere else
// would split between the two bytes of a key, one of UTF-8 characters that
// are keys, one of NUL bytes (which the padding of every key matches).
TEST(ShaperTest, LongLinesShapeAsTheWholeLine) {
  randomtext text(27, std::string("ab \t\"\xCF\x80\xE2\x86\x92", 10));
  std::mt19937& random = text.random;
  const tcvtlist cvts = maketable({{"a b", 130}, {"\xCF\x80", 135}, {"b", 131}, {"ba", 132}});
  for (int trial = 0; trial < 8; ++trial) {
    const std::size_t width = minwrap + random() % 20;
    std::string t = trial < 2    ? std::string(1 + trial, 'a') + repeat("ba", 100000)
                    : trial == 2 ? "b" + repeat("\xCF\x80", 60000)
                    : trial == 3 ? std::string(70000, '\0')
                                 : text((1 << 16) + random() % 5000);
    for (char& c : t)
      if (c == '[') c = 'a';
    std::vector<std::string> expected;
    for (const std::string& p : wholeshaped(cvts, t, width, listform::transfer))
      expected.push_back("2:" + p.substr(0, maxline));
    const std::size_t buffer = trial % 3 == 2 ? 1 + random() % 9 : textfile::defaultbuffer;
    EXPECT_EQ(shapebody(cvts, width, "[A]\r\n" + t + "\r\n", buffer), expected) << trial;
  }
  warnings().take();
}

// --reflow joins a paragraph's lines, dropping their leading blanks, until
// an empty line, a list marker or a header; each piece is told at the last
// line it took from.
TEST(ShaperTest, Reflow) {
  const tcvtlist cvts;
  const std::string source =
      "[A]\r\nThis is a hard\r\n   wrapped line.\r\n\r\n- item one\r\n  goes on\r\n"
      "2. two\r\n3.x\r\n[B]\r\n*\r\nlast\r\n* next\r\n";
  const std::vector<std::string> expected = {
      "3:This is a hard", "3:wrapped line.", "4:",       "6:- item one goes", "6:on",
      "8:2. two 3.x",     "11:* last",       "12:* next"};
  for (std::size_t buffer : {std::size_t{3}, textfile::defaultbuffer})
    EXPECT_EQ(shapebody(cvts, 17, source, buffer, true), expected) << buffer;
}

// A long run of characters the table leaves is told as those characters,
// never as the bytes of one cut between two parts.
TEST(ShaperTest, LongRunsTellWholeCharacters) {
  const tcvtlist cvts = maketable({{"->", 141}});
  shapebody(cvts, 17, "[A]\r\n\xC3\xA9\r\n");
  const std::vector<std::string> once = warnings().take();
  ASSERT_EQ(once.size(), 1u);
  shapebody(cvts, 17, "[A]\r\n" + repeat("\xC3\xA9", 40000) + "\r\n");
  EXPECT_EQ(warnings().take(), once);
}

// An empty table converts nothing on purpose, and tells nothing.
TEST(ShaperTest, EmptyTableTellsNothing) {
  const tcvtlist cvts;
  EXPECT_EQ(shapebody(cvts, 0, "[A]\r\n\xE9\r\n"), (std::vector<std::string>{"2:\xE9"}));
  EXPECT_TRUE(warnings().take().empty());
}

}  // namespace
