/*
 * Checks the exact wording of the warnings by feeding notes to a new unconvertednotes for each row
 * and comparing everything warnings().take() gives back. One test varies the sequences and their
 * lines under a fixed table; the other keeps the source and the notes fixed and varies the table's
 * keys. The collector of warnings is shared, so each row takes its own before the next begins.
 */
#include "driver/unconverted.h"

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

// The distinct sequences, in the order of their first lines, the first five
// named; told once at the first line.
TEST(UnconvertedTest, NamesTheDistinctSequences) {
  const std::string approx = "\xE2\x89\x88";
  // Differs from approx in its last byte only, so the two stay distinct only if whole sequences
  // are compared.
  const std::string neq = "\xE2\x89\xA0";
  struct row {
    const char* label;
    std::vector<left> notes;
    std::string warning;
  } rows[] = {
      {"one",
       {{4, approx}},
       "d.txt:4: warning: \"≈\" (E2 89 88) is not in the table and is "
       "written as it is; add it to the table\n"},
      {"a lone byte, twice",
       {{2, "\x80"}, {3, "\x80"}},
       "d.txt:2: warning: the byte 80 is not in the table and is written as it is; add it to the "
       "table (and 1 more line)\n"},
      {"two, ordered by first line",
       {{9, neq}, {5, approx}, {7, neq}},
       "d.txt:5: warning: \"≈\" (E2 89 88) and \"≠\" (E2 89 A0) are not in the table and are "
       "written as they are; add them to the table (and 2 more lines)\n"},
      {"six",
       {{1, "\x81"}, {2, "\x82"}, {3, "\x83"}, {4, "\x84"}, {5, "\x85"}, {6, "\x86"}},
       "d.txt:1: warning: the byte 81, the byte 82, the byte 83, the byte 84, the byte 85 and 1 "
       "more are not in the table and are written as they are; add them to the table (and 5 "
       "more lines)\n"},
  };
  // One key beyond ASCII makes the table non-empty with UTF-8 keys; the sequences noted below are
  // not looked up in it.
  const tcvtlist cvts = maketable({{"\xCF\x80", 135}});
  for (const row& r : rows) {
    unconvertednotes notes(cvts);
    for (const left& l : r.notes) notes("d.txt", l.line, l.sequence);
    EXPECT_EQ(warnings().take(), std::vector<std::string>{"calclist: " + r.warning}) << r.label;
  }
}

// A source that is not UTF-8, converted with a UTF-8 table, is told as
// that, once, in place of the sequences; an empty table or one whose keys
// are not UTF-8 tells nothing of it.
TEST(UnconvertedTest, SourceNotUtf8) {
  tdocument doc;
  doc.source = "my notes.txt";
  doc.notutf8 = {3, 7, 0xE9};
  struct row {
    const char* label;
    // Only the first row's keys are all UTF-8 with one beyond ASCII: a lone E9 is not UTF-8, and
    // "->" is plain ASCII.
    std::vector<entry> table;
    std::vector<std::string> told;
  } rows[] = {
      {"utf-8 keys",
       {{"\xCF\x80", 135}, {"->", 141}},
       {"calclist: my notes.txt:3: warning: the byte E9 (column 7) is not UTF-8, which the "
        "table's keys are: the source is in another encoding, such as Windows-1252; convert it "
        "with iconv -f WINDOWS-1252 -t UTF-8 'my notes.txt' > 'my notes-utf8.txt'\n"}},
      {"keys not utf-8",
       {{"\xE9", 130}},
       {"calclist: my notes.txt:2: warning: the byte 93 and the byte 94 are not in the table "
        "and are written as they are; add them to the table (and 1 more line)\n"}},
      {"ascii keys only",
       {{"->", 141}},
       {"calclist: my notes.txt:2: warning: the byte 93 and the byte 94 are not in the table "
        "and are written as they are; add them to the table (and 1 more line)\n"}},
      {"empty table", {}, {}},
  };
  for (const row& r : rows) {
    const tcvtlist cvts = maketable(r.table);
    unconvertednotes notes(cvts);
    notes(doc.source, 2, "\x93");
    notes.checkencoding(doc, doc.source);
    notes(doc.source, 4, "\x94");
    EXPECT_EQ(warnings().take(), r.told) << r.label;
  }
}

}  // namespace
