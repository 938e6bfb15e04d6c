/*
 * Passes a record's text through the table's scan into a per-thread buffer and writes the result
 * back to the record.
 */
#include "conversion/cvtst.h"

#include <algorithm>
#include <string>

#include "foundation/utf8.h"

std::string_view sequenceat(std::string_view text, std::size_t at) {
  // At least one byte, so foreachleft moves on even where no sequence starts.
  return text.substr(at, std::max<std::size_t>(1, utf8sequence(text, at)));
}

std::size_t cvtst(const tcvtlist& PC, tline& P, std::vector<std::size_t>& left) {
  // One buffer for every line, so that converting stores no new memory.
  thread_local std::string converted;
  cvtline(PC, P.info.view(), converted, left);
  P.info.assign(converted);
  // Positions count from 0, so maxline - 1 is the last one kept.
  if (converted.size() > maxline) std::erase_if(left, [](std::size_t at) { return at >= maxline; });
  return converted.size();
}

void cvtline(const tcvtlist& PC, std::string_view line, std::string& out,
             std::vector<std::size_t>& left) {
  // The scan only appends, so positions from the previous record would otherwise remain.
  left.clear();
  PC.scan().convert(line, out, left);
}
