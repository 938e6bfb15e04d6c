// The sequence converter. Every stored text is rewritten in place: at each
// position the longest sequence (up to 20 bytes) that still begins some key is
// taken as the candidate; if the first entry whose key begins with it has
// exactly that key, the candidate becomes the entry's code, otherwise the
// candidate is copied unchanged and skipped. Output is never rescanned and
// never longer than the input.
#ifndef CONVERSION_CVTST_H_
#define CONVERSION_CVTST_H_

#include "conversion/cvtlist.h"
#include "foundation/records.h"

// Converts the `info` of one record with the table PC.
void cvtst(const tcvtlist& PC, tline& P);

// Converts the `info` of every record of P, in position order. P is a list of
// tline records or of records derived from them (the sections).
template <class L>
void cvtbody(const tcvtlist& PC, L& P) {
  P.foreach([&PC](tline& record) { cvtst(PC, record); });
}

#endif  // CONVERSION_CVTST_H_
