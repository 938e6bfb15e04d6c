// Reading a Markdown document (CommonMark, with GitHub's tables) into
// sections: every heading starts a section named by its text (one followed at
// once by another leads into it, source/document.h), and what comes before
// the first one is a section named as a document without header lines is.
// A paragraph is one line, its soft breaks blanks, a hard break ending a
// line; list items begin "- " (a numbered one with its number), their wrapped
// lines indented two blanks a level; a block quote's lines begin "> "; a code
// block keeps each line as written, cut at the width; a table row is its
// cells joined by " | " (a table too wide for that, a cell a line); a
// thematic break is an empty line; one empty line stands between blocks.
// Links give their text, images theirs in brackets, emphasis and code spans
// lose their marks, entities are decoded; HTML is read as the blocks it is
// like (source/html.h), a heading in it outside lists and quotes starting a
// section; a leading YAML front matter is left out.
#ifndef SOURCE_MARKDOWN_H_
#define SOURCE_MARKDOWN_H_

#include <string_view>

#include "foundation/textfile.h"
#include "source/document.h"
#include "source/source.h"

// True when a file called `name` is Markdown by its extension (.md or
// .markdown, in any case).
bool ismarkdownname(std::string_view name);

// A sourcereader (source/source.h): hands each line to `shape`, which wraps
// them.
tdocument readmarkdown(textfile& inf, lineshaper& shape);

#endif  // SOURCE_MARKDOWN_H_
