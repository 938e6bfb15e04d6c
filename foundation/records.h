// The records of a document: one stored text per body line, and one per
// section with the number of body lines stored for it. A section's body lines
// are the `lines` consecutive elements of the body list that follow those of
// the sections before it; nothing else ties the two lists together.
#ifndef FOUNDATION_RECORDS_H_
#define FOUNDATION_RECORDS_H_

#include "foundation/textstring.h"
#include "foundation/tlist.h"

// One stored text: a body line, or a section name.
struct tline : tobject {
  linestr info;
};

// A section: its name in `info`, and its number of stored body lines.
struct tindex : tline {
  int lines;
};

using tlinelist = tlist<tline>;
using tindexlist = tlist<tindex>;

#endif  // FOUNDATION_RECORDS_H_
