// What a source's own bytes say of its encoding, for the advice on a source
// that is not UTF-8 (shaping/unconverted.h): the first byte that is not part
// of a UTF-8 character, and whether any byte Windows-1252 lacks occurs.
#ifndef SOURCE_ENCODING_H_
#define SOURCE_ENCODING_H_

#include <cstddef>
#include <string_view>

#include "source/document.h"

// Looks at every byte of the source as it is read and notes what it finds in
// the document (foreignline, foreignbyte, windows1252). A line's
// characters come in pieces, so one cut between two pieces goes on in the
// next.
class encodingcheck {
 public:
  explicit encodingcheck(tdocument& doc) : doc_(doc) {}
  // Every piece that holds a byte of 128 and above is added, and any piece
  // while one is pending.
  void add(std::string_view piece, long line);
  // True while a character the last piece cut waits for its continuation:
  // only then does a piece without bytes of 128 and above change anything.
  bool pending() const { return waiting_ > 0; }
  // The line ends: a character it cut is not UTF-8. Inline: it runs for
  // every line.
  void endline(long line) {
    if (waiting_ > 0) foreign(lead_, line);
    waiting_ = 0;
  }

 private:
  void foreign(unsigned char b, long line);
  tdocument& doc_;
  std::size_t waiting_ = 0;
  unsigned char lead_ = 0;
};

#endif  // SOURCE_ENCODING_H_
