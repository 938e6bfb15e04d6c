// A document as a source reader leaves it (source/source.h), its body lines
// as the shaper stored them: the sections in source order, each a tindex
// with its name and its number of body lines, and all body lines of all
// sections in source order. A section's body lines are tied to it only by
// order: they are the `lines` consecutive elements of bodylist after those
// of the sections before it.
//
// For messages only, the document also keeps the name of its source, the
// source line of every section's header and of every body line, and what its
// bytes are when they are not UTF-8.
#ifndef SOURCE_DOCUMENT_H_
#define SOURCE_DOCUMENT_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records.h"
#include "foundation/tlist.h"

// A section: its name, and the number of body lines stored for it.
struct tindex : tline {
  int lines;
};

using tlinelist = tlist<tline>;
using tindexlist = tlist<tindex>;

struct tdocument {
  tindexlist indexlist{"sections"};
  tlinelist bodylist{"body lines"};
  std::string source;
  std::vector<long> sectionline;
  std::vector<long> bodyline;
  // For each section, whether it leads into the next: a heading followed at
  // once by another (Markdown's "## Install" then "### From source") has no
  // body lines and no page of its own, its header string standing at the
  // top of the next section's page. Empty for a reader that has none.
  std::vector<char> leadsin;
  // The first byte of the source that is not UTF-8 and its line (0 for a
  // source that is UTF-8 throughout), and whether every byte of the source
  // is a Windows-1252 character (it has none of 81 8D 8F 90 9D).
  long foreignline = 0;
  unsigned char foreignbyte = 0;
  bool windows1252 = true;

  // Stores `text` as the next body line of `section`, from source line
  // `line`; a full list stops naming `place` of the source.
  void addbody(tindex& section, std::string_view text, long line, long place) {
    bodylist.emplace(source, place).info.assign(text);
    bodyline.push_back(line);
    ++section.lines;
  }

  // The source line of section i's header or of body line c; 0 when the
  // document was not read from a source.
  long lineofsection(int i) const { return lineat(sectionline, i); }
  // True when section i leads into the next; never the last section.
  bool leadsinto(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) + 1 < leadsin.size() &&
           leadsin[static_cast<std::size_t>(i)] != 0 && i + 1 < indexlist.count();
  }
  long lineofbody(int c) const { return lineat(bodyline, c); }

 private:
  static long lineat(const std::vector<long>& lines, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < lines.size() ? lines[static_cast<std::size_t>(k)]
                                                                : 0;
  }
};

#endif  // SOURCE_DOCUMENT_H_
