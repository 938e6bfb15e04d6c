// The section reader. A source document is a DOS text file divided into
// sections by header lines that begin with "[", such as "[Intro]"; the lines
// after a header, up to the next one, are that section's body. Lines before
// the first header are ignored, empty body lines are dropped (lines of blanks
// are kept) unless the shaper keeps paragraphs, and a body line that begins
// with "[" is always a header.
#ifndef DOCUMENT_READER_H_
#define DOCUMENT_READER_H_

#include <cstddef>
#include <functional>
#include <string_view>

#include "document/document.h"
#include "foundation/textfile.h"

// Turns a header line into the section name in place: the bytes from the
// second up to the first "]" move one place left, and the whole is shortened
// by 2 ("[Intro]" gives "Intro", "[abc] x" gives "abcc]"). A text shorter
// than 2 bytes gives an empty name.
void extractname(linestr& stbuff);

// Stores one body line of the section being read; at most 255 bytes of
// `piece` are kept.
using storeline = std::function<void(std::string_view piece)>;

// What turns each body line that is not empty into the body lines stored
// for it.
class lineshaper {
 public:
  virtual ~lineshaper() = default;
  // The most bytes of a line that shape() uses; the reader keeps no more.
  virtual std::size_t needs() const = 0;
  // True when body lines are read as paragraphs: their tabs become blanks,
  // and a run of empty lines between two body lines of a section is kept as
  // one empty body line.
  virtual bool paragraphs() const = 0;
  // Calls store(piece) for each body line that `line` becomes, in order.
  // `line` holds the first needs() bytes of the source line `number`.
  virtual void shape(std::string_view line, long number, const storeline& store) = 0;
};

// Stores each body line as it is, cut to 255 bytes.
class storeasis final : public lineshaper {
 public:
  std::size_t needs() const override { return maxline; }
  bool paragraphs() const override { return false; }
  void shape(std::string_view line, long, const storeline& store) override { store(line); }
};

// Reads all of `inf`, already open, into a document, after a UTF-8 byte-order
// mark at its start, handing each body line to `shape`. Header lines are cut
// to 255 bytes. Stops as the text file and the lists do (read failures, 214,
// 203).
tdocument readsections(textfile& inf, lineshaper& shape);

#endif  // DOCUMENT_READER_H_
