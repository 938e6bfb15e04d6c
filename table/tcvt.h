// One conversion table entry, a record owned by the table's list
// (table/tcvtlist.h; records in general: foundation/records.h).
#ifndef TABLE_TCVT_H_
#define TABLE_TCVT_H_

#include "foundation/records.h"
#include "foundation/storedtext.h"
#include "foundation/textstring.h"

// A key and the text that replaces it.
//
// The key field holds 0 past the key's length, and the table lookup relies on
// it: a candidate byte beyond the key's end compares with 0. The replacement
// is one calculator code for an entry given by a number, any text (empty
// included) for one given as a text.
struct tcvt : tobject {
  cvtstr inp;
  storedtext out;
};

inline void keeptextsin(textarena& arena, tcvt& record) { record.out.keepin(arena); }

#endif  // TABLE_TCVT_H_
