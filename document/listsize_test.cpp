#include "document/listsize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// BYTES of { "AB" "" }: # CB62h and 17 bytes.
TEST(ListsizeTest, MeasuresAsBytesDoes) {
  const objectsize size = measure(std::vector<std::string>{"AB", ""});
  EXPECT_EQ(size.crc, 0xCB62);
  EXPECT_EQ(size.nibbles, 34u);
}

}  // namespace
