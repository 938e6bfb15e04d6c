// Converting a document's texts with the table, the one place a run does:
// each body line as the shaper stores it, then each section name, noting
// what the table leaves so that it is told once every text is converted
// (shaping/unconverted.h). With --missing, each whole UTF-8 character the
// table leaves is written as its text instead, before the line is wrapped
// or cut, and is not told; a byte that is no UTF-8 character stays, since
// the source may then be in another encoding, and is told.
#ifndef SHAPING_CONVERTER_H_
#define SHAPING_CONVERTER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/listformat.h"
#include "shaping/unconverted.h"
#include "source/document.h"
#include "table/tcvtlist.h"

class converter {
 public:
  // `cvts` outlives the converter; `missing` is --missing's text.
  explicit converter(const tcvtlist& cvts, std::optional<std::string> missing = {})
      : cvts_(cvts), missing_(std::move(missing)), unconverted_(cvts, !missing_) {}

  // A part of line `number` of `source`, converted; valid until the next
  // call and while `text` lives (it may be `text` itself). A line converts
  // alike in parts split before a byte that cannot be part of a candidate
  // (incandidate()).
  std::string_view line(std::string_view text, std::string_view source, long number);
  bool incandidate(unsigned char b) const { return cvts_.scan().incandidate(b); }
  // The last place near the end of `text`, a part of a line, before which it
  // converts alike split in two, asking the table which candidates could
  // reach over it (and never inside a UTF-8 character); 0 for none found.
  std::size_t splitbefore(std::string_view text) const;
  // `text` converted as line() converts it (--missing included), valid as
  // its result is; nothing is noted of it.
  std::string_view text(std::string_view text);
  // A whole body line, converted and cut to the 255 bytes a body line
  // keeps; valid as line()'s result is. A cut is told with the names'.
  std::string_view keptline(std::string_view text, std::string_view source, long number);
  // Converts every section name of `doc` in place, once its body lines are
  // converted, telling the lines and names that replacement texts made too
  // long.
  void names(tdocument& doc);
  // Forgets what the table left so far.
  void forget() {
    unconverted_ = unconvertednotes(cvts_, !missing_);
    cut_.clear();
  }
  // Tells what the table left in `doc`; `inputfile` is the source's name as
  // given.
  void tell(std::string_view inputfile, const tdocument& doc) { unconverted_.tell(inputfile, doc); }

 private:
  // Converts `text` as cvtline does, with --missing's text written.
  std::string_view convert(std::string_view text);
  const tcvtlist& cvts_;
  const std::optional<std::string> missing_;
  unconvertednotes unconverted_;
  std::string converted_;
  std::string replaced_;
  std::vector<leftrun> kept_;
  std::vector<leftrun> left_;
  // The source lines of the body lines keptline() cut.
  std::vector<long> cut_;
};

#endif  // SHAPING_CONVERTER_H_
