#include "driver/converter.h"

#include "conversion/cvtst.h"

std::string_view converter::line(std::string_view text, std::string_view source, long number) {
  cvtline(cvts_, text, converted_, left_);
  foreachleft(converted_, left_, [&](std::string_view sequence) {
    // A line read whole is never cut, so a byte left is never a cut's.
    unconverted_(source, number, sequence, {});
  });
  return converted_;
}

void converter::body(tdocument& doc) {
  cvtbody(cvts_, doc.bodylist, [&](int c, std::string_view sequence) {
    unconverted_(doc.source, doc.lineofbody(c), sequence, doc.bodylist.at(c).info.view());
  });
}

void converter::names(tdocument& doc) {
  cvtbody(cvts_, doc.indexlist, [&](int i, std::string_view sequence) {
    unconverted_(doc.source, doc.lineofsection(i), sequence, doc.indexlist.at(i).info.view());
  });
}
