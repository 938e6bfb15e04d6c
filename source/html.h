// Reading the HTML a Markdown document holds, with gumbo, into the blocks a
// reader of text keeps: headings <h1>-<h6>, paragraphs (the text of <p>,
// <div> and any other element, a <br> ending a line), lists, <pre> as code,
// tables a row at a time (each its cells), <hr>, block quotes. Inside
// them tags are dropped and their text kept, blanks run together, entities
// decoded; an <img> is its alternative text in brackets ("[logo]"). Comments,
// a page's head (<title>, <meta>, <link>) and elements without text are left
// out silently; content that is not text (a script, a style, an image
// without alternative text, an embedded frame or drawing, a form control)
// is left out with one warning at its first line.
#ifndef SOURCE_HTML_H_
#define SOURCE_HTML_H_

#include <string>
#include <string_view>
#include <vector>

struct htmlblock {
  enum class kind { heading, paragraph, code, rule, list, item, quote, table };
  kind what;
  long line;
  // A heading's, a paragraph's or a table cell's text (LF where a line
  // ends), or a code block's lines.
  std::string text;
  // A list's items, an item's or a quote's blocks, a table's rows, a row's
  // cells (as paragraphs).
  std::vector<htmlblock> parts;
  bool numbered = false;
  int start = 1;
};

// The blocks of a block of HTML that begins on line `line` of `source`.
std::vector<htmlblock> readhtml(std::string_view html, std::string_view source, long line);

// The text one tag inside a paragraph gives: LF for a <br>, "[alt]" for an
// <img>, else nothing.
std::string htmltagtext(std::string_view tag, std::string_view source, long line);

#endif  // SOURCE_HTML_H_
