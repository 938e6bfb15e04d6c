#include "list/listsize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// BYTES of { "AB" "" }: # CB62h and 17 bytes.
TEST(ListsizeTest, MeasuresAsBytesDoes) {
  const objectsize size = measure(std::vector<std::string>{"AB", ""});
  EXPECT_EQ(size.crc, 0xCB62);
  EXPECT_EQ(size.nibbles, 34u);
}

// A code at a time gives what two nibbles at a time give.
TEST(ListsizeTest, CodesGiveWhatTheirNibblesGive) {
  std::mt19937 random(5);
  for (int trial = 0; trial < 50; ++trial) {
    std::string text;
    for (unsigned n = random() % 300; n > 0; --n) text += static_cast<char>(random() % 256);
    objectsize bycode;
    objectsize bynibble;
    bycode.crc = bynibble.crc = static_cast<std::uint16_t>(random());
    bycode.codes(text);
    for (const unsigned char c : text) {
      bynibble(c & 0xF);
      bynibble(c >> 4);
    }
    EXPECT_EQ(bycode.crc, bynibble.crc) << trial;
    EXPECT_EQ(bycode.nibbles, bynibble.nibbles) << trial;
  }
}

}  // namespace
