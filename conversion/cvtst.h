// The sequence converter. Every stored text is rewritten in place: at each
// position the longest sequence (up to 20 bytes) that still begins some key is
// taken as the candidate; if the first entry whose key begins with it has
// exactly that key, the candidate becomes the entry's code, otherwise the
// candidate is copied unchanged and skipped. Output is never rescanned and
// never longer than the input.
#ifndef CONVERSION_CVTST_H_
#define CONVERSION_CVTST_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/cvtlist.h"
#include "foundation/records.h"

// What cvtst gives when no byte of 128 or above was left unconverted.
inline constexpr std::size_t allconverted = std::string_view::npos;

// The UTF-8 sequence that starts at `at` in `text`, or its one byte when none
// does.
std::string_view sequenceat(std::string_view text, std::size_t at);

// Converts the `info` of one record with the table PC. Returns the position
// in the converted text of the first byte of 128 or above that was copied
// rather than given by the table, or allconverted.
std::size_t cvtst(const tcvtlist& PC, tline& P);

// Converts a text of any length, as cvtst does, into `out`; gives what
// cvtst gives.
std::size_t cvtline(const tcvtlist& PC, std::string_view line, std::string& out);

// Converts the `info` of every record of P, in position order. P is a list of
// tline records or of records derived from them (the sections). For a record
// left with unconverted bytes, calls unconverted(position of the record,
// the UTF-8 sequence or lone byte first left).
template <class L, class Unconverted>
void cvtbody(const tcvtlist& PC, L& P, Unconverted&& unconverted) {
  int position = 0;
  P.foreach([&](tline& record) {
    const std::size_t at = cvtst(PC, record);
    if (at != allconverted) unconverted(position, sequenceat(record.info.view(), at));
    ++position;
  });
}

template <class L>
void cvtbody(const tcvtlist& PC, L& P) {
  cvtbody(PC, P, [](int, std::string_view) {});
}

#endif  // CONVERSION_CVTST_H_
