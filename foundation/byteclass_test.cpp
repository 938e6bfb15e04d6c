#include "foundation/byteclass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct kind {
  char byte;
  bool high;
  bool control;
};
const kind kinds[] = {{'a', false, false},   {'~', false, false},   {' ', false, false},
                      {'\x1F', false, true}, {'\0', false, true},   {'\t', false, true},
                      {'\x7F', false, true}, {'\x80', true, false}, {'\xFF', true, false}};

// One byte of each kind at every place of texts of 1 to 140 bytes: the
// 16-byte blocks, the last few bytes and texts shorter than a block.
TEST(ByteclassTest, FindsEachKindAnywhere) {
  for (std::size_t n = 1; n <= 140; ++n) {
    for (std::size_t at = 0; at < n; ++at) {
      for (const kind& k : kinds) {
        std::string text(n, 'x');
        text[at] = k.byte;
        const classified c = classifyupto(text, '\n', '\r', '\x1A');
        EXPECT_EQ(c.end, n) << n << " " << at << " " << int{k.byte};
        EXPECT_EQ(c.classes.high, k.high) << n << " " << at << " " << int{k.byte};
        EXPECT_EQ(c.classes.control, k.control) << n << " " << at << " " << int{k.byte};
        EXPECT_EQ(holdshigh(text), k.high) << n << " " << at << " " << int{k.byte};
      }
    }
  }
  const classified none = classifyupto("", '\n', '\r', '\x1A');
  EXPECT_TRUE(none.end == 0 && !none.classes.high && !none.classes.control && !holdshigh(""));
}

// Each of the three stops at every place, before and after a byte of each
// kind: the first stop ends the look, and only the bytes before it count.
// The stops of a line's end are control bytes; any others work too.
TEST(ByteclassTest, StopsAtTheFirstOfThreeBytes) {
  for (const std::string stops : {"\n\r\x1A", "#$%"}) {
    for (std::size_t n = 1; n <= 50; ++n) {
      for (std::size_t stop = 0; stop < n; ++stop) {
        for (std::size_t at = 0; at < n; ++at) {
          if (at == stop) continue;
          for (const char s : stops) {
            for (const kind& k : kinds) {
              std::string text(n, 'x');
              text[at] = k.byte;
              text[stop] = s;
              // A second stop after the first changes nothing.
              if (stop + 1 < n && stop + 1 != at) text[stop + 1] = stops[0];
              const classified c = classifyupto(text, static_cast<unsigned char>(stops[0]),
                                                static_cast<unsigned char>(stops[1]),
                                                static_cast<unsigned char>(stops[2]));
              const bool counted = at < stop;
              ASSERT_EQ(c.end, stop) << n << " " << stop << " " << at;
              ASSERT_EQ(c.classes.high, counted && k.high) << n << " " << stop << " " << at;
              ASSERT_EQ(c.classes.control, counted && k.control) << n << " " << stop << " " << at;
            }
          }
        }
      }
    }
  }
}

}  // namespace
