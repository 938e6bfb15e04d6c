#include "shaping/wrap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/listformat.h"
#include "testing/wholeline.h"

namespace {

// The pieces of `line`, given to the wrapper in parts of `part` bytes.
std::vector<std::string> wrap(const std::string& line, std::size_t width,
                              std::size_t part = std::string::npos) {
  std::vector<std::string> pieces;
  const takepiece take = [&](std::string_view p) { pieces.emplace_back(p); };
  wrapper w(width, listform::transfer);
  w.start();
  for (std::size_t at = 0; at < line.size(); at += part) w.add(line.substr(at, part), take);
  w.finish(take);
  return pieces;
}

TEST(WrapTest, Pieces) {
  const std::string word30(30, 'w');
  struct row {
    const char* label;
    std::string line;
    std::size_t width;
    std::vector<std::string> pieces;
  } rows[] = {
      {"fits", "short line", 22, {"short line"}},
      {"exact fit", "exactly eight", 13, {"exactly eight"}},
      {"one over breaks at the blank", "exactly eight", 12, {"exactly", "eight"}},
      {"blank right after a full piece", "abcdefgh ijk", 8, {"abcdefgh", "ijk"}},
      {"last blank that fits", "aa bb cc dd ee", 8, {"aa bb cc", "dd ee"}},
      {"run of blanks at a break is dropped", "aaaa   bbbb", 8, {"aaaa", "bbbb"}},
      {"blanks inside a piece stay", "a  b c", 8, {"a  b c"}},
      {"word longer than the width is split",
       word30,
       10,
       {"wwwwwwwwww", "wwwwwwwwww", "wwwwwwwwww"}},
      {"long word after a short one",
       "ab " + word30,
       10,
       {"ab", "wwwwwwwwww", "wwwwwwwwww", "wwwwwwwwww"}},
      {"leading blanks stay on the first piece", "    indented text", 12, {"    indented", "text"}},
      {"leading blanks are no break", "        abcdefghij", 8, {"        ", "abcdefgh", "ij"}},
      {"trailing blanks dropped at the end", "abcdefgh    ", 8, {"abcdefgh"}},
      {"blanks only stay one line", "   ", 8, {"   "}},
      {"blanks only are cut to the width", std::string(20, ' '), 8, {std::string(8, ' ')}},
      {"a code is one character",
       "\x87\x87\x87\x87 \x87\x87\x87\x87",
       9,
       {"\x87\x87\x87\x87 \x87\x87\x87\x87"}},
      {"a converted symbol at the edge", "abcdefg\x87 x", 8, {"abcdefg\x87", "x"}},
      {"a quote counts two", "say \"hi\" now", 8, {"say", "\"hi\"", "now"}},
      {"a quote at the edge moves on", "abcdefg\"", 8, {"abcdefg", "\""}},
  };
  for (const row& r : rows) {
    EXPECT_EQ(wrap(r.line, r.width), r.pieces) << r.label;
    // In parts as small as a byte, the same pieces.
    for (std::size_t part : {1, 3, 7}) EXPECT_EQ(wrap(r.line, r.width, part), r.pieces) << r.label;
  }
}

// A hanging indent leaves the pieces after the first narrower; a code line
// is cut at the width, blanks and all.
TEST(WrapTest, IndentAndSplit) {
  const auto pieces = [](const std::string& line, std::size_t later, bool split) {
    std::vector<std::string> out;
    const takepiece take = [&](std::string_view p) { out.emplace_back(p); };
    wrapper w(10, listform::transfer);
    w.start(later, split);
    w.add(line, take);
    w.finish(take);
    return out;
  };
  EXPECT_EQ(pieces("- aaaa bbbb cccc dddd", 8, false),
            (std::vector<std::string>{"- aaaa", "bbbb", "cccc", "dddd"}));
  EXPECT_EQ(pieces("- aaaaaaaaaaaaaaaa", 8, false),
            (std::vector<std::string>{"-", "aaaaaaaa", "aaaaaaaa"}));
  EXPECT_EQ(pieces("int  x = 1;   // y", 0, true),
            (std::vector<std::string>{"int  x = 1", ";   // y"}));
}

// Random lines of blanks, words, quotes and codes, in random parts: the
// pieces of the line wrapped whole. Every other line is long, its quotes
// far apart, in long parts: a quote is looked for once, across pieces,
// parts and what is dropped.
TEST(WrapTest, PartsWrapAsTheWholeLine) {
  std::mt19937 random(23);
  for (int trial = 0; trial < 2000; ++trial) {
    const bool sparse = trial % 2 == 1;
    std::string line;
    for (unsigned k = random() % (sparse ? 2000 : 200); k > 0; --k) {
      const unsigned r = random() % (sparse ? 200 : 10);
      const unsigned blanks = sparse ? 40 : 4;
      line += r < blanks        ? ' '
              : r == blanks     ? '"'
              : r == blanks + 1 ? '\x87'
                                : static_cast<char>('a' + r % 26);
    }
    if (line.empty()) line = " ";
    const std::size_t width = minwrap + random() % 12;
    const std::size_t part = 1 + random() % (sparse ? 400 : 40);
    EXPECT_EQ(wrap(line, width, part), wholewrapped(line, width, listform::transfer))
        << trial << ": \"" << line << "\" " << width;
  }
}

// A long paragraph keeps every non-blank byte, in order, in pieces that fit.
TEST(WrapTest, ParagraphKeepsItsWords) {
  std::string paragraph;
  for (int k = 0; paragraph.size() < 1000; ++k) paragraph += " word" + std::to_string(k);
  paragraph.erase(0, 1);
  for (std::size_t width : {minwrap, std::size_t{21}, std::size_t{22}, maxline}) {
    std::string joined;
    for (const std::string& piece : wrap(paragraph, width)) {
      EXPECT_LE(shownwidth(piece), width);
      EXPECT_FALSE(piece.empty());
      joined += (joined.empty() ? "" : " ") + piece;
    }
    EXPECT_EQ(joined, paragraph) << width;
  }
}

}  // namespace
