// The sections reader. A source document is a text file divided into
// sections by header lines that begin with "[", such as "[Intro]"; the lines
// after a header, up to the next one, are that section's body. Lines before
// the first header are ignored, empty body lines are dropped (lines of blanks
// are kept) unless the shaper keeps paragraphs, and a body line that begins
// with "[" is always a header. A document without any header line is one
// section, named after its file without folders and last extension ("Text"
// for standard input).
#ifndef SOURCE_SECTIONS_H_
#define SOURCE_SECTIONS_H_

#include "foundation/textfile.h"
#include "source/document.h"
#include "source/source.h"

// Turns a header line into the section name in place: the bytes from the
// second up to the first "]" move one place left, and the whole is shortened
// by 2 ("[Intro]" gives "Intro", "[abc] x" gives "abcc]"). A text shorter
// than 2 bytes gives an empty name.
void extractname(linestr& stbuff);

// The sections reader, a sourcereader (source/source.h): reads after a UTF-8
// byte-order mark at the start; header lines are cut to 255 bytes.
tdocument readsections(textfile& inf, lineshaper& shape);

#endif  // SOURCE_SECTIONS_H_
