// What every source reader is: it reads a whole source, already open, into
// a document (source/document.h), its sections in source order, and hands
// each body line that is not empty to a line shaper, which stores what the
// line becomes. The readers differ in how they find sections and lines (the
// sections reader, source/sections.h; Markdown, source/markdown.h); what
// every source needs checked of its lines is source/linechecks.h.
#ifndef SOURCE_SOURCE_H_
#define SOURCE_SOURCE_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/textfile.h"
#include "source/document.h"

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
  // True when `text`, converted, would be one body line: it is no wider
  // than the width lines are wrapped to (always, without a width).
  virtual bool fits(std::string_view text) = 0;
};

// The most bytes of a source read whole before its lines are shaped (a
// Markdown source, a man page): one larger than twice the text a list holds
// (16,380 lines of 255 bytes) would make more than a list holds.
inline constexpr std::size_t largestsource = std::size_t{2} * maxcollection * maxline;

// The name of the one section of a source without sections read from
// the file `name` (empty for standard input): the name without its folders
// and its last extension, cut to 253 bytes so that its header string holds
// it; "Text" for standard input.
std::string documentname(std::string_view name);

// Reads all of `inf`, already open, into a document, handing each body line
// to `shape`. Stops as the text file and the lists do (read failures, 214,
// 203).
using sourcereader = tdocument (*)(textfile& inf, lineshaper& shape);

#endif  // SOURCE_SOURCE_H_
