// A document as the section reader leaves it: the sections in source order,
// each a tindex with its name and its number of body lines, and all body lines
// of all sections in source order. A section's body lines are the `lines`
// consecutive elements of bodylist after those of the sections before it.
//
// release() destroys indexlist first, then bodylist, in the run's fixed order;
// it does not rely on the order of the members below, and the destructor only
// releases what release() left.
#ifndef DOCUMENT_DOCUMENT_H_
#define DOCUMENT_DOCUMENT_H_

#include "foundation/records.h"
#include "foundation/tlist.h"

using tlinelist = tlist<tline>;
using tindexlist = tlist<tindex>;

struct tdocument {
  tindexlist indexlist;
  tlinelist bodylist;

  void release() {
    indexlist.destroy();
    bodylist.destroy();
  }
};

#endif  // DOCUMENT_DOCUMENT_H_
