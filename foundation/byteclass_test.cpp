#include "foundation/byteclass.h"

#include <gtest/gtest.h>

#include <string>

// One byte of each kind at every place of texts of 1 to 140 bytes: the
// 16-byte blocks, the last few bytes and texts shorter than a block.
TEST(ByteclassTest, FindsEachKindAnywhere) {
  struct kind {
    char byte;
    bool high;
    bool control;
  };
  const kind kinds[] = {{'a', false, false},   {'~', false, false},   {' ', false, false},
                        {'\x1F', false, true}, {'\0', false, true},   {'\t', false, true},
                        {'\x7F', false, true}, {'\x80', true, false}, {'\xFF', true, false}};
  for (std::size_t n = 1; n <= 140; ++n) {
    for (std::size_t at = 0; at < n; ++at) {
      for (const kind& k : kinds) {
        std::string text(n, 'x');
        text[at] = k.byte;
        const byteclasses c = classify(text);
        EXPECT_EQ(c.high, k.high) << n << " " << at << " " << int{k.byte};
        EXPECT_EQ(c.control, k.control) << n << " " << at << " " << int{k.byte};
        EXPECT_EQ(holdshigh(text), k.high) << n << " " << at << " " << int{k.byte};
      }
    }
  }
  EXPECT_FALSE(classify("").high || classify("").control || holdshigh(""));
}
