// The records that hold all data of a run. Every record derives from tobject,
// whose only behaviour is its virtual destruction, so a list destroys its
// elements without knowing their type. A record is created zero-filled
// (std::make_unique<T>() value-initialises it), filled by its creator, and
// handed to a list (foundation/tlist.h), which owns it from then on until the
// list is destroyed; or the list makes it, zero-filled too, in its own
// storage, for its creator to fill, its text then kept in the list's arena
// (foundation/storedtext.h). Records add no behaviour of their own.
//
//   tline   one stored text: a body line, or (as a tindex) a section name
//   tindex  a tline with the number of body lines stored for the section
//   tcvt    one conversion table entry: a key and the text that replaces it
//
// A section's body lines are tied to it only by order: they are the `lines`
// consecutive elements of the body list that follow those of the sections
// before it (source/document.h holds both lists).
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

struct tindex : tline {
  int lines;
};

// The key field holds 0 past the key's length, and the table lookup relies on
// it: a candidate byte beyond the key's end compares with 0. The replacement
// is one calculator code for an entry given by a number, any text (empty
// included) for one given as a text.
struct tcvt : tobject {
  cvtstr inp;
  storedtext out;
};

// The texts of a record that a list keeps in its arena: those of the
// records it makes (foundation/tlist.h).
inline void keeptextsin(textarena& arena, tline& record) { record.info.keepin(arena); }
inline void keeptextsin(textarena& arena, tcvt& record) { record.out.keepin(arena); }

#endif  // FOUNDATION_RECORDS_H_
