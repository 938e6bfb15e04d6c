// Reading a man page as man(1) writes it to a file or a pipe (`man -P cat
// ls`, at any MANWIDTH) into sections. Overstrikes ("X\bX" bold, "_\bX"
// underline) and terminal escape sequences are removed first, and tabs (col
// -b writes them) are blanks to a multiple of 8. The running
// header ("LS(1)  User Commands  LS(1)") and the footer that ends in the same
// name are left out. A line at the left edge without small letters (NAME, SEE
// ALSO) starts a section named by it; what comes before the first is a
// section named as a document without header lines is.
//
// Body lines lose the indent of the first one (7 blanks); each deeper indent
// is one level, two blanks, on every line of its paragraph, and a line less
// indented (a subsection heading) is a line of its own. Lines that man filled
// to its width are joined into one paragraph: a word hyphenated at the line
// end is joined: groff's hyphen (U+2010) goes; in an ASCII page "-" goes
// between letters of one case ("speci-fied"), and stays before a capital
// after a small letter ("non-ASCII"), as every "-" does in UTF-8. A line that was not filled (it
// would have held the next word) ends its paragraph, as a synopsis or an example does. Every run of
// blanks becomes one. An option's tag that shares its line with the description ("-C     list
// entries") is a line of its own, its description a level deeper, as a tag on its own line is. One
// empty line stands between blocks.
#ifndef SOURCE_MANPAGE_H_
#define SOURCE_MANPAGE_H_

#include <cstddef>
#include <string_view>

#include "foundation/textfile.h"
#include "source/document.h"
#include "source/source.h"

// How many of the first bytes of a source ismanpage needs.
inline constexpr std::size_t manpagestart = 4096;

// True when `start`, the first bytes of a source, says it is a man page: its
// first line that is not empty is a running header (a name, its section in
// parentheses, and the same at the end of the line) and the next one that
// is not empty a section heading, overstrikes and escape sequences aside.
bool ismanpage(std::string_view start);

// A sourcereader (source/source.h): hands each paragraph to `shape`, which
// wraps it. A source larger than twice the text a list holds stops with 214.
tdocument readmanpage(textfile& inf, lineshaper& shape);

#endif  // SOURCE_MANPAGE_H_
