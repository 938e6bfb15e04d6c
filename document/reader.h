// The section reader. A source document is a DOS text file divided into
// sections by header lines that begin with "[", such as "[Intro]"; the lines
// after a header, up to the next one, are that section's body. Lines before
// the first header are ignored, empty body lines are dropped (lines of blanks
// are kept), and a body line that begins with "[" is always a header.
#ifndef DOCUMENT_READER_H_
#define DOCUMENT_READER_H_

#include "document/document.h"
#include "foundation/textfile.h"

// Turns a header line into the section name in place: the bytes from the
// second up to the first "]" move one place left, and the whole is shortened
// by 2 ("[Intro]" gives "Intro", "[abc] x" gives "abcc]"). A text shorter
// than 2 bytes gives an empty name.
void extractname(linestr& stbuff);

// Reads all of `inf`, already open, into a document. Lines are cut to 255
// bytes. Stops as the text file and the lists do (read failures, 214, 203).
tdocument readsections(textfile& inf);

#endif  // DOCUMENT_READER_H_
