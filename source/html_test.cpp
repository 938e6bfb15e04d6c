/*
 * Turns the block trees that readhtml gives into short strings and compares them with expected
 * ones, so that one literal checks kinds, lines, text and nesting at once. Blocks and TagText run
 * tables of cases, labelled by name or by tag; the other two tests give one input each. The tests
 * share the list behind warnings(), which they read with take() after the calls that may add to
 * it.
 */
#include "source/html.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/warnings.h"

namespace {

// "kind@line:text" for each block, its parts in braces, joined by " ".
std::string dump(const std::vector<htmlblock>& blocks) {
  // In the order of htmlblock::kind, whose value is the index: a kind added or moved there must be
  // here too.
  static const char* const names[] = {"h", "p", "code", "hr", "list", "item", "quote", "table"};
  std::string out;
  for (const htmlblock& b : blocks) {
    if (!out.empty()) out += ' ';
    // The parentheses make a std::string first; two C strings cannot be added.
    out += names[static_cast<int>(b.what)] + ("@" + std::to_string(b.line));
    if (b.numbered) out += "#" + std::to_string(b.start);
    if (!b.text.empty()) out += ":" + b.text;
    if (!b.parts.empty()) out += "{" + dump(b.parts) + "}";
  }
  return out;
}

TEST(HtmlTest, Blocks) {
  struct row {
    const char* label;
    std::string html;
    std::string blocks;
  } rows[] = {
      {"a centred logo and badges",
       "<p align=\"center\">\n  <img src=\"l.svg\" alt=\"bat\"><br>\n  <a href=\"u\"><img "
       "alt=\"Build\"></a> <a href=\"v\"><img alt=\"CI\"></a>\n</p>\n",
       "p@11:[bat]\n[Build] [CI]"},
      {"headings", "<h1 align=\"center\">\n  The <i>best</i>\n</h1>\n<h3>Sub</h3>\n",
       "h@10:The best h@13:Sub"},
      {"blanks run together, entities decoded", "<div>a&nbsp;&amp;\n\n   b &lt;c&gt;</div>\n",
       "p@10:a\xC2\xA0& b <c>"},
      {"a paragraph per block", "<div><p>one</p>two<p>three</p></div>",
       "p@10:one p@10:two p@10:three"},
      {"lists", "<ol start=\"3\"><li>x</li><li><ul><li>y</li></ul></li></ol>",
       "list@10#3{item@10{p@10:x} item@10{list@10{item@10{p@10:y}}}}"},
      {"code as written", "<pre>\nint  x;\n\n  y\n</pre>", "code@10:int  x;\n\n  y"},
      {"table rows",
       "<table>\n<tr><th>a</th><th>b <b>c</b></th></tr>\n<tr><td>1</td><td>"
       "<p>2</p><p>3</p></td></tr>\n</table>",
       "table@10{p@11{p@11:a p@11:b c} p@12{p@12:1 p@12:2 3}}"},
      {"quote and rule", "<blockquote>q</blockquote><hr>", "quote@10{p@10:q} hr@10"},
      {"comments and a head left out", "<!-- note --><title>t</title><meta x>text", "p@10:text"},
      {"details", "<details>\n<summary>More</summary>\nhidden\n</details>",
       "p@11:More p@11:hidden"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(dump(readhtml(r.html, "r.md", 10)), r.blocks) << r.label;
    EXPECT_TRUE(warnings().take().empty()) << r.label;
  }
}

// Content that is not text is left out with one warning, at its first line;
// an image without alternative text is such content.
TEST(HtmlTest, LeftOutWarns) {
  EXPECT_EQ(dump(readhtml("a\n<script>x()</script>\n<style>p{}</style><img src=i>b", "r.md", 3)),
            "p@3:a b");
  EXPECT_EQ(warnings().take(),
            std::vector<std::string>{"calclist: r.md:4: warning: HTML that carries no text (a "
                                     "<script>) is left out (and 1 more line)\n"});
}

// Nested far deeper than a page's, blocks past 100 levels read as one
// paragraph, without exhausting the stack.
TEST(HtmlTest, DeepNesting) {
  std::string deep;
  // No <div> is closed, so the "x" is inside all 20000.
  for (int k = 0; k < 20000; ++k) deep += "<div>";
  const std::vector<htmlblock> blocks = readhtml(deep + "x", "r.md", 1);
  EXPECT_EQ(dump(blocks), "p@1:x");
}

TEST(HtmlTest, TagText) {
  struct row {
    const char* tag;
    const char* text;
  } rows[] = {{"<br>", "\n"}, {"<br/>", "\n"}, {"<img alt=\"x &amp; y\" src=p>", "[x & y]"},
              {"<b>", ""},    {"</b>", ""},    {"<!-- c -->", ""}};
  for (const row& r : rows) EXPECT_EQ(htmltagtext(r.tag, "r.md", 1), r.text) << r.tag;
  EXPECT_TRUE(warnings().take().empty());
}

}  // namespace
