/*
 * Runs text through the conversion table, a single line or a whole list of a document at a time,
 * and hands each sequence left unconverted to unconverted_ with its source and line number.
 */
#include "driver/converter.h"

#include "conversion/cvtst.h"

std::string_view converter::line(std::string_view text, std::string_view source, long number) {
  cvtline(cvts_, text, converted_, left_);
  foreachleft(converted_, left_,
              [&](std::string_view sequence) { unconverted_(source, number, sequence); });
  // The result lives in converted_, which the next call fills again, so it must be used before
  // then.
  return converted_;
}

void converter::body(tdocument& doc) {
  cvtbody(cvts_, doc.bodylist, [&](int c, std::string_view sequence) {
    unconverted_(doc.source, doc.lineofbody(c), sequence);
  });
}

void converter::names(tdocument& doc) {
  cvtbody(cvts_, doc.indexlist, [&](int i, std::string_view sequence) {
    unconverted_(doc.source, doc.lineofsection(i), sequence);
  });
}
