#include "driver/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/tables.h"

namespace {

// The first key that is UTF-8 shows its code; ASCII keys never do.
TEST(PreviewTest, GlyphsFromTheFirstUtf8Key) {
  const tcvtlist cvts = maketable({{"->", 141},
                                   {"\xE2\x86\x92", 141},
                                   {"\xCF\x80", 135},
                                   {"pi", 135},
                                   {"\xE2\x88\x8F", 135},
                                   {"x", 200}});
  const glyphs g = glyphsof(cvts);
  EXPECT_EQ(g.shown[141], "\xE2\x86\x92");
  EXPECT_EQ(g.shown[135], "\xCF\x80");
  EXPECT_EQ(g.shown[200], "\\200");
  EXPECT_EQ(g.width[200], 4u);
  EXPECT_EQ(g.shown[31], "…");
  EXPECT_EQ(g.shown[1], "■");
  EXPECT_EQ(g.shown[static_cast<unsigned char>('A')], "A");
}

// Pages of ten strings in boxes `width` columns wide: a double quote as the
// two apostrophes the calculator holds, wide strings cut with "…" in the
// last column, codes in the columns they take.
TEST(PreviewTest, DrawsThePages) {
  const tcvtlist cvts = maketable({{"\xCF\x80", 135}, {"\xE2\x86\x92", 141}});
  const std::vector<std::string> texts = {
      "a\"b",         "\x87\x8D", "\xC8x", "\x1F\x01", "0123456789AB", "0123456789",
      "\xC8\xC8\xC8", "",         "",      "",         "end"};
  stringlist list;
  for (const std::string& t : texts) list.strings.push_back({t, 0});
  EXPECT_EQ(preview(list, glyphsof(cvts), 10),
            "┌─ 1 ──────┐\n"
            "│a''b      │\n"
            "│π→        │\n"
            "│\\200x     │\n"
            "│…■        │\n"
            "│012345678…│\n"
            "│0123456789│\n"
            "│\\200\\200… │\n"
            "│          │\n"
            "│          │\n"
            "│          │\n"
            "└──────────┘\n"
            "┌─ 2 ──────┐\n"
            "│end       │\n"
            "└──────────┘\n");
}

}  // namespace
