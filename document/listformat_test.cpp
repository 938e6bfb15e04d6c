/*
 * Checks what held gives for a text in each of the three forms, and the checksum and size that
 * measure gives for a small list.
 */
#include "document/listformat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the calculator holds for a text sent in each form.
TEST(ListformatTest, Held) {
  struct row {
    const char* label;
    std::string text;
    std::string transfer;
  } rows[] = {
      {"plain", "abc", "abc"},
      {"quote mended", "a\"b", "a''b"},
      {"backslash pair", "\\\\u", "\\u"},
      {"two-character code", "x\\->y", "x\x8Dy"},
      {"three digits", "\\065\\255", "A\xFF"},
      {"over 255", "\\999", "\\999"},
      {"no code", "C:\\new\\temp", "C:\\new\\temp"},
      {"backslash at the end", "a\\", "a\\"},
      {"\\034 would end the string: held as written", "x\\034y", "x\\034y"},
      {"codes read left to right", "\\1034", "g4"},
      {"a pair before 034", "\\\\034", "\\034"},
  };
  // Only the transfer result needs a column. The escaped form changes nothing but double quotes,
  // and the binary form keeps the text whole. In "\1034" the first three digits are taken, 103 or
  // "g", and the 4 is left over.
  for (const row& r : rows) {
    EXPECT_EQ(held(r.text, listform::transfer), r.transfer) << r.label;
    EXPECT_EQ(held(r.text, listform::escaped), mended(r.text)) << r.label;
    EXPECT_EQ(held(r.text, listform::binary), r.text) << r.label;
  }
}

}  // namespace

namespace {

// BYTES of { "AB" "" }: # CB62h and 17 bytes.
TEST(ListformatTest, MeasuresAsBytesDoes) {
  const objectsize size = measure(std::vector<std::string>{"AB", ""});
  EXPECT_EQ(size.crc, 0xCB62);
  // Prolog 5, "AB" 5 + 5 + 4, the empty string 5 + 5 and the end 5 make 34 nibbles.
  EXPECT_EQ(size.nibbles, 34u);
}

}  // namespace
