// The sequence converter. Every stored text is rewritten in place: at each
// position the longest sequence (up to 20 bytes) that still begins some key is
// taken as the candidate; if the first entry whose key begins with it has
// exactly that key, the candidate becomes the entry's replacement (its code,
// or its text), otherwise the candidate is copied unchanged and skipped.
// Output is never rescanned; it is longer than the input only where a
// replacement text is longer than its key. A run of two or more
// superscripts is written as one (table/raised.h), and the text on either
// side of it converted as a text of its own.
#ifndef TABLE_CVTST_H_
#define TABLE_CVTST_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records.h"
#include "foundation/utf8.h"
#include "table/keyscan.h"
#include "table/loadcvtlist.h"

// The UTF-8 sequence that starts at `at` in `text`, or its one byte when none
// does. Inline: it runs for every sequence a text is left with.
inline std::string_view sequenceat(std::string_view text, std::size_t at) {
  return text.substr(at, std::max<std::size_t>(1, utf8sequence(text, at)));
}

// Converts the `info` of one record with the table PC, keeping the first 255
// bytes of the result, and gives the length of the whole result. `left`
// receives where the kept text holds bytes of 128 or above that were copied
// rather than given by the table, in runs.
std::size_t cvtst(const tcvtlist& PC, tline& P, std::vector<leftrun>& left);

// Converts a text of any length, as cvtst does, and gives the result: `line`
// itself when none of its bytes begins a key, else the first bytes of `out`.
std::string_view cvtline(const tcvtlist& cvts, std::string_view line, std::string& out,
                         std::vector<leftrun>& left);

// Keeps the first 255 bytes of a result of cvtline, as a record keeps them,
// and of `left` the runs of those bytes; gives the length of the whole result.
std::size_t keepline(std::string_view& result, std::vector<leftrun>& left);

// Calls f(sequence) for each UTF-8 sequence or lone byte of `text` that holds
// one of the bytes the runs `left` give, in order, once each.
template <class F>
void foreachleft(std::string_view text, const std::vector<leftrun>& left, F&& f) {
  std::size_t covered = 0;
  for (const leftrun& run : left) {
    for (std::size_t at = std::max(run.at, covered); at < run.at + run.count; at = covered) {
      const std::string_view sequence = sequenceat(text, at);
      f(sequence);
      covered = at + sequence.size();
    }
  }
}

// Converts the `info` of every record of P, in position order. P is a list of
// tline records or of records derived from them (the sections). For a record
// left with bytes of 128 and above, calls unconverted(position of the record,
// its text, the runs of those bytes); for a record whose result was cut to
// 255 bytes, cut(position).
template <class L, class Unconverted, class Cut>
void cvtbody(const tcvtlist& PC, L& P, Unconverted&& unconverted, Cut&& cut) {
  int position = 0;
  std::vector<leftrun> left;
  P.foreach([&](tline& record) {
    const std::size_t length = cvtst(PC, record, left);
    if (length > maxline) cut(position);
    if (!left.empty()) unconverted(position, record.info.view(), left);
    ++position;
  });
}

#endif  // TABLE_CVTST_H_
