#include "shaping/unconverted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/warnings.h"
#include "testing/tables.h"

namespace {

struct left {
  long line;
  std::string sequence;
};

// Where the source's bytes are first not UTF-8 (line 0 for nowhere), and
// whether they are all Windows-1252.
struct encoding {
  long line = 0;
  unsigned char byte = 0;
  bool windows1252 = true;
};

// What is told after the notes `left`, with the table `entries`.
std::vector<std::string> told(const std::vector<entry>& entries, const std::vector<left>& notes,
                              const std::string& inputfile = "d.txt", encoding source = {}) {
  const tcvtlist cvts = maketable(entries);
  unconvertednotes unconverted(cvts);
  // Each sequence as a text of its own, left with all of its bytes.
  for (const left& l : notes)
    unconverted(inputfile, l.line, l.sequence, {{.at = 0, .count = l.sequence.size()}});
  tdocument doc;
  doc.source = inputfile;
  doc.foreignline = source.line;
  doc.foreignbyte = source.byte;
  doc.windows1252 = source.windows1252;
  unconverted.tell(inputfile, doc);
  return warnings().take();
}

// The distinct sequences, in the order of their first lines, the first five
// named; told once at the first line.
TEST(UnconvertedTest, NamesTheDistinctSequences) {
  const std::vector<entry> utf8 = {{"\xCF\x80", 135}};
  const std::string approx = "\xE2\x89\x88";
  const std::string neq = "\xE2\x89\xA0";
  struct row {
    const char* label;
    std::vector<entry> table;
    std::vector<left> notes;
    std::string warning;
  } rows[] = {
      {"one",
       utf8,
       {{4, approx}},
       "d.txt:4: warning: \"≈\" (E2 89 88) is not in the table and is written as it is; add it to "
       "the table, or write it otherwise with --missing TEXT\n"},
      {"two, ordered by first line",
       utf8,
       {{9, neq}, {5, approx}, {7, neq}},
       "d.txt:5: warning: \"≈\" (E2 89 88) and \"≠\" (E2 89 A0) are not in the table and are "
       "written as they are; add them to the table, or write them otherwise with --missing TEXT "
       "(and 2 more lines)\n"},
      {"six",
       utf8,
       {{1, "\xE2\x88\x80"},
        {2, "\xE2\x88\x81"},
        {3, "\xE2\x88\x83"},
        {4, "\xE2\x88\x84"},
        {5, "\xE2\x88\x85"},
        {6, "\xE2\x88\x86"}},
       "d.txt:1: warning: \"∀\" (E2 88 80), \"∁\" (E2 88 81), \"∃\" (E2 88 83), \"∄\" (E2 88 84), "
       "\"∅\" (E2 88 85) and 1 more are not in the table and are written as they are; add them "
       "to the table, or write them otherwise with --missing TEXT (and 5 more lines)\n"},
      {"lone bytes, with a table that is not UTF-8",
       {{"\xE9", 130}},
       {{2, "\x80"}, {3, "\x80"}, {3, "\x93"}},
       "d.txt:2: warning: the byte 80 and the byte 93 are not in the table and are written as "
       "they are; add them to the table (and 1 more line)\n"},
      {"a lone byte of a UTF-8 source, as a cut or a name's mending leaves",
       utf8,
       {{2, "\xE2"}},
       "d.txt:2: warning: the byte E2 is not in the table and is written as it is; add it to the "
       "table\n"},
  };
  for (const row& r : rows)
    EXPECT_EQ(told(r.table, r.notes), std::vector<std::string>{"calclist: " + r.warning})
        << r.label;
}

// A source that is not UTF-8, with a UTF-8 table, is in another encoding:
// that is told, once, at its first byte that is not, in place of the
// sequences, with a conversion that reads every byte of it; an empty table
// tells nothing.
TEST(UnconvertedTest, SourceNotUtf8) {
  const std::vector<left> notes = {{4, "\x94"}, {2, "\xE9"}, {3, "\xE2\x89\x88"}};
  const encoding cp1252{2, 0xE9, true};
  EXPECT_EQ(told({{"\xCF\x80", 135}, {"->", 141}}, notes, "my notes.txt", cp1252),
            std::vector<std::string>{
                "calclist: my notes.txt:2: warning: the byte E9 is not UTF-8, which the table's "
                "keys are: the source is in another encoding, such as Windows-1252; convert it "
                "with iconv -f WINDOWS-1252 -t UTF-8 'my notes.txt' > 'my notes-utf8.txt'\n"});
  EXPECT_EQ(told({{"\xCF\x80", 135}}, notes, "d.txt", {2, 0xE9, false}),
            std::vector<std::string>{
                "calclist: d.txt:2: warning: the byte E9 is not UTF-8, which the table's keys are: "
                "the source is in another encoding, such as ISO-8859-1; convert it with iconv -f "
                "ISO-8859-1 -t UTF-8 d.txt > d-utf8.txt\n"});
  EXPECT_EQ(told({}, notes, "d.txt", cp1252), std::vector<std::string>{});
}

}  // namespace
