#include "source/markdown.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/shown.h"
#include "foundation/warnings.h"
#include "testing/memchannel.h"
#include "testing/readers.h"
#include "testing/stoptrap.h"

namespace {

// "Name(lines) / line|line ..." for each section, joined by " # ".
std::string readmd(const std::string& text) { return readdump(readmarkdown, text); }

TEST(MarkdownTest, Constructs) {
  struct row {
    const char* label;
    std::string text;
    std::string sections;
  } rows[] = {
      {"headings start sections", "# One\npara\n## Two\nmore\n\nSetext\n===\nlast\n",
       "One(1) / para # Two(1) / more # Setext(1) / last"},
      {"text before the first heading", "intro\n# A\nx\n", "Text(1) / intro # A(1) / x"},
      {"no heading", "just text\n", "Text(1) / just text"},
      {"soft breaks join, a hard break ends a line", "# A\none\ntwo  \nthree\n",
       "A(2) / one two|three"},
      {"one empty line between blocks", "# A\np1\n\np2\n", "A(3) / p1||p2"},
      {"list items", "# A\n- one\n- two\n  goes on\n", "A(2) / - one{2}|- two goes on{2}"},
      {"numbered, nested", "# A\n3. x\n   - y\n", "A(2) / 3. x{2}|  - y{4}"},
      {"a loose list keeps its blocks apart", "# A\n- x\n\n  more\n- y\n",
       "A(4) / - x{2}||  more{2}|- y{2}"},
      {"block quote", "# A\n> quoted\n", "A(1) / > quoted{2}"},
      {"code block as written", "# A\n```\nint  x;\n\n  y\n```\n",
       "A(3) / int  x;{code}||  y{code}"},
      {"indented code", "# A\n\n    code\n", "A(1) / code{code}"},
      {"table rows", "# A\n| a | b |\n|---|---|\n| 1 | 2 |\n", "A(2) / a | b|1 | 2"},
      {"a table too wide for the screen, a cell a line",
       "# A\n| Name | Value |\n|---|---|\n| alpha | the first one |\n| beta | |\n",
       "A(5) / Name: alpha|Value: the first one||Name: beta|Value:"},
      {"thematic break", "# A\nx\n\n---\n\ny\n", "A(5) / x||||y"},
      {"marks, links, images, entities", "# A\n*e* **s** `c` [t](http://u) ![i](p.png) &amp;\n",
       "A(1) / e s c t [i] &"},
      {"a bare address", "# A\n<http://x.org>\n", "A(1) / http://x.org"},
      {"HTML blocks and tags", "# A\n<div>\nhtml\n</div>\n\ntext <b>b</b><br>c <img alt=\"i\">\n",
       "A(4) / html||text b|c [i]"},
      {"HTML headings start sections", "<!-- c -->\n<h1>One</h1>\n\n- <h2>in</h2>\n",
       "One(1) / - in{2}"},
      {"an image in a link", "# A\n[![Packaging status](p.svg)](u) [![](q.svg)](v)\n",
       "A(1) / [Packaging status] v"},
      {"front matter left out", "---\ntitle: x\n---\n# A\nbody\n", "A(1) / body"},
      {"heading text is the name", "# The *big* `one`\n", "The big one(0) /"},
      {"a link without text is its address", "# A\n[](http://e) [*t*](u)\n", "A(1) / http://e t"},
  };
  for (const row& r : rows) EXPECT_EQ(readmd(r.text), r.sections) << r.label;
}

// Quotes and marks nested far deeper than a document's are read without
// exhausting the stack: blocks nested past 100 levels are read as at that
// depth, which a warning tells.
TEST(MarkdownTest, DeepNesting) {
  warnings().take();
  std::string quoted;
  for (int k = 0; k < 100; ++k) quoted += "> ";
  EXPECT_EQ(readmd("# A\n" + std::string(200000, '>') + " deep\n"),
            "A(1) / " + quoted + "deep{200}");
  const std::vector<std::string> told = warnings().take();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("nested more than 100 deep"), std::string::npos) << told[0];
  std::string marked = "# A\n";
  for (int k = 0; k < 200000; ++k) marked += "*a ";
  marked += "x";
  for (int k = 0; k < 200000; ++k) marked += " b*";
  const std::string read = readmd(marked + "\n");
  EXPECT_TRUE(read.starts_with("A(1) / a a a ")) << read.substr(0, 40);
}

// A table wider than any screen, or of more cells than a list shows, is
// read as the text it is written in, with a warning at its delimiter row;
// one inside a fence is code, and a table of their size is not.
TEST(MarkdownTest, LargeTablesAreText) {
  const auto table = [](std::size_t columns, std::size_t rows) {
    std::string t = "# A\n" + repeat("|h", columns) + "|\n" + repeat("|-", columns) + "|\n";
    return t + repeat("|x|\n", rows);
  };
  EXPECT_EQ(readmd(table(2, 1)), "A(2) / h | h|x | ");
  EXPECT_TRUE(warnings().take().empty());
  // One paragraph: the rows joined by blanks.
  EXPECT_EQ(readmd(table(65, 0)).substr(0, 142), "A(1) / " + repeat("|h", 65) + "| |-|");
  EXPECT_EQ(warnings().take(),
            std::vector<std::string>{"calclist: standard input:3: warning: a table of 65 "
                                     "columns and 0 rows is more than a calculator shows: it "
                                     "is read as the text it is written in\n"});
  const std::string many = readmd(table(64, 4096));
  EXPECT_EQ(many.substr(0, 12), "A(1) / |h|h|");
  EXPECT_EQ(warnings().take().size(), 1u);
  EXPECT_EQ(readmd("# A\n```\n" + repeat("|-", 65) + "|\n```\n"),
            "A(1) / " + repeat("|-", 65) + "|{code}");
  EXPECT_TRUE(warnings().take().empty());
}

// A source larger than twice what a list holds stops with 214 as it is read,
// before it is parsed.
TEST(MarkdownTest, TooLargeSourceStops) {
  const std::string para = std::string(254, 'w') + "\n\n";
  memchannel source("# A\n" + repeat(para, 2 * 16380));
  textfile inf;
  inf.reset(source);
  recordlines shape;
  const std::optional<stopped> s = stopof([&] { readmarkdown(inf, shape); });
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->code, listfull);
  EXPECT_EQ(s->where, stopsite::largemarkdown);
  warnings().take();
}

TEST(MarkdownTest, NamesByExtension) {
  for (const char* name : {"a.md", "README.MD", "x/notes.markdown"})
    EXPECT_TRUE(ismarkdownname(name)) << name;
  for (const char* name : {"a.txt", "md", "a.md.txt", ""})
    EXPECT_FALSE(ismarkdownname(name)) << name;
}

}  // namespace
