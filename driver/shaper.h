// The part of a run that --wrap chooses: what each body line becomes, and
// when body lines are converted. Without --wrap a line is stored as it is,
// cut to 255 bytes, and the body is converted after the whole source is read.
// With --wrap the width counts calculator characters, so each line is
// converted as it is read, then wrapped, each piece a body line of its own.
#ifndef DRIVER_SHAPER_H_
#define DRIVER_SHAPER_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "conversion/tcvtlist.h"
#include "document/document.h"
#include "document/reader.h"

// Warns of bytes of 128 and above that the table left as they were, unless
// the table is empty: then nothing is meant to be converted.
class unconvertednotes {
 public:
  explicit unconvertednotes(const tcvtlist& cvts) : told_(cvts.count() > 0) {}
  void operator()(std::string_view source, long line, std::string_view sequence) const;

 private:
  bool told_;
};

class bodyshaper : public lineshaper {
 public:
  // Converts the stored body lines of `doc`, unless shape() already did.
  virtual void convertbody(tdocument& doc) = 0;
};

// The shaper for a wrap width (0 for none), converting with `cvts`. Both
// outlive it.
std::unique_ptr<bodyshaper> makeshaper(std::size_t wrap, const tcvtlist& cvts,
                                       const unconvertednotes& unconverted,
                                       std::string_view source);

#endif  // DRIVER_SHAPER_H_
