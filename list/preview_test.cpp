#include "list/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/shown.h"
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
// last column, codes in the columns they take; then what BYTES will show.
TEST(PreviewTest, DrawsThePages) {
  const tcvtlist cvts = maketable({{"\xCF\x80", 135}, {"\xE2\x86\x92", 141}});
  const std::vector<std::string> texts = {
      "a\"b",         "\x87\x8D", "\xC8x", "\x1F\x01", "0123456789AB", "0123456789",
      "\xC8\xC8\xC8", "",         "",      "",         "end"};
  keptlist list;
  for (const std::string& t : texts) list.strings.push_back({t, 0});
  EXPECT_EQ(preview(list, glyphsof(cvts), {10}),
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
            "└──────────┘\n"
            "BYTES: # 58583d (# E4D7h) 98; a 48SX or a 48GX can receive it\n");
}

// The reader's page: the small font's capitals, a letter with a mark as its
// base capital, the codes below 192 as on the stack; a string cut where the
// font's glyphs, of their own widths, reach the screen's edge (33 digits of
// 4 pixels, 22 M of 6), in a box as wide as the widest line shown (40 I of 2).
TEST(PreviewTest, DrawsTheReadersPage) {
  const tcvtlist cvts = maketable({{"\xCF\x80", 135}, {"\xC3\xA9", 233}});
  keptlist list;
  const std::string digits = "0123456789012345678901234567890123456789";
  const std::vector<std::string> texts = {"Caf\xE9 \x87r", "\xC6\xE6\xDF\xFF\xD7x\xC8", digits,
                                          std::string(30, 'm'), std::string(40, 'i')};
  for (const std::string& t : texts) list.strings.push_back({t, 0});
  const std::string page = preview(list, glyphsof(cvts), readerscreen);
  const auto row = [](const std::string& shown, std::size_t columns) {
    return "│" + shown + std::string(40 - columns, ' ') + "│\n";
  };
  EXPECT_EQ(page.substr(0, page.find("BYTES")),
            "┌─ 1 " + repeat("─", 36) + "┐\n" + row("CAFE πR", 7) + row("ÆÆßY×XE", 7) +
                row(digits.substr(0, 33), 33) + row(std::string(22, 'M'), 22) +
                row(std::string(40, 'I'), 40) + "└" + repeat("─", 40) + "┘\n");
}

}  // namespace

namespace {

// The last line says which calculator can receive the list in the form it
// is sent: a transfer form takes 53 bytes for a string of 40, the binary
// form 45, of about 29,650 and 127,350 on a 48SX and a 48GX without a card
// (29,860 and 127,580 for the binary form).
TEST(PreviewTest, SaysWhichCalculatorCanReceiveIt) {
  const std::string text(40, 'x');
  const std::string both = "a 48SX or a 48GX can receive it\n";
  const std::string gx = "a 48GX can receive it, a 48SX without a RAM card cannot\n";
  const std::string neither = "neither a 48GX nor a 48SX can receive it without a RAM card\n";
  struct row {
    std::size_t strings;
    listform form;
    std::string who;
  } rows[] = {
      {500, listform::transfer, both}, {600, listform::transfer, gx},
      {600, listform::escaped, gx},    {600, listform::binary, both},
      {2400, listform::transfer, gx},  {2500, listform::transfer, neither},
      {2800, listform::binary, gx},    {2900, listform::binary, neither},
  };
  const tcvtlist cvts;
  for (const row& r : rows) {
    keptlist list;
    for (std::size_t k = 0; k < r.strings; ++k) list.strings.push_back({text, 0});
    EXPECT_TRUE(preview(list, glyphsof(cvts), stackscreen, r.form).ends_with(r.who))
        << r.strings << " " << static_cast<int>(r.form);
  }
}

}  // namespace
