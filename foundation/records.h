// The records that hold all data of a run. Every record derives from tobject,
// whose only behaviour is its virtual destruction, so a list destroys its
// elements without knowing their type. A record is created zero-filled
// (std::make_unique<T>() value-initialises it), filled by its creator, and
// handed to a list (foundation/tlist.h), which owns it from then on until the
// list is destroyed; or the list makes it, zero-filled too, in its own
// storage, for its creator to fill, its text then kept in the list's arena
// (foundation/storedtext.h). Records add no behaviour of their own.
//
//   tline   one stored text: a body line, or (as a tindex, source/document.h)
//           a section name
//
// The table's entries (tcvt, table/tcvtlist.h) and the sections (tindex) are
// records of this kind too, kept with the code that owns them.
#ifndef FOUNDATION_RECORDS_H_
#define FOUNDATION_RECORDS_H_

#include "foundation/storedtext.h"
#include "foundation/textstring.h"

struct tobject {
  virtual ~tobject() = default;
};

struct tline : tobject {
  storedtext info;
};

// The texts of a record that a list keeps in its arena: those of the
// records it makes (foundation/tlist.h).
inline void keeptextsin(textarena& arena, tline& record) { record.info.keepin(arena); }

#endif  // FOUNDATION_RECORDS_H_
