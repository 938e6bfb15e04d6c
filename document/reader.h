// The section reader. A source document is a DOS text file divided into
// sections by header lines that begin with "[", such as "[Intro]"; the lines
// after a header, up to the next one, are that section's body. Lines before
// the first header are ignored, empty body lines are dropped (lines of blanks
// are kept), and a body line that begins with "[" is always a header.
#ifndef DOCUMENT_READER_H_
#define DOCUMENT_READER_H_

#include <functional>
#include <string_view>

#include "document/document.h"
#include "foundation/textfile.h"

// Turns a header line into the section name in place: the bytes from the
// second up to the first "]" move one place left, and the whole is shortened
// by 2 ("[Intro]" gives "Intro", "[abc] x" gives "abcc]"). A text shorter
// than 2 bytes gives an empty name.
void extractname(linestr& stbuff);

// What turns one whole body line into the body lines stored for it:
// shape(line, its number, store) calls store(piece) for each, in order; a
// piece holds at most 255 bytes.
using storeline = std::function<void(std::string_view piece)>;
using shaper = std::function<void(std::string_view line, long number, const storeline& store)>;

// Reads all of `inf`, already open, into a document, after a UTF-8 byte-order
// mark at its start. Without a shaper, lines are cut to 255 bytes and a body
// line is stored as it is; with one, body lines are read whole and `shape`
// stores what they become. Stops as the text file and the lists do (read
// failures, 214, 203).
tdocument readsections(textfile& inf, const shaper& shape = {});

#endif  // DOCUMENT_READER_H_
