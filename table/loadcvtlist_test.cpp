/*
 * Checks how the bytes of a table become entries, and which entry a lookup picks. The parsing
 * tests feed bytes from memory through load, which runs readcvtlist and hands back entries that
 * compare with ==. The lookup test takes its tables from maketable and calls find directly. Cases
 * sit in rows whose label is printed on a mismatch.
 */
#include "table/loadcvtlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/memchannel.h"
#include "testing/reference.h"
#include "testing/stoptrap.h"
#include "testing/tables.h"

namespace {

std::vector<entry> load(const std::string& bytes) {
  memchannel source(bytes);
  textfile inf;
  inf.reset(source);
  const tcvtlist cvts = readcvtlist(inf);
  inf.close();
  cvts.foreach([&](const tcvt& e) {
    // find relies on this padding: a 0 byte in a candidate matches a key that has already ended,
    // as the "zero past the key" row below expects.
    for (std::size_t k = e.inp.len; k < maxkey; ++k) EXPECT_EQ(e.inp.data[k], 0) << k;
  });
  return entriesof(cvts);
}

// Codes wrap modulo 256: 321 gives 321 - 256 = 65, and -1 gives 255. A key with nothing after it
// still makes an entry, with code 0. The control-byte row passes a length because its key holds a
// 0 byte; 6 bytes reach just past the 7, so that value has no line end.
TEST(CvtlistTest, Loads) {
  const std::string key25 = "abcdefghijklmnopqrstuvwxy";
  struct row {
    const char* label;
    std::string file;
    std::vector<entry> entries;
  } rows[] = {
      {"empty file", "", {}},
      {"first line empty", "\r\n->\r\n141\r\n", {}},
      {"two entries", "->\r\n141\r\n<-\r\n142\r\n", {{"->", 141}, {"<-", 142}}},
      {"key cut to 20", key25 + "\r\n1\r\n", {{key25.substr(0, 20), 1}}},
      {"blanks belong to the key", " a \r\n1\r\n", {{" a ", 1}}},
      {"hex code", "x\r\n$E0\r\n", {{"x", 224}}},
      {"low 8 bits", "a\r\n-1\r\nb\r\n256\r\nc\r\n321\r\n", {{"a", 255}, {"b", 0}, {"c", 65}}},
      {"words after the code", "x\r\n65 some words\r\n", {{"x", 65}}},
      {"empty line ends the table", "a\r\n1\r\n\r\nb\r\n2\r\n", {{"a", 1}}},
      {"empty line before the code", "a\r\n\r\n200\r\n", {{"a", 200}}},
      {"code on the key line is part of the key", "a 5\r\n6\r\n", {{"a 5", 6}}},
      {"key at the end without a code", "a\r\n1\r\nz", {{"a", 1}, {"z", 0}}},
      {"ctrl-z ends the table",
       "a\r\n1\r\n\x1A"
       "b\r\n2\r\n",
       {{"a", 1}}},
      {"control bytes in a key",
       std::string("\x01\x00\xFF\r\n7\r\n", 6),
       {{std::string("\x01\x00\xFF", 3), 7}}},
  };
  for (const row& r : rows) EXPECT_EQ(load(r.file), r.entries) << r.label;
}

// The digits after a backslash are decimal, so 141 gives 8D.
TEST(CvtlistTest, LoadsReplacementTexts) {
  struct row {
    const char* label;
    std::string value;
    std::string text;
  } rows[] = {
      {"plain", "\"~=\"", "~="},
      {"empty removes", "\"\"", ""},
      {"up to the last quote", "\"a\"b\" words", "a\"b"},
      {"after blanks and empty lines", "\r\n  \"x\"", "x"},
      {"code", "\"\\141x\"", "\x8Dx"},
      {"code 0", "\"\\000\"", std::string(1, '\0')},
      {"backslash", "\"a\\\\b\"", "a\\b"},
      {"backslash before digits", "\"\\\\141\"", "\\141"},
      {"too few digits", "\"\\14\"", "\\14"},
      {"above 255 kept", "\"\\300\"", "\\300"},
      {"lone backslash at the end", "\"a\\\"", "a\\"},
      {"one byte is a text too", "\"7\"", "7"},
  };
  for (const row& r : rows) {
    // The entry z after each value shows that the value's line was consumed whole, with nothing
    // left over to be read as a key.
    const std::vector<entry> got = load("k\r\n" + r.value + "\r\nz\r\n5\r\n");
    const std::vector<entry> want = {{"k", r.text}, {"z", 5}};
    EXPECT_EQ(got, want) << r.label;
  }
}

// A number must end at a blank or the line's end: "65abc" stops, while "65 some words" above
// loads. In the last case the only quote is the opening one.
TEST(CvtlistTest, BadCodeStopsWith106) {
  for (const char* file :
       {"a\r\nxy\r\n", "a\r\n65abc\r\n", "a\r\n1\r\nb\r\n$\r\n", "a\r\n\"ab\r\n"}) {
    EXPECT_EQ(stopcode([&] { load(file); }), badnumber) << file;
  }
}

TEST(CvtlistTest, FindGivesFirstKeyThatBeginsWithCandidate) {
  const tcvtlist abthena = maketable({{"ab", 1}, {"a", 2}});
  const tcvtlist athenab = maketable({{"a", 2}, {"ab", 1}});
  const tcvtlist onlya = maketable({{"a", 2}});
  const tcvtlist empty = maketable({});
  struct row {
    const char* label;
    // The last row binds a temporary table here; brace initialization keeps it alive as long as
    // rows.
    const tcvtlist& table;
    std::string candidate;
    int code;  // -1 for no entry
  } rows[] = {
      {"longer key first", abthena, "a", 1},
      {"shorter key first", athenab, "a", 2},
      {"full key", athenab, "ab", 1},
      {"zero past the key", onlya, std::string("a\0", 2), 2},
      {"longer than the key", onlya, "ab", -1},
      {"no key begins so", onlya, "b", -1},
      {"empty candidate gives the first", abthena, "", 1},
      {"empty table", empty, "", -1},
      {"only 20 bytes count", maketable({{std::string(20, 'k'), 9}}), std::string(20, 'k') + "x",
       9},
  };
  for (const row& r : rows) {
    const tcvt* found = find(r.table, r.candidate);
    // The cast keeps a code of 128 or above from turning negative, so that -1 can only mean no
    // entry.
    EXPECT_EQ(found == nullptr ? -1 : static_cast<unsigned char>(found->out.view()[0]), r.code)
        << r.label;
  }
}

}  // namespace
