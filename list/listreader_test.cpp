/*
 * Feeds whole list files, built in memory as strings, to readlistfile and checks the strings it
 * gives back, or the error and its byte offset. Tables of labelled rows drive the accepting and
 * refusing tests, and a label is printed when its row fails. One mode 2 list goes on through
 * measure, so the reader's result is tied to a size and checksum as well. The limits from
 * list/listsize.h are tried from both sides, at the largest value taken and one past it.
 */
#include "list/listreader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list/listsize.h"

namespace {

// Lists as the calculator reads them.
TEST(ListreaderTest, ReadsWhatTheCalculatorHolds) {
  struct row {
    const char* label;
    std::string file;
    std::vector<std::string> strings;
  } rows[] = {
      {"transfer form", "%%HP: T(3)A(D)F(.);\n{ \" 2 A\"\r\n\"\"\r\n}\r\n", {" 2 A", ""}},
      {"mode 3 reads backslash codes",
       "%%HP: T(3)A(D)F(.);\n{ \"x\\->\\\\\\065\\999\" }",
       {"x\x8D\\A\\999"}},
      {"mode 3 reads codes up to 255 only", "%%HP: T(3);{\"\\255\\256\"}", {"\xFF\\256"}},
      {"mode 1 reads none, CR LF is LF", "%%HP: T(1)A(D)F(.);{\"a\\->\r\nb\"}", {"a\\->\nb"}},
      {"mode 2 reads the codes below 160 only",
       "%%HP: T(2)A(D)F(.);{\"\\->\\065\\\\\\160\\255\"}",
       {"\x8D"
        "A\\\\160\\255"}},
      {"no translation field reads as mode 1",
       "%%HP: A(D)F(.);{\"\\GS\\065\r\n\"}",
       {"\\GS\\065\n"}},
      {"nor does an empty header", "%%HP:;{\"\\GS\"}", {"\\GS"}},
      {"an open list is closed", "%%HP: T(3);{\"a\"", {"a"}},
      {"an open string is closed", "%%HP: T(3);{\"a}\r\n", {"a}\n"}},
      {"strings may share a line", "%%HP: T(3);{\"a\" \"b\"}", {"a", "b"}},
      {"binary object",
       std::string("HPHP48-R\x74\x2A\xC0\xA2\x02\x09\x00\x10\x24\xC4\xA2\x02\x05\x00\xB0\x12\x03",
                   25),
       {"AB", ""}},
  };
  for (const row& r : rows) {
    const listfile l = readlistfile(r.file);
    EXPECT_EQ(l.error, "") << r.label;
    std::vector<std::string> strings;
    // string(k) is a view into l.texts, so the strings are copied out for the comparison.
    for (std::size_t k = 0; k < l.count(); ++k) strings.emplace_back(l.string(k));
    EXPECT_EQ(strings, r.strings) << r.label;
  }
}

// A mode 2 file the 48SX and 48GX ROMs read alike, and what their BYTES
// showed for it.
TEST(ListreaderTest, ModeTwoAsTheRomsRead) {
  const listfile l = readlistfile("%%HP: T(2)A(D)F(.);\r\n{ \"a\\\\b\\065\" }\r\n");
  ASSERT_EQ(l.error, "");
  // string(0) reads ends[0], so the test must stop here if the list came back empty.
  ASSERT_EQ(l.count(), 1u);
  EXPECT_EQ(l.string(0), "a\\bA");
  const objectsize size = measure(std::vector<std::string_view>{l.string(0)});
  EXPECT_EQ(size.crc, 0x3E84);
  // Four characters are held: 5 nibbles of list prolog, 5 of string prolog, 5 of length, 8 of
  // codes and 5 of list end make 28.
  EXPECT_EQ(size.nibbles, 28u);
}

// What the calculator would not take as one list of strings, and where.
TEST(ListreaderTest, RefusesWhatIsNotOneListOfStrings) {
  // The object holds zero bytes, so its length is given: 8 of header and 34 nibbles in 17 bytes.
  const std::string example(
      "HPHP48-R\x74\x2A\xC0\xA2\x02\x09\x00\x10\x24\xC4\xA2\x02\x05\x00\xB0\x12\x03", 25);
  struct row {
    const char* label;
    std::string file;
    // Counted from 0 and often the start of the refused element: a string holding \034 is reported
    // at its opening quote. In the shortened binary file the list end starts at nibble 29 after
    // the header, which lies in byte 8 + 14 = 22.
    std::size_t at;
  } rows[] = {
      {"no semicolon", "%%HP: T(3)", 0},
      {"a translation mode past 3", "%%HP: T(7);{}", 6},
      {"an empty translation field", "%%HP: T();{}", 6},
      {"a translation field not closed", "%%HP: T(3;{}", 6},
      {"no list", "%%HP: T(3);\n\"a\"", 12},
      {"a name in the list", "%%HP: T(3);{\"a\" x \"b\"}", 16},
      {"\\034 ends the string", "%%HP: T(3);{\"x\\034y\"}", 12},
      {"\\034 in mode 2 too", "%%HP: T(2);{\"\" \"x\\034y\"}", 15},
      {"after the end", "%%HP: T(3);{} 1", 14},
      {"binary one byte longer", example + std::string(1, '\0'), 25},
      {"binary one byte shorter", example.substr(0, 24), 22},
      {"binary without a list", "HPHP48-R\x2C\x2A\x00", 8},
  };
  // What no calculator holds: one string more than the most, and one
  // character more than a string's length field counts.
  const std::string head = "%%HP: T(3);{";
  std::string most = head;
  for (std::size_t k = 0; k < maxheldstrings; ++k) most += "\"\"";
  EXPECT_EQ(readlistfile(most + "}").count(), maxheldstrings);
  EXPECT_EQ(readlistfile(head + "\"" + std::string(maxstringlength, 'x') + "\"}").error, "");
  // And no file longer than the longest such list is written in.
  const std::string widest = head + "\"\"" + std::string(largestlistfile - head.size() - 3, ' ');
  // widest is one byte short of largestlistfile, so the closer brings the file to exactly the
  // limit.
  EXPECT_EQ(readlistfile(widest + "}").error, "");
  const row limits[] = {
      {"one byte longer than any calculator takes", widest + " }", largestlistfile},
      {"one string too many", most + "\"\"}", most.size()},
      {"one character too many", head + "\"" + std::string(maxstringlength + 1, 'x') + "\"}",
       head.size()},
  };
  for (const row& r : limits) {
    const listfile l = readlistfile(r.file);
    EXPECT_NE(l.error, "") << r.label;
    // For the string too many, most.size() is the offset of its opening quote.
    EXPECT_EQ(l.at, r.at) << r.label << ": " << l.error;
  }
  for (const row& r : rows) {
    const listfile l = readlistfile(r.file);
    EXPECT_NE(l.error, "") << r.label;
    EXPECT_EQ(l.at, r.at) << r.label << ": " << l.error;
  }
}

}  // namespace
