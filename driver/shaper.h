// The part of a run that --wrap chooses: what each body line becomes, and
// when body lines are converted. Without --wrap a line is stored as it is,
// cut to 255 bytes, and the body is converted after the whole source is read.
// With --wrap the width counts calculator characters, so each line is
// converted as it is read, then wrapped, each piece a body line of its own;
// tabs become blanks, and paragraphs keep an empty line between them.
#ifndef DRIVER_SHAPER_H_
#define DRIVER_SHAPER_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "conversion/tcvtlist.h"
#include "document/document.h"
#include "document/listformat.h"
#include "document/reader.h"
#include "driver/unconverted.h"

class bodyshaper : public lineshaper {
 public:
  // Converts the stored body lines of `doc`, unless shape() already did.
  virtual void convertbody(tdocument& doc) = 0;
};

// The shaper for a wrap width (0 for none) in the list's `form`, converting
// with `cvts` and
// telling `unconverted` what the table left. Both outlive it.
std::unique_ptr<bodyshaper> makeshaper(std::size_t wrap, listform form, const tcvtlist& cvts,
                                       unconvertednotes& unconverted, std::string_view source);

#endif  // DRIVER_SHAPER_H_
