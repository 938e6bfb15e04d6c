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
#include <vector>

#include "conversion/cvtlist.h"
#include "foundation/records.h"

// The UTF-8 sequence that starts at `at` in `text`, or its one byte when none
// does.
std::string_view sequenceat(std::string_view text, std::size_t at);

// Converts the `info` of one record with the table PC. `left` receives the
// position in the converted text of every byte of 128 or above that was
// copied rather than given by the table.
void cvtst(const tcvtlist& PC, tline& P, std::vector<std::size_t>& left);

// Converts a text of any length, as cvtst does, into `out`.
void cvtline(const tcvtlist& PC, std::string_view line, std::string& out,
             std::vector<std::size_t>& left);

// Calls f(sequence) for each UTF-8 sequence or lone byte of `text` that holds
// one of the positions `left` gives, in order, once each.
template <class F>
void foreachleft(std::string_view text, const std::vector<std::size_t>& left, F&& f) {
  std::size_t covered = 0;
  for (const std::size_t at : left) {
    if (at < covered) continue;
    const std::string_view sequence = sequenceat(text, at);
    f(sequence);
    covered = at + sequence.size();
  }
}

// Converts the `info` of every record of P, in position order. P is a list of
// tline records or of records derived from them (the sections). For each
// sequence a record is left with, calls unconverted(position of the record,
// the UTF-8 sequence or lone byte).
template <class L, class Unconverted>
void cvtbody(const tcvtlist& PC, L& P, Unconverted&& unconverted) {
  int position = 0;
  std::vector<std::size_t> left;
  P.foreach([&](tline& record) {
    cvtst(PC, record, left);
    foreachleft(record.info.view(), left,
                [&](std::string_view sequence) { unconverted(position, sequence); });
    ++position;
  });
}

#endif  // CONVERSION_CVTST_H_
