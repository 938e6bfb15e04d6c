#include "shaping/converter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/shown.h"
#include "foundation/warnings.h"
#include "testing/tables.h"

namespace {

// With --missing each whole UTF-8 character the table leaves is its text; a
// byte that is no UTF-8 character stays, and only what stays is told.
TEST(ConverterTest, MissingWritesTheTableLacks) {
  const std::vector<entry> table = {{"\xCF\x80", 135}, {"x", 0xA9}};
  const std::string cup = "\xE2\x98\x95";
  const std::string box = "\xF0\x9F\x93\xA6";
  struct row {
    const char* label;
    std::optional<std::string> missing;
    std::string text;
    std::string expected;
    std::vector<std::string> told;
  } rows[] = {
      {"without the option the bytes stay",
       {},
       "a" + cup + "b",
       "a" + cup + "b",
       {"calclist: d.txt:1: warning: \"" + cup +
        "\" (E2 98 95) is not in the table and is written as it is; add it to the table, or "
        "write it otherwise with --missing TEXT\n"}},
      {"a text for each character", "?", "a" + cup + box + "\xCF\x80", "a??\x87", {}},
      {"the empty text drops them", "", cup + "b" + box, "b", {}},
      {"a lone byte stays and is told",
       "?",
       "a\xE9" + cup,
       "a\xE9?",
       {"calclist: d.txt:1: warning: the byte E9 is not in the table and is written as it is; "
        "add it to the table\n"}},
      // C3 left and A9 given by the table look like one character, "é", as
      // the notes name it.
      {"a byte the table gave is no part of one",
       "?",
       "\xC3x",
       "\xC3\xA9",
       {"calclist: d.txt:1: warning: \"\xC3\xA9\" (C3 A9) is not in the table and is written as "
        "it is; add it to the table\n"}},
  };
  for (const row& r : rows) {
    const tcvtlist cvts = maketable(table);
    converter convert(cvts, r.missing);
    EXPECT_EQ(hexbytes(std::string(convert.line(r.text, "d.txt", 1))), hexbytes(r.expected))
        << r.label;
    tdocument doc;
    doc.source = "d.txt";
    convert.tell("d.txt", doc);
    EXPECT_EQ(warnings().take(), r.told) << r.label;
  }
}

// A body line is cut to 255 bytes after its characters are replaced, and
// a section name gets the same text.
TEST(ConverterTest, MissingComesBeforeTheCutAndNames) {
  const tcvtlist cvts = maketable({{"\xCF\x80", 135}});
  converter convert(cvts, std::string("[?]"));
  std::string line;
  for (int k = 0; k < 100; ++k) line += "\xE2\x98\x95";
  const std::string_view kept = convert.keptline(line, "d.txt", 1);
  EXPECT_EQ(kept.size(), 255u);
  EXPECT_EQ(kept.substr(0, 6), "[?][?]");
  tdocument doc;
  doc.source = "d.txt";
  doc.indexlist.emplace("d.txt", 1).info.assign("a\xE2\x98\x95");
  doc.sectionline.push_back(1);
  convert.names(doc);
  EXPECT_EQ(doc.indexlist.at(0).info.view(), "a[?]");
  EXPECT_EQ(warnings().take(),
            std::vector<std::string>{"calclist: d.txt:1: warning: the table's replacement texts "
                                     "make the line longer than 255 bytes: the rest is cut\n"});
}

}  // namespace
