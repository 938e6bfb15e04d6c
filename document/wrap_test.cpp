/*
 * Checks wrapline in two ways: a table of single lines with the exact pieces expected of each, and
 * a generated paragraph wrapped at several widths and joined again. Both count characters as the
 * transfer form writes them, so a double quote takes two places of the width.
 */
#include "document/wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/listformat.h"

namespace {

// Gathers the pieces into strings of their own, since wrapline hands out views of the line.
std::vector<std::string> wrap(const std::string& line, std::size_t width) {
  std::vector<std::string> pieces;
  wrapline(line, width, listform::transfer, [&](std::string_view p) { pieces.emplace_back(p); });
  return pieces;
}

// In the row "a quote counts two" the width is 8: say, the blank, the first quote and hi fill 3 +
// 1 + 2 + 2 = 8 places, so the closing quote does not fit and the line breaks after say. In
// "leading blanks are no break" the 8 blanks fill the first piece, and as nothing but blanks lies
// before the break, the piece is cut at the width.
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
  for (const row& r : rows) EXPECT_EQ(wrap(r.line, r.width), r.pieces) << r.label;
}

// A long paragraph keeps every non-blank byte, in order, in pieces that fit.
TEST(WrapTest, ParagraphKeepsItsWords) {
  std::string paragraph;
  // Each word comes with one blank before it. The last and longest is word138, 7 bytes, which fits
  // even minwrap, so no word is split.
  for (int k = 0; paragraph.size() < 1000; ++k) paragraph += " word" + std::to_string(k);
  paragraph.erase(0, 1);
  for (std::size_t width : {minwrap, std::size_t{21}, std::size_t{22}, maxwrap}) {
    std::string joined;
    wrapline(paragraph, width, listform::transfer, [&](std::string_view piece) {
      EXPECT_LE(shownwidth(piece), width);
      EXPECT_FALSE(piece.empty());
      // One blank stands for the run dropped at each break. As the paragraph has single blanks
      // between its words, the joined text must equal it exactly; a split word would show as an
      // extra blank.
      joined += (joined.empty() ? "" : " ") + std::string(piece);
    });
    EXPECT_EQ(joined, paragraph) << width;
  }
}

}  // namespace
