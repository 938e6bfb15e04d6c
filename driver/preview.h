// The preview: the pages of a list as the calculator will hold them,
// drawn on standard output. Each page is a box of its strings, headed with its
// page number, each string as the calculator shows it in a screen `width`
// columns wide; a string wider than that is cut with "…" at the edge. Codes
// of 128 and above are shown as the character of the first key in table order
// that is UTF-8 (not plain ASCII) and converts to that code, other codes with
// the calculator's own backslash form \nnn.
#ifndef DRIVER_PREVIEW_H_
#define DRIVER_PREVIEW_H_

#include <cstddef>
#include <string>

#include "conversion/tcvtlist.h"
#include "document/listformat.h"

// What the preview shows for each calculator code, and in how many columns.
struct glyphs {
  std::string shown[256];
  std::size_t width[256];
};
glyphs glyphsof(const tcvtlist& cvts);

// The preview of `list` sent in `form` (unless its texts are held already),
// ending with the line that tells what the calculator's BYTES command will show
// for the list it holds, and which calculator can receive it.
std::string preview(const stringlist& list, const glyphs& g, std::size_t width,
                    listform form = listform::transfer);

#endif  // DRIVER_PREVIEW_H_
