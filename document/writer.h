// The calculator list writer. The output is one HP 48 object in ASCII
// transfer form: the transfer header and an LF, then a list of strings laid
// out in pages of ten. First come the index pages, one string per section
// holding the page where it starts, filled up with empty strings; then each
// section from the top of a page: a header string with the same page number,
// its body lines, and (except for the last section) empty strings up to the
// end of its last page. Texts are written as they are, except that each
// double quote, which would end the calculator's string, is written as two
// apostrophes.
#ifndef DOCUMENT_WRITER_H_
#define DOCUMENT_WRITER_H_

#include <cstddef>
#include <string_view>

#include "document/document.h"
#include "foundation/textfile.h"

inline constexpr int pagesize = 10;
// Translation mode 3, degrees, period as fraction mark.
inline constexpr std::string_view transferheader = "%%HP: T(3)A(D)F(.);";
// What a double quote of a text is written as.
inline constexpr std::string_view mendedquote = "''";

// The characters the calculator shows for `text` as it is written: one a
// byte, a double quote as many as it is written with.
constexpr std::size_t shownwidth(std::string_view text) {
  std::size_t w = 0;
  for (char c : text) w += c == '"' ? mendedquote.size() : 1;
  return w;
}

// Pages taken by `count` strings: the index takes pages(numidx), a section
// pages(lines + 1) (its header string and its body lines).
constexpr int pages(int count) { return (count + pagesize - 1) / pagesize; }

// Writes the list of `doc` to `outf`, already created. Stops as the text file
// does (101 for a full disk). With a `width`, warns of index and header
// strings that the calculator shows wider than that.
void writelist(textfile& outf, const tdocument& doc, std::size_t width = 0);

#endif  // DOCUMENT_WRITER_H_
