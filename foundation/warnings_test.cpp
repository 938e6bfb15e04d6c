#include "foundation/warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct note {
  const char* kind;
  const char* file;
  long line;
  const char* text;
};

// Notes in, warning lines out: each kind once, at its lowest line, in the
// order kinds were first noted, with how many other lines have it.
TEST(WarningsTest, EachKindOnceAtItsFirstPlace) {
  struct row {
    const char* label;
    std::vector<note> notes;
    std::vector<std::string> lines;
  } rows[] = {
      {"one", {{"k", "d.txt", 3, "odd"}}, {"calclist: d.txt:3: warning: odd\n"}},
      {"no file", {{"k", "", 0, "odd"}}, {"calclist: warning: odd\n"}},
      {"file without a line", {{"k", "t.lst", 0, "odd"}}, {"calclist: t.lst: warning: odd\n"}},
      {"one more line",
       {{"k", "d.txt", 3, "odd"}, {"k", "d.txt", 7, "odd"}},
       {"calclist: d.txt:3: warning: odd (and 1 more line)\n"}},
      {"the lowest line is told, with its own text",
       {{"k", "d.txt", 9, "at 9"}, {"k", "d.txt", 4, "at 4"}, {"k", "d.txt", 6, "at 6"}},
       {"calclist: d.txt:4: warning: at 4 (and 2 more lines)\n"}},
      {"a line noted twice counts once",
       {{"k", "d.txt", 5, "odd"}, {"k", "d.txt", 5, "odd"}, {"k", "d.txt", 8, "odd"}},
       {"calclist: d.txt:5: warning: odd (and 1 more line)\n"}},
      {"kinds in the order first noted",
       {{"b", "d.txt", 9, "bee"}, {"a", "d.txt", 2, "ay"}, {"b", "d.txt", 1, "bee 1"}},
       {"calclist: d.txt:1: warning: bee 1 (and 1 more line)\n",
        "calclist: d.txt:2: warning: ay\n"}},
  };
  for (const row& r : rows) {
    twarnings w;
    for (const note& n : r.notes)
      w.note(n.kind, n.file, n.line, [&] { return std::string(n.text); });
    EXPECT_EQ(w.take(), r.lines) << r.label;
    EXPECT_TRUE(w.take().empty()) << r.label;
  }
}

// The text is made only for a place that becomes its kind's first.
TEST(WarningsTest, TextMadeOnlyForAFirstPlace) {
  twarnings w;
  int made = 0;
  for (long line : {5, 7, 3, 9}) {
    w.note("k", "d.txt", line, [&] {
      ++made;
      return std::string("t");
    });
  }
  EXPECT_EQ(made, 2);
}

}  // namespace
