// What a run tells of the bytes of 128 and above that its table left as
// they were: the distinct sequences (the first five named, then how many
// more), once, at the first place. When the source is not UTF-8 while the
// table's keys are, it tells that instead, with how to convert the source.
// An empty table converts nothing on purpose, and nothing is told.
#ifndef DRIVER_UNCONVERTED_H_
#define DRIVER_UNCONVERTED_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversion/tcvtlist.h"
#include "document/document.h"

class unconvertednotes {
 public:
  explicit unconvertednotes(const tcvtlist& cvts);
  // Notes that `sequence` (a UTF-8 sequence or a lone byte) was left as it
  // was at `line` of `source`.
  void operator()(std::string_view source, long line, std::string_view sequence);
  // After `doc` is read from `inputfile` (empty for standard input): when a
  // byte of it is not UTF-8 and the table's keys are, tells that in place of
  // any sequence.
  void checkencoding(const tdocument& doc, std::string_view inputfile);

 private:
  bool told_;
  bool utf8keys_;
  bool notutf8_ = false;
  // The distinct sequences, each with the first line it was left at.
  std::vector<std::pair<std::string, long>> sequences_;
};

#endif  // DRIVER_UNCONVERTED_H_
