/*
 * Runs byte strings through the sections reader from a channel in memory and compares the sections
 * and lines it gives, flattened by dump into one string. The dump does not part body lines by
 * section, so a line put in the wrong section shows only in the counts in parentheses. Further
 * tests pass a shaper that cuts lines, and call documentname and extractname directly.
 */
#include "source/sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/memchannel.h"
#include "testing/shapers.h"

namespace {

// "name(lines)|..." for the sections, then " / " and the body lines joined by
// "|".
std::string dump(const tdocument& doc) {
  std::string out;
  doc.indexlist.foreach([&](const tindex& s) {
    // A section with an empty name still writes its count, so out is empty only before the first
    // one.
    if (!out.empty()) out += '|';
    out += std::string(s.info.view()) + "(" + std::to_string(s.lines) + ")";
  });
  out += " /";
  // The blank stands before the first body line only: no body gives " /", and one line of two
  // blanks gives " /" and three blanks.
  char sep = ' ';
  doc.bodylist.foreach([&](const tline& l) {
    out += sep;
    out += l.info.view();
    sep = '|';
  });
  return out;
}

std::string readdoc(const std::string& bytes) {
  memchannel source(bytes);
  textfile inf;
  inf.reset(source);
  storeasis asis;
  const std::string result = dump(readsections(inf, asis));
  EXPECT_TRUE(inf.eof());
  inf.close();
  return result;
}

// A name that still begins with "[" is taken as a header again before another line is read:
// "[[x]]" gives "[xx" with no lines, then "x", which gets the body. The reader makes a section
// before it tests for the end, so a first header on the last line gives "A(0)", while a later one
// there gives none.
TEST(ReaderTest, Sections) {
  const std::string x300(300, 'x');
  struct row {
    const char* label;
    std::string source;
    std::string sections;
  } rows[] = {
      {"empty lines dropped", "[A]\r\nx\r\n\r\ny\r\n[B]\r\nz\r\n", "A(2)|B(1) / x|y|z"},
      {"preamble ignored", "junk\r\n[A]\r\nx\r\n", "A(1) / x"},
      {"blank line kept", "[A]\r\n  \r\n", "A(1) /   "},
      {"last header after a section", "[A]\r\nx\r\n[B]", "A(1) / x"},
      {"last header after a section with line end", "[A]\r\nx\r\n[B]\r\n", "A(1) / x"},
      {"first header last", "junk\r\n[A]", "A(0) /"},
      {"header then empty line", "[A]\r\n\r\n", "A(0) /"},
      {"header after header", "[A]\r\n[B]\r\nx\r\n", "A(0)|B(1) / x"},
      {"long line cut", "[A]\r\n" + x300 + "\r\n", "A(1) / " + x300.substr(0, 255)},
      {"empty name", "[]\r\nx\r\n", "(1) / x"},
      {"name begins with bracket", "[[x]]\r\ny\r\n", "[xx(0)|x(1) / y"},
      {"brackets only", "[]]]\r\nx\r\n", "[](0)|(1) / x"},
      {"no header: one section, every line its body", "abc\r\n\r\ndefg\r\n", "Text(2) / abc|defg"},
      {"a preamble is dropped once a header comes", "abc\r\n[A]\r\nx\r\n", "A(1) / x"},
      {"empty source", "", " /"},
      {"lone bracket", "[\r\nx\r\n", "(1) / x"},
      {"bracket left alone by extraction", "[[x\r\ny\r\n", "[(0)|(1) / y"},
      {"empty source", "", " /"},
      {"ctrl-z ends source", "[A]\r\nx\x1A\r\ny\r\n", "A(1) / x"},
      {"unix text", "junk\n[A]\nx\n\ny\n[B]\nz", "A(2)|B(1) / x|y|z"},
      {"a lone lf in a dos text ends a line", "[A]\r\nx\ny\r\n", "A(2) / x|y"},
  };
  for (const row& r : rows) EXPECT_EQ(readdoc(r.source), r.sections) << r.label;
}

// A shaper that takes lines whole gets them whole, and the sections count
// the pieces it stores.
TEST(ReaderTest, ShaperStoresPieces) {
  const std::string x300(300, 'x');
  memchannel source("[A]\r\n" + x300 + "\r\nshort\r\n[B]\r\nab cd\r\n");
  textfile inf;
  inf.reset(source);
  std::vector<std::string> seen;
  eachline shape([&](std::string_view line, long, const storeline& store) {
    seen.emplace_back(line);
    // 300 bytes are stored as 200 and 100; substr shortens the last piece.
    for (std::size_t at = 0; at < line.size(); at += 200) store(line.substr(at, 200));
  });
  const tdocument doc = readsections(inf, shape);
  // Headers do not reach the shaper, and the long line comes whole although the reader's own
  // buffer holds 255 bytes.
  EXPECT_EQ(seen, (std::vector<std::string>{x300, "short", "ab cd"}));
  EXPECT_EQ(dump(doc),
            "A(3)|B(1) / " + std::string(200, 'x') + "|" + std::string(100, 'x') + "|short|ab cd");
  EXPECT_EQ(doc.lineofbody(0), 2);
  EXPECT_EQ(doc.lineofbody(1), 2);
  EXPECT_EQ(doc.lineofbody(3), 5);
}

TEST(ReaderTest, DocumentName) {
  const std::string long300(300, 'n');
  struct row {
    const char* file;
    std::string name;
  } rows[] = {
      {"notes.txt", "notes"}, {"a.b.c", "a.b"}, {"README", "README"}, {".profile", ".profile"},
      {"docs/x.md", "x"},     {"/a.d/b", "b"},  {"", "Text"},
  };
  for (const row& r : rows) EXPECT_EQ(documentname(r.file), r.name) << r.file;
  // 253 bytes, the longest name a header cut to 255 bytes can give, as extractname takes 2 off.
  EXPECT_EQ(documentname(long300 + ".txt"), std::string(maxline - 2, 'n'));
}

// Without a "]" the shift runs to the end and the cut takes a letter: "[abc" becomes "abcc", then
// "ab". Texts of 0 or 1 byte must give length 0, as taking 2 off would wrap the unsigned length.
TEST(ReaderTest, ExtractName) {
  struct row {
    std::string header;
    std::string name;
  } rows[] = {{"[Intro]", "Intro"},
              {"[abc", "ab"},
              {"[abc] x", "abcc]"},
              {"[]", ""},
              {"[[x]]", "[xx"},
              {"x", ""},
              {"", ""}};
  for (const row& r : rows) {
    linestr s{};
    s.assign(r.header);
    extractname(s);
    EXPECT_EQ(s.view(), r.name) << r.header;
  }
}

}  // namespace
