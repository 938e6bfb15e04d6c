// The section reader. A source document is a text file divided into
// sections by header lines that begin with "[", such as "[Intro]"; the lines
// after a header, up to the next one, are that section's body. Lines before
// the first header are ignored, empty body lines are dropped (lines of blanks
// are kept) unless the shaper keeps paragraphs, and a body line that begins
// with "[" is always a header. A document without any header line is one
// section, named after its file without folders and last extension ("Text"
// for standard input).
#ifndef SOURCE_SECTIONS_H_
#define SOURCE_SECTIONS_H_

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/textfile.h"
#include "source/document.h"

// Turns a header line into the section name in place: the bytes from the
// second up to the first "]" move one place left, and the whole is shortened
// by 2 ("[Intro]" gives "Intro", "[abc] x" gives "abcc]"). A text shorter
// than 2 bytes gives an empty name.
void extractname(linestr& stbuff);

// The name of the one section of a document without header lines read from
// the file `name` (empty for standard input): the name without its folders
// and its last extension, cut to 253 bytes so that its header string holds
// it; "Text" for standard input.
std::string documentname(std::string_view name);

// Stores one body line of the section being read; at most 255 bytes of
// `piece` are kept.
using storeline = std::function<void(std::string_view piece)>;

// How a line goes to the shaper: `joined` to the line before, after one
// blank; with `indent` before every piece but the first (a hanging indent,
// within the width); `split` at the width without word rules, as a code
// line is.
struct linestyle {
  bool joined = false;
  std::string_view indent = {};
  bool split = false;
};

// What turns each body line that is not empty into the body lines stored
// for it. A line comes in pieces, so that none is held whole: begin(), then
// add() for each piece, then end(); any of them may store.
class lineshaper {
 public:
  virtual ~lineshaper() = default;
  // The most bytes of a line the shaper keeps (a longer line is cut, and a
  // warning says so), or std::string::npos for all.
  virtual std::size_t keeps() const = 0;
  // True when body lines are read as paragraphs: their tabs become blanks,
  // and a run of empty lines between two body lines of a section is kept as
  // one empty body line.
  virtual bool paragraphs() const = 0;
  // True when consecutive body lines are joined into one paragraph, until
  // an empty line, a header, the end, or a line that begins with a list
  // marker ("-", "*", a number and "."); the leading blanks of a joined line
  // are dropped.
  virtual bool joins() const = 0;
  // Source line `number` begins, in `style`; a joined line goes on the line
  // before, for which end() was not called.
  virtual void begin(long number, const linestyle& style) = 0;
  virtual void add(std::string_view piece, const storeline& store) = 0;
  virtual void end(const storeline& store) = 0;
  // The lines shaped so far are dropped (they were a preamble): forgets
  // what was noted of them.
  virtual void discard() = 0;
};

// Stores each body line as it is, cut to 255 bytes.
class storeasis final : public lineshaper {
 public:
  std::size_t keeps() const override { return maxline; }
  bool paragraphs() const override { return false; }
  bool joins() const override { return false; }
  void begin(long, const linestyle&) override { line_.clear(); }
  void add(std::string_view piece, const storeline&) override {
    line_.append(piece.substr(0, maxline - std::min(maxline, line_.size())));
  }
  void end(const storeline& store) override { store(line_); }
  // Its lines are converted once read, so it has noted nothing.
  void discard() override {}

 private:
  std::string line_;
};

// Reads all of `inf`, already open, into a document, after a UTF-8 byte-order
// mark at its start, handing each body line to `shape`. Header lines are cut
// to 255 bytes. Stops as the text file and the lists do (read failures, 214,
// 203).
tdocument readsections(textfile& inf, lineshaper& shape);

#endif  // SOURCE_SECTIONS_H_
