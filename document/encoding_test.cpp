/*
 * Runs small hand-made texts through encodingcheck and compares the first byte that is not UTF-8,
 * its line and the Windows-1252 verdict with what each row expects. Lines are numbered from 1 and
 * each is closed with endline, so the rows can tell a character cut between two pieces, which is
 * resumed, from one cut by a line end, which is reported.
 */
#include "document/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A line of 0 means that no foreign byte was found. For a broken character, byte is its lead, not
// the byte that broke it.
struct found {
  long line;
  unsigned char byte;
  bool windows1252;
  bool operator==(const found&) const = default;
};

// Checks `lines`, each handed over in the pieces given.
found check(const std::vector<std::vector<std::string>>& lines) {
  tdocument doc;
  encodingcheck encoding(doc);
  long number = 0;
  for (const auto& pieces : lines) {
    ++number;
    for (const std::string& piece : pieces) encoding.add(piece, number);
    // Without this, "\xC3" ending one line and "\xA9" starting the next would pass as one
    // character.
    encoding.endline(number);
  }
  return {doc.foreignline, doc.foreignbyte, doc.windows1252};
}

TEST(EncodingTest, FindsTheFirstByteThatIsNotUtf8) {
  // Longer than two blocks of 16, so with SSE2 the bytes put after it are first met in the third
  // block.
  const std::string ascii(40, 'a');
  struct row {
    const char* label;
    std::vector<std::vector<std::string>> lines;
    found want;
  } rows[] = {
      {"ASCII", {{ascii}, {"b"}}, {0, 0, true}},
      {"UTF-8 among ASCII", {{ascii + "\xC3\xA9" + ascii + "\xE2\x86\x92"}}, {0, 0, true}},
      {"Latin-1 byte", {{"ok"}, {ascii + "caf\xE9" + ascii}}, {2, 0xE9, true}},
      {"lone continuation", {{"\x80"}}, {1, 0x80, true}},
      {"lead without continuation",
       {{"\xE2\x86"
         "a"}},
       {1, 0xE2, true}},
      {"character cut between pieces", {{"a\xE2", "\x86", "\x92z"}}, {0, 0, true}},
      {"piece after a cut is not a continuation", {{"a\xE2", "b"}}, {1, 0xE2, true}},
      {"line ends inside a character", {{"\xC3"}, {"\xA9"}}, {1, 0xC3, true}},
      {"byte Windows-1252 lacks, in a character", {{"\xC3\x81"}}, {0, 0, false}},
      {"byte Windows-1252 lacks, alone", {{"\xE9 \x9D"}}, {1, 0xE9, false}},
      {"after the first foreign byte", {{"\xE9"}, {"\x8F"}}, {1, 0xE9, false}},
      {"lead byte never used", {{"\xC0\x80"}}, {1, 0xC0, true}},
  };
  for (const row& r : rows) EXPECT_EQ(check(r.lines), r.want) << r.label;
}

}  // namespace
