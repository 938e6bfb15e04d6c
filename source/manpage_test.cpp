/*
 * Feeds small pages through `readmanpage` and compares the sections that come out, written as one
 * string, with the string expected; `ismanpage` is checked apart, on the first bytes alone. Most
 * pages here are tables of rows, so a new case is a new row. The notes in `warnings()` are shared
 * by the whole program, so a test that may leave some has to take them before the next one looks.
 */
#include "source/manpage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/warnings.h"
#include "testing/memchannel.h"
#include "testing/readers.h"
#include "testing/stoptrap.h"

namespace {

// "Name(lines) / line|line ..." for each section, joined by " # ".
std::string readman(const std::string& text) { return readdump(readmanpage, text); }

// A page 40 columns wide, as man writes it with MANWIDTH=40: its running
// header is that wide, and filled lines reach at most that far.
const std::string header = "XX(1)               Test           XX(1)\n\n";
const std::string footer = "\nxx 1.0         2027-01-05         XX(1)\n";

// Each body is read between the same header and footer, so every row also checks that neither
// reaches the text. The header's 40 columns decide what joins: "List   the  files  in  a  folder,"
// is 33 characters after 7 blanks, which fills the line, so "sorted." is joined to it. "xx SOURCE
// DEST" ends at column 21 and had room for the next "xx", so it stays a line of its own.
TEST(ManpageTest, Constructs) {
  struct row {
    const char* label;
    std::string body;
    // The number in parentheses counts the empty lines too: "D(3)" is two paragraphs and the one
    // between them. A number in braces equals the blanks a deeper line begins with, two for each
    // level.
    std::string sections;
  } rows[] = {
      {"headings are sections, header and footer are not text",
       "NAME\n       xx - test\n\nSEE ALSO\n       yy(1)\n",
       "NAME(1) / xx - test # SEE ALSO(1) / yy(1)"},
      {"filled lines join, their blanks single",
       "D\n       List   the  files  in  a  folder,\n       sorted.\n\n       Next.\n",
       "D(3) / List the files in a folder, sorted.||Next."},
      {"the header is the width, not a line too long to break",
       "D\n       <https://example.org/a/long/way/down/here>\n\n"
       "       List   the  files  in  a  folder,\n       sorted.\n",
       "D(3) / <https://example.org/a/long/way/down/here>||List the files in a folder, sorted."},
      {"a line that held the next word ends its paragraph",
       "SYNOPSIS\n       xx SOURCE DEST\n       xx  -t  DIR\n",
       "SYNOPSIS(2) / xx SOURCE DEST|xx -t DIR"},
      {"an ASCII hyphen goes between letters of one case, stays between two",
       "D\n       Names are sorted unless speci-\n       fied.\n\n"
       "       Each byte that is not in non-\n       ASCII text.\n\n"
       "       Bytes  that  are  in  THE  FOR-\n       MAT.\n",
       "D(5) / Names are sorted unless specified.||Each byte that is not in non-ASCII text.||"
       "Bytes that are in THE FORMAT."},
      {"in UTF-8 man hyphenates with U+2010, and \"-\" is the word's own",
       "D\n       Names are sorted unless speci\xE2\x80\x90\n       fied.\n\n"
       "       Each byte that is not in non-\n       ascii text.\n",
       "D(3) / Names are sorted unless specified.||Each byte that is not in non-ascii text."},
      {"a tag on its own line, its description a level deeper",
       "OPTIONS\n       -a, --all\n              do not ignore\n\n       --si   powers\n\n"
       "       --zero end\n",
       "OPTIONS(8) / -a, --all|  do not ignore{2}||--si|  powers{2}||--zero|  end{2}"},
      {"tags and descriptions on consecutive lines",
       "OPTIONS\n       -i        interactive\n       -l        login shell, and a long\n"
       "                 one.\n",
       "OPTIONS(4) / -i|  interactive{2}|-l|  login shell, and a long one.{2}"},
      {"blanks of a filled line that reach an indent are no tag",
       "D\n       Using  the  table  it reads  each\n       line.\n\n       -a, --all\n"
       "              do it\n",
       "D(4) / Using the table it reads each line.||-a, --all|  do it{2}"},
      {"one blank after a word that is no option is no tag",
       "D\n       Report bugs here\n\n       -a\n              x\n",
       "D(4) / Report bugs here||-a|  x{2}"},
      {"deeper indents are deeper levels, a subsection heading a line",
       "D\n       -a\n              x\n                   code\n   Sub Part\n       y\n",
       "D(5) / -a|  x{2}|    code{4}|Sub Part|y"},
      {"tabs are blanks to a multiple of 8", "D\n\t-a\n\t\x20     x\n", "D(2) / -a|  x{2}"},
      {"overstrikes and colour codes are removed",
       "N\bNA\bAM\bME\bE\n       \x1B[1mxx\x1B[0m - _\bt_\be_\bs_\bt\n", "NAME(1) / xx - test"},
  };
  for (const row& r : rows) EXPECT_EQ(readman(header + r.body + footer), r.sections) << r.label;
  // Looked at once after the loop, so a note left by any row fails the test, though without that
  // row's label.
  EXPECT_TRUE(warnings().take().empty());
}

// Read as a man page, a text that is none is one section named as a
// document without header lines is.
TEST(ManpageTest, TextBeforeAHeading) {
  EXPECT_EQ(readman("just text\n"), "Text(1) / just text");
  // With no text there is no section at all, not an empty one under the default name.
  EXPECT_EQ(readman(""), "");
}

// The rows expected to be false each break one condition of an otherwise plausible start, so a
// failing label names the condition that was lost. The others vary what has to be ignored:
// overstrikes, a byte-order mark, CR, tabs.
TEST(ManpageTest, SaysItIsOne) {
  struct row {
    const char* label;
    std::string start;
    bool is;
  } rows[] = {
      {"header, then a heading", "LS(1)   User Commands   LS(1)\n\nNAME\n", true},
      {"overstruck heading", "LS(1)   User Commands   LS(1)\n\nN\bNA\bAM\bME\bE\n", true},
      {"a byte-order mark, CR LF", "\xEF\xBB\xBFLS(1)  x  LS(1)\r\n\r\nNAME\r\n", true},
      {"tabs, as col -b writes", "LS(1)\t\tx\t\tLS(1)\n\nNAME\n", true},
      {"a section with letters", "XML::Node(3pm)  Perl  XML::Node(3pm)\nNAME\n", true},
      {"no heading after the header", "LS(1)  User Commands  LS(1)\n\nname\n", false},
      {"a capital line alone", "NAME\n       ls\n", false},
      {"header lines", "[Intro]\nNAME\n", false},
      {"the name not repeated", "LS(1)  User Commands  LS(2)\nNAME\n", false},
      {"no section number", "LS(x)  User Commands  LS(x)\nNAME\n", false},
      {"an indented header", "  LS(1)  x  LS(1)\nNAME\n", false},
      {"the heading after a Ctrl-Z",
       "LS(1)  x  LS(1)\n\x1A"
       "NAME\n",
       false},
  };
  for (const row& r : rows) EXPECT_EQ(ismanpage(r.start), r.is) << r.label;
}

// A source larger than twice what a list holds stops with 214 as it is read.
TEST(ManpageTest, TooLargeSourceStops) {
  std::string text = "NAME\n";
  // Each line is 258 bytes with its indent and LF, and 32760 of them make about 8.4 million bytes.
  for (int k = 0; k < 2 * 16380; ++k) text += "       " + std::string(250, 'w') + "\n";
  memchannel source(text);
  textfile inf;
  inf.reset(source);
  recordlines shape;
  const std::optional<stopped> s = stopof([&] { readmanpage(inf, shape); });
  // An assertion that ends the test here, since reading through an empty optional below is
  // undefined.
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->code, listfull);
  // The code alone would not do: other readers stop with `listfull` too, as Markdown does with its
  // own site.
  EXPECT_EQ(s->where, stopsite::largemanpage);
  // Leaves no notes from the stopped read for a later test that expects none.
  warnings().take();
}

}  // namespace
